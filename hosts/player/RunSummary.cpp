/*
 * Builds the closing line in three parts joined by semicolons: the counts and times, the scenes,
 * then the output paths. Durations go through SpokenDuration, and parts with nothing to report are
 * left out or worded differently.
 */
#include "hosts/player/RunSummary.h"

#include <cmath>
#include <cstdio>

namespace player {

namespace {

std::string counted(long long n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

std::string SpokenDuration(double seconds) {
  // NaN, infinite and negative values become 0 before any rounding and read as "under 0.1 s".
  if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
  // Rounds to the nearest minute: 150 s is 2.5 and reads "3 minutes".
  if (seconds >= 120) return counted(std::llround(seconds / 60), "minute", "minutes");
  if (seconds < 0.05) return "under 0.1 s";
  char text[32];
  // Tenths only where they say something: a short run's 0.6 s, not a longer one's 37.4 s.
  if (seconds < 10 && std::llround(seconds * 10) % 10 != 0) {
    std::snprintf(text, sizeof text, "%.1f s", seconds);
  } else {
    // 5.04 s rounds to 50 tenths and reads "5 s"; 9.97 s rounds to 100 tenths and reads "10 s",
    // not "10.0 s".
    std::snprintf(text, sizeof text, "%lld s", std::llround(seconds));
  }
  return text;
}

std::string RunSummaryLine(const RunSummary& run) {
  std::string line;
  // Tests presence, not value: a count of 0 still prints "0 dishes finished".
  if (run.dishes) line += counted(*run.dishes, "dish", "dishes") + " finished, ";
  line += counted(run.screenshots, "screenshot", "screenshots") + ", " + SpokenDuration(run.gameSeconds) +
          " of game time in " + SpokenDuration(run.realSeconds);

  const auto& scenes = run.scenes;
  const long long n = static_cast<long long>(scenes.size());
  if (n == 0) {
    line += "; no scene";
  } else if (n <= 3) {
    line += "; " + counted(n, "scene", "scenes") + ":";
    for (size_t i = 0; i < scenes.size(); ++i) line += (i == 0 ? " " : ", ") + scenes[i];
  } else {
    line += "; " + counted(n, "scene", "scenes") + ", " + scenes.front() + " to " + scenes.back();
  }

  std::string where;
  auto add = [&where](const std::string& what, const std::string& path) {
    if (!path.empty()) where += (where.empty() ? "" : ", ") + what + " in " + path;
  };
  if (run.screenshots > 0) add("screenshots", run.screenshotDir);
  add("trace", run.trace);
  add("video", run.video);
  if (!where.empty()) line += "; " + where;
  return line;
}

}  // namespace player
