// The dish list: six pasta dishes on a horizontal strip of pages, one in view, with arrows that
// slide the strip a page at a time. Dish k is open once the stored "LevelComplate" reaches k;
// an open dish sets MachineInt and starts its shaping station (slicing for dishes 2 and 5, the
// shape machine for the others). Positions are design units mapped through DesignPoint; the
// strip's pages are 1200 units apart. Times are seconds.
#pragma once

#include <array>
#include <memory>

#include "engine/base/Geometry.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

class LevelScreen : public eng::Layer {
 public:
  static constexpr int kDishCount = 6;
  static constexpr float kPageWidth = 1200.0f;  // design units between pages

  // A new scene holding one LevelScreen layer.
  static std::shared_ptr<eng::Scene> createScene();
  bool init() override;

 private:
  bool onTouchBegan();
  void onBackKey();
  // Every dish sprite slides by `dx` design units after 0.3 s.
  void slideStrip(float dx);
  void pressArrow(eng::Sprite* arrow);

  eng::Vec2 touchLocation_;
  eng::Sprite* background_ = nullptr;  // "LastView_Bg.png"; its running delay is the touch gate
  eng::Sprite* table_ = nullptr;       // "LastView_Bg_tabal.png"
  // Per dish, indexed 1..6 (index 0 unused).
  std::array<eng::Sprite*, kDishCount + 1> pictures_{};  // "Level_Pasta_Lock_%d.png" / "Level_Pasta_%d.png"
  std::array<eng::Sprite*, kDishCount + 1> titles_{};    // "Pasta_Title_%d.png"
  std::array<eng::Sprite*, kDishCount + 1> titlePanels_{};  // "Pasta_Title_Penal.png"
  std::array<eng::Sprite*, kDishCount + 1> lockBadges_{};   // "LockSprite.png", visible while locked
  eng::Sprite* next_ = nullptr;                             // "NextBtn.png"
  eng::Sprite* previous_ = nullptr;                         // "PrvBtn.png"
  eng::Sprite* home_ = nullptr;                             // "SettingItem2.png"
  eng::ParticleSystem* starBurst_ = nullptr;                // "stars_click.plist", at dish 1's picture
};
