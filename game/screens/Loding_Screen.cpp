/*
 * Shows a moving loading picture for a fixed time, asks for an ad on the way, then goes on to the
 * scene that WhichLevel selects. init sets everything going, and one timed sequence on the layer
 * calls CallAd and later OpenLevels. The player has no part in it. The number set by the station
 * before has to stay unchanged until OpenLevels reads it.
 */
#include "game/screens/Loding_Screen.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "game/ads/AdNetwork.h"
#include "game/app/AssetName.h"
#include "game/app/GameGlobals.h"
#include "game/app/SceneInput.h"
#include "game/app/SceneRoute.h"
#include "game/screens/ScenePictures.h"

namespace {
// Used for every lookup here, so it must match the table's spelling letter for letter.
constexpr std::string_view kName = "Loding_Screen";  // its row in the scene table
constexpr float kTouchGate = 1.2f;
constexpr float kAdAfter = 1.5f;       // seconds after creation
constexpr float kLeaveAfterAd = 4.0f;  // the scene leaves at 5.5 s
constexpr float kPulseSeconds = 0.3f;  // each half of the icon's pulse
constexpr float kSecondsPerFrame = 0.25f;
constexpr int kBarFrames = 4;
// The largest 32-bit count, not a true endless loop: at 0.6 s a pulse it would last some 80 years.
constexpr std::uint32_t kForEver = 4294967295u;
}  // namespace

std::shared_ptr<eng::Scene> Loding_Screen::createScene() {
  auto scene = eng::Scene::create();
  scene->addChild(eng::makeNode<Loding_Screen>());
  return scene;
}

bool Loding_Screen::init() {
  if (!eng::Layer::init()) return false;
  const float fit = FitScale();

  auto background = eng::Sprite::create("Loding_Bg.png");
  background->setPosition(DesignPoint(568, 320));
  background->setScale(fit);
  background->runAction(eng::DelayTime::create(kTouchGate));
  background_ = background.get();
  addChild(background);

  auto icon = eng::Sprite::create("Loding_Icon.png");
  icon->setPosition(DesignPoint(568, 320) + eng::Vec2(0, LongdeviceScaleYDiff));
  icon->setScale(fit);
  icon_ = icon.get();
  addChild(icon);

  auto progress = eng::Sprite::create("Loading_1.png");
  progress->setPosition(DesignPoint(564, 113) + eng::Vec2(0, LongdeviceScaleYDiff * 0.5f));
  progress->setScale(fit);
  progress_ = progress.get();
  addChild(progress);

  std::vector<std::string> frames;
  // Four frames of 0.25 s make a pass of 1 s. The first is the picture the sprite already shows,
  // so the start causes no jump.
  for (int i = 1; i <= kBarFrames; ++i) frames.push_back(Numbered("Loading_%d.png", i));
  auto animation = eng::Animation::create(std::move(frames), kSecondsPerFrame);

  // The pulse's ends must agree with the icon's resting scale. The branch below changes all three
  // together, or the first pulse would pull the icon back to the ordinary size.
  float pulseLow = fit * 0.9f;
  float pulseHigh = fit;
  if (isiPhoneX) {
    background_->setScaleY(FitScaleTimes(0.71));
    icon_->setScale(FitScaleTimes(0.75));
    progress_->setScale(FitScaleTimes(0.75));
    pulseLow = FitScaleTimes(0.65);
    pulseHigh = FitScaleTimes(0.75);
  }

  icon_->runAction(
      eng::Repeat::create(eng::Sequence::create({eng::ScaleTo::create(kPulseSeconds, pulseLow),
                                                 eng::ScaleTo::create(kPulseSeconds, pulseHigh)}),
                          kForEver));
  progress_->runAction(eng::Repeat::create(eng::Animate::create(animation), kForEver));

  // The second delay starts once CallAd returns, so the screen's own clock decides when it leaves.
  runAction(eng::Sequence::create(
      {eng::DelayTime::create(kAdAfter), eng::CallFunc::create([this] { CallAd(); }),
       eng::DelayTime::create(kLeaveAfterAd), eng::CallFunc::create([this] { OpenLevels(); })}));

  // Touches are accepted and do nothing; the panel switched input off before it came here.
  ListenForTouches(this, &touchLocation_);
  // Reads WhichLevel now, while OpenLevels reads it again 5.5 s later; both must see the same
  // number for this to prepare the right scene.
  DecodeAheadAlong(kName, WayOut::Next, WhichLevel);  // the screen leaves on its own
  return true;
}

// No result is looked at, so OpenLevels follows whether or not an ad appeared.
void Loding_Screen::CallAd() { AdNetwork::showAdMobFullAd(); }

void Loding_Screen::OpenLevels() {
  // The row is looked up before leaving, so that a number without one can take another way out.
  if (FindWayOut(kName, WayOut::Next, WhichLevel) != nullptr) {
    TakeWayOut(kName, WayOut::Next, WhichLevel);
    return;
  }
  // No station leads here with this number; going home keeps the child out of a dead end.
  eng::Log::printf(eng::LogLevel::Error, "scene",
                   "the loading screen has no route for WhichLevel %d; going home", WhichLevel);
  // Home is asked for without a number, so it does not depend on the WhichLevel that just failed.
  TakeWayOut(kName, WayOut::Home);
}
