/*
 * Turns the command line's words into a PlayerOptions and holds the usage text. ParsePlayerOptions
 * walks the words once, left to right; an option that needs a value takes the next word, and the
 * first bad one ends the parse with a reason and no options. Ad options go to adkit, which fills
 * o.ads. Folders left unset are derived only after the last word.
 */
#include "hosts/desktop/PlayerOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "adkit/PlayerAdOptions.h"

namespace player {

const char* PlayerUsage() {
  // Built once and kept for the life of the process, so the returned pointer stays valid after the
  // call.
  static const std::string usage =
      std::string(
          "usage: play [options]\n"
          "  --screen WxH          window size in pixels (default 1136x640; portrait sizes allowed)\n"
          "  --headless            no window and no sound device; virtual clock, as fast as the machine "
          "goes\n"
          "  --seconds N           end after N seconds of game time\n"
          "  --data DIR            writable folder: settings store and screenshots (default player-data)\n"
          "  --seed N              seed of the engine's random generator\n"
          "  --start NAME          open the registered scene NAME (a class name) first\n"
          "  --script FILE         play input from FILE (wait, tap, down, move, up, drag, key back, "
          "screenshot)\n"
          "  --screenshot-dir DIR  where the script's screenshots go (default <data>/screenshots)\n"
          "  --trace FILE          write what the game does, one JSON object a line\n"
          "  --out DIR             where share and save copy the picture (default <data>/out)\n"
          "  --assets DIR          the asset folder (default the repo's assets)\n"
          "  --deployment FILE     deployment settings to use instead of the built-in ones\n"
          "  --help                this text\n") +
      adkit::playerAdOptionsUsage();
  return usage.c_str();
}

namespace {

// Accepts s only if strtoll consumes all of it, so "640px" fails, and leaves out untouched on
// failure. errno is cleared first because strtoll sets it only on error; without that check an
// overflowing --seed would be clamped to the largest value and pass the range test.
bool parseWhole(const std::string& s, long long& out, long long min, long long max) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const long long v = std::strtoll(s.c_str(), &end, 10);
  if (errno != 0 || end != s.c_str() + s.size() || v < min || v > max) return false;
  out = v;
  return true;
}

}  // namespace

std::optional<PlayerOptions> ParsePlayerOptions(const std::vector<std::string>& args, std::string* error) {
  PlayerOptions o;
  auto fail = [&](const std::string& what) -> std::optional<PlayerOptions> {
    if (error != nullptr) *error = what;
    return std::nullopt;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Advancing i keeps the loop from reading the value as an option. The reference a still names
    // the option afterwards, as it is bound to the element and not to the index.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    // Parsing goes on after this, so a bad option later in the line still fails.
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--screen") {
      if (!value(v)) return fail("--screen needs WxH");
      // Splits at the first x: "1136x640" gives 1136 and 640, while "640x480x2" leaves "480x2",
      // which parseWhole refuses. The 16384 limit also makes the casts to int lossless.
      const size_t x = v.find('x');
      long long w = 0, h = 0;
      if (x == std::string::npos || !parseWhole(v.substr(0, x), w, 16, 16384) ||
          !parseWhole(v.substr(x + 1), h, 16, 16384)) {
        return fail("--screen " + v + ": expected WxH, two whole numbers of pixels from 16 to 16384");
      }
      o.width = static_cast<int>(w);
      o.height = static_cast<int>(h);
    } else if (a == "--seconds") {
      if (!value(v)) return fail("--seconds needs a number");
      char* end = nullptr;
      const double s = std::strtod(v.c_str(), &end);
      // strtod accepts "inf" and "nan", hence the finite test; an empty word would pass the end
      // test, hence its own. Zero is allowed and differs from not given, as seconds is optional.
      if (v.empty() || end != v.c_str() + v.size() || !std::isfinite(s) || s < 0) {
        return fail("--seconds " + v + ": expected seconds of game time, 0 or more");
      }
      o.seconds = s;
    } else if (a == "--seed") {
      if (!value(v)) return fail("--seed needs a number");
      long long s = 0;
      if (!parseWhole(v, s, 0, INT64_MAX))
        return fail("--seed " + v + ": expected a whole number, 0 or more");
      o.seed = static_cast<uint64_t>(s);
    } else if (a == "--data" || a == "--start" || a == "--script" || a == "--trace" ||
               a == "--screenshot-dir" || a == "--out" || a == "--assets" || a == "--deployment") {
      // An empty value is refused; for the two picture folders it would look like "not given"
      // below.
      if (!value(v) || v.empty()) return fail(a + " needs a value");
      // The last branch takes whatever is left, so a name added to the condition above needs its
      // own branch here or its value lands in deployment.
      std::string& slot = a == "--data"             ? o.dataDir
                          : a == "--start"          ? o.start
                          : a == "--script"         ? o.script
                          : a == "--trace"          ? o.trace
                          : a == "--screenshot-dir" ? o.screenshotDir
                          : a == "--out"            ? o.outDir
                          : a == "--assets"         ? o.assets
                                                    : o.deployment;
      slot = v;
    } else if (adkit::isPlayerAdOption(a)) {
      if (!value(v)) return fail(a + " needs a value");
      std::string why;
      if (!adkit::applyPlayerAdOption(a, v, o.ads, &why)) return fail(why);
      // Notes that a close time was given, by either spelling, whatever its value.
      if (a == "--ad-close" || (a == "--adkit" && v.find("close=") != std::string::npos))
        o.adCloseGiven = true;
    } else {
      return fail("unknown option '" + a + "'");
    }
  }
  // Done after the loop so that --data counts wherever it stands: "--out pics --data d" gives
  // d/screenshots and pics.
  if (o.screenshotDir.empty()) o.screenshotDir = o.dataDir + "/screenshots";
  if (o.outDir.empty()) o.outDir = o.dataDir + "/out";
  return o;
}

}  // namespace player
