// The chopping and sauce station played end to end by the headless player from a script and read
// back from its trace: every knife stroke heard, a praise after each vegetable and tool, the sauce
// tools in the order a child cooks, the fanfare, and the next button leading on to plating.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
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

TEST(View4PlayerRun, AChildCutsTheVegetablesCooksTheSauceAndGoesOnToPlating) {
  const fs::path dir = fs::temp_directory_path() / ("pasta-view4-run-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path trace = dir / "trace.jsonl", shots = dir / "shots";
  const int status =
      test::RunProgram(PLAYER_EXECUTABLE,
                       {"--headless", "--start", "View_4", "--seed", "7", "--seconds", "136", "--data",
                        (dir / "data").string(), "--script", std::string(GAME_SCRIPTS_DIR) + "/view4.script",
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
  const auto count = [&](const char* file) { return std::count(sounds.begin(), sounds.end(), file); };
  // Ten tomato strokes and fourteen onion strokes, four checkpoints heard before each cut.
  EXPECT_EQ(count("CutSound.mp3"), 24);
  EXPECT_EQ(count("BoxTouch.mp3"), 96);
  EXPECT_EQ(count("TapTapSound.mp3"), 4) << "two caps and two onions";

  const auto lastCut = std::find(sounds.rbegin(), sounds.rend(), "CutSound.mp3").base();
  const std::vector<std::string> sauce(lastCut, sounds.end());
  EXPECT_THAT(sauce,
              testing::ElementsAre("PARTICLE2.mp3", "<praise>",                      // the last onion
                                   "Btnon.mp3",                                      // On
                                   "TapSound.mp3", "TapSound.mp3", "MilkSound.mp3",  // oil: pick, tap
                                   "PARTICLE2.mp3", "<praise>",                      //
                                   "TapSound.mp3", "TametoMoveSound.mp3",            // onion plate
                                   "PARTICLE2.mp3", "<praise>",                      //
                                   "TapSound.mp3", "TametoMoveSound.mp3",            // tomato plate
                                   "PARTICLE2.mp3", "<praise>",                      //
                                   "SaltSound 2.mp3", "PARTICLE2.mp3", "<praise>",   // salt, silent pick
                                   "TapSound.mp3", "TapSound.mp3", "MilkSound.mp3",  // soya
                                   "PARTICLE2.mp3", "<praise>",                      //
                                   "TapSound.mp3", "SliceGlanderSound.mp3",          // spoon
                                   "PARTICLE2.mp3", "<praise>",                      //
                                   "Btnon.mp3", "ViewComplateSound.mp3",             // Off, done
                                   "bubble pop.mp3", "bubble pop.mp3"));             // next
  EXPECT_THAT(scenes, testing::ElementsAre("View_4", "View_5"));
  for (const char* shot :
       {"view4-tomato.png", "view4-onion-ends.png", "view4-stove.png", "view4-complete.png"}) {
    EXPECT_TRUE(fs::exists(shots / shot)) << shot;
  }
  fs::remove_all(dir);
}

#else

TEST(View4PlayerRun, NeedsThePlayer) { GTEST_SKIP() << "this build has no player"; }

#endif

}  // namespace
