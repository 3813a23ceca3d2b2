// The loading interstitial between parts of the chain: a pulsing icon and a looping loading bar.
// It asks the ad network for one interstitial 1.5 s after it starts and, 5.5 s after it starts,
// hands over to the scene WhichLevel names, whether an ad shows or not. Touches are accepted and
// do nothing. Times are seconds after the scene is created.
#pragma once

#include <memory>

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

class Loding_Screen : public eng::Layer {
 public:
  // A new scene holding one Loding_Screen layer.
  static std::shared_ptr<eng::Scene> createScene();
  bool init() override;

  // Requests the interstitial (shown only when the kit has one ready).
  void CallAd();
  // Hands over to the scene the scene table names for WhichLevel (0 → main screen, 1 → level
  // select, 3 → View_4, 6 → View_7); home, with one error line, for any other value.
  void OpenLevels();

 private:
  eng::Vec2 touchLocation_;            // last touch, kept but not used
  eng::Sprite* background_ = nullptr;  // "Loding_Bg.png"; runs the 1.2 s touch gate
  eng::Sprite* icon_ = nullptr;        // "Loding_Icon.png", pulsing
  eng::Sprite* progress_ = nullptr;    // "Loading_1.png" .. "Loading_4.png", looping
};
