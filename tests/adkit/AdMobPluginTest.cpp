// The AdMob plugin in virtual time: loads, banners, full-screen ads, rewards, misuse.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include "adkit/AdKit.h"
#include "adkit/AdMobPlugin.h"
#include "tests/adkit/RecordingListener.h"

namespace adkit {
namespace {

using ::testing::ElementsAre;
using testing::framesUntil;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using testing::RecordingListener;
using testing::stepFrames;

// Drives an AdKit in virtual time: a test starts the kit from an option string, calls the plugin,
// steps 1/60 s frames and compares the lines a listener recorded with the expected ones. The
// fixture holds the shared state: the kit, its listener and the error lines reported so far.
// start() comes before other calls on the fixture's plugin, because it resets the kit, declares
// the placements and then sets the listener. Load results wait for update(), while show() and the
// simulated user calls deliver their callbacks before they return. RewardedApp and OneShotListener
// call back into the plugin from inside a callback, so re-entrant use is covered too.
class AdMobTest : public ::testing::Test {
 protected:
  // A kit with `options` applied, the usual placements declared and the listener set.
  void start(std::string_view options) {
    std::string error;
    auto config = parseAdKitConfig(options, &error);
    // ASSERT_TRUE leaves start() only. After an option string that does not parse, the test body
    // still runs, on a kit that was not reset.
    ASSERT_TRUE(config) << error;
    // Resetting first lets one test call start() several times: a plugin that is still initialised
    // would refuse the init() below.
    kit.reset(*config);
    kit.setErrorSink([this](std::string_view line) { errors.emplace_back(line); });
    admob().init(testing::somePlacements());
    admob().setListener(&listener);
  }
  AdMobPlugin& admob() { return kit.admob(); }

  AdKit kit;
  RecordingListener listener;
  // start() does not clear these, so lines from several start() calls in one test add up.
  std::vector<std::string> errors;
};

TEST_F(AdMobTest, ReadyBannerIsAvailableInsideCacheAndAnnouncedOnceAtTheNextUpdate) {
  start("banner=ready:90");
  admob().cache("home");
  // A ready fill completes inside cache(), so availability, height and show() already work before
  // the first update. Only the callback is held back.
  EXPECT_TRUE(admob().isAvailable("home"));
  EXPECT_EQ(admob().getBannerHeightInPixels("home"), 90);
  EXPECT_TRUE(admob().show("home"));
  EXPECT_THAT(listener.events, IsEmpty()) << "callbacks wait for update()";

  // One update would be enough for the announcement; the two extra frames show that it is not
  // repeated.
  stepFrames(kit, 3);
  EXPECT_THAT(listener.take(), ElementsAre("received home"));
  AdKitScreen screen = kit.screen();
  EXPECT_TRUE(screen.bannerShowing);
  EXPECT_EQ(screen.bannerPlacement, "home");
  EXPECT_EQ(screen.bannerHeightPixels, 90);
  EXPECT_FALSE(screen.fullScreenShowing);

  admob().hide("home");
  EXPECT_FALSE(kit.screen().bannerShowing);
  EXPECT_TRUE(admob().isAvailable("home")) << "a hidden banner stays loaded";
}

TEST_F(AdMobTest, LateBannerArrivesInTheFrameItsSecondsAreReachedWithItsHeight) {
  // The expected frame is seconds times 60: 1.2 s gives 72. A delay of 0 still takes 1 frame,
  // because a late load completes in update() at the earliest and never inside cache().
  struct Case {
    const char* options;
    int frames;
    int height;
  };
  for (const Case& c : {Case{"banner=late:3:100", 180, 100}, Case{"banner=late:0.5:64", 30, 64},
                        Case{"banner=late:1.2:50", 72, 50}, Case{"banner=late:0:32", 1, 32}}) {
    SCOPED_TRACE(c.options);
    // Each pass gets a freshly reset kit, but the listener is the same one. The take() further
    // down empties it, otherwise the wait of the next pass would end at once.
    start(c.options);
    admob().cache("home");
    EXPECT_EQ(admob().getBannerHeightInPixels("home"), 0) << "no height before the banner exists";
    const int frames = framesUntil(kit, [&] { return !listener.events.empty(); });
    EXPECT_EQ(frames, c.frames);
    EXPECT_THAT(listener.take(), ElementsAre("received home"));
    EXPECT_TRUE(admob().isAvailable("home"));
    EXPECT_EQ(admob().getBannerHeightInPixels("home"), c.height);
  }
}

TEST_F(AdMobTest, FailedBannerReportsNoFillAfterItsSecondsAndLoadsAgainWhenCachedAgain) {
  start("banner=fail:2");
  admob().cache("home");
  EXPECT_EQ(framesUntil(kit, [&] { return !listener.events.empty(); }), 120);
  EXPECT_THAT(listener.take(), ElementsAre("failed home: no fill"));
  EXPECT_FALSE(admob().isAvailable("home"));
  EXPECT_FALSE(admob().show("home"));
  EXPECT_FALSE(kit.screen().bannerShowing);

  // A failed load leaves nothing pending, so this starts a new load that takes the full 2 s again:
  // another 120 frames, not an immediate answer.
  admob().cache("home");
  EXPECT_EQ(framesUntil(kit, [&] { return !listener.events.empty(); }), 120);
  EXPECT_THAT(listener.take(), ElementsAre("failed home: no fill"));
}

TEST_F(AdMobTest, NothingFillsWhenNoFillIsConfigured) {
  start("no-fill");
  // One placement of each kind, so the setting is seen to cover them all. The failures come at the
  // first update, in the order of these calls.
  admob().cache("gameover");
  admob().cache("home");
  admob().cache("rewarded");
  for (const char* p : {"gameover", "home", "rewarded"}) EXPECT_FALSE(admob().isAvailable(p)) << p;
  stepFrames(kit, 1);
  EXPECT_THAT(listener.take(),
              ElementsAre("failed gameover: no fill", "failed home: no fill", "failed rewarded: no fill"));
  // Ten more seconds without an event: a failed load is not retried until the app caches again.
  stepFrames(kit, 600);
  EXPECT_THAT(listener.events, IsEmpty());
  EXPECT_FALSE(admob().show("gameover"));
  EXPECT_FALSE(kit.screen().fullScreenShowing);
}

TEST_F(AdMobTest, LoadsDueInTheSameFrameArriveInCacheOrder) {
  start("banner=late:1:50,interstitial=late:1,rewarded=late:1");
  // This order differs from both the order of declaration (home, gameover, rewarded) and the
  // alphabetical one, so sorting by either would fail the test. All three loads are due in frame
  // 60.
  admob().cache("rewarded");
  admob().cache("home");
  admob().cache("gameover");
  stepFrames(kit, 60);
  EXPECT_THAT(listener.take(), ElementsAre("received rewarded", "received home", "received gameover"));
}

TEST_F(AdMobTest, InterstitialPresentsInsideShowStaysUntilClosedAndIsUsedUp) {
  start("interstitial=ready");
  admob().cache("gameover");
  stepFrames(kit, 1);
  // Drops the load announcement, so that the checks below see only what show() and the close
  // cause.
  listener.take();

  EXPECT_TRUE(admob().show("gameover"));
  EXPECT_THAT(listener.take(), ElementsAre("present gameover"));
  // 600 frames are 10 s, which is also the time the screen reports for the ad. The small tolerance
  // there absorbs the rounding of 600 additions of 1/60.
  stepFrames(kit, 600);
  EXPECT_THAT(listener.events, IsEmpty()) << "an ad closes only when the user closes it";
  AdKitScreen screen = kit.screen();
  EXPECT_TRUE(screen.fullScreenShowing);
  EXPECT_EQ(screen.fullScreenPlacement, "gameover");
  EXPECT_EQ(screen.fullScreenKind, AdKind::Interstitial);
  EXPECT_NEAR(screen.fullScreenSeconds, 10.0, 1e-9);
  EXPECT_FALSE(admob().isAvailable("gameover")) << "a shown interstitial is used up";

  // Both dismissal callbacks run inside this call. The result tells whether there was an ad to
  // close, so the second call below returns false and sends nothing.
  EXPECT_TRUE(kit.userClosedAd());
  EXPECT_THAT(listener.take(), ElementsAre("willDismiss gameover", "didDismiss gameover"));
  EXPECT_FALSE(kit.screen().fullScreenShowing);
  EXPECT_FALSE(kit.userClosedAd());
  EXPECT_FALSE(admob().show("gameover"));
  EXPECT_THAT(listener.events, IsEmpty());

  // A used-up interstitial needs a new cache() before it can show again; with a ready fill it is
  // available at once.
  admob().cache("gameover");
  EXPECT_TRUE(admob().isAvailable("gameover"));
}

TEST_F(AdMobTest, InterstitialThatIsNotReadyShowsNothing) {
  // The late option has to come last, because the final check goes on with the kit of the last
  // pass: 60 frames are stepped in the loop and 60 more reach the 2 s.
  for (const char* options : {"interstitial=none", "interstitial=late:2"}) {
    SCOPED_TRACE(options);
    start(options);
    admob().cache("gameover");
    stepFrames(kit, 60);
    // Discards whatever the load reported, so the check after show() proves that the refused show
    // itself sends no callback.
    listener.take();
    EXPECT_FALSE(admob().isAvailable("gameover"));
    EXPECT_FALSE(admob().show("gameover"));
    EXPECT_THAT(listener.events, IsEmpty());
    EXPECT_FALSE(kit.screen().fullScreenShowing);
  }
  // The late one comes in the end.
  EXPECT_EQ(framesUntil(kit, [&] { return admob().isAvailable("gameover"); }), 60);
}

TEST_F(AdMobTest, AutoCloseDismissesAFullScreenAdAfterItsSeconds) {
  start("interstitial=ready,close=auto:5");
  // No update runs between cache() and show(), so the load is still unannounced when the ad goes
  // up. The 300 updates that follow must not bring a late "received gameover".
  admob().cache("gameover");
  admob().show("gameover");
  listener.take();
  // The 5 s count from show(): 5 times 60 is frame 300.
  EXPECT_EQ(framesUntil(kit, [&] { return !kit.screen().fullScreenShowing; }), 300);
  EXPECT_THAT(listener.take(), ElementsAre("willDismiss gameover", "didDismiss gameover"))
      << "an ad shown before its announcement is not announced afterwards";
}

// The bookkeeping an app does around a rewarded ad: re-cache on reward, on will-dismiss, and on
// did-dismiss when nothing was granted.
struct RewardedApp {
  // The hook captures this, so the object has to stay where it was built for as long as the hook
  // can run.
  explicit RewardedApp(AdKit& k) : kit(k) {
    listener.hook = [this](const std::string& e) {
      if (e.starts_with("reward ")) {
        rewarded = true;
        kit.admob().cache("rewarded");
      } else if (e == "willDismiss rewarded") {
        // Runs whether or not a reward was granted. With a grant it is the second cache() of the
        // same close; without one, the did-dismiss branch makes the second.
        kit.admob().cache("rewarded");
      } else if (e == "didDismiss rewarded") {
        // The flag is read before it is cleared: it tells this dismissal whether the reward branch
        // has cached already, and must be false again for the next ad.
        if (!rewarded) kit.admob().cache("rewarded");
        rewarded = false;
      }
    };
  }
  AdKit& kit;
  RecordingListener listener;
  bool rewarded = false;
};

TEST_F(AdMobTest, RewardComesBeforeDismissalAndTheReCachesStartOneNewLoad) {
  struct Case {
    const char* options;
    std::vector<std::string> events;
  };
  const std::vector<Case> cases = {
      {"rewarded=late:1,reward=grant",
       {"present rewarded", "reward rewarded coins 1", "willDismiss rewarded", "didDismiss rewarded"}},
      {"rewarded=late:1,reward=deny", {"present rewarded", "willDismiss rewarded", "didDismiss rewarded"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    start(c.options);
    RewardedApp app(kit);
    // Replaces the fixture's listener, so the events of this test reach only the app's own one.
    admob().setListener(&app.listener);
    admob().cache("rewarded");
    stepFrames(kit, 60);
    ASSERT_THAT(app.listener.take(), ElementsAre("received rewarded"));

    ASSERT_TRUE(admob().show("rewarded"));
    // The reward is decided here, at the close, and not when the ad starts. All callbacks of the
    // close, and the caches the app makes in them, run before this returns.
    kit.userClosedAd();
    EXPECT_EQ(app.listener.take(), c.events);
    EXPECT_FALSE(app.rewarded) << "the flag is consumed by the dismissal";

    // Several caches while one load runs make one load, one second long.
    EXPECT_EQ(framesUntil(kit, [&] { return !app.listener.events.empty(); }), 60);
    EXPECT_THAT(app.listener.take(), ElementsAre("received rewarded"));
    // Two more seconds are long enough for a second load to show itself, had each cache() started
    // its own.
    stepFrames(kit, 120);
    EXPECT_THAT(app.listener.events, IsEmpty());
  }
}

// Notes its first callback, then takes itself off the plugin and deletes itself, as an object
// that goes away with its scene might; AddressSanitizer catches any later call.
class OneShotListener final : public AdMobListener {
 public:
  // Both references are used after construction, so the plugin and the vector must outlive the
  // listener. The vector belongs to the test, which can read it after the listener has deleted
  // itself.
  OneShotListener(AdMobPlugin& admob, std::vector<std::string>& seen) : admob_(admob), seen_(seen) {}
  void onAdReceived(const std::string& p) override { quit("received " + p); }
  void onAdFailedToReceive(const std::string& p, const std::string&) override { quit("failed " + p); }
  // The one callback that does not quit. The listener has to survive the presentation to be there
  // when the dismissal run begins.
  void onAdWillPresentScreen(const std::string& p) override { seen_.push_back("present " + p); }
  void onAdWillDismissScreen(const std::string& p) override { quit("willDismiss " + p); }
  void onAdDidDismissScreen(const std::string& p) override { quit("didDismiss " + p); }
  void onReward(const std::string& p, const std::string&, double) override { quit("reward " + p); }
  void onAdWillLeaveApplication(const std::string& p) override { quit("leave " + p); }

 private:
  // Must be the last thing a callback does, and the object must come from new. The plugin is told
  // to forget the listener before the delete, while admob_ can still be read; no member may be
  // touched afterwards.
  void quit(std::string event) {
    seen_.push_back(std::move(event));
    admob_.setListener(nullptr);
    delete this;
  }
  AdMobPlugin& admob_;
  std::vector<std::string>& seen_;
};

TEST_F(AdMobTest, ListenerClearedAndDeletedInsideACallbackGetsNothingMore) {
  start("banner=late:1:50,interstitial=late:1,rewarded=ready");
  std::vector<std::string> seen;
  // Nobody else owns this object: it frees itself in the first callback other than the
  // presentation.
  admob().setListener(new OneShotListener(admob(), seen));
  admob().cache("home");
  admob().cache("gameover");
  // Both loads fall due in frame 60. "received home" comes first in cache order and removes the
  // listener, so the plugin has to look at its listener again before it announces gameover.
  stepFrames(kit, 60);
  EXPECT_THAT(seen, ElementsAre("received home"));
  EXPECT_TRUE(admob().isAvailable("gameover")) << "the load completes even when nobody hears of it";

  // The same in the middle of a dismissal run.
  seen.clear();
  admob().cache("rewarded");
  // Set and shown without an update in between. A "received rewarded" would make this listener
  // quit before the ad is even presented.
  admob().setListener(new OneShotListener(admob(), seen));
  admob().show("rewarded");
  // The reward is the first callback of the close and ends the listener, so neither dismissal
  // callback may follow.
  kit.userClosedAd();
  EXPECT_THAT(seen, ElementsAre("present rewarded", "reward rewarded"));
}

TEST_F(AdMobTest, ResetInsideACallbackStopsTheRunOfCallbacks) {
  start("banner=late:1:50,interstitial=late:1");
  // Resets the kit while its own update() is still delivering callbacks. The second load is due in
  // the same frame, and its announcement must die with the old state.
  listener.hook = [&](const std::string&) { kit.reset(AdKitConfig{}); };
  admob().cache("home");
  admob().cache("gameover");
  stepFrames(kit, 60);
  EXPECT_THAT(listener.events, ElementsAre("received home"));
  // Shows that the reset took hold: the placements declared by start() are gone, and init() would
  // be needed again.
  EXPECT_FALSE(admob().isInitialised());
}

TEST_F(AdMobTest, SecondFullScreenAdIsRefusedWhileOneShows) {
  start("interstitial=ready,rewarded=ready");
  admob().cache("gameover");
  admob().cache("rewarded");
  ASSERT_TRUE(admob().show("gameover"));
  // The rewarded ad is loaded, so the ad on screen is the only reason for the refusal. It is
  // reported through the error sink, with the name of the placement in the way.
  EXPECT_FALSE(admob().show("rewarded"));
  EXPECT_THAT(errors, ElementsAre(HasSubstr("admob.show rewarded: another full-screen ad (gameover)")));
  EXPECT_TRUE(admob().isAvailable("rewarded")) << "the refused ad is kept";
}

TEST_F(AdMobTest, BannerAndAdClicksLeaveTheApplication) {
  start("banner=ready,interstitial=ready");
  EXPECT_FALSE(kit.userClickedBanner()) << "no banner on screen";
  admob().cache("home");
  admob().show("home");
  admob().cache("gameover");
  admob().show("gameover");
  listener.take();
  // The banner still takes clicks while the full-screen ad is up, and each click names its own
  // placement.
  EXPECT_TRUE(kit.userClickedBanner());
  EXPECT_TRUE(kit.userClickedAd());
  EXPECT_THAT(listener.take(), ElementsAre("leave home", "leave gameover"));
  EXPECT_TRUE(kit.screen().fullScreenShowing) << "a click alone does not close the ad";
}

TEST_F(AdMobTest, MisuseIsReportedByNameAndChangesNothing) {
  // A kit of its own, because start() would initialise the plugin and the call before init() could
  // not be tried.
  AdKit fresh;
  std::vector<std::string> lines;
  fresh.setErrorSink([&](std::string_view line) { lines.emplace_back(line); });
  fresh.admob().cache("home");
  EXPECT_THAT(lines,
              ElementsAre("adkit: admob.cache home: the AdMob plugin is not initialised; call init first"));

  lines.clear();
  // A name may appear once even when the kinds differ. A refused init() leaves the plugin
  // uninitialised, so the next one is judged on its own list and not reported as a repeat.
  fresh.admob().init({{"home", AdKind::Banner, ""}, {"home", AdKind::Interstitial, ""}});
  fresh.admob().init({{"clip", AdKind::Video, ""}});
  EXPECT_THAT(lines, ElementsAre(HasSubstr("placement 'home' is declared twice"),
                                 HasSubstr("placement 'clip' is a video")));
  EXPECT_FALSE(fresh.admob().isInitialised());

  lines.clear();
  fresh.admob().init(testing::somePlacements());
  fresh.admob().init(testing::somePlacements());
  // The message lists the declared names alphabetically, not in the order they were passed to
  // init().
  fresh.admob().cache("homee");
  EXPECT_FALSE(fresh.admob().show("homee"));
  fresh.update(-1);
  // NaN compares false with everything, so a plain test for dt < 0 would let it through. Both bad
  // steps must leave the clock at exactly 0.
  fresh.update(std::numeric_limits<double>::quiet_NaN());
  EXPECT_THAT(lines, ElementsAre(HasSubstr("admob.init: the AdMob plugin is initialised already"),
                                 "adkit: admob.cache 'homee': no such placement (declared: gameover, home, "
                                 "rewarded)",
                                 HasSubstr("admob.show 'homee': no such placement"),
                                 "adkit: update: dt must be a finite number of seconds >= 0, got -1",
                                 HasSubstr("got nan")));
  EXPECT_EQ(fresh.now(), 0.0);
}

TEST_F(AdMobTest, EveryCallIsRecordedInOrderAndSeenByTheObserver) {
  std::vector<std::string> observed;
  // Set before start(), so it also has to survive the reset in there. Otherwise the observed list
  // would lack the init and setListener lines that open the record.
  kit.setCallObserver([&](std::string_view call) { observed.emplace_back(call); });
  start("banner=late:1:80");
  admob().cache("gameover");
  admob().cache("home");
  // Queries are recorded together with their answer, here "no" because the load needs 60 frames.
  // The record of show() carries no result, and update() does not appear at all.
  admob().isAvailable("home");
  stepFrames(kit, 60);
  admob().show("home");
  admob().getBannerHeightInPixels("home");
  kit.mediation().init();
  kit.unityAds().init({"video"});
  admob().setListener(nullptr);
  EXPECT_THAT(kit.calls(),
              ElementsAre("admob.init home gameover rewarded", "admob.setListener", "admob.cache gameover",
                          "admob.cache home", "admob.isAvailable home -> no", "admob.show home",
                          "admob.getBannerHeightInPixels home -> 80", "mediation.init", "unityads.init video",
                          "admob.setListener none"));
  EXPECT_EQ(observed, kit.calls());
}

}  // namespace
}  // namespace adkit
