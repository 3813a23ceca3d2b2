// What a sound output has to do for the engine's audio facade (AudioEngine): one background
// music track and any number of effects, each known by the id the facade gave it. Backends are
// the speaker (desktop player), a silent one and a recording one for tests.
// Arguments arrive already checked and clamped by the facade. Volumes and gains run 0..1, pan
// -1 (left) .. 1 (right), pitch is a playback-rate factor (> 0, 1 = as recorded).
#pragma once

#include <string>

namespace eng {

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  // Replaces any music that is playing. `file` is an asset name.
  virtual void playBackgroundMusic(const std::string& file, bool loop) = 0;
  virtual void stopBackgroundMusic() = 0;
  virtual void pauseBackgroundMusic() = 0;
  virtual void resumeBackgroundMusic() = 0;
  virtual void setBackgroundMusicVolume(float volume) = 0;
  // True while music plays (not paused, not stopped, not run out).
  virtual bool isBackgroundMusicPlaying() const = 0;

  // Starts an effect under `id` (never 0, never reused while the process runs). Returns false
  // when it cannot be played (for example the file does not load); the facade then reports 0.
  virtual bool playEffect(unsigned id, const std::string& file, bool loop, float pitch, float pan,
                          float gain) = 0;
  // Unknown or finished ids are ignored.
  virtual void stopEffect(unsigned id) = 0;
  virtual void stopAllEffects() = 0;
  virtual void pauseAllEffects() = 0;
  virtual void resumeAllEffects() = 0;
  virtual void setEffectsVolume(float volume) = 0;

  // Stops everything and lets go of the output device. A later play call may open it again.
  virtual void end() = 0;
};

}  // namespace eng
