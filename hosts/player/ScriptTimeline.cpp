/*
 * Walks the script's commands once, with a running frame count as the only clock, and stores the
 * events they turn into. The constructor fills the list and the end frame; after that only the
 * cursor in due() moves. Events are appended in frame order, which due() relies on, as it stops at
 * the first one not yet due.
 */
#include "hosts/player/ScriptTimeline.h"

#include <algorithm>
#include <cmath>

namespace player {
namespace {
// To the nearest frame: 0.5 s is 30 frames, 0.008 s is none. Seconds must not be negative, as the
// result is unsigned.
std::uint64_t framesFor(double seconds) { return static_cast<std::uint64_t>(std::llround(seconds * 60.0)); }
}  // namespace

ScriptTimeline::ScriptTimeline(const std::vector<ScriptCommand>& commands) {
  std::uint64_t f = 0;
  auto add = [&](TimedInput::Kind kind, std::uint64_t frame, float x, float y, const ScriptCommand& c) {
    events_.push_back({kind, frame, x, y, c.name, c.line});
  };
  for (const ScriptCommand& c : commands) {
    switch (c.kind) {
      case ScriptCommand::Kind::Wait:
        f += framesFor(c.seconds);
        break;
      case ScriptCommand::Kind::Tap:
        add(TimedInput::Kind::Down, f, c.x, c.y, c);
        add(TimedInput::Kind::Up, f + 1, c.x, c.y, c);
        // The clock stops on the frame of the up, so two taps from frame 0 give down 0, up 1, down
        // 1, up 2.
        f += 1;
        break;
      case ScriptCommand::Kind::Down:
        add(TimedInput::Kind::Down, f, c.x, c.y, c);
        break;
      case ScriptCommand::Kind::Move:
        add(TimedInput::Kind::Move, f, c.x, c.y, c);
        break;
      case ScriptCommand::Kind::Up:
        add(TimedInput::Kind::Up, f, c.x, c.y, c);
        break;
      case ScriptCommand::Kind::Drag: {
        // At least one step, so a drag of no length still reaches its end and the division by n
        // holds.
        const std::uint64_t n = std::max<std::uint64_t>(1, framesFor(c.seconds));
        add(TimedInput::Kind::Down, f, c.x, c.y, c);
        for (std::uint64_t k = 1; k <= n; ++k) {
          const float t = static_cast<float>(k) / static_cast<float>(n);
          add(TimedInput::Kind::Move, f + k, c.x + (c.x2 - c.x) * t, c.y + (c.y2 - c.y) * t, c);
        }
        add(TimedInput::Kind::Up, f + n, c.x2, c.y2, c);
        f += n;
        break;
      }
      case ScriptCommand::Kind::KeyBack:
        add(TimedInput::Kind::KeyBack, f, 0, 0, c);
        break;
      case ScriptCommand::Kind::Background:
        add(TimedInput::Kind::Background, f, 0, 0, c);
        break;
      case ScriptCommand::Kind::Foreground:
        add(TimedInput::Kind::Foreground, f, 0, 0, c);
        break;
      case ScriptCommand::Kind::Screenshot:
        add(TimedInput::Kind::Screenshot, f, 0, 0, c);
        break;
      case ScriptCommand::Kind::Shown:
        add(TimedInput::Kind::Shown, f, 0, 0, c);
        break;
    }
  }
  // The script's own time, and at least one frame after its last event so that event is felt.
  end_ = events_.empty() ? f : std::max(f, events_.back().frame + 1);
}

// Takes events of earlier frames too, so a caller that skips a frame loses none.
std::vector<TimedInput> ScriptTimeline::due(std::uint64_t frame) {
  std::vector<TimedInput> out;
  while (next_ < events_.size() && events_[next_].frame <= frame) out.push_back(events_[next_++]);
  return out;
}

}  // namespace player
