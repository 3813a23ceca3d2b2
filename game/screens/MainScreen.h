// The title scene: the character slides in behind a table of dishes, the title spins in, the
// play button pops out its share, rate and sound satellites, and the more-apps and privacy
// buttons slide in from the sides. Play starts the chain at the dough station; the screen also
// starts the background music once per process and turns the back key into the host's exit
// dialog. Positions are design units mapped through DesignPoint; times are seconds.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

class MainScreen : public eng::Layer {
 public:
  static constexpr int kDishCount = 10;

  // A new scene holding one MainScreen layer.
  static std::shared_ptr<eng::Scene> createScene();
  bool init() override;

  // Once, 1.5 s in: the eyes blink n times (1 or 2), then rest d seconds (2 or 3), for ever.
  void EyeBlink();
  // Every second: a random dish jumps in place.
  void RendamEffect();
  // Once, 0.5 s in: starts the looping "Cooking_BG.mp3" unless this process already did.
  void LoadBgMusic();
  // Share: captures the screen unsqueezed into "Plumora_PS.png" and, 0.4 s later, asks the host
  // to share it.
  void PhotoShoot();

  // Where the last share capture was written ("" before the first).
  const std::string& screenshotPath() const { return screenshotPath_; }

 private:
  bool onTouchBegan();
  // The 0.2 s squeeze to 0.65 and back of a satellite button, then `then` (may be empty).
  void pressButton(eng::Sprite* button, std::function<void()> then);
  void toggleSound();

  eng::Vec2 touchLocation_;
  eng::Sprite* background_ = nullptr;  // "LastView_Bg.png"; its running delay is the touch gate
  eng::Sprite* character_ = nullptr;   // "Eat_Charcter_1.png"
  eng::Sprite* eyeBlink_ = nullptr;    // "Eat_Charcter_Eyeblink.png", the character's child
  eng::Sprite* table_ = nullptr;       // "LastView_Bg_tabal.png"
  eng::Sprite* hand_ = nullptr;        // "Eat_Charcter_Hand.png"
  std::array<eng::Sprite*, kDishCount + 1> dishes_{};   // "MainScreenItem_%d.png", indexed 1..10
  std::array<eng::Vec2, kDishCount + 1> dishPlaces_{};  // where each dish stands (and jumps)
  eng::Sprite* titleBack_ = nullptr;                    // "Title_Back.png"
  eng::Sprite* titleUp_ = nullptr;                      // "Title_Up.png", the title back's child
  eng::Sprite* play_ = nullptr;                         // "MainScreenPlayBtn.png"
  eng::Sprite* moreApps_ = nullptr;                     // "MoreAppBtn.png"
  eng::Sprite* share_ = nullptr;                        // "ShareBtn.png"
  eng::Sprite* rate_ = nullptr;                         // "RateUsBtn.png"
  eng::Sprite* sound_ = nullptr;              // "SettingItem3.png" (sound on) / "SettingItem4.png" (off)
  eng::Sprite* privacy_ = nullptr;            // "PrivacyPolicyBtn.png"
  eng::ParticleSystem* starBurst_ = nullptr;  // "stars_click.plist", at the play button
  std::string screenshotPath_;
};
