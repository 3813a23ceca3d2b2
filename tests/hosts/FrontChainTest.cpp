// The front screens end to end in the headless player: FrontChain.script plays from the launch
// through the main screen into the dough station, on through the loading interstitial to the
// level select, and the run's trace must tell the timeline the screens promise.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/JsonLines.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TraceReader.h"

namespace {
namespace fs = std::filesystem;
using tracetest::Object;

const fs::path kScript = fs::path(__FILE__).parent_path() / "FrontChain.script";

// Runs the probe player with `args`; its output goes to files in `dir`.
int runPlayer(const fs::path& dir, const std::vector<std::string>& args) {
  return test::RunProgram(PLAYER_PROBE, args, dir);
}

using tracetest::Event;
using tracetest::EventsOf;
using tracetest::ReadTrace;

class FrontChain : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("pasta-front-chain-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir_);
  }
  fs::path dir_;
};

TEST_F(FrontChain, TheLaunchReachesTheLevelSelectThroughTheDoughStationAndTheLoadingScreen) {
  const fs::path trace = dir_ / "trace.jsonl";
  ASSERT_EQ(
      runPlayer(dir_, {"--headless", "--seed", "1", "--data", (dir_ / "data").string(), "--screenshot-dir",
                       (dir_ / "shots").string(), "--script", kScript.string(), "--trace", trace.string()}),
      0)
      << "see " << dir_ / "stderr.txt";
  const std::vector<Event> events = ReadTrace(trace);

  // The scenes, in order, and when each took over.
  std::vector<std::string> names;
  std::vector<double> times;
  for (const Event& e : EventsOf(events, "scene")) {
    names.push_back(e.text("name"));
    times.push_back(e.t);
  }
  ASSERT_EQ(names, (std::vector<std::string>{"SplashScreen", "MainScreen", "View_1", "Loding_Screen",
                                             "LevelScreen"}));
  EXPECT_NEAR(times[0], 0.0, 1e-6);
  EXPECT_NEAR(times[1], 6.1, 1e-4) << "the splash lasts 6.1 s";
  EXPECT_NEAR(times[2], 9.9, 1e-4) << "play, tapped at 9 s, leaves after its press and 0.5 s";
  EXPECT_NEAR(times[4] - times[3], 5.5, 1e-4) << "the loading screen leaves 5.5 s after it starts";

  // The splash's ads: the host's loading at 0.1 s, the banner at 5.1 s.
  const auto host = EventsOf(events, "host");
  ASSERT_FALSE(host.empty());
  EXPECT_EQ(host[0].text("method"), "allLoadAd");
  EXPECT_NEAR(host[0].t, 0.1, 1e-4);
  bool bannerShown = false;
  bool interstitialAsked = false;
  for (const Event& e : EventsOf(events, "ad")) {
    if (e.text("action") == "show" && e.text("placement") == "home") {
      bannerShown = true;
      EXPECT_NEAR(e.t, 5.1, 1e-4);
    }
    if (e.text("action") == "show" && e.text("placement") == "gameover") {
      interstitialAsked = true;
      EXPECT_NEAR(e.t - times[3], 1.5, 1e-4) << "the loading screen's interstitial";
    }
  }
  EXPECT_TRUE(bannerShown);
  EXPECT_TRUE(interstitialAsked);

  // The music starts half a second into the first main screen, once.
  const auto music = EventsOf(events, "music");
  ASSERT_EQ(music.size(), 1u);
  EXPECT_EQ(music[0].text("file"), "Cooking_BG.mp3");
  EXPECT_NEAR(music[0].t, 6.6, 1e-4);

  // Play: its sound, and input off until the dough station is built.
  bool playSound = false;
  for (const Event& e : EventsOf(events, "sound")) {
    if (e.text("file") == "particle 1.mp3" && std::fabs(e.t - 9.0) < 0.05) playSound = true;
  }
  EXPECT_TRUE(playSound) << "the play button's sound at 9 s";
  const auto input = EventsOf(events, "input");
  ASSERT_GE(input.size(), 2u);
  EXPECT_FALSE(input[0].fields.at("on").boolean);
  EXPECT_NEAR(input[0].t, 9.0, 0.05);
  EXPECT_TRUE(input[1].fields.at("on").boolean);
  EXPECT_NEAR(input[1].t, 9.9, 1e-4);

  // Silent under the interstitial, which a headless run closes after 2 s; then the music is back.
  const auto volumes = EventsOf(events, "volume");
  ASSERT_FALSE(volumes.empty());
  EXPECT_NEAR(volumes.back().fields.at("music").number, 0.4, 1e-6);
  EXPECT_NEAR(volumes.back().fields.at("effects").number, 1.0, 1e-6);
  EXPECT_NEAR(volumes.back().t - times[3], 3.5, 1e-4) << "the interstitial shows from 1.5 s to 3.5 s";

  // Nothing went wrong on the way.
  for (const Event& e : EventsOf(events, "log")) {
    EXPECT_NE(e.text("level"), "error") << e.text("tag") << ": " << e.text("text");
  }
}

}  // namespace
