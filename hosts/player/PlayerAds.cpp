/*
 * Draws test ads over the game's frame and turns touches on them into ad kit calls. The shared kit
 * holds what is showing; `draw` and `touchDown` each ask it afresh, so they keep no copy that
 * could go stale. `start` configures the kit and comes before both. A press taken by an ad is
 * remembered until `touchUp`, which keeps its release from the game.
 */
#include "hosts/player/PlayerAds.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "adkit/AdKit.h"
#include "engine/base/Log.h"
#include "engine/image/Image.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/texture/Texture.h"

namespace player {

namespace {
constexpr eng::Color4F kBannerColour{0.15f, 0.15f, 0.18f, 0.92f};
constexpr eng::Color4F kBannerInset{0.95f, 0.8f, 0.2f, 1.0f};
constexpr eng::Color4F kShade{0.0f, 0.0f, 0.0f, 0.75f};
constexpr eng::Color4F kCard{0.96f, 0.96f, 0.98f, 1.0f};
constexpr eng::Color4F kCardBand{0.25f, 0.55f, 0.95f, 1.0f};

// A picture of the player's own (what a test ad looks like), or null with one error line
// naming the file: the ad is then drawn as plain shapes.
std::shared_ptr<eng::Texture> loadArt(const std::string& name) {
  const std::string path = std::string(PLAYER_ART_DIR) + "/" + name;
  std::string error;
  const auto bytes = eng::FileUtils::getInstance().getDataFromFile(path, &error);
  // `error` is filled by whichever step failed, the reading or the decoding; without bytes the
  // decoding is skipped.
  const auto image = bytes ? eng::decodeImage(*bytes, &error) : std::nullopt;
  if (!image) {
    eng::Log::printf(eng::LogLevel::Error, "player", "test ad picture %s: %s; drawing the ad as plain shapes",
                     path.c_str(), error.c_str());
    return nullptr;
  }
  return eng::Texture::fromImage(*image, name);
}

struct AdArt {
  std::shared_ptr<eng::Texture> banner = loadArt("test-banner.png");
  std::shared_ptr<eng::Texture> fullScreen = loadArt("test-interstitial.png");
};

// Both pictures load at the first call and stay for the rest of the run. A failed load is kept as
// null too, so its error is logged once and not every frame.
const AdArt& art() {
  static const AdArt loaded;
  return loaded;
}

// Draws `picture` as large as fits in `box` (frame pixels) without changing its shape, centred.
void drawFitted(eng::Renderer& renderer, const eng::Texture& picture, const eng::Rect& box) {
  const float pw = static_cast<float>(picture.width()), ph = static_cast<float>(picture.height());
  const float k = std::min(box.size.width / pw, box.size.height / ph);
  const float left = box.origin.x + (box.size.width - pw * k) / 2.0f;
  const float top = box.origin.y + (box.size.height - ph * k) / 2.0f;
  eng::TextureQuad quad;
  quad.texture = &picture;
  quad.source = eng::Rect(0, 0, pw, ph);
  // A 100x50 picture in a 200x200 box at the origin gets k = 2 and top = 50, so ty = 150: its y =
  // 0 lands at 150, the lower edge, and its y = 50 at 50.
  quad.toFrame = {k, 0.0f, 0.0f, -k, left, top + ph * k};  // node space is y up, the frame y down
  renderer.drawTexture(quad);
}
}  // namespace

void PlayerAds::start(adkit::AdKitConfig config, bool headless, bool closeGiven) {
  // Nobody touches the screen in a headless run, so a full-screen ad needs a time to close by
  // itself. A value the caller marks as given is kept, even zero.
  if (headless && !closeGiven && config.autoCloseSeconds <= 0)
    config.autoCloseSeconds = kHeadlessAdCloseSeconds;
  adkit::AdKit& kit = adkit::AdKit::shared();
  // The sink goes in before the reset, so that errors from the reset on have somewhere to go.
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
    renderer.fillRect(eng::Rect(0, h - strip, w, strip), frame, kBannerColour);
    if (art().banner) {
      drawFitted(renderer, *art().banner, eng::Rect(w * 0.02f, h - strip * 0.95f, w * 0.96f, strip * 0.9f));
    } else {
      renderer.fillRect(eng::Rect(w * 0.3f, h - strip * 0.75f, w * 0.4f, strip * 0.5f), frame, kBannerInset);
    }
  }
  // Drawn after the banner, so the shade covers the banner as well as the game.
  if (screen.fullScreenShowing) {
    renderer.fillRect(eng::Rect(0, 0, w, h), frame, kShade);
    if (art().fullScreen) {
      drawFitted(renderer, *art().fullScreen, eng::Rect(w * 0.1f, h * 0.08f, w * 0.8f, h * 0.84f));
    } else {
      renderer.fillRect(eng::Rect(w * 0.15f, h * 0.12f, w * 0.7f, h * 0.76f), frame, kCard);
      renderer.fillRect(eng::Rect(w * 0.15f, h * 0.12f, w * 0.7f, h * 0.18f), frame, kCardBand);
    }
  }
}

bool PlayerAds::touchDown(eng::Vec2 viewPixels, int height) {
  adkit::AdKit& kit = adkit::AdKit::shared();
  const adkit::AdKitScreen screen = kit.screen();
  // A full-screen ad closes at a touch anywhere and is tested first, as it lies over the banner.
  // With a height of 800 and a 100 pixel banner, the banner takes touches from y = 700 down.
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
  // The flag decides, not the kit's screen: the press may have closed the ad already, and its
  // release must still not reach the game.
  const bool had = swallowing_;
  swallowing_ = false;
  return had;
}

}  // namespace player
