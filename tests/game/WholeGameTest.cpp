// The whole game played headless from the launch by the real player, the way a child plays it
// on a first launch, and read back from its trace: every scene of the chain in order, the dish
// unlocked when eating starts, and the photo saved and shared. Then all six dishes played by the
// autoplay, following the game's own hints, on phones and tablets from 4:3 to 21:9.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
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

struct Phone {
  const char* name;
  const char* screen;
};
void PrintTo(const Phone& p, std::ostream* out) { *out << p.name << " " << p.screen; }

class AutoplayOnScreen : public WholeGame, public testing::WithParamInterface<Phone> {};

// Each screen is its own test, so that ctest -j plays them side by side.
TEST_P(AutoplayOnScreen, PlaysAllSixDishesFromAFirstLaunchToTheSixthPhoto) {
  const fs::path trace = dir_ / "trace.jsonl";
  ASSERT_EQ(test::RunProgram(PLAYER_EXECUTABLE,
                             {"--headless", "--autoplay", "--screen", GetParam().screen, "--seed", "1",
                              "--data", (dir_ / "data").string(), "--trace", trace.string()},
                             dir_),
            0)
      << "see " << dir_ / "stderr.txt"
      << " and the stuck event in " << trace;
  const auto events = tracetest::ReadTrace(trace);

  int saved = 0, shared = 0;
  for (const auto& e : EventsOf(events, "host")) {
    saved += e.text("method") == "SaveImageToGallery";
    shared += e.text("method") == "callShare";
  }
  EXPECT_EQ(saved, 6);
  EXPECT_EQ(shared, 6);
  std::string unlocked;
  for (const auto& e : EventsOf(events, "setting")) {
    if (e.text("key") == "LevelComplate") unlocked = e.text("value");
  }
  EXPECT_EQ(unlocked, "7") << "every dish eaten";
  for (const auto& e : EventsOf(events, "log")) EXPECT_NE(e.text("level"), "error") << e.text("text");
  EXPECT_TRUE(EventsOf(events, "stuck").empty());
  EXPECT_FALSE(EventsOf(events, "hint").empty()) << "it played by the hints";
  int done = 0;
  for (const auto& e : EventsOf(events, "bot")) done += e.text("action") == "done";
  EXPECT_EQ(done, 1) << "the end of the run is said once";
}

// A thousand dishes would play for minutes and fill the disk with photos: the run stops at the
// hour of game time every run is bounded by, says how far it got, and does not claim success.
TEST_F(WholeGame, AnAutoplayOfAThousandDishesStopsAtAnHourOfGameTimeAndSaysSo) {
  const fs::path trace = dir_ / "trace.jsonl";
  ASSERT_EQ(test::RunProgram(PLAYER_EXECUTABLE,
                             {"--headless", "--autoplay", "--dishes", "1000", "--seed", "1", "--data",
                              (dir_ / "data").string(), "--trace", trace.string()},
                             dir_),
            3);
  const auto events = tracetest::ReadTrace(trace);
  const auto end = EventsOf(events, "end");
  ASSERT_EQ(end.size(), 1u);
  EXPECT_LE(end[0].t, 3600.1);
  EXPECT_GE(end[0].t, 3599.9);
  std::ifstream in(dir_ / "stderr.txt");
  const std::string err((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(err.find("[player] autoplay: stopped at 3600 s of game time, the longest a run plays, with "),
            std::string::npos)
      << err;
  EXPECT_NE(err.find(" of 1000 dishes finished\n"), std::string::npos) << err;
}

INSTANTIATE_TEST_SUITE_P(
    Phones, AutoplayOnScreen,
    testing::Values(Phone{"SmallFourByThree", "1024x768"}, Phone{"LargeFourByThree", "2048x1536"},
                    Phone{"SmallFiveByThree", "800x480"}, Phone{"SixteenByNine", "1136x640"},
                    Phone{"LargeSixteenByNine", "1920x1080"}, Phone{"LongPhone", "2340x1080"},
                    Phone{"TwentyOneByNine", "2560x1080"}, Phone{"LargeLongPhone", "3200x1440"}),
    [](const testing::TestParamInfo<Phone>& phone) { return std::string(phone.param.name); });

#endif

}  // namespace
