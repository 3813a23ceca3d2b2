/*
 * Checks and clamps sound requests, then passes them to one replaceable backend. The facade keeps
 * only what must outlive a backend: the two volumes, which are sent again after a swap, and the
 * effect id counter. backend_ is never null, so calls are forwarded without a test.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/Log.h"

namespace eng {
namespace {

constexpr const char* kTag = "audio";

// A function-local static is built on first use, so it does not depend on the initialisation order
// of other files.
std::unique_ptr<AudioEngine>& instanceSlot() {
  static std::unique_ptr<AudioEngine> instance;
  return instance;
}

}  // namespace

// Creates the engine on demand, also after resetInstance. References obtained before a reset
// dangle, so fetch the instance again instead of storing it.
AudioEngine& AudioEngine::getInstance() {
  std::unique_ptr<AudioEngine>& slot = instanceSlot();
  if (!slot) slot = std::make_unique<AudioEngine>();
  return *slot;
}

void AudioEngine::resetInstance() { instanceSlot().reset(); }

// Starting with the silent backend lets game code make sound calls before a real output is set.
AudioEngine::AudioEngine() : backend_(std::make_unique<SilentAudioBackend>()) {}

AudioEngine::~AudioEngine() { backend_->end(); }

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
  if (!backend) {
    Log::error(kTag, "setBackend: no backend given; keeping the current one");
    return;
  }
  // The old backend is ended before it is replaced. Music and effects that were playing are not
  // started again on the new one.
  backend_->end();
  backend_ = std::move(backend);
  backend_->setBackgroundMusicVolume(musicVolume_);
  backend_->setEffectsVolume(effectsVolume_);
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
  if (file.empty()) {
    Log::error(kTag, "playBackgroundMusic: no file name given");
    return;
  }
  backend_->playBackgroundMusic(file, loop);
}

void AudioEngine::stopBackgroundMusic() { backend_->stopBackgroundMusic(); }
void AudioEngine::pauseBackgroundMusic() { backend_->pauseBackgroundMusic(); }
void AudioEngine::resumeBackgroundMusic() { backend_->resumeBackgroundMusic(); }
bool AudioEngine::isBackgroundMusicPlaying() const { return backend_->isBackgroundMusicPlaying(); }

void AudioEngine::setBackgroundMusicVolume(float volume) {
  // Must come before the clamp, which would let NaN through; infinities are fine and end at 0 or
  // 1.
  if (std::isnan(volume)) {
    Log::error(kTag, "setBackgroundMusicVolume: the volume is not a number; keeping the current one");
    return;
  }
  musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
  backend_->setBackgroundMusicVolume(musicVolume_);
}

unsigned AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
  if (file.empty()) {
    Log::error(kTag, "playEffect: no file name given");
    return 0;
  }
  if (std::isnan(pitch) || std::isnan(pan) || std::isnan(gain)) {
    Log::printf(LogLevel::Error, kTag, "playEffect \"%s\": pitch, pan or gain is not a number", file.c_str());
    return 0;
  }
  const unsigned id = nextEffectId_;
  // Ids are never 0, so 0 can mean "nothing playing" to callers.
  nextEffectId_ = nextEffectId_ == ~0u ? 1 : nextEffectId_ + 1;
  // The id is used up even if the backend refuses the effect, so the next request gets a different
  // one.
  const bool started = backend_->playEffect(id, file, loop, std::clamp(pitch, kMinPitch, kMaxPitch),
                                            std::clamp(pan, -1.0f, 1.0f), std::clamp(gain, 0.0f, 1.0f));
  return started ? id : 0;
}

void AudioEngine::stopEffect(unsigned id) {
  // Callers can pass on the 0 from a failed playEffect without checking it.
  if (id != 0) backend_->stopEffect(id);
}

void AudioEngine::stopAllEffects() { backend_->stopAllEffects(); }
void AudioEngine::pauseAllEffects() { backend_->pauseAllEffects(); }
void AudioEngine::resumeAllEffects() { backend_->resumeAllEffects(); }

void AudioEngine::setEffectsVolume(float volume) {
  if (std::isnan(volume)) {
    Log::error(kTag, "setEffectsVolume: the volume is not a number; keeping the current one");
    return;
  }
  effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
  backend_->setEffectsVolume(effectsVolume_);
}

// The backend object stays in place and the destructor or setBackend ends it again, so a backend
// must accept repeated end calls.
void AudioEngine::end() { backend_->end(); }

}  // namespace eng
