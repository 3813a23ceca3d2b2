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

#include "tests/game/stations/StationRun.h"

namespace {
namespace fs = std::filesystem;

#ifdef PLAYER_EXECUTABLE

TEST(View6PlayerRun, AChildMakesAnIceCreamAndTakesItOnToTheTable) {
  const auto run = station_test::PlayStation("View_6", "view6.script", 14);
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_THAT(run.sounds, testing::ElementsAre("pop up Window open.mp3",                     // panels in
                                               "TapSound.mp3", "PARTICLE2.mp3", "<praise>",  // cup
                                               "TapSound.mp3", "PARTICLE2.mp3", "<praise>",  // ice cream
                                               "TapSound.mp3", "PARTICLE2.mp3", "<praise>",  // fruit
                                               "TapSound.mp3", "PARTICLE2.mp3", "<praise>",  // straw
                                               "bubble pop.mp3", "bubble pop.mp3",           // next
                                               "pop up Window open.mp3",                     // the card
                                               "TapSound.mp3", "pop up Window close.mp3"));  // done
  EXPECT_THAT(run.scenes, testing::ElementsAre("View_6", "Loding_Screen"));
  for (const char* shot : {"view6-start.png", "view6-tray.png", "view6-popup.png"}) {
    EXPECT_TRUE(fs::exists(run.shots / shot)) << shot;
  }
  if (!testing::Test::HasFailure()) station_test::RemoveRun(run);
}

#else

TEST(View6PlayerRun, NeedsThePlayer) { GTEST_SKIP() << "this build has no player"; }

#endif

}  // namespace
