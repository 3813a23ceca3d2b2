/*
 * Logs audio calls instead of making sound. Each backend override goes through record(), which
 * appends a stamped entry and hands back a reference for the caller to fill with that call's
 * arguments. Beside the log, two flags follow play, pause, resume, stop and end so that the music
 * query can answer; clearing the log leaves them alone. The log is read back by kind, by effect
 * file or as text lines.
 */
#include "engine/audio/RecordingAudioBackend.h"

#include <cstdio>
#include <ostream>

namespace eng {

const char* audioOpName(AudioCall::Op op) {
  switch (op) {
    case AudioCall::Op::PlayMusic:
      return "playBackgroundMusic";
    case AudioCall::Op::StopMusic:
      return "stopBackgroundMusic";
    case AudioCall::Op::PauseMusic:
      return "pauseBackgroundMusic";
    case AudioCall::Op::ResumeMusic:
      return "resumeBackgroundMusic";
    case AudioCall::Op::MusicVolume:
      return "setBackgroundMusicVolume";
    case AudioCall::Op::PlayEffect:
      return "playEffect";
    case AudioCall::Op::StopEffect:
      return "stopEffect";
    case AudioCall::Op::StopAllEffects:
      return "stopAllEffects";
    case AudioCall::Op::PauseAllEffects:
      return "pauseAllEffects";
    case AudioCall::Op::ResumeAllEffects:
      return "resumeAllEffects";
    case AudioCall::Op::EffectsVolume:
      return "setEffectsVolume";
    case AudioCall::Op::End:
      return "end";
  }
  // Reached only by a value outside the enum; the switch has no default, so compilers can warn
  // when an op is added.
  return "?";
}

std::string AudioCall::describe() const {
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, "%.3f %s", time, audioOpName(op));
  std::string out = buffer;
  switch (op) {
    case Op::PlayMusic:
      out += " \"" + file + "\" loop=" + (loop ? "1" : "0");
      break;
    case Op::PlayEffect:
      std::snprintf(buffer, sizeof buffer, " #%u \"", id);
      // Joined as a std::string, so a long file name is not cut to the buffer's size. The sum is
      // built before the next line overwrites the buffer.
      out += buffer + file;
      std::snprintf(buffer, sizeof buffer, "\" loop=%d pitch=%g pan=%g gain=%g", loop ? 1 : 0, pitch, pan,
                    gain);
      out += buffer;
      break;
    case Op::StopEffect:
      std::snprintf(buffer, sizeof buffer, " #%u", id);
      out += buffer;
      break;
    case Op::MusicVolume:
    case Op::EffectsVolume:
      std::snprintf(buffer, sizeof buffer, " %g", volume);
      out += buffer;
      break;
    // The remaining ops carry no arguments, so the line ends at the name, as in "0.500
    // stopAllEffects".
    default:
      break;
  }
  return out;
}

std::ostream& operator<<(std::ostream& out, const AudioCall& call) { return out << call.describe(); }

std::vector<AudioCall> RecordingAudioBackend::callsOf(AudioCall::Op op) const {
  std::vector<AudioCall> out;
  for (const AudioCall& call : calls_) {
    if (call.op == op) out.push_back(call);
  }
  return out;
}

std::vector<std::string> RecordingAudioBackend::effectFiles() const {
  std::vector<std::string> out;
  for (const AudioCall& call : calls_) {
    if (call.op == AudioCall::Op::PlayEffect) out.push_back(call.file);
  }
  return out;
}

// The reference points into calls_ and lasts only until the next append or clear, so callers fill
// it at once. Fields an op does not use keep their defaults. The time source runs while the
// reference is held and must not call back into this backend.
AudioCall& RecordingAudioBackend::record(AudioCall::Op op) {
  AudioCall& call = calls_.emplace_back();
  call.op = op;
  call.time = timeSource_ ? timeSource_() : 0.0;
  return call;
}

void RecordingAudioBackend::playBackgroundMusic(const std::string& file, bool loop) {
  AudioCall& call = record(AudioCall::Op::PlayMusic);
  call.file = file;
  call.loop = loop;
  musicPlaying_ = true;
  // Without this, a track started after a pause would still count as paused.
  musicPaused_ = false;
}

void RecordingAudioBackend::stopBackgroundMusic() {
  record(AudioCall::Op::StopMusic);
  // The paused flag may stay set: the query needs both flags, and the next play clears it.
  musicPlaying_ = false;
}

void RecordingAudioBackend::pauseBackgroundMusic() {
  record(AudioCall::Op::PauseMusic);
  musicPaused_ = true;
}

void RecordingAudioBackend::resumeBackgroundMusic() {
  record(AudioCall::Op::ResumeMusic);
  // Resuming after a stop does not revive the track, since musicPlaying_ stays false.
  musicPaused_ = false;
}

void RecordingAudioBackend::setBackgroundMusicVolume(float volume) {
  record(AudioCall::Op::MusicVolume).volume = volume;
}

bool RecordingAudioBackend::playEffect(unsigned id, const std::string& file, bool loop, float pitch,
                                       float pan, float gain) {
  AudioCall& call = record(AudioCall::Op::PlayEffect);
  call.id = id;
  call.file = file;
  call.loop = loop;
  call.pitch = pitch;
  call.pan = pan;
  call.gain = gain;
  // Every effect counts as started, whether or not the file exists.
  return true;
}

void RecordingAudioBackend::stopEffect(unsigned id) { record(AudioCall::Op::StopEffect).id = id; }
void RecordingAudioBackend::stopAllEffects() { record(AudioCall::Op::StopAllEffects); }
void RecordingAudioBackend::pauseAllEffects() { record(AudioCall::Op::PauseAllEffects); }
void RecordingAudioBackend::resumeAllEffects() { record(AudioCall::Op::ResumeAllEffects); }
void RecordingAudioBackend::setEffectsVolume(float volume) {
  record(AudioCall::Op::EffectsVolume).volume = volume;
}

void RecordingAudioBackend::end() {
  record(AudioCall::Op::End);
  musicPlaying_ = musicPaused_ = false;
}

}  // namespace eng
