// The ad network against the ad kit in virtual time: the banner shown at once or late (with the
// scene's squeeze), a banner that fails, the sound around full-screen ads with the music switch
// on and off, the rewarded bookkeeping, and the host's ad entry points.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "game/ads/AdEntryPoints.h"
#include "game/ads/AdNetwork.h"
#include "game/app/DeploymentSettings.h"
#include "game/app/SoundStatus.h"
#include "tests/game/screens/FrontScreenFixture.h"

namespace front_test {
namespace {

// The splash starts the kit 5.1 s after the launch.
constexpr double kKitStart = 5.1;

// Adds one shortcut to the front screen fixture: the ad kit running on the main screen without
// sitting through the splash. Tests that call launch() with no scene name go through the splash
// instead, and have to advance kKitStart before the kit does anything.
class AdNetworkTest : public FrontScreenTest {
 protected:
  // The kit started and loading, as the splash leaves it, on the main screen.
  void startOnTheMainScreen() {
    // The kit starts at this point in virtual time, so the delays given to setAds count from here,
    // not from 5.1 s: with "banner=late:1:700" the banner arrives one second after this method
    // returns.
    launch("MainScreen");
    AdNetwork::initAdKit();
    AdNetwork::loadAdKit();
  }
};

TEST_F(AdNetworkTest, ABannerReadyAtStartUpShowsWithoutASqueeze) {
  launch();
  advance(kKitStart);
  EXPECT_EQ(kitCalls("admob.show home").size(), 1u);
  EXPECT_TRUE(kit().screen().bannerShowing);
  EXPECT_FALSE(AdNetwork::getInstance()->isBannerPending());
  advance(3.0);
  EXPECT_EQ(runningScene(), "MainScreen");
  EXPECT_EQ(scene()->getScaleY(), 1.0f);
  EXPECT_EQ(NativeBridge::GetUserDefaultFloat("AdScale"), 1.0f);
  // A scale of 1 alone can't tell a squeeze that never ran from one that ended at 1, so the log is
  // checked too.
  EXPECT_FALSE(engine().log().contains("set View Scale")) << engine().log().dump();
}

TEST_F(AdNetworkTest, ALateBannerSqueezesTheRunningSceneOverOneSecondAndStoresAdScale) {
  setAds("banner=late:3:100");
  launch();
  advance(kKitStart);
  EXPECT_TRUE(AdNetwork::getInstance()->isBannerPending());
  EXPECT_FALSE(kit().screen().bannerShowing);

  // Stops one frame short of the 3 s, so the single step that follows pins the arrival to its
  // exact frame.
  advance(3.0 - 1.0 / 60);
  EXPECT_TRUE(AdNetwork::getInstance()->isBannerPending());
  step(1);  // 8.1 s: the banner arrives on the main screen
  ASSERT_EQ(runningScene(), "MainScreen");
  EXPECT_TRUE(kit().screen().bannerShowing);
  EXPECT_FALSE(AdNetwork::getInstance()->isBannerPending());
  // The banner's share of the 640-unit design height is taken off the scale: 100 / 640 = 0.15625,
  // which leaves 0.84375, the number in the log line below.
  const float squeezed = 1.0f - 100.0f / 640.0f;
  EXPECT_FLOAT_EQ(NativeBridge::GetUserDefaultFloat("AdScale"), squeezed);
  EXPECT_EQ(engine().log().count("set View Scale 0.843750 = 1"), 1u) << engine().log().dump();

  // Half way through the second the scale must lie strictly between the two ends. This catches a
  // squeeze that jumps, without fixing the curve it follows.
  advance(0.5);
  EXPECT_GT(scene()->getScaleY(), squeezed);
  EXPECT_LT(scene()->getScaleY(), 1.0f);
  advance(0.5);
  EXPECT_FLOAT_EQ(scene()->getScaleY(), squeezed);
  // Only the height shrinks; the scene keeps its full width.
  EXPECT_FLOAT_EQ(scene()->getScaleX(), 1.0f);
}

TEST_F(AdNetworkTest, AFailedBannerLeavesTheGameUnsqueezedAndIsNotAskedForAgain) {
  setAds("banner=fail:2");
  launch();
  advance(kKitStart);
  EXPECT_TRUE(AdNetwork::getInstance()->isBannerPending());
  advance(2.0);
  EXPECT_FALSE(AdNetwork::getInstance()->isBannerPending());
  // Long enough for a retry to show up in the call count below, and for the splash to have given
  // way to the next scene.
  advance(5.0);
  EXPECT_FALSE(kit().screen().bannerShowing);
  EXPECT_EQ(scene()->getScaleY(), 1.0f);
  EXPECT_EQ(NativeBridge::GetUserDefaultFloat("AdScale"), 1.0f);
  EXPECT_EQ(kitCalls("admob.cache home").size(), 2u) << "loadAdKit and the pending banner; no retry";
}

// A 700-unit banner on a 640-unit screen would give 1 - 700 / 640 = -0.09375, a negative scale
// that turns the scene upside down. The banner is still shown, but AdScale stays at 1 and the log
// says why once.
TEST_F(AdNetworkTest, ABannerTallerThanTheScreenSqueezesNothing) {
  setAds("banner=late:1:700");
  startOnTheMainScreen();
  advance(1.0);
  EXPECT_TRUE(kit().screen().bannerShowing);
  EXPECT_EQ(NativeBridge::GetUserDefaultFloat("AdScale"), 1.0f);
  EXPECT_EQ(engine().log().count("700 pixels tall"), 1u) << engine().log().dump();
  // A squeeze takes one second, so one started by mistake would have finished by the check that
  // follows.
  advance(1.0);
  EXPECT_EQ(scene()->getScaleY(), 1.0f);
}

// One position of the switches and the volumes expected once the ad is gone. With music on these
// are the game's normal levels, 0.4 for music and 1.0 for effects; with it off both stay at 0.
struct SoundCase {
  const char* name;
  bool musicOn;
  float musicAfter, effectsAfter;
};
void PrintTo(const SoundCase& c, std::ostream* out) { *out << c.name; }

class AdSound : public AdNetworkTest, public testing::WithParamInterface<SoundCase> {};

TEST_P(AdSound, TheInterstitialSilencesTheGameAndItsCloseRestoresTheSwitch) {
  const SoundCase c = GetParam();
  startOnTheMainScreen();
  setMusicStatus(c.musicOn ? 1 : 0);
  setSoundStatus(c.musicOn ? 1 : 0);
  step(1);

  AdNetwork::showAdMobFullAd();
  ASSERT_TRUE(kit().screen().fullScreenShowing);
  // With the music off the volume is already 0 before the ad, so it is the music_on case that
  // proves the ad silences the game.
  EXPECT_EQ(musicVolume(), 0.0f);
  EXPECT_EQ(effectsVolume(), 0.0f);
  advance(2.0);
  ASSERT_TRUE(kit().userClosedAd());
  EXPECT_FLOAT_EQ(musicVolume(), c.musicAfter) << c.name;
  EXPECT_FLOAT_EQ(effectsVolume(), c.effectsAfter) << c.name;
}

TEST_P(AdSound, TheUnityVideoSilencesTheGameAndItsFinishRestoresTheSwitch) {
  const SoundCase c = GetParam();
  startOnTheMainScreen();
  setMusicStatus(c.musicOn ? 1 : 0);
  setSoundStatus(c.musicOn ? 1 : 0);
  step(1);

  // The video is requested from the kit itself, not through an AdNetwork method, so this covers
  // the sound handling on the path the kit's own show takes.
  ASSERT_TRUE(kit().unityAds().show(kVideoPlacement));
  EXPECT_EQ(musicVolume(), 0.0f);
  ASSERT_TRUE(kit().userClosedAd());
  EXPECT_FLOAT_EQ(musicVolume(), c.musicAfter) << c.name;
  EXPECT_FLOAT_EQ(effectsVolume(), c.effectsAfter) << c.name;
}

// SoundOff plays the part of the host opening its ad, and no kit is started. Only the music switch
// is set here, yet the effects volume is expected to follow it as well.
TEST_P(AdSound, TheHostsFullScreenAdClosingRestoresTheSwitch) {
  const SoundCase c = GetParam();
  launch("MainScreen");
  setMusicStatus(c.musicOn ? 1 : 0);
  NativeBridge::SoundOff();
  fulladCloseAnroid();
  EXPECT_FLOAT_EQ(musicVolume(), c.musicAfter) << c.name;
  EXPECT_FLOAT_EQ(effectsVolume(), c.effectsAfter) << c.name;
}

INSTANTIATE_TEST_SUITE_P(MusicSwitch, AdSound,
                         testing::Values(SoundCase{"music_on", true, 0.4f, 1.0f},
                                         SoundCase{"music_off", false, 0.0f, 0.0f}),
                         [](const auto& param) { return std::string(param.param.name); });

// An interstitial due after 10 s is not ready one frame in, so the request is dropped. The music
// must not be touched on this path: with no ad on screen, no close would follow to bring the
// volume back.
TEST_F(AdNetworkTest, AnInterstitialNotReadyIsSkippedWithTheMusicUntouched) {
  setAds("interstitial=late:10");
  startOnTheMainScreen();
  step(1);
  AdNetwork::showAdMobFullAd();
  EXPECT_FALSE(kit().screen().fullScreenShowing);
  EXPECT_TRUE(kitCalls("admob.show gameover").empty());
  EXPECT_FLOAT_EQ(musicVolume(), 0.4f);
}

// The rewarded bookkeeping: a reward marks the grant and re-caches; the dismissal consumes it,
// re-caching only when nothing was granted.
struct RewardCase {
  const char* name;
  const char* reward;
  std::vector<std::string> cachesOnClose;  // the cache calls closing the ad makes
};
void PrintTo(const RewardCase& c, std::ostream* out) { *out << c.name; }

class AdReward : public AdNetworkTest, public testing::WithParamInterface<RewardCase> {};

TEST_P(AdReward, TheGrantIsMarkedAndConsumedWithTheAd) {
  const RewardCase c = GetParam();
  setAds(std::string("reward=") + c.reward);
  startOnTheMainScreen();
  step(1);
  ASSERT_TRUE(kit().admob().show(kRewardedPlacement));
  bool grantSeenAtWillDismiss = false;
  // Loading the kit may already have cached rewarded ads, so only calls made after this count are
  // put down to closing the ad.
  const size_t before = kitCalls("admob.cache rewarded").size();
  // The network's own will-dismiss caches; the grant is visible to everything up to the dismissal.
  kit().setCallObserver([&](std::string_view call) {
    // Reward_Success is read while the cache call is being made, because by the time userClosedAd
    // returns the dismissal has already cleared it.
    if (call == "admob.cache rewarded" && Reward_Success) grantSeenAtWillDismiss = true;
  });
  ASSERT_TRUE(kit().userClosedAd());
  // The observer holds references to this test's locals, and the kit belongs to the fixture, which
  // outlives them.
  kit().setCallObserver(nullptr);
  EXPECT_FALSE(Reward_Success) << "the grant is consumed by the dismissal";
  EXPECT_EQ(grantSeenAtWillDismiss, std::string(c.reward) == "grant") << c.name;
  const auto caches = kitCalls("admob.cache rewarded");
  // Only the number of calls is compared. Both cases expect two, but from different callbacks,
  // which the strings in cachesOnClose name for the reader.
  EXPECT_EQ(caches.size() - before, c.cachesOnClose.size()) << c.name;
}

INSTANTIATE_TEST_SUITE_P(GrantOrNot, AdReward,
                         testing::Values(
                             // reward → cache; will dismiss → cache; did dismiss → none (a grant was made)
                             RewardCase{"granted", "grant", {"reward", "will-dismiss"}},
                             // will dismiss → cache; did dismiss → cache again (no grant)
                             RewardCase{"denied", "deny", {"will-dismiss", "did-dismiss"}}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(AdNetworkTest, TheHostGetsTheDeploymentsAppLovinKey) {
  const std::string key = applovinIdSet();
  EXPECT_EQ(key, Deployment().appLovinKey.reveal());
  EXPECT_TRUE(IsWellFormedAppLovinKey(key));
  EXPECT_FALSE(engine().log().contains(key)) << "the key reached the log";
}

// These calls from the host must leave the kit's call list, the volume, the grant and the scene as
// they were. The extra frame gives anything they might have queued a chance to run.
TEST_F(AdNetworkTest, TheHostsOtherAdEntryPointsChangeNothing) {
  startOnTheMainScreen();
  step(1);
  const auto calls = kit().calls();
  bannerAdNotShow();
  rewardAdShowDone();
  rewardAdShowFailed();
  step(1);
  EXPECT_EQ(kit().calls(), calls);
  EXPECT_FLOAT_EQ(musicVolume(), 0.4f);
  EXPECT_FALSE(Reward_Success);
  EXPECT_EQ(runningScene(), "MainScreen");
}

// The fixture method has already started the kit, so the second initAdKit must neither reach the
// network again nor report an error.
TEST_F(AdNetworkTest, TheKitIsStartedOncePerProcess) {
  startOnTheMainScreen();
  AdNetwork::initAdKit();
  EXPECT_EQ(kitCalls("admob.init").size(), 1u);
  EXPECT_TRUE(adErrors_.empty());
}

TEST_F(AdNetworkTest, TheKitRunsOnTheEnginesFramesAfterTheDirectorIsReset) {
  startOnTheMainScreen();
  const double before = kit().now();
  // Sixty frames of 1/60 s must move the kit's clock by one second; the tolerance absorbs the
  // rounding of the summed frame times.
  step(60);
  EXPECT_NEAR(kit().now() - before, 1.0, 1e-4);
}

}  // namespace
}  // namespace front_test
