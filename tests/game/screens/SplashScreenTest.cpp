// The splash: its fixed timeline, whatever the ads do, and the ad start-up it drives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/screens/FrontScreenFixture.h"

namespace front_test {
namespace {

// Launches the game in virtual time at 60 frames per second and checks the opening scene against
// exact frame counts. The parameterised cases set the ads' behaviour before launching and expect
// the same hand-over frame from each. The other tests read the calls recorded by the host and the
// ad kit, which pile up from launch on.
class SplashScreenTest : public FrontScreenTest {};

struct AdCase {
  const char* name;
  const char* ads;
};
// gtest finds this by argument-dependent lookup; without it a failing case would print as the raw
// bytes of its two pointers.
void PrintTo(const AdCase& c, std::ostream* out) { *out << c.name; }

class SplashWithAds : public FrontScreenTest, public testing::WithParamInterface<AdCase> {};

// 6.1 s at 60 frames per second; the hand-over shows at the end of that frame.
constexpr int kMainScreenFrame = 366;

TEST_P(SplashWithAds, HandsOverToTheMainScreenAtSixPointOneSeconds) {
  setAds(GetParam().ads);
  launch();
  ASSERT_EQ(runningScene(), "SplashScreen");

  EXPECT_EQ(framesUntilScene("MainScreen", 600), kMainScreenFrame) << "with ads " << GetParam().ads;
}

INSTANTIATE_TEST_SUITE_P(AnyAds, SplashWithAds,
                         testing::Values(AdCase{"ready", "banner=ready,interstitial=ready"},
                                         AdCase{"nothing_fills", "no-fill"},
                                         AdCase{"late_banner", "banner=late:3:100"},
                                         AdCase{"banner_arriving_with_the_hand_over", "banner=late:1:90"},
                                         AdCase{"failing_banner", "banner=fail:0.5"}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(SplashScreenTest, AsksTheHostForItsAdsAtATenthOfASecondAndStartsTheKitAtFivePointOne) {
  launch();
  // Five frames are 0.083 s; the sixth reaches 0.1 s.
  step(5);
  EXPECT_TRUE(host_.calls.empty());
  step(1);
  EXPECT_EQ(host_.calls, std::vector<std::string>{"allLoadAd()"});

  // 299 frames on top of the 6 already run make 305, so the next step is frame 306, which is 5.1
  // s.
  advance(5.0 - 1.0 / 60);
  // The streamed message is evaluated only on failure, so front() is not called on an empty list.
  EXPECT_TRUE(kit().calls().empty()) << "the kit was started before 5.1 s: " << kit().calls().front();
  step(1);
  const std::vector<std::string> expected = {
      "admob.init home gameover rewarded",
      "unityads.init video",
      "mediation.init",
      "admob.setListener",
      "unityads.setListener",
      "admob.cache gameover",
      "admob.cache home",
      "admob.cache rewarded",
      "admob.isAvailable home -> yes",
      "admob.show home",
  };
  EXPECT_EQ(kit().calls(), expected);
  EXPECT_EQ(host_.calls.size(), 1u) << "allLoadAd is asked for once";
}

TEST_F(SplashScreenTest, IgnoresTapsAndTheBackKey) {
  launch();
  advance(2.0);
  tap(DesignPoint(568, 320));
  backKey();
  advance(1.0);
  EXPECT_EQ(runningScene(), "SplashScreen");
  // The one entry dates from 0.1 s; a back key passed on would add a second.
  EXPECT_EQ(host_.calls, std::vector<std::string>{"allLoadAd()"}) << "the back key reached the host";
  EXPECT_TRUE(effects().empty());
}

TEST_F(SplashScreenTest, IsTheSceneTheLaunchRunsFirst) {
  EXPECT_EQ(FirstGameSceneName(), "SplashScreen");
  launch();
  EXPECT_EQ(runningScene(), "SplashScreen");
  EXPECT_NE(sprite("SplashScreen2.png"), nullptr);
  EXPECT_NE(sprite("SplashScreen_2.png"), nullptr);
}

}  // namespace
}  // namespace front_test
