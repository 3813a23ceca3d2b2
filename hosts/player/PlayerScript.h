// The player's input scripts: one command a line, '#' starts a comment. Points are in the
// 1136 x 640 design space and are mapped onto the current screen through DesignPoint when they
// are played; times are seconds of game time.
//   wait S | tap X Y | down X Y | move X Y | up X Y | drag X1 Y1 X2 Y2 S | key back |
//   background | foreground | screenshot NAME | shown
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace player {

// What a script may ask: a run of at most an hour of game time, drags of at most a minute (a
// drag is laid out as one move a frame), and files of at most 1 MiB.
inline constexpr double kMaxScriptSeconds = 3600;
inline constexpr double kMaxDragSeconds = 60;
inline constexpr std::size_t kMaxScriptBytes = std::size_t{1} << 20;
// And of work: every screenshot is encoded as a PNG on the game's thread, a few seconds for the
// largest screens, so a script may ask for at most 1000 of them and a billion pixels in all.
inline constexpr std::size_t kMaxScriptScreenshots = 1000;
inline constexpr double kMaxScriptScreenshotPixels = 1e9;

struct ScriptCommand {
  enum class Kind { Wait, Tap, Down, Move, Up, Drag, KeyBack, Background, Foreground, Screenshot, Shown };
  Kind kind = Kind::Wait;
  int line = 0;          // line number in the script, from 1
  float x = 0, y = 0;    // tap, down, move, up; drag start
  float x2 = 0, y2 = 0;  // drag end
  double seconds = 0;    // wait, drag
  std::string name;      // screenshot: a plain file name, ".png" added when missing
};

// Parses a script. On a bad line, or a line that takes the script past kMaxScriptSeconds, returns
// nullopt with "<file>:<line>: <what is wrong>" in `error`.
std::optional<std::vector<ScriptCommand>> ParseScript(std::string_view text, const std::string& fileName,
                                                      std::string* error);
std::optional<std::vector<ScriptCommand>> LoadScript(const std::string& path, std::string* error);

// Whether the screenshots of a script fit the bounds above on a screen of width x height pixels:
// "" when they do, else "<file>:<line>: ..." naming the first screenshot past a bound.
std::string CheckScriptWork(const std::vector<ScriptCommand>& commands, const std::string& fileName,
                            int width, int height);

}  // namespace player
