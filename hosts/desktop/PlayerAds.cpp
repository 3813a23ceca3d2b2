/*
 * Puts AdKit's ads on the player's frame as plain rectangles and turns touches on them into closes
 * and banner clicks. The ad state stays in the shared AdKit: draw and touchDown each take a fresh
 * screen() snapshot. The one thing remembered here is swallowing_, which ties a press taken by an
 * ad to its release.
 */
#include "hosts/desktop/PlayerAds.h"

#include <string>

#include "adkit/AdKit.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"

namespace player {

namespace {
constexpr eng::Color4F kBannerColour{0.15f, 0.15f, 0.18f, 0.92f};
constexpr eng::Color4F kBannerInset{0.95f, 0.8f, 0.2f, 1.0f};
constexpr eng::Color4F kShade{0.0f, 0.0f, 0.0f, 0.75f};
constexpr eng::Color4F kCard{0.96f, 0.96f, 0.98f, 1.0f};
constexpr eng::Color4F kCardBand{0.25f, 0.55f, 0.95f, 1.0f};
}  // namespace

void PlayerAds::start(adkit::AdKitConfig config, bool headless, bool closeGiven) {
  // A window run, an explicit close setting or a positive time already in the config each leave
  // the config as given.
  if (headless && !closeGiven && config.autoCloseSeconds <= 0)
    config.autoCloseSeconds = kHeadlessAdCloseSeconds;
  adkit::AdKit& kit = adkit::AdKit::shared();
  kit.setErrorSink([](std::string_view message) { eng::Log::error("adkit", message); });
  kit.reset(config);
}

void PlayerAds::draw(eng::Renderer& renderer, int width, int height) {
  const adkit::AdKitScreen screen = adkit::AdKit::shared().screen();
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  const eng::AffineTransform frame;  // the rectangles below are in frame pixels already
  if (screen.bannerShowing && screen.bannerHeightPixels > 0) {
    const float strip = static_cast<float>(screen.bannerHeightPixels);
    // With y growing downwards, a 100 pixel banner on a 640 pixel frame fills y 540 to 640, and
    // its inset 565 to 615.
    renderer.fillRect(eng::Rect(0, h - strip, w, strip), frame, kBannerColour);
    renderer.fillRect(eng::Rect(w * 0.3f, h - strip * 0.75f, w * 0.4f, strip * 0.5f), frame, kBannerInset);
  }
  if (screen.fullScreenShowing) {
    renderer.fillRect(eng::Rect(0, 0, w, h), frame, kShade);
    renderer.fillRect(eng::Rect(w * 0.15f, h * 0.12f, w * 0.7f, h * 0.76f), frame, kCard);
    renderer.fillRect(eng::Rect(w * 0.15f, h * 0.12f, w * 0.7f, h * 0.18f), frame, kCardBand);
  }
}

bool PlayerAds::touchDown(eng::Vec2 viewPixels, int height) {
  adkit::AdKit& kit = adkit::AdKit::shared();
  const adkit::AdKitScreen screen = kit.screen();
  // The full-screen ad is tested first because it covers the banner: a press anywhere then closes
  // it.
  if (screen.fullScreenShowing) {
    kit.userClosedAd();
    swallowing_ = true;
  } else if (screen.bannerShowing && viewPixels.y >= static_cast<float>(height - screen.bannerHeightPixels)) {
    kit.userClickedBanner();
    swallowing_ = true;
  }
  return swallowing_;
}

bool PlayerAds::touchUp() {
  // Read before clearing, so one release is reported as swallowed once.
  const bool had = swallowing_;
  swallowing_ = false;
  return had;
}

}  // namespace player
