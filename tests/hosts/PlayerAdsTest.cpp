// The player's ads: its ad options, the close of a headless run's full-screen ads, clicks on
// the card and the banner that never reach the game, what they look like, and the kit started
// for a scene opened directly.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "adkit/AdKit.h"
#include "engine/director/Director.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/scene/Scene.h"
#include "hosts/desktop/Player.h"
#include "hosts/player/PlayerAds.h"
#include "hosts/player/PlayerOptions.h"

namespace player {
namespace {
namespace fs = std::filesystem;

class PlayerAdsTest : public testing::Test {
 protected:
  void TearDown() override {
    adkit::AdKit::shared().setErrorSink(nullptr);
    adkit::AdKit::shared().reset(adkit::AdKitConfig{});
  }
  // A kit with its placements declared and loaded, as the game leaves it after the splash.
  adkit::AdKit& kitWithAds() {
    adkit::AdKit& kit = adkit::AdKit::shared();
    kit.admob().init({{"home", adkit::AdKind::Banner, ""}, {"gameover", adkit::AdKind::Interstitial, ""}});
    kit.admob().cache("home");
    kit.admob().cache("gameover");
    kit.update(1.0 / 60);
    return kit;
  }
};

TEST_F(PlayerAdsTest, AdOptionsReachTheKitsConfigAndBadOnesNameTheOption) {
  std::string error;
  auto o = ParsePlayerOptions({"--ads", "late:3:120", "--interstitial", "none"}, &error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->ads.banner, adkit::Fill::late(3));
  EXPECT_EQ(o->ads.bannerHeightPixels, 120);
  EXPECT_EQ(o->ads.interstitial, adkit::Fill::noFill());
  EXPECT_FALSE(o->adCloseGiven);

  o = ParsePlayerOptions({"--ad-close", "click"}, &error);
  ASSERT_TRUE(o) << error;
  EXPECT_TRUE(o->adCloseGiven);

  EXPECT_FALSE(ParsePlayerOptions({"--ads", "late:3"}, &error));
  EXPECT_NE(error.find("--ads"), std::string::npos) << error;
  EXPECT_FALSE(ParsePlayerOptions({"--interstitial"}, &error));
  EXPECT_NE(error.find("--interstitial needs a value"), std::string::npos) << error;
  EXPECT_NE(PlayerUsage({}).find("--ad-close"), std::string::npos);
}

TEST_F(PlayerAdsTest, AHeadlessRunClosesFullScreenAdsByItselfUnlessToldHow) {
  struct Case {
    bool headless, closeGiven;
    double autoClose;
  };
  for (const Case c :
       {Case{true, false, kHeadlessAdCloseSeconds}, Case{true, true, 0}, Case{false, false, 0}}) {
    PlayerAds::start(adkit::AdKitConfig{}, c.headless, c.closeGiven);
    EXPECT_EQ(adkit::AdKit::shared().config().autoCloseSeconds, c.autoClose)
        << "headless " << c.headless << ", --ad-close given " << c.closeGiven;
  }
}

TEST_F(PlayerAdsTest, AClickClosesTheCardAndABannerClickIsTheBannersAndNeitherReachesTheGame) {
  PlayerAds::start(adkit::AdKitConfig{}, false, false);
  adkit::AdKit& kit = kitWithAds();
  PlayerAds ads;
  const int height = 640;

  ASSERT_TRUE(kit.admob().show("home"));
  EXPECT_FALSE(ads.touchDown({500, 300}, height)) << "the game's part of the screen";
  EXPECT_FALSE(ads.touchUp());
  EXPECT_TRUE(ads.touchDown({500, 600}, height)) << "inside the 100-pixel strip";
  EXPECT_TRUE(ads.swallows());
  EXPECT_TRUE(ads.touchUp());

  ASSERT_TRUE(kit.admob().show("gameover"));
  EXPECT_TRUE(ads.touchDown({500, 300}, height));
  EXPECT_FALSE(kit.screen().fullScreenShowing) << "the click closed the card";
  EXPECT_TRUE(ads.touchUp());
  EXPECT_FALSE(ads.touchDown({500, 300}, height)) << "with the card gone, touches are the game's again";
}

// The banner and the card are the player's test-ad pictures, not bare shapes: the middle of
// the strip and of the card show their light faces over the dark strip and shade.
TEST_F(PlayerAdsTest, ShowsTheBannerAndTheCardAsTestAdPictures) {
  PlayerAds::start(adkit::AdKitConfig{}, false, false);
  adkit::AdKit& kit = kitWithAds();
  const int width = 1136, height = 640;
  auto drawn = [&] {
    eng::SoftwareRenderer r(width, height);
    r.clear({0, 0, 0, 1});
    PlayerAds::draw(r, width, height);
    return r.toImage();
  };
  auto lightAt = [&](const eng::Image& image, int x, int y) {
    const std::uint8_t* p =
        &image.rgba[(static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)) * 4];
    return p[0] > 200 && p[1] > 200 && p[2] > 200;
  };
  ASSERT_TRUE(kit.admob().show("home"));
  const int strip = kit.screen().bannerHeightPixels;
  ASSERT_GT(strip, 0);
  EXPECT_TRUE(lightAt(drawn(), width / 2, height - strip / 2));
  ASSERT_TRUE(kit.admob().show("gameover"));
  EXPECT_TRUE(lightAt(drawn(), width / 2, height * 3 / 4));
}

// A station opened with --start skips the splash, which starts the kit: --ads-started brings the
// banner up as a child would find it there, squeezing the scene when it arrives late.
TEST_F(PlayerAdsTest, AStationOpenedDirectlyHasTheBannerOnlyWhenTheAdsAreStarted) {
  const fs::path dir = fs::temp_directory_path() / ("pasta-ads-started-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  struct Case {
    const char* what;
    std::vector<std::string> args;
    bool banner;
    float sceneHeight;  // the running scene's scale up the screen at the end
  };
  const float squeezed = 1.0f - 100.0f / 640.0f;
  const Case cases[] = {
      {"without the option", {}, false, 1.0f},
      {"a banner ready at once", {"--ads-started"}, true, 1.0f},
      {"a banner arriving after half a second", {"--ads-started", "--ads", "late:0.5:100"}, true, squeezed},
      {"the splash, which starts them itself", {"--ads-started", "--start", "SplashScreen"}, false, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args = {"--headless", "--seconds", "2",         "--start",
                                     "View_3",     "--data",    dir.string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    std::string error;
    auto options = ParsePlayerOptions(args, &error);
    ASSERT_TRUE(options) << error;
    bool banner = false;
    float sceneHeight = 0;
    ASSERT_EQ(RunPlayer(*options,
                        [&](const HeadlessFrame&) {
                          banner = adkit::AdKit::shared().screen().bannerShowing;
                          sceneHeight = eng::Director::getInstance().getRunningScene()->getScaleY();
                        }),
              0);
    EXPECT_EQ(banner, c.banner);
    EXPECT_NEAR(sceneHeight, c.sceneHeight, 1e-4);
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace player
