// The audio backend that plays nothing: the default one, and the headless player's. It keeps
// just enough state to answer isBackgroundMusicPlaying().
#pragma once

#include "engine/audio/AudioBackend.h"

namespace eng {

class SilentAudioBackend : public AudioBackend {
 public:
  void playBackgroundMusic(const std::string& file, bool loop) override;
  void stopBackgroundMusic() override { musicPlaying_ = false; }
  void pauseBackgroundMusic() override { musicPaused_ = true; }
  void resumeBackgroundMusic() override { musicPaused_ = false; }
  void setBackgroundMusicVolume(float) override {}
  bool isBackgroundMusicPlaying() const override { return musicPlaying_ && !musicPaused_; }

  bool playEffect(unsigned id, const std::string& file, bool loop, float pitch, float pan,
                  float gain) override;
  void stopEffect(unsigned) override {}
  void stopAllEffects() override {}
  void pauseAllEffects() override {}
  void resumeAllEffects() override {}
  void setEffectsVolume(float) override {}

  void end() override { musicPlaying_ = musicPaused_ = false; }

 private:
  bool musicPlaying_ = false;
  bool musicPaused_ = false;
};

}  // namespace eng
