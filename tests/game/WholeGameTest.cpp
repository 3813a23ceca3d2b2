// The whole game played headless from the launch by the real player, the way a child plays it
// on a first launch, and read back from its trace: every scene of the chain in order, the dish
// unlocked when eating starts, and the photo saved and shared.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/ProgramRun.h"
#include "tests/support/TraceReader.h"

namespace {
namespace fs = std::filesystem;
using tracetest::EventsOf;

#ifdef PLAYER_EXECUTABLE

class WholeGame : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("pasta-whole-game-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir_);
  }
  fs::path dir_;
};

TEST_F(WholeGame, AFirstLaunchPlaysFromTheSplashToThePhotoAndUnlocksTheSecondDish) {
  const fs::path trace = dir_ / "trace.jsonl";
  ASSERT_EQ(test::RunProgram(PLAYER_EXECUTABLE,
                             {"--headless", "--seed", "1", "--data", (dir_ / "data").string(), "--script",
                              DEMO_SCRIPT, "--trace", trace.string()},
                             dir_),
            0)
      << "see " << dir_ / "stderr.txt";
  const auto events = tracetest::ReadTrace(trace);

  std::vector<std::string> scenes;
  for (const auto& e : EventsOf(events, "scene")) scenes.push_back(e.text("name"));
  const std::vector<std::string> chain = {
      "SplashScreen",  "MainScreen", "View_1", "Loding_Screen", "LevelScreen",   "View_2", "View_3",
      "Loding_Screen", "View_4",     "View_5", "View_6",        "Loding_Screen", "View_7"};
  EXPECT_EQ(scenes, chain);

  std::vector<std::string> unlocked;
  for (const auto& e : EventsOf(events, "setting")) {
    if (e.text("key") == "LevelComplate") unlocked.push_back(e.text("value"));
  }
  EXPECT_EQ(unlocked, (std::vector<std::string>{"1", "2"})) << "first launch, then dish 1 eaten";

  std::vector<std::string> hostCalls;
  for (const auto& e : EventsOf(events, "host")) hostCalls.push_back(e.text("method"));
  EXPECT_NE(std::find(hostCalls.begin(), hostCalls.end(), "SaveImageToGallery"), hostCalls.end());
  EXPECT_NE(std::find(hostCalls.begin(), hostCalls.end(), "callShare"), hostCalls.end());
  EXPECT_TRUE(fs::exists(dir_ / "data" / "Plumora_PS.png"));

  // The completion fanfare of the dough, the machine, boiling, chopping and plating; the drink
  // station ends on its popup instead.
  int fanfares = 0;
  for (const auto& e : EventsOf(events, "sound")) fanfares += e.text("file") == "ViewComplateSound.mp3";
  EXPECT_EQ(fanfares, 5);
}

#endif

}  // namespace
