/*
 * Hands the game's music and effect calls to the page, keeping here only the current track's name
 * and whether it plays. Both play calls first ask the page whether the sound exists and log an
 * error if not. Start, pause, resume and stop set the flag as they go, and musicEnded clears it
 * when a track runs out.
 */
#include "hosts/web/WebAudioBackend.h"

#include "engine/base/Log.h"
#include "hosts/web/WebPage.h"

namespace web {

void WebAudioBackend::playBackgroundMusic(const std::string& file, bool loop) {
  if (!pageSoundExists(file)) {
    eng::Log::printf(eng::LogLevel::Error, "audio", "music %s: no such sound in the asset pack",
                     file.c_str());
    // The old track stops even though the new one is missing, which also clears the name and the
    // flag.
    stopBackgroundMusic();
    return;
  }
  music_ = file;
  musicPlaying_ = true;
  pageMusicPlay(file, loop);
}

void WebAudioBackend::stopBackgroundMusic() {
  musicPlaying_ = false;
  music_.clear();
  pageMusicStop();
}

void WebAudioBackend::pauseBackgroundMusic() {
  musicPlaying_ = false;
  pageMusicPause();
}

void WebAudioBackend::resumeBackgroundMusic() {
  // The name is empty after a stop but kept through a pause, so only a stopped track cannot be
  // resumed.
  if (music_.empty()) return;
  musicPlaying_ = true;
  pageMusicResume();
}

void WebAudioBackend::setBackgroundMusicVolume(float volume) { pageMusicVolume(volume); }

bool WebAudioBackend::isBackgroundMusicPlaying() const { return musicPlaying_; }

void WebAudioBackend::musicEnded(const std::string& file) {
  // A late notice for a replaced track changes nothing: with b playing, the end of a leaves the
  // flag set.
  if (file == music_) musicPlaying_ = false;
}

bool WebAudioBackend::playEffect(unsigned id, const std::string& file, bool loop, float pitch, float pan,
                                 float gain) {
  if (!pageSoundExists(file)) {
    eng::Log::printf(eng::LogLevel::Error, "audio", "effect %s: no such sound in the asset pack",
                     file.c_str());
    return false;
  }
  pageEffectPlay(id, file, loop, pitch, pan, gain);
  return true;
}

void WebAudioBackend::stopEffect(unsigned id) { pageEffectStop(id); }
void WebAudioBackend::stopAllEffects() { pageEffectsStopAll(); }
void WebAudioBackend::pauseAllEffects() { pageEffectsPause(); }
void WebAudioBackend::resumeAllEffects() { pageEffectsResume(); }
void WebAudioBackend::setEffectsVolume(float volume) { pageEffectsVolume(volume); }

void WebAudioBackend::end() {
  stopBackgroundMusic();
  stopAllEffects();
}

}  // namespace web
