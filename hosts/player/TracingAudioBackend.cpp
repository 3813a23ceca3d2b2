/*
 * Traces a call and then forwards it with the same arguments, so the trace tells what the game
 * asked for, not whether the output managed it. The two volumes are remembered here because a
 * volume event gives both.
 */
#include "hosts/player/TracingAudioBackend.h"

namespace player {

// The output must not be null: calls go to it unchecked.
TracingAudioBackend::TracingAudioBackend(std::unique_ptr<eng::AudioBackend> output, Trace& trace)
    : output_(std::move(output)), trace_(trace) {}

void TracingAudioBackend::playBackgroundMusic(const std::string& file, bool loop) {
  trace_.emit("music", {{"file", Json::str(file)}, {"loop", Json::boolean(loop)}});
  output_->playBackgroundMusic(file, loop);
}

void TracingAudioBackend::stopBackgroundMusic() {
  // A stop is a music event with no file, so the latest one tells what was last asked for.
  trace_.emit("music", {{"file", Json{"null"}}, {"loop", Json::boolean(false)}});
  output_->stopBackgroundMusic();
}

void TracingAudioBackend::traceVolumes() {
  trace_.emit("volume", {{"music", Json::num(music_)}, {"effects", Json::num(effects_)}});
}

void TracingAudioBackend::setBackgroundMusicVolume(float volume) {
  // Stored before tracing, so the event has the new value: a first call with 0.5 gives music 0.5,
  // effects 1.
  music_ = volume;
  traceVolumes();
  output_->setBackgroundMusicVolume(volume);
}

void TracingAudioBackend::setEffectsVolume(float volume) {
  effects_ = volume;
  traceVolumes();
  output_->setEffectsVolume(volume);
}

bool TracingAudioBackend::playEffect(unsigned id, const std::string& file, bool loop, float pitch, float pan,
                                     float gain) {
  trace_.emit("sound", {{"file", Json::str(file)}, {"loop", Json::boolean(loop)}, {"id", Json::integer(id)}});
  return output_->playEffect(id, file, loop, pitch, pan, gain);
}

void TracingAudioBackend::stopEffect(unsigned id) {
  trace_.emit("stop-effect", {{"id", Json::integer(id)}});
  output_->stopEffect(id);
}

void TracingAudioBackend::stopAllEffects() {
  trace_.emit("stop-all-effects", {});
  output_->stopAllEffects();
}

}  // namespace player
