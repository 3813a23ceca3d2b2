// The Unity Ads plugin in virtual time: announcement, start and finish, not-ready errors.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "adkit/AdKit.h"
#include "adkit/UnityAdsPlugin.h"
#include "tests/adkit/RecordingListener.h"

namespace adkit {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::RecordingListener;
using testing::stepFrames;

// Checks which callbacks the video plugin sends from init, update, show and the simulated user,
// with a config whose video is either ready or has no fill. Each test builds its own kit and
// listener. State changes are announced at the first update after init(), but a ready video can be
// shown before that. It starts inside show() and ends when the user closes it. The AdMob plugin of
// the same kit competes for the full screen, so only one ad can be up at a time.
AdKitConfig withVideo(bool ready, double autoClose = 0) {
  AdKitConfig c;
  c.videoReady = ready;
  c.autoCloseSeconds = autoClose;
  return c;
}

TEST(UnityAds, AnnouncesItsPlacementsAtTheFirstUpdateAfterInit) {
  for (bool ready : {true, false}) {
    SCOPED_TRACE(ready ? "video ready" : "no video");
    AdKit kit(withVideo(ready));
    RecordingListener listener;
    // Set before init() here and after it in the next test; both orders work, since nothing is
    // sent until an update or a show.
    kit.unityAds().setListener(&listener);
    kit.unityAds().init({"video"});
    EXPECT_THAT(listener.events, IsEmpty());
    // The second update shows that the announcement is made once.
    stepFrames(kit, 2);
    if (ready) {
      EXPECT_THAT(listener.take(),
                  ElementsAre("unity.state video not-available->ready", "unity.ready video"));
    } else {
      // Without a fill the placement still reports its change of state, but no ready callback
      // follows.
      EXPECT_THAT(listener.take(), ElementsAre("unity.state video not-available->no-fill"));
    }
    EXPECT_EQ(kit.unityAds().isAvailable("video"), ready);
  }
}

TEST(UnityAds, VideoStartsInsideShowAndFinishesWhenClosedThenIsReadyAgain) {
  AdKit kit(withVideo(true, 30));
  RecordingListener listener;
  kit.unityAds().init({"video"});
  kit.unityAds().setListener(&listener);
  // No update has run yet: the video is ready from init() on, whether or not it has been
  // announced.
  ASSERT_TRUE(kit.unityAds().show("video"));
  EXPECT_THAT(listener.take(), ElementsAre("unity.start video"));
  EXPECT_FALSE(kit.unityAds().isAvailable("video")) << "one video at a time";
  AdKitScreen screen = kit.screen();
  EXPECT_TRUE(screen.fullScreenShowing);
  EXPECT_EQ(screen.fullScreenKind, AdKind::Video);

  // One second is far below the 30 s of the automatic close, so the finish below can only come
  // from the user's close.
  stepFrames(kit, 60);
  kit.userClickedAd();
  EXPECT_TRUE(kit.userClosedAd());
  // The list is exact: the first updates ran while the video was up, yet no state or ready line
  // was added. Closing reports "completed" even after one second.
  EXPECT_THAT(listener.take(), ElementsAre("unity.click video", "unity.finish video completed"));
  EXPECT_TRUE(kit.unityAds().isAvailable("video"));
}

TEST(UnityAds, ShowingWhatIsNotReadyGivesAnErrorCallbackAndNoVideo) {
  AdKit kit(withVideo(false));
  std::vector<std::string> errors;
  kit.setErrorSink([&](std::string_view line) { errors.emplace_back(line); });
  RecordingListener listener;
  kit.unityAds().setListener(&listener);
  EXPECT_FALSE(kit.unityAds().show("video"));
  // An empty list still counts as initialised, so the next show() fails for a different reason
  // than the one above.
  kit.unityAds().init({});
  EXPECT_FALSE(kit.unityAds().show("video"));
  EXPECT_THAT(
      listener.take(),
      ElementsAre("unity.error not-initialized: unityads.show video: the Unity Ads plugin is not initialised",
                  "unity.error show-error: placement 'video' is not ready"));
  // Only the call before init() reaches the error sink. Showing a video that is not ready is an
  // ordinary outcome and goes to the listener alone.
  EXPECT_THAT(errors, ElementsAre("adkit: unityads.show video: the Unity Ads plugin is not initialised"));
  EXPECT_FALSE(kit.screen().fullScreenShowing);
}

TEST(UnityAds, VideoAndAdMobFullScreenAdsNeverOverlap) {
  AdKit kit(withVideo(true));
  RecordingListener listener;
  kit.unityAds().init();
  kit.unityAds().setListener(&listener);
  kit.admob().init({{"gameover", AdKind::Interstitial, ""}});
  kit.admob().cache("gameover");
  // Swallows the error lines, as this test looks only at the callbacks.
  kit.setErrorSink([](std::string_view) {});
  ASSERT_TRUE(kit.admob().show("gameover"));
  // The video itself is ready, so the interstitial is what blocks it, and the message differs from
  // the one for a video that is not ready.
  EXPECT_FALSE(kit.unityAds().show("video"));
  EXPECT_THAT(listener.take(),
              ElementsAre("unity.error show-error: placement 'video' cannot show over another ad"));
}

}  // namespace
}  // namespace adkit
