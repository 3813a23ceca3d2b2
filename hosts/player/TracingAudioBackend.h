// An audio backend that writes every call the game makes to the trace ("sound", "stop-effect",
// "stop-all-effects", "music", "volume") and then hands it to the real output (speakers or
// silence), which it owns.
#pragma once

#include <memory>

#include "engine/audio/AudioBackend.h"
#include "hosts/player/Trace.h"

namespace player {

class TracingAudioBackend : public eng::AudioBackend {
 public:
  // `trace` outlives the backend.
  TracingAudioBackend(std::unique_ptr<eng::AudioBackend> output, Trace& trace);

  void playBackgroundMusic(const std::string& file, bool loop) override;
  void stopBackgroundMusic() override;
  void pauseBackgroundMusic() override { output_->pauseBackgroundMusic(); }
  void resumeBackgroundMusic() override { output_->resumeBackgroundMusic(); }
  void setBackgroundMusicVolume(float volume) override;
  bool isBackgroundMusicPlaying() const override { return output_->isBackgroundMusicPlaying(); }

  bool playEffect(unsigned id, const std::string& file, bool loop, float pitch, float pan,
                  float gain) override;
  void stopEffect(unsigned id) override;
  void stopAllEffects() override;
  void pauseAllEffects() override { output_->pauseAllEffects(); }
  void resumeAllEffects() override { output_->resumeAllEffects(); }
  void setEffectsVolume(float volume) override;

  void end() override { output_->end(); }

 private:
  void traceVolumes();

  std::unique_ptr<eng::AudioBackend> output_;
  Trace& trace_;
  float music_ = 1.0f;
  float effects_ = 1.0f;
};

}  // namespace player
