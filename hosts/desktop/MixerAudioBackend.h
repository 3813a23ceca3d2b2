// The desktop player's speakers: the engine's audio backend over SDL2_mixer. Asset names are
// resolved through the engine's asset search path and read and bounded as SoundFile says;
// effects are decoded once and kept until end(), music streams.
// Pitch is not supported by the mixer and is ignored. Main thread only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;  // NOLINT(bugprone-reserved-identifier): SDL_mixer's own name

namespace player {

class MixerAudioBackend : public eng::AudioBackend {
 public:
  // Opens the sound device; false (with the reason) when there is none. SDL's audio subsystem
  // must be initialised first.
  static std::unique_ptr<MixerAudioBackend> open(std::string* error);
  ~MixerAudioBackend() override;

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

 private:
  MixerAudioBackend() = default;
  // Opens the device if it is closed (at first, or after end()).
  bool ensureOpen(std::string* error);
  Mix_Chunk* chunk(const std::string& file);
  void applyVolume(int channel);

  static constexpr int kChannels = 32;
  bool open_ = false;
  Mix_Music* music_ = nullptr;
  std::string musicBytes_;  // the music streams from these
  std::map<std::string, Mix_Chunk*> chunks_;
  std::vector<unsigned> channelIds_ = std::vector<unsigned>(kChannels, 0);  // effect id playing per channel
  std::vector<float> channelGains_ = std::vector<float>(kChannels, 1.0f);
  float effectsVolume_ = 1.0f;
  float musicVolume_ = 1.0f;
};

}  // namespace player
