// The loading interstitial: where it goes for each WhichLevel, when it asks for the interstitial
// and when it leaves, with or without an ad.
#include <gtest/gtest.h>

#include <string>

#include "engine/actions/Animate.h"
#include "game/screens/Loding_Screen.h"
#include "tests/game/screens/FrontScreenFixture.h"

namespace front_test {
namespace {

// 5.5 s and 1.5 s at 60 frames per second.
constexpr int kLeaveFrame = 330;
constexpr int kAdFrame = 90;

struct RouteCase {
  int whichLevel;
  const char* next;
};
void PrintTo(const RouteCase& c, std::ostream* out) {
  *out << "WhichLevel " << c.whichLevel << " to " << c.next;
}

class LodingRoute : public FrontScreenTest, public testing::WithParamInterface<RouteCase> {};

TEST_P(LodingRoute, LeavesAtFivePointFiveSecondsForTheSceneWhichLevelNames) {
  const RouteCase c = GetParam();
  // Goes in before the launch, so the value is already there whenever the new screen reads it.
  WhichLevel = c.whichLevel;
  launch("Loding_Screen");
  ASSERT_EQ(runningScene(), "Loding_Screen");

  // 329 frames are about 5.483 s, so leaving one frame early fails here and leaving one frame late
  // fails after the next step.
  step(kLeaveFrame - 1);
  EXPECT_EQ(runningScene(), "Loding_Screen") << "left before 5.5 s";
  step(1);
  EXPECT_EQ(runningScene(), c.next) << "WhichLevel " << c.whichLevel;
}

// In the panel's tests, home sets 0 and the next button opens this screen for 1 and 3, while 2, 4
// and 5 lead straight to a station. That is why those three have no row here.
INSTANTIATE_TEST_SUITE_P(EveryLevelItSees, LodingRoute,
                         testing::Values(RouteCase{0, "MainScreen"}, RouteCase{1, "LevelScreen"},
                                         RouteCase{3, "View_4"}, RouteCase{6, "View_7"}),
                         [](const auto& param) {
                           return "WhichLevel" + std::to_string(param.param.whichLevel);
                         });

class Loding_ScreenTest : public FrontScreenTest {
 protected:
  // What the splash does before any loading screen can show: the kit is started and cached.
  void startAdsAsTheSplashDoes() {
    // The kit is started before anything is loaded into it. The frame stepped afterwards also
    // counts towards the loading screen's own time, so callers step one frame less to reach a
    // given mark.
    AdNetwork::initAdKit();
    AdNetwork::loadAdKit();
    step(1);
  }
};

TEST_F(Loding_ScreenTest, AsksForTheInterstitialAtOnePointFiveSecondsAndLeavesWhileItShows) {
  WhichLevel = 1;
  launch("Loding_Screen");
  startAdsAsTheSplashDoes();
  // With the frame already spent on starting the ads this makes 89, one short of the 90 at which
  // the ad is asked for.
  step(kAdFrame - 2);
  EXPECT_TRUE(kitCalls("admob.show gameover").empty());
  EXPECT_FLOAT_EQ(musicVolume(), 0.4f);
  step(1);
  EXPECT_EQ(kitCalls("admob.show gameover").size(), 1u);
  EXPECT_TRUE(kit().screen().fullScreenShowing);
  EXPECT_EQ(musicVolume(), 0.0f) << "the game is silent under the ad";
  EXPECT_EQ(effectsVolume(), 0.0f);

  // Moves on by the remaining 240 frames to frame 330 with the ad still open, so the scene has to
  // change underneath it.
  step(kLeaveFrame - kAdFrame);
  EXPECT_EQ(runningScene(), "LevelScreen") << "the loading screen waits for no ad";
  EXPECT_EQ(musicVolume(), 0.0f);

  // The volumes come back only when the ad is closed, by which time another scene is running, so
  // restoring them cannot depend on the loading screen still being there.
  ASSERT_TRUE(kit().userClosedAd());
  EXPECT_FLOAT_EQ(musicVolume(), 0.4f);
  EXPECT_FLOAT_EQ(effectsVolume(), 1.0f);
}

TEST_F(Loding_ScreenTest, WithNoInterstitialReadyLeavesOnTimeWithTheMusicUntouched) {
  // Has to come before the launch and the start of the ads, because it resets the kit and the ad
  // network.
  setAds("interstitial=none");
  WhichLevel = 0;
  launch("Loding_Screen");
  startAdsAsTheSplashDoes();
  step(kLeaveFrame - 1);
  // The screen asks once whether an ad is ready and, on a no, does not try to show one; this is
  // why the volumes below are never lowered.
  EXPECT_EQ(kitCalls("admob.isAvailable gameover"),
            std::vector<std::string>{"admob.isAvailable gameover -> no"});
  EXPECT_TRUE(kitCalls("admob.show gameover").empty());
  EXPECT_EQ(runningScene(), "MainScreen");
  EXPECT_FLOAT_EQ(musicVolume(), 0.4f);
  EXPECT_FLOAT_EQ(effectsVolume(), 1.0f);
}

TEST_F(Loding_ScreenTest, AWhichLevelNoStationLeavesWithGoesHomeWithOneLine) {
  WhichLevel = 4;
  launch("Loding_Screen");
  step(kLeaveFrame);
  EXPECT_EQ(runningScene(), "MainScreen");
  // Counts the line, so a screen that fell back to home silently, or reported the missing route
  // more than once, would fail.
  EXPECT_EQ(engine().log().count("no route for WhichLevel 4"), 1u) << engine().log().dump();
}

TEST_F(Loding_ScreenTest, SwitchesInputOnAndAcceptsTouchesThatDoNothing) {
  // The panel's home button leaves input off on its way here, so the screen must switch it on
  // itself; starting from off makes that visible.
  eng::Director::getInstance().getEventDispatcher().setEnabled(false);
  WhichLevel = 1;
  launch("Loding_Screen");
  EXPECT_TRUE(inputOn());
  advance(2.0);
  // The centre of the 1136 x 640 design area.
  tap(DesignPoint(568, 320));
  step(1);
  EXPECT_EQ(runningScene(), "Loding_Screen");
  EXPECT_TRUE(effects().empty());
}

struct PulseCase {
  const char* name;
  eng::Size pixels;
  float low, high;
};
void PrintTo(const PulseCase& c, std::ostream* out) { *out << c.name << " " << c.pixels; }

class LodingPulse : public FrontScreenTest, public testing::WithParamInterface<PulseCase> {};

TEST_P(LodingPulse, TheIconPulsesBetweenItsScreenClassScales) {
  const PulseCase c = GetParam();
  launch("Loding_Screen", c.pixels);
  eng::Sprite* icon = sprite("Loding_Icon.png");
  ASSERT_NE(icon, nullptr);
  // Both start outside the range of expected scales, so the first frame replaces them with real
  // readings.
  float low = 10, high = 0;
  // 72 frames are 1.2 s, and both ends of the pulse have to be reached within that time.
  for (int i = 0; i < 72; ++i) {
    step(1);
    low = std::min(low, icon->getScale());
    high = std::max(high, icon->getScale());
  }
  EXPECT_NEAR(low, c.low, 1e-4) << c.name;
  EXPECT_NEAR(high, c.high, 1e-4) << c.name;
}

INSTANTIATE_TEST_SUITE_P(ScreenClasses, LodingPulse,
                         testing::Values(PulseCase{"tablet", {2048, 1536}, 0.9f, 1.0f},
                                         PulseCase{"wide", {2340, 1080}, 0.65f, 0.75f}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(Loding_ScreenTest, TheBarLoopsThroughItsFourFramesEveryQuarterSecond) {
  launch("Loding_Screen");
  eng::Sprite* bar = sprite("Loading_1.png");
  ASSERT_NE(bar, nullptr);
  std::vector<std::string> seen;
  // The name is read before each step, so the first sample is the picture at launch. Eight samples
  // 15 frames apart cover two rounds of four pictures, and the fifth shows the bar starting over.
  for (int i = 0; i < 120; i += 15) {
    seen.push_back(bar->getTextureName());
    step(15);
  }
  EXPECT_EQ(seen,
            (std::vector<std::string>{"Loading_1.png", "Loading_2.png", "Loading_3.png", "Loading_4.png",
                                      "Loading_1.png", "Loading_2.png", "Loading_3.png", "Loading_4.png"}));
}

}  // namespace
}  // namespace front_test
