// A script laid out on the frame clock: each command becomes the input events of the frames it
// covers (a tap is down, then up on the next frame; a drag is down, one move a frame, up), so a
// run replays frame for frame whatever the machine's speed. Frames are 1/60 s of game time.
#pragma once

#include <cstdint>
#include <vector>

#include "hosts/player/PlayerScript.h"

namespace player {

struct TimedInput {
  enum class Kind { Down, Move, Up, KeyBack, Background, Foreground, Screenshot, Shown };
  Kind kind = Kind::Down;
  std::uint64_t frame = 0;  // injected before this frame runs
  float x = 0, y = 0;       // design points (1136 x 640 space)
  std::string name;         // screenshot file name
  int line = 0;             // the script line it came from
};

class ScriptTimeline {
 public:
  static constexpr double kFrameSeconds = 1.0 / 60.0;

  explicit ScriptTimeline(const std::vector<ScriptCommand>& commands);

  // The events due before `frame` runs, in order; each is handed out once.
  std::vector<TimedInput> due(std::uint64_t frame);
  // How many frames the script covers: its waits, taps and drags, and at least the frame after
  // its last event.
  std::uint64_t endFrame() const { return end_; }
  bool finished() const { return next_ >= events_.size(); }

 private:
  std::vector<TimedInput> events_;
  size_t next_ = 0;
  std::uint64_t end_ = 0;
};

}  // namespace player
