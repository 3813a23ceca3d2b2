/*
 * Maps the engine's music and effect calls onto one SDL_mixer music stream and a fixed set of
 * effect channels. Both play calls go through ensureOpen(), so sound works again after end() has
 * closed the device. The volume setters store their value even while it is closed, and the next
 * sound picks it up.
 */
#include "hosts/desktop/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "hosts/desktop/SoundFile.h"

namespace player {
namespace {
// Clamps before scaling to the mixer's range of 0 to 128: 0.5 gives 64, and 1.7 gives 128.
int mixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
}  // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::open(std::string* error) {
  // The constructor is private, out of reach of make_unique.
  std::unique_ptr<MixerAudioBackend> backend(new MixerAudioBackend());
  if (!backend->ensureOpen(error)) return nullptr;
  return backend;
}

bool MixerAudioBackend::ensureOpen(std::string* error) {
  if (open_) return true;
  Mix_Init(MIX_INIT_MP3);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    if (error != nullptr) *error = std::string("no sound device: ") + Mix_GetError();
    return false;
  }
  // Must match the size of channelIds_ and channelGains_, which are indexed by channel; the mixer
  // itself starts with only 8.
  Mix_AllocateChannels(kChannels);
  open_ = true;
  return true;
}

MixerAudioBackend::~MixerAudioBackend() { end(); }

Mix_Chunk* MixerAudioBackend::chunk(const std::string& file) {
  if (auto it = chunks_.find(file); it != chunks_.end()) return it->second;
  Mix_Chunk* c = SoundFile::loadEffect(file);  // says why when it cannot
  chunks_[file] = c;                           // a file that failed is not tried again every time
  return c;
}

void MixerAudioBackend::playBackgroundMusic(const std::string& file, bool loop) {
  if (!ensureOpen(nullptr)) return;
  // The old music streams from musicBytes_, which the load below refills, so it has to be stopped
  // and freed first. If the load then fails, there is silence.
  stopBackgroundMusic();
  music_ = SoundFile::loadMusic(file, musicBytes_);  // says why when it cannot
  if (music_ == nullptr) return;
  Mix_VolumeMusic(mixVolume(musicVolume_));
  Mix_PlayMusic(music_, loop ? -1 : 1);
}

void MixerAudioBackend::stopBackgroundMusic() {
  if (music_ == nullptr) return;
  Mix_HaltMusic();
  Mix_FreeMusic(music_);
  music_ = nullptr;
}

void MixerAudioBackend::pauseBackgroundMusic() {
  if (music_ != nullptr) Mix_PauseMusic();
}
void MixerAudioBackend::resumeBackgroundMusic() {
  if (music_ != nullptr) Mix_ResumeMusic();
}

void MixerAudioBackend::setBackgroundMusicVolume(float volume) {
  musicVolume_ = volume;
  if (open_) Mix_VolumeMusic(mixVolume(volume));
}

bool MixerAudioBackend::isBackgroundMusicPlaying() const {
  // A paused music still counts as playing to the mixer, hence the second question.
  return music_ != nullptr && Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
}

void MixerAudioBackend::applyVolume(int channel) {
  // Worked out from the stored gain each time, so repeated volume changes do not pile up: gain 0.5
  // at effects volume 0.5 gives 32 of 128.
  Mix_Volume(channel, mixVolume(channelGains_[channel] * effectsVolume_));
}

bool MixerAudioBackend::playEffect(unsigned id, const std::string& file, bool loop, float /*pitch*/,
                                   float pan, float gain) {
  if (!ensureOpen(nullptr)) return false;
  Mix_Chunk* c = chunk(file);
  if (c == nullptr) return false;
  // Here 0 repeats means once, whereas Mix_PlayMusic takes 1 for that. The channel is known only
  // now, so its id, volume and panning follow the start.
  const int channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
  if (channel < 0 || channel >= kChannels) return false;  // every channel busy: the effect is dropped
  channelIds_[channel] = id;
  channelGains_[channel] = gain;
  applyVolume(channel);
  // Turns -1..1 into the right side's share: pan 0 gives 127 on both sides, pan -1 gives 254 left
  // and 0 right.
  const float right = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * 0.5f;
  Mix_SetPanning(channel, static_cast<Uint8>(std::lround((1.0f - right) * 254)),
                 static_cast<Uint8>(std::lround(right * 254)));
  return true;
}

void MixerAudioBackend::stopEffect(unsigned id) {
  for (int ch = 0; ch < kChannels; ++ch) {
    // An effect that ran out leaves its id behind, so the channel must also be playing.
    if (channelIds_[ch] == id && Mix_Playing(ch)) Mix_HaltChannel(ch);
  }
}

void MixerAudioBackend::stopAllEffects() {
  if (open_) Mix_HaltChannel(-1);
}
void MixerAudioBackend::pauseAllEffects() {
  if (open_) Mix_Pause(-1);
}
void MixerAudioBackend::resumeAllEffects() {
  if (open_) Mix_Resume(-1);
}

void MixerAudioBackend::setEffectsVolume(float volume) {
  effectsVolume_ = volume;
  if (!open_) return;
  for (int ch = 0; ch < kChannels; ++ch) applyVolume(ch);
}

void MixerAudioBackend::end() {
  if (!open_) return;
  // Channels and music stop before their data is freed, and all of it is freed before the device
  // closes. A second call, such as the destructor's, returns at the top.
  Mix_HaltChannel(-1);
  stopBackgroundMusic();
  for (auto& [name, c] : chunks_) {
    if (c != nullptr) Mix_FreeChunk(c);
  }
  chunks_.clear();
  Mix_CloseAudio();
  Mix_Quit();
  open_ = false;
}

}  // namespace player
