// What a headless run did, said in the one line it ends with: nobody watched it, so the line
// tells what ran and where its pictures, trace and video went.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace player {

struct RunSummary {
  double gameSeconds = 0.0;
  double realSeconds = 0.0;
  std::vector<std::string> scenes;          // every scene that came up, in order (a scene may come again)
  int screenshots = 0;                      // pictures written (the script's and the autoplay's)
  std::optional<int> dishes;                // dishes finished, for a run that counts them (the autoplay)
  std::string screenshotDir, trace, video;  // "" for what the run did not write
};

// "6 dishes finished, 78 screenshots, 40 minutes of game time in 7 s; 31 scenes, SplashScreen
// to MainScreen; screenshots in DIR, trace in FILE, video in FILE": what happened first, up to
// the first ';', then the scenes, then where the files went.
std::string RunSummaryLine(const RunSummary& run);

// "0.6 s", "5 s", "40 minutes": a duration as a person reads it.
std::string SpokenDuration(double seconds);

}  // namespace player
