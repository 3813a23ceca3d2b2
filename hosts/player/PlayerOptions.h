// The player's command line. A bad option is one line naming it (and --help) and exit status 2.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "adkit/AdKitConfig.h"
#include "hosts/player/RendererKind.h"

namespace player {

// The writable folder without --data: player-data in the player's build folder, so that a run
// leaves nothing in the checkout.
std::string DefaultData();

struct PlayerOptions {
  int width = 1136;  // --screen WxH, pixels; portrait allowed
  int height = 640;
  bool headless = false;                // --headless: no window, no sound device, virtual clock, full speed
  std::optional<double> seconds;        // --seconds N: end after N seconds of game time
  std::string dataDir = DefaultData();  // --data DIR: writable folder (settings store, screenshots)
  std::optional<uint64_t> seed;         // --seed N
  std::string start;                    // --start NAME: open this scene instead of the first
  std::string script;                   // --script FILE
  std::string trace;                    // --trace FILE
  std::string screenshotDir;            // --screenshot-dir DIR (default: <data>/screenshots)
  std::string outDir;                   // --out DIR: where share and save copy pictures (default: <data>/out)
  std::string assets;                   // --assets DIR (default: the repo's assets folder)
  std::string deployment;               // --deployment FILE (default: the built-in deployment settings)
  adkit::AdKitConfig ads;     // --ads, --interstitial, --rewarded, --reward, --video, --ad-close, --adkit
  bool adCloseGiven = false;  // --ad-close (or a close= item) was given; else headless ads close themselves
  bool autoplay = false;      // --autoplay: the game plays itself by its own hints
  int dishes = 6;             // --dishes N: an autoplay run ends after the Nth dish's photo
  bool dataGiven = false;     // --data was given (an autoplay run otherwise starts from a fresh store)
  bool screenshotDirGiven = false;  // --screenshot-dir was given
  // --renderer software|gles: the screen drawn on the CPU with pixman, or through OpenGL ES 2
  RendererKind renderer = RendererKind::Software;
  std::string video;    // --video FILE: an H.264 MP4 of every frame, on the game clock
  int videoRate = 60;   // --video-rate N: its frames a second of game time, 1 to 60
  int videoShrink = 1;  // --video-scale S: its sides are the screen's times S = 1/videoShrink
  std::string videoPreset = "veryfast";  // --video-preset NAME: the encoder's speed, x264's names
  // --ads-started: a run opened with --start finds the ad kit started and the banner up, as the
  // splash leaves them in a full run
  bool adsStarted = false;
  bool verbose = false;  // --verbose: the engine's debug lines on stderr too (the trace has them anyway)
  bool check = false;    // --check: the options are read and nothing runs
  bool help = false;
};

// The --help text; `scenes` are the names --start takes.
std::string PlayerUsage(const std::vector<std::string>& scenes);
// A bad option as the player prints it: one line, and where to look.
std::string PlayerOptionError(const std::string& error);

// nullopt with the reason in `error` on a bad option; the caller prints PlayerOptionError.
std::optional<PlayerOptions> ParsePlayerOptions(const std::vector<std::string>& args, std::string* error);

}  // namespace player
