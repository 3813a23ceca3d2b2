// The first scene of the launch: a still splash picture for 6.1 s while the ads are started —
// the host's own ad loading at 0.1 s, the ad kit and its banner at 5.1 s — then the main screen.
// It takes no input. Times are seconds after the scene is created.
#pragma once

#include <memory>

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

class SplashScreen : public eng::Layer {
 public:
  // A new scene holding one SplashScreen layer.
  static std::shared_ptr<eng::Scene> createScene();
  bool init() override;

  // 0.1 s: asks the host to load its ads, then waits 5 s for the kit.
  void setPackageName();
  // 6.1 s: the main screen replaces the splash.
  void CallMethod();

 private:
  eng::Sprite* background_ = nullptr;  // "SplashScreen2.png"
  eng::Sprite* logo_ = nullptr;        // "SplashScreen_2.png", above the background
};
