/*
 * Turns the text of an input script into a list of ScriptCommand and holds it to the limits in the
 * header. LoadScript reads the file and passes its bytes to ParseScript, which takes one line at a
 * time, checks the words after the verb and adds up the game time so far. The first bad line ends
 * the parse, and no partial list is returned. CheckScriptWork is a separate step on the finished
 * list, because the cost of the screenshots depends on the screen's size, which the script does
 * not know.
 */
#include "hosts/player/PlayerScript.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/base/Excerpt.h"
#include "engine/platform/BoundedRead.h"

namespace player {
namespace {

// Splits at runs of spaces, tabs and '\r'; the last lets files with Windows line ends parse like
// others. The words are copies, since strtod needs a terminated string and a piece of a view has
// none.
std::vector<std::string> words(std::string_view line) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    const size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    // Blanks at the end of a line leave i == start, which must not add an empty word.
    if (i > start) out.emplace_back(line.substr(start, i - start));
  }
  return out;
}

// The whole word has to be a finite number: "1e2" is 100, while "5s", "nan" and "inf" are refused.
// `out` may be overwritten even then.
bool number(const std::string& word, double& out) {
  if (word.empty()) return false;
  char* end = nullptr;
  out = std::strtod(word.c_str(), &end);
  return end == word.c_str() + word.size() && std::isfinite(out);
}

// Screenshots land in the screenshot folder under this name only: no folders, nothing hidden.
bool plainFileName(const std::string& name) {
  // Refusing a leading dot also rules out "." and "..". The length is checked before ParseScript
  // adds ".png", so a file name can reach 104 characters.
  if (name.empty() || name[0] == '.' || name.size() > 100) return false;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                    c == '_' || c == '.';
    if (!ok) return false;
  }
  return true;
}

// Drops any fraction, which is fine for the whole-second limits it is given here.
std::string secondsText(double s) { return std::to_string(static_cast<long long>(s)) + " s"; }

}  // namespace

// Checks each line on its own: an 'up' without a 'down' before it parses. An empty script gives an
// empty list, not an error.
std::optional<std::vector<ScriptCommand>> ParseScript(std::string_view text, const std::string& fileName,
                                                      std::string* error) {
  std::vector<ScriptCommand> out;
  double total = 0;  // seconds of game time the script covers so far
  int lineNo = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    // A last line without a newline makes find return npos, cut here to the size of the text;
    // `pos` then lands past the end and stops the loop.
    const size_t end = std::min(text.find('\n', pos), text.size());
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    // Counted before blank and comment lines are skipped, so the numbers in messages match an
    // editor's.
    ++lineNo;
    if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    const std::vector<std::string> w = words(line);
    if (w.empty()) continue;

    auto fail = [&](const std::string& what) -> std::optional<std::vector<ScriptCommand>> {
      if (error != nullptr) *error = fileName + ":" + std::to_string(lineNo) + ": " + what;
      return std::nullopt;
    };
    // Wants exactly `count` numbers after the verb, so a surplus word is an error too. `count` may
    // not exceed the five places in `v`.
    auto numbers = [&](size_t count, double* values) {
      if (w.size() != count + 1) return false;
      for (size_t i = 0; i < count; ++i) {
        if (!number(w[i + 1], values[i])) return false;
      }
      return true;
    };

    ScriptCommand c;
    c.line = lineNo;
    const std::string& verb = w[0];
    double v[5] = {};
    if (verb == "wait") {
      if (!numbers(1, v) || v[0] < 0) return fail("expected 'wait S' with S seconds, 0 or more");
      if (v[0] > kMaxScriptSeconds) return fail("wait S: S is at most " + secondsText(kMaxScriptSeconds));
      c.kind = ScriptCommand::Kind::Wait;
      c.seconds = v[0];
    } else if (verb == "tap" || verb == "down" || verb == "move" || verb == "up") {
      if (!numbers(2, v)) return fail("expected '" + verb + " X Y' with X and Y design points");
      c.kind = verb == "tap"    ? ScriptCommand::Kind::Tap
               : verb == "down" ? ScriptCommand::Kind::Down
               : verb == "move" ? ScriptCommand::Kind::Move
                                : ScriptCommand::Kind::Up;
      c.x = static_cast<float>(v[0]);
      c.y = static_cast<float>(v[1]);
    } else if (verb == "drag") {
      if (!numbers(5, v) || v[4] <= 0)
        return fail("expected 'drag X1 Y1 X2 Y2 S' with S seconds, more than 0");
      // A drag is one move a frame, each kept until it is played.
      if (v[4] > kMaxDragSeconds)
        return fail("drag X1 Y1 X2 Y2 S: S is at most " + secondsText(kMaxDragSeconds));
      c.kind = ScriptCommand::Kind::Drag;
      c.x = static_cast<float>(v[0]);
      c.y = static_cast<float>(v[1]);
      c.x2 = static_cast<float>(v[2]);
      c.y2 = static_cast<float>(v[3]);
      c.seconds = v[4];
    } else if (verb == "key") {
      if (w.size() != 2 || w[1] != "back") return fail("expected 'key back'");
      c.kind = ScriptCommand::Kind::KeyBack;
    } else if (verb == "background" || verb == "foreground" || verb == "shown") {
      if (w.size() != 1) return fail("expected '" + verb + "' alone on its line");
      c.kind = verb == "background"   ? ScriptCommand::Kind::Background
               : verb == "foreground" ? ScriptCommand::Kind::Foreground
                                      : ScriptCommand::Kind::Shown;
    } else if (verb == "screenshot") {
      if (w.size() != 2 || !plainFileName(w[1])) {
        return fail("expected 'screenshot NAME' with a plain file name (letters, digits, '-', '_', '.')");
      }
      c.kind = ScriptCommand::Kind::Screenshot;
      c.name = w[1];
      // The size test comes first because size() - 4 would wrap around for shorter names and make
      // substr throw. The match is case-sensitive: "a.PNG" becomes "a.PNG.png".
      if (c.name.size() < 4 || c.name.substr(c.name.size() - 4) != ".png") c.name += ".png";
    } else {
      return fail("unknown command '" + eng::excerpt(verb) + "'");
    }
    // A tap has no seconds of its own and is charged one frame of 1/60 s, so a script of taps
    // alone is bounded as well. After 'wait 3599.99' a tap brings the total to about 3600.007 and
    // is refused.
    total += c.seconds + (c.kind == ScriptCommand::Kind::Tap ? 1.0 / 60.0 : 0.0);
    if (total > kMaxScriptSeconds)
      return fail("the script runs past " + secondsText(kMaxScriptSeconds) + " of game time here");
    out.push_back(std::move(c));
  }
  return out;
}

std::optional<std::vector<ScriptCommand>> LoadScript(const std::string& path, std::string* error) {
  const eng::BoundedRead read = eng::readBoundedFile(path, kMaxScriptBytes);
  if (!read) {
    if (error != nullptr) *error = path + ": cannot read the script: " + read.why;
    return std::nullopt;
  }
  return ParseScript(read.bytes, path, error);
}

// Counts the screenshots in script order and stops at the first one past a bound. At 1920x1080
// each takes 2,073,600 pixels, so the 483rd passes a billion; at 1136x640 the limit of 1000
// screenshots comes first.
std::string CheckScriptWork(const std::vector<ScriptCommand>& commands, const std::string& fileName,
                            int width, int height) {
  // Multiplied as double, since large sides could overflow an int.
  const double each = static_cast<double>(width) * height;
  std::size_t shots = 0;
  for (const ScriptCommand& c : commands) {
    if (c.kind != ScriptCommand::Kind::Screenshot) continue;
    ++shots;
    const char* over = shots > kMaxScriptScreenshots               ? "screenshots"
                       : shots * each > kMaxScriptScreenshotPixels ? "pixels of screenshots"
                                                                   : nullptr;
    if (over == nullptr) continue;
    char what[200];
    std::snprintf(
        what, sizeof what,
        ":%d: screenshot %zu of %dx%d pixels: a script may ask for at most %zu screenshots and %.0f "
        "million pixels of them in all",
        c.line, shots, width, height, kMaxScriptScreenshots, kMaxScriptScreenshotPixels / 1e6);
    // The file name is joined outside the fixed buffer, so a long path cannot cut off the
    // explanation.
    return eng::excerpt(fileName, 200) + what;
  }
  return {};
}

}  // namespace player
