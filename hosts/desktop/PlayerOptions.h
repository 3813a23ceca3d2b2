// The player's command line. Bad options give a usage message and exit status 2.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "adkit/AdKitConfig.h"

namespace player {

struct PlayerOptions {
  int width = 1136;  // --screen WxH, pixels; portrait allowed
  int height = 640;
  bool headless = false;                // --headless: no window, no sound device, virtual clock, full speed
  std::optional<double> seconds;        // --seconds N: end after N seconds of game time
  std::string dataDir = "player-data";  // --data DIR: writable folder (settings store, screenshots)
  std::optional<uint64_t> seed;         // --seed N
  std::string start;                    // --start NAME: open this registered scene instead of the first
  std::string script;                   // --script FILE
  std::string trace;                    // --trace FILE
  std::string screenshotDir;            // --screenshot-dir DIR (default: <data>/screenshots)
  std::string outDir;                   // --out DIR: where share and save copy pictures (default: <data>/out)
  std::string assets;                   // --assets DIR (default: the repo's assets folder)
  std::string deployment;               // --deployment FILE (default: the built-in deployment settings)
  adkit::AdKitConfig ads;     // --ads, --interstitial, --rewarded, --reward, --video, --ad-close, --adkit
  bool adCloseGiven = false;  // --ad-close (or a close= item) was given; else headless ads close themselves
  bool help = false;
};

const char* PlayerUsage();

// nullopt with the reason in `error` on a bad option; the caller prints it with the usage.
std::optional<PlayerOptions> ParsePlayerOptions(const std::vector<std::string>& args, std::string* error);

}  // namespace player
