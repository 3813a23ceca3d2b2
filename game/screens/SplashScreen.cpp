/*
 * Runs the launch splash as a chain of timed steps, each starting the next: init() puts up two
 * pictures and schedules setPackageName(), which starts the host's ads and a delay, whose end
 * starts the kit and schedules CallMethod(), which leaves the scene. No step checks whether an ad
 * has loaded.
 */
#include "game/screens/SplashScreen.h"

#include "engine/actions/Actions.h"
#include "game/ads/AdNetwork.h"
#include "game/app/GameGlobals.h"
#include "game/app/SceneRoute.h"
#include "game/screens/ScenePictures.h"

namespace {
constexpr float kHostAdsAfter = 0.1f;     // seconds after creation
constexpr float kKitAfterHostAds = 5.0f;  // the kit starts 5.1 s in
constexpr float kMainAfterKit = 1.0f;     // the main screen comes at 6.1 s
}  // namespace

std::shared_ptr<eng::Scene> SplashScreen::createScene() {
  auto scene = eng::Scene::create();
  scene->addChild(eng::makeNode<SplashScreen>());
  return scene;
}

bool SplashScreen::init() {
  if (!eng::Layer::init()) return false;
  const float fit = FitScale();

  auto background = eng::Sprite::create("SplashScreen2.png");
  background->setPosition(DesignPoint(568, 320));
  background->setScale(fit);
  background_ = background.get();
  addChild(background);

  auto logo = eng::Sprite::create("SplashScreen_2.png");
  logo->setPosition(DesignPoint(568, 320));
  logo->setScale(fit);
  logo_ = logo.get();
  addChild(logo, 1);

  scheduleOnce([this](float) { setPackageName(); }, kHostAdsAfter, "setPackageName");
  return true;
}

void SplashScreen::setPackageName() {
  // Asked for here, the decoding has 5.0 + 1.0 = 6 s before CallMethod() leaves.
  DecodeAheadAlong("SplashScreen", WayOut::Next);  // it follows on its own, once the first frames are shown
  AdNetwork::AndroidAllAdLoad();
  runAction(eng::Sequence::create({eng::DelayTime::create(kKitAfterHostAds), eng::CallFunc::create([this] {
                                     AdNetwork::initAdKit();
                                     AdNetwork::loadAdKit();
                                     scheduleOnce([this](float) { CallMethod(); }, kMainAfterKit,
                                                  "CallMethod");
                                   })}));
}

// The name and way must match those given to DecodeAheadAlong() above, or the pictures decoded are
// not the ones the next scene shows.
void SplashScreen::CallMethod() { TakeWayOut("SplashScreen", WayOut::Next); }
