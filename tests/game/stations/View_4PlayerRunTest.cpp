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

#include "tests/game/stations/StationRun.h"

namespace {
namespace fs = std::filesystem;

#ifdef PLAYER_EXECUTABLE

TEST(View4PlayerRun, AChildCutsTheVegetablesCooksTheSauceAndGoesOnToPlating) {
  const auto run = station_test::PlayStation("View_4", "view4.script", 136);
  ASSERT_EQ(run.status, 0) << run.errors;
  const auto& sounds = run.sounds;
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
  EXPECT_THAT(run.scenes, testing::ElementsAre("View_4", "View_5"));
  for (const char* shot :
       {"view4-tomato.png", "view4-onion-ends.png", "view4-stove.png", "view4-complete.png"}) {
    EXPECT_TRUE(fs::exists(run.shots / shot)) << shot;
  }
  if (!testing::Test::HasFailure()) station_test::RemoveRun(run);
}

#else

TEST(View4PlayerRun, NeedsThePlayer) { GTEST_SKIP() << "this build has no player"; }

#endif

}  // namespace
