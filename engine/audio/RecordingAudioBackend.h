// The audio backend tests and traces read: it plays nothing and records every call with its
// arguments and the virtual time (seconds) its time source gives at that moment. The engine never
// reads a clock; the director or the test harness installs the time source.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace eng {

struct AudioCall {
  enum class Op {
    PlayMusic,
    StopMusic,
    PauseMusic,
    ResumeMusic,
    MusicVolume,
    PlayEffect,
    StopEffect,
    StopAllEffects,
    PauseAllEffects,
    ResumeAllEffects,
    EffectsVolume,
    End,
  };

  Op op = Op::PlayMusic;
  double time = 0.0;                            // seconds of virtual time, from the time source
  std::string file;                             // PlayMusic, PlayEffect
  bool loop = false;                            // PlayMusic, PlayEffect
  unsigned id = 0;                              // PlayEffect, StopEffect
  float pitch = 1.0f, pan = 0.0f, gain = 1.0f;  // PlayEffect
  float volume = 0.0f;                          // MusicVolume, EffectsVolume

  // One readable line, e.g. "1.200 playEffect #3 \"pop.mp3\" loop=0 pitch=1 pan=0 gain=1".
  std::string describe() const;
};

const char* audioOpName(AudioCall::Op op);  // "playBackgroundMusic", "playEffect", ...
std::ostream& operator<<(std::ostream& out, const AudioCall& call);

class RecordingAudioBackend : public AudioBackend {
 public:
  using TimeSource = std::function<double()>;

  // Seconds stamped on each call; an empty source stamps 0.
  void setTimeSource(TimeSource source) { timeSource_ = std::move(source); }

  const std::vector<AudioCall>& calls() const { return calls_; }
  // The calls of one kind, in order.
  std::vector<AudioCall> callsOf(AudioCall::Op op) const;
  // Files of every effect started, in order.
  std::vector<std::string> effectFiles() const;
  void clear() { calls_.clear(); }

  void playBackgroundMusic(const std::string& file, bool loop) override;
  void stopBackgroundMusic() override;
  void pauseBackgroundMusic() override;
  void resumeBackgroundMusic() override;
  void setBackgroundMusicVolume(float volume) override;
  bool isBackgroundMusicPlaying() const override { return musicPlaying_ && !musicPaused_; }

  bool playEffect(unsigned id, const std::string& file, bool loop, float pitch, float pan,
                  float gain) override;
  void stopEffect(unsigned id) override;
  void stopAllEffects() override;
  void pauseAllEffects() override;
  void resumeAllEffects() override;
  void setEffectsVolume(float volume) override;

  void end() override;

 private:
  AudioCall& record(AudioCall::Op op);

  TimeSource timeSource_;
  std::vector<AudioCall> calls_;
  bool musicPlaying_ = false;
  bool musicPaused_ = false;
};

}  // namespace eng
