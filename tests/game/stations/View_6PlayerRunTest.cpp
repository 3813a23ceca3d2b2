// The drink station played end to end by the headless player from a script and read back from
// its trace: the panels' sound, a tap, sparkle and praise for every pick, next, the card opening
// 0.3 s later, and done leading on to the loading screen.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/JsonLines.h"
#include "tests/support/ProgramRun.h"

namespace {
namespace fs = std::filesystem;

#ifdef PLAYER_EXECUTABLE

const std::set<std::string> kPraise = {"amzing.mp3", "GOOD_JOB.mp3", "owsome.mp3", "perfect.mp3",
                                       "Well_Done.mp3"};

std::string text(const tracetest::Object& o, const char* key) {
  const auto it = o.find(key);
  return it == o.end() ? std::string() : it->second.text;
}

TEST(View6PlayerRun, AChildMakesAnIceCreamAndTakesItOnToTheTable) {
  const fs::path dir = fs::temp_directory_path() / ("pasta-view6-run-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path trace = dir / "trace.jsonl", shots = dir / "shots";
  const int status =
      test::RunProgram(PLAYER_EXECUTABLE,
                       {"--headless", "--start", "View_6", "--seed", "7", "--seconds", "14", "--data",
                        (dir / "data").string(), "--script", std::string(GAME_SCRIPTS_DIR) + "/view6.script",
                        "--trace", trace.string(), "--screenshot-dir", shots.string()},
                       dir);
  std::ifstream err(dir / "stderr.txt");
  std::ostringstream errText;
  errText << err.rdbuf();
  ASSERT_EQ(status, 0) << errText.str();

  std::vector<std::string> sounds, scenes;
  std::ifstream in(trace);
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    const auto event = tracetest::ParseObject(line);
    ASSERT_TRUE(event.has_value()) << trace << ":" << lineNo << ": not a trace line: " << line;
    const std::string ev = text(*event, "ev");
    if (ev == "sound") {
      const std::string file = text(*event, "file");
      sounds.push_back(kPraise.count(file) ? "<praise>" : file);
    }
    if (ev == "scene") scenes.push_back(text(*event, "name"));
  }
  EXPECT_THAT(sounds, testing::ElementsAre("pop up Window open.mp3",                     // panels in
                                           "TapSound.mp3", "PARTICLE2.mp3", "<praise>",  // cup
                                           "TapSound.mp3", "PARTICLE2.mp3", "<praise>",  // ice cream
                                           "TapSound.mp3", "PARTICLE2.mp3", "<praise>",  // fruit
                                           "TapSound.mp3", "PARTICLE2.mp3", "<praise>",  // straw
                                           "bubble pop.mp3", "bubble pop.mp3",           // next
                                           "pop up Window open.mp3",                     // the card
                                           "TapSound.mp3", "pop up Window close.mp3"));  // done
  EXPECT_THAT(scenes, testing::ElementsAre("View_6", "Loding_Screen"));
  for (const char* shot : {"view6-start.png", "view6-tray.png", "view6-popup.png"}) {
    EXPECT_TRUE(fs::exists(shots / shot)) << shot;
  }
  fs::remove_all(dir);
}

#else

TEST(View6PlayerRun, NeedsThePlayer) { GTEST_SKIP() << "this build has no player"; }

#endif

}  // namespace
