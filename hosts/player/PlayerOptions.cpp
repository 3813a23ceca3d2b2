/*
 * Turns the command-line words into a PlayerOptions, or into one reason why they cannot be used,
 * and builds the help text. ParsePlayerOptions walks the words once from left to right; an option
 * with a value consumes the word after it, and the first bad option ends the walk. Names the
 * player does not take itself are offered to the ad kit's options, whose own help PlayerUsage
 * appends. Folders derived from other options are filled in after the walk, so the order of the
 * options does not change them. Nothing here prints or touches the disk.
 */
#include "hosts/player/PlayerOptions.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>

#include "adkit/PlayerAdOptions.h"
#include "engine/base/Excerpt.h"
#include "engine/image/Image.h"
#include "hosts/player/PlayerScript.h"

#ifndef PLAYER_DEFAULT_DATA
// Has to be a string literal: PlayerUsage pastes it between two other literals at compile time.
#define PLAYER_DEFAULT_DATA "player-data"
#endif

namespace player {

std::string DefaultData() { return PLAYER_DEFAULT_DATA; }

// Joins the scene names with ", " for the --start entry, or says "none" for an empty list. The
// defaults and ranges in the text are written out by hand, apart from the data folder, so a
// changed limit in ParsePlayerOptions or PlayerOptions has to be changed here too.
std::string PlayerUsage(const std::vector<std::string>& scenes) {
  std::string names;
  for (const std::string& n : scenes) names += (names.empty() ? "" : ", ") + n;
  return std::string(
             "usage: play [options]\n"
             "  --screen WxH          window size in pixels (default 1136x640; portrait sizes allowed)\n"
             "  --headless            no window and no sound device; virtual clock, as fast as the machine "
             "goes\n"
             "  --renderer KIND       software (the default) or gles (OpenGL ES 2; headless through EGL)\n"
             "  --seconds N           end after N seconds of game time\n"
             "  --data DIR            writable folder: settings store and screenshots\n"
             "                        (default " PLAYER_DEFAULT_DATA
             ")\n"
             "  --seed N              seed of the engine's random generator\n"
             "  --start NAME          open the scene NAME (a class name) first:\n"
             "                        ") +
         (names.empty() ? std::string("none") : names) + "\n" +
         std::string(
             "  --script FILE         play input from FILE (wait, tap, down, move, up, drag, key back, "
             "background, foreground, screenshot)\n"
             "                        points X Y are in the 1136x640 design space with y UP:\n"
             "                        (0,0) is the bottom-left corner, (1136,640) the top-right\n"
             "  --screenshot-dir DIR  where the script's screenshots go (default <data>/screenshots)\n"
             "  --trace FILE          write what the game does, one JSON object a line\n"
             "  --out DIR             where share and save copy the picture (default <data>/out)\n"
             "  --assets DIR          the asset folder (default the repo's assets)\n"
             "  --deployment FILE     deployment settings to use instead of the built-in ones\n"
             "  --video FILE          write an H.264 MP4 of every frame drawn, on the game clock\n"
             "  --video-rate N        the video's frames a second of game time, 1 to 60 (default 60)\n"
             "  --video-scale S       the video's size against the screen's: 1 (default), 0.5, ... 0.125\n"
             "  --video-preset NAME   the encoder's speed: ultrafast ... veryslow (default veryfast)\n"
             "  --ads-started         with --start: the ad kit started and the banner up, as after the "
             "splash\n"
             "  --autoplay            the game plays itself by its own hints (exit status 3 when stuck)\n"
             "  --dishes N            autoplay: end after the Nth dish's photo (default 6)\n"
             "  --verbose             the engine's debug lines on stderr too (the trace keeps them anyway)\n"
             "  --check               read the options, run nothing: status 0 when they are good, else 2\n"
             "  --jvm                 (scripts/play) run in the plain-Java host, with the same options\n"
             "  --help                this text\n") +
         adkit::playerAdOptionsUsage();
}

std::string PlayerOptionError(const std::string& error) { return "play: " + error + "; see --help\n"; }

namespace {

// Reads a whole decimal number from `min` to `max`, both included. `out` is written on success
// alone, so a caller's default survives a bad value.
bool parseWhole(const std::string& s, long long& out, long long min, long long max) {
  // Digits only: strtoll would also take leading spaces, a sign and control bytes.
  if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos) return false;
  char* end = nullptr;
  // strtoll reports overflow through errno and leaves it as it was on success, so an old error has
  // to be cleared first.
  errno = 0;
  const long long v = std::strtoll(s.c_str(), &end, 10);
  if (errno != 0 || end != s.c_str() + s.size() || v < min || v > max) return false;
  out = v;
  return true;
}

}  // namespace

std::optional<PlayerOptions> ParsePlayerOptions(const std::vector<std::string>& args, std::string* error) {
  PlayerOptions o;
  // Reports through `error` when the caller passed one; the half-filled options are dropped with
  // the return.
  auto fail = [&](const std::string& what) -> std::optional<PlayerOptions> {
    if (error != nullptr) *error = what;
    return std::nullopt;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next word whatever it looks like, even one starting with "--", and moves `i` onto
    // it so that the loop does not read it as an option. `a` refers to the element of `args`, so
    // it still names the option afterwards. With no word left `v` stays empty.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    // The walk goes on after --help, so a bad option later on the line is still an error.
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--dishes") {
      long long n = 0;
      if (!value(v) || !parseWhole(v, n, 1, 1000))
        return fail("--dishes " + eng::excerpt(v) + ": expected a whole number of dishes, from 1 to 1000");
      o.dishes = static_cast<int>(n);
    } else if (a == "--screen") {
      if (!value(v)) return fail("--screen needs WxH");
      // Splits at the first 'x': "1136x640" gives "1136" and "640". In "10x20x30" the second part
      // is "20x30", which parseWhole refuses for its 'x'.
      const size_t x = v.find('x');
      long long w = 0, h = 0;
      if (x == std::string::npos || !parseWhole(v.substr(0, x), w, 16, eng::kMaxImageSide) ||
          !parseWhole(v.substr(x + 1), h, 16, eng::kMaxImageSide)) {
        return fail("--screen " + eng::excerpt(v) +
                    ": expected WxH, two whole numbers of pixels from 16 to " +
                    std::to_string(eng::kMaxImageSide));
      }
      // The frame is one picture: the renderer draws nothing into a larger one.
      if (!eng::fitsImageLimits(w, h)) {
        // Shifting by 20 turns bytes into MiB, and the division by 4 turns them into pixels of
        // four bytes each.
        return fail("--screen " + eng::excerpt(v) + ": the frame would take more than " +
                    std::to_string(eng::kMaxImageBytes >> 20) + " MiB; at most " +
                    std::to_string(eng::kMaxImageBytes / 4) + " pixels in all");
      }
      o.width = static_cast<int>(w);
      o.height = static_cast<int>(h);
    } else if (a == "--renderer") {
      if (!value(v)) return fail("--renderer needs software or gles");
      if (v == "software") {
        o.renderer = RendererKind::Software;
      } else if (v == "gles") {
        o.renderer = RendererKind::Gles;
      } else {
        return fail("--renderer " + eng::excerpt(v) + ": expected software or gles");
      }
    } else if (a == "--video") {
      // An empty name is refused because an empty `video` means that no video was asked for.
      if (!value(v) || v.empty()) return fail("--video needs a FILE to write");
      // The ad kit's video fill was once taken here: a stray "--video ready" must not become a
      // file of that name.
      if (v == "ready" || v == "none")
        return fail("--video " + v + ": expected the video FILE to write (the ad kit's video is --ad-video " +
                    v + ")");
      o.video = v;
    } else if (a == "--video-rate") {
      long long n = 0;
      if (!value(v) || !parseWhole(v, n, 1, 60))
        return fail("--video-rate " + eng::excerpt(v) +
                    ": expected frames a second of game time, a whole number from 1 to 60");
      o.videoRate = static_cast<int>(n);
    } else if (a == "--video-scale") {
      if (!value(v)) return fail("--video-scale needs a number");
      // Each video pixel is the mean of a whole square of screen pixels: 1, 1/2, ... 1/8.
      char* end = nullptr;
      const double s = std::strtod(v.c_str(), &end);
      // Finds the nearest whole divisor: 0.333 gives 1 / 0.333 = 3.003, rounded to 3. Zero,
      // negative numbers and NaN fail s > 0 and become 0, which the range check below refuses;
      // infinity also ends at 0.
      const double shrink = s > 0 ? std::round(1.0 / s) : 0.0;
      // The last test multiplies back, to refuse scales that are not close to 1/n: 0.333 * 3 =
      // 0.999 is within 0.01 of 1 and passes, while 0.7 rounds to a divisor of 1 and misses by
      // 0.3.
      if (v.empty() || end != v.c_str() + v.size() || !(shrink >= 1 && shrink <= 8) ||
          std::fabs(s * shrink - 1.0) > 0.01)
        return fail("--video-scale " + eng::excerpt(v) +
                    ": expected the video's size against the screen's: 1, 0.5, 0.333, 0.25, ... 0.125");
      o.videoShrink = static_cast<int>(shrink);
    } else if (a == "--video-preset") {
      // The names are repeated in the message below, so a preset added here has to be added there
      // as well.
      static constexpr const char* kPresets[] = {"ultrafast", "superfast", "veryfast", "faster",  "fast",
                                                 "medium",    "slow",      "slower",   "veryslow"};
      if (!value(v) || std::find(std::begin(kPresets), std::end(kPresets), v) == std::end(kPresets))
        return fail(
            "--video-preset " + eng::excerpt(v) +
            ": expected ultrafast, superfast, veryfast, faster, fast, medium, slow, slower or veryslow");
      o.videoPreset = v;
    } else if (a == "--ads-started") {
      o.adsStarted = true;
    } else if (a == "--verbose") {
      o.verbose = true;
    } else if (a == "--check") {
      o.check = true;
    } else if (a == "--seconds") {
      if (!value(v)) return fail("--seconds needs a number");
      char* end = nullptr;
      const double s = std::strtod(v.c_str(), &end);
      // strtod also reads "nan" and "inf". NaN would slip through both comparisons, as they are
      // false for it, so isfinite has to catch it. Zero is allowed.
      if (v.empty() || end != v.c_str() + v.size() || !std::isfinite(s) || s < 0 || s > kMaxScriptSeconds) {
        return fail("--seconds " + eng::excerpt(v) + ": expected seconds of game time, from 0 to " +
                    std::to_string(static_cast<int>(kMaxScriptSeconds)));
      }
      o.seconds = s;
    } else if (a == "--seed") {
      if (!value(v)) return fail("--seed needs a number");
      long long s = 0;
      // The upper bound is the largest signed value, so the cast to unsigned below keeps the
      // number. A seed of 0 still counts as given, since the field is optional.
      if (!parseWhole(v, s, 0, INT64_MAX))
        return fail("--seed " + eng::excerpt(v) + ": expected a whole number, 0 or more");
      o.seed = static_cast<uint64_t>(s);
    } else if (a == "--data" || a == "--start" || a == "--script" || a == "--trace" ||
               a == "--screenshot-dir" || a == "--out" || a == "--assets" || a == "--deployment") {
      if (!value(v) || v.empty()) return fail(a + " needs a value");
      // The last arm has no test of its own: a name added to the condition above without an arm
      // here would overwrite the deployment path.
      std::string& slot = a == "--data"             ? o.dataDir
                          : a == "--start"          ? o.start
                          : a == "--script"         ? o.script
                          : a == "--trace"          ? o.trace
                          : a == "--screenshot-dir" ? o.screenshotDir
                          : a == "--out"            ? o.outDir
                          : a == "--assets"         ? o.assets
                                                    : o.deployment;
      slot = v;
      // Records that the option was used, even when its value equals the default: an autoplay run
      // then keeps this folder, and PlayerSession leaves the settings store in it alone.
      if (a == "--data") o.dataGiven = true;
      // Needed because screenshotDir is filled in below and no longer shows whether it was given;
      // the autoplay saves its pictures when this is set.
      if (a == "--screenshot-dir") o.screenshotDirGiven = true;
    } else if (adkit::isPlayerAdOption(a)) {
      if (!value(v)) return fail(a + " needs a value");
      std::string why;
      if (!adkit::applyPlayerAdOption(a, v, o.ads, &why)) return fail(why);
      // How ads close can come from --ad-close or from a close= item inside the --adkit value.
      // Either one sets the flag that PlayerAds::start takes to tell whether a headless run still
      // needs its own closing time.
      if (a == "--ad-close" || (a == "--adkit" && v.find("close=") != std::string::npos))
        o.adCloseGiven = true;
    } else {
      return fail("unknown option '" + eng::excerpt(a) + "'");
    }
  }
  // An autoplay run without --data plays a first launch in a folder of its own, beside the
  // default one, so neither lands in the checkout.
  if (o.autoplay && !o.dataGiven)
    o.dataDir = (std::filesystem::path(DefaultData()).parent_path() / "autoplay-data").string();
  // These two follow the autoplay choice above because they build on dataDir: with
  // "build/autoplay-data" the screenshots go to "build/autoplay-data/screenshots". Done before it,
  // they would point into the default folder.
  if (o.screenshotDir.empty()) o.screenshotDir = o.dataDir + "/screenshots";
  if (o.outDir.empty()) o.outDir = o.dataDir + "/out";
  return o;
}

}  // namespace player
