// The engine's audio facade: one background music track and one-shot or looping effects, with a
// music volume and an effects volume. It checks and clamps every argument, hands out effect ids
// and forwards to the installed AudioBackend (silent until a host installs another).
// Main thread only. Volumes and gains run 0..1 (default 1), pan -1 (left) .. 1 (right), pitch is
// a playback-rate factor from 0.5 to 2 (1 = as recorded). File names are asset names.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace eng {

class AudioEngine {
 public:
  static constexpr float kMinPitch = 0.5f;
  static constexpr float kMaxPitch = 2.0f;

  static AudioEngine& getInstance();
  // Drops the instance (ending its backend); the next getInstance() starts afresh: silent backend,
  // both volumes 1, effect ids from 1. For tests and for a host that starts over; references
  // taken before the reset must not be used after it.
  static void resetInstance();

  AudioEngine();
  ~AudioEngine();
  AudioEngine(const AudioEngine&) = delete;
  AudioEngine& operator=(const AudioEngine&) = delete;

  // Installs the output and passes it the current volumes (the facade owns it). A null backend
  // is refused with an error line.
  void setBackend(std::unique_ptr<AudioBackend> backend);
  AudioBackend& backend() { return *backend_; }

  // Music. An empty file name is refused with an error line.
  void playBackgroundMusic(const std::string& file, bool loop = false);
  void stopBackgroundMusic();
  void pauseBackgroundMusic();
  void resumeBackgroundMusic();
  bool isBackgroundMusicPlaying() const;
  // Clamped to 0..1; a NaN is refused with an error line and changes nothing.
  void setBackgroundMusicVolume(float volume);
  float getBackgroundMusicVolume() const { return musicVolume_; }

  // Starts an effect and returns its id (1, 2, 3, ... never reused), or 0 when nothing plays:
  // an empty file name, a NaN argument (error line), or a backend that cannot play the file.
  // Pitch is clamped to kMinPitch..kMaxPitch, pan to -1..1, gain to 0..1.
  unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                      float gain = 1.0f);
  // Id 0 and ids that have finished are ignored.
  void stopEffect(unsigned id);
  void stopAllEffects();
  void pauseAllEffects();
  void resumeAllEffects();
  // Clamped to 0..1; a NaN is refused with an error line and changes nothing.
  void setEffectsVolume(float volume);
  float getEffectsVolume() const { return effectsVolume_; }

  // Stops all sound and lets the backend release its device (the application's shutdown). The
  // facade stays usable: a later play call starts sound again.
  void end();

 private:
  std::unique_ptr<AudioBackend> backend_;
  float musicVolume_ = 1.0f;
  float effectsVolume_ = 1.0f;
  unsigned nextEffectId_ = 1;
};

}  // namespace eng
