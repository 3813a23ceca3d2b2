// The dough station played end to end by the headless player from a script, the way a child
// plays it, and read back from the player's trace: the sounds in order, a praise after every
// tool, the completion fanfare, and the next button leading on through the loading screen.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/game/stations/StationRun.h"

namespace {
namespace fs = std::filesystem;

#ifdef PLAYER_EXECUTABLE

TEST(View1PlayerRun, AChildPlaysTheDoughStationFromTheFlourToTheNextButton) {
  const auto run = station_test::PlayStation("View_1", "view1.script");
  ASSERT_EQ(run.status, 0) << run.errors;
  const std::vector<std::string> expected = {
      "TapSound.mp3",
      "TapSound.mp3",
      "FlorSound.mp3",
      "PARTICLE2.mp3",
      "<praise>",  // flour: pick up, tap, pour
      "SaltSound 2.mp3",
      "PARTICLE2.mp3",
      "<praise>",  // salt: silent pick-up, shake
      "TapSound.mp3",
      "TapSound.mp3",
      "MilkSound.mp3",
      "PARTICLE2.mp3",
      "<praise>",  // oil
      "TapSound.mp3",
      "TapSound.mp3",
      "MilkSound.mp3",
      "PARTICLE2.mp3",
      "<praise>",  // milk
      "TapSound.mp3",
      "TapSound.mp3",
      "WaterSound.mp3",
      "PARTICLE2.mp3",
      "<praise>",  // water
      "TapSound.mp3",
      "GlanderSound.mp3",
      "PARTICLE2.mp3",
      "<praise>",               // blender
      "ViewComplateSound.mp3",  // done
      "bubble pop.mp3",
      "bubble pop.mp3",  // next
  };
  EXPECT_THAT(run.sounds, testing::ElementsAreArray(expected));

  // The blender's sound loops and is stopped when its three passes end, 4.5 s after it starts.
  for (const auto& sound : tracetest::EventsOf(run.events, "sound")) {
    if (sound.text("file") != "GlanderSound.mp3") continue;
    EXPECT_TRUE(sound.fields.at("loop").boolean);
    bool stopped = false;
    for (const auto& e : tracetest::EventsOf(run.events, "stop-all-effects")) {
      if (e.t > sound.t) {
        EXPECT_NEAR(e.t - sound.t, 4.5, 0.02);
        stopped = true;
        break;
      }
    }
    EXPECT_TRUE(stopped) << "the blender sound is never stopped";
  }

  EXPECT_THAT(run.scenes, testing::ElementsAre("View_1", "Loding_Screen", "LevelScreen"))
      << "next leads through the loading screen to the level select";
  for (const char* shot : {"view1-start.png", "view1-mid-pour.png", "view1-complete.png"}) {
    EXPECT_TRUE(fs::exists(run.shots / shot)) << shot;
  }
  if (!testing::Test::HasFailure()) station_test::RemoveRun(run);
}

#else

TEST(View1PlayerRun, NeedsThePlayer) { GTEST_SKIP() << "this build has no player"; }

#endif

}  // namespace
