// The ad kit as the player shows it: the kit set up from the player's ad options, the banner
// drawn as a strip along the bottom of the frame and a full-screen ad as a card over all of it,
// and the finger on them: a click on the card closes the ad, a click on the banner clicks it, and
// neither reaches the game. Frame and view coordinates are screen pixels, origin top-left.
#pragma once

#include "adkit/AdKitConfig.h"
#include "engine/base/Geometry.h"

namespace eng {
class Renderer;
}

namespace player {

// Seconds a full-screen ad stays up in a headless run that did not say how ads close: nobody is
// there to click it away.
inline constexpr double kHeadlessAdCloseSeconds = 2.0;

class PlayerAds {
 public:
  // Resets the process's ad kit with `config` (a headless run without --ad-close gets
  // kHeadlessAdCloseSeconds); the kit's misuse lines go to the engine's log.
  static void start(adkit::AdKitConfig config, bool headless, bool closeGiven);

  // Draws what the kit has on screen over a frame of `width` x `height` pixels.
  static void draw(eng::Renderer& renderer, int width, int height);

  // A finger going down at `viewPixels` on a screen `height` pixels tall: true when an ad took it,
  // and then its moves and its lift are the ad's too (ask swallows()).
  bool touchDown(eng::Vec2 viewPixels, int height);
  bool swallows() const { return swallowing_; }
  // The finger lifted: returns whether the ad had it.
  bool touchUp();

 private:
  bool swallowing_ = false;
};

}  // namespace player
