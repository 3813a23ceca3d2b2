// libFuzzer target for the player's script reader: any bytes as a script. A refusal is one short
// printable line naming the file and line; an accepted script is laid out on the frame clock and
// stays within the hour of game time a script may cover.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzChecks.h"
#include "hosts/player/PlayerScript.h"
#include "hosts/player/ScriptTimeline.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto script = player::ParseScript({reinterpret_cast<const char*>(data), size}, "fuzz.script", &error);
  if (!script) {
    if (error.rfind("fuzz.script:", 0) != 0 || !fuzzcheck::isShortPrintableLine(error, 200)) __builtin_trap();
    return 0;
  }
  player::ScriptTimeline timeline(*script);
  if (timeline.endFrame() > static_cast<std::uint64_t>(player::kMaxScriptSeconds * 60) + 2) __builtin_trap();
  // Every event is handed out once, in frame order.
  std::uint64_t last = 0;
  for (const player::TimedInput& e : timeline.due(timeline.endFrame())) {
    if (e.frame < last) __builtin_trap();
    last = e.frame;
  }
  if (!timeline.finished()) __builtin_trap();
  return 0;
}
