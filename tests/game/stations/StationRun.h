// A station played by the headless player from one of tests/game/scripts, and its trace read
// back: the sounds in order (a praise voice written "<praise>"), the scenes, every event.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/game/stations/StationFixture.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TraceReader.h"

namespace station_test {

#ifdef PLAYER_EXECUTABLE

struct StationRun {
  int status = -1;
  std::string errors;  // the player's standard error
  std::vector<tracetest::Event> events;
  std::vector<std::string> sounds;
  std::vector<std::string> scenes;
  std::filesystem::path shots;
};

// Plays `script` (a file of tests/game/scripts) on `station` with seed 7, for `seconds` of game
// time (0: until the script ends), with any `extra` options, in a fresh folder of its own under
// the system's temporary folder, which the test removes with RemoveRun when it passes.
inline StationRun PlayStation(const std::string& station, const std::string& script, double seconds = 0,
                              const std::vector<std::string>& extra = {}) {
  namespace fs = std::filesystem;
  std::string name = "pasta-" + station + "-run-" + std::to_string(::getpid());
  for (const std::string& option : extra)
    name += option.rfind("--", 0) == 0 ? option.substr(1) : "-" + option;
  const fs::path dir = fs::temp_directory_path() / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  StationRun run;
  run.shots = dir / "shots";
  const fs::path trace = dir / "trace.jsonl";
  std::vector<std::string> args = {"--headless",
                                   "--start",
                                   station,
                                   "--seed",
                                   "7",
                                   "--data",
                                   (dir / "data").string(),
                                   "--script",
                                   std::string(GAME_SCRIPTS_DIR) + "/" + script,
                                   "--trace",
                                   trace.string(),
                                   "--screenshot-dir",
                                   run.shots.string()};
  if (seconds > 0) {
    std::ostringstream secondsText;
    secondsText << seconds;
    args.insert(args.end(), {"--seconds", secondsText.str()});
  }
  args.insert(args.end(), extra.begin(), extra.end());
  run.status = test::RunProgram(PLAYER_EXECUTABLE, args, dir);
  std::ifstream err(dir / "stderr.txt");
  std::ostringstream errText;
  errText << err.rdbuf();
  run.errors = errText.str();
  run.events = tracetest::ReadTrace(trace);
  for (const auto& e : run.events) {
    if (e.text("ev") == "sound")
      run.sounds.push_back(kPraise.count(e.text("file")) ? "<praise>" : e.text("file"));
    if (e.text("ev") == "scene") run.scenes.push_back(e.text("name"));
  }
  return run;
}

inline void RemoveRun(const StationRun& run) { std::filesystem::remove_all(run.shots.parent_path()); }

#endif

}  // namespace station_test
