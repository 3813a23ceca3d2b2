// The game's sound in the page: music and effects played through Web Audio by the page's
// script, at the volumes the game sets. Whether music plays is known here, not asked of the
// page: a track that runs out tells the host (musicEnded).
#pragma once

#include "engine/audio/AudioBackend.h"

namespace web {

class WebAudioBackend : public eng::AudioBackend {
 public:
  void playBackgroundMusic(const std::string& file, bool loop) override;
  void stopBackgroundMusic() override;
  void pauseBackgroundMusic() override;
  void resumeBackgroundMusic() override;
  void setBackgroundMusicVolume(float volume) override;
  bool isBackgroundMusicPlaying() const override;

  bool playEffect(unsigned id, const std::string& file, bool loop, float pitch, float pan,
                  float gain) override;
  void stopEffect(unsigned id) override;
  void stopAllEffects() override;
  void pauseAllEffects() override;
  void resumeAllEffects() override;
  void setEffectsVolume(float volume) override;
  void end() override;

  // The page's music track `file` ran to its end (a track that does not loop).
  void musicEnded(const std::string& file);

 private:
  std::string music_;
  bool musicPlaying_ = false;
};

}  // namespace web
