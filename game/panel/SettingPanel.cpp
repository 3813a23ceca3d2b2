/*
 * Handles taps on the in-play panel and decides how the station is left. A touch goes from
 * onTouchDown to press, which answers by button tag: the fan opens or folds, the sound flips, or
 * the station is left through home or next, along the scene table's rows. Two sprites carry state
 * besides their looks: a running action on busyTimer_ blocks taps, and the opacity of
 * settingsButton_ tells whether the fan is open. The next button starts at scale 0, so a station
 * has to call EnableNextButton before it can be used.
 */
#include "game/panel/SettingPanel.h"

#include <string>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/texture/TextureCache.h"
#include "game/app/GameGlobals.h"
#include "game/app/SceneInput.h"
#include "game/app/SceneTable.h"
#include "game/app/SoundStatus.h"
#include "game/panel/PanelHost.h"
#include "game/screens/ScenePictures.h"

namespace {

constexpr const char* kButtonSound = "bubble pop.mp3";
// Where next and home lead from the station under the panel: the scene table's rows for the panel.
const SceneExit* wayOut(WayOut way) {
  // Only next depends on the station, so only next passes WhichLevel; home is asked for with
  // kAlways, the value for a way with a single row.
  return FindWayOut(kInPlayPanel, way, way == WayOut::Next ? WhichLevel : kAlways);
}

std::shared_ptr<eng::FiniteTimeAction> pulse(float scale) {
  // One cycle takes 1 s and ends at the scale it returns to, so repeating it shows no jump: at
  // scale 1.0 it goes to 0.9 and back to 1.0.
  return eng::Sequence::create({eng::ScaleTo::create(0.5f, scale * 0.9f), eng::ScaleTo::create(0.5f, scale)});
}

}  // namespace

std::shared_ptr<SettingPanel> SettingPanel::create() { return eng::makeNode<SettingPanel>(); }

bool SettingPanel::init() {
  if (!eng::Layer::init()) return false;
  const float scale = ParticleScale();

  auto busy = eng::Sprite::create();
  busy->setPosition(DesignPoint(568, 320));
  busy->setScale(scale);
  addChild(busy);
  busyTimer_ = busy.get();
  busyTimer_->runAction(eng::DelayTime::create(1.5f));

  const bool portrait = CurscreenSize.width < CurscreenSize.height;
  // Both anchors have to be set before the first call of settingsPoint below, which reads
  // anchorY_.
  anchorY_ = portrait ? 965.0f : 580.0f;
  anchorX_ = portrait ? 705.0f : 1060.0f;

  // The loop fills the three members through their addresses. Picture number, z order and tag are
  // all i + 1, so the order here must match the tags: i = 1 gives SettingItem2.png, tag 2, which
  // is kHomeTag.
  eng::Sprite** column[] = {&settingsButton_, &homeButton_, &soundButton_};
  for (int i = 0; i < 3; ++i) {
    auto button = eng::Sprite::create("SettingItem" + std::to_string(i + 1) + ".png");
    button->setPosition(settingsPoint());
    button->setScale(0.0f);
    addChild(button, i + 1, i + 1);
    *column[i] = button.get();
  }
  // Above home (2) and sound (3), so that both slide out from beneath it and fold back under it.
  settingsButton_->setLocalZOrder(5);
  settingsButton_->setScale(scale);

  auto next = eng::Sprite::create("CommonDoneButton.png");
  next->setPosition(DesignPoint(anchorX_, anchorY_));
  next->setScale(0.0f);
  addChild(next, 10, kNextTag);
  nextButton_ = next.get();

  // The loop gave the button the "on" picture; a player who had switched the sound off needs the
  // other one from the start.
  soundButton_->setTexture(isMusicOn ? "SettingItem3.png" : "SettingItem4.png");

  // The back key does nothing in play.
  ListenForTouches(this, &touchLocation_, [this](eng::Touch*) { return onTouchDown(); });
  ListenForKeys(this);
  return true;
}

eng::Vec2 SettingPanel::settingsPoint() const {
  const float wx = ViewResolutionSize.width / screenSize.width;
  const float hy = ViewResolutionSize.height / screenSize.height;
  return {LongdeviceScaleXDiff + wx * 65.0f, hy * anchorY_};
}

bool SettingPanel::isBusy() const {
  // An open popup in the play area blocks the panel just as a running delay does, for as long as
  // its flag is set.
  return busyTimer_->getNumberOfRunningActions() > 0 || isPlayAreaPopupOpen;
}

// 254 and 255 look alike on screen, which is why opacity can hold the state. A fade or any other
// opacity change on this button would break it.
bool SettingPanel::isFanOpen() const { return settingsButton_->getOpacity() == kFanOpen; }

bool SettingPanel::onTouchDown() {
  if (isBusy()) return true;
  // The first hit wins. Settings comes before home and sound because those two rest at the same
  // point while the fan is folded.
  eng::Sprite* const order[] = {settingsButton_, homeButton_, soundButton_, nextButton_};
  for (eng::Sprite* button : order) {
    if (button->getBoundingBox().containsPoint(touchLocation_)) {
      press(button);
      break;
    }
  }
  return true;
}

void SettingPanel::press(eng::Sprite* button) {
  auto& audio = eng::AudioEngine::getInstance();
  const float scale = ParticleScale();
  audio.playEffect(kButtonSound);
  // Ends the endless pulse of next or home first; otherwise it would fight the press animation
  // over the scale.
  button->stopAllActions();
  button->runAction(
      eng::Sequence::create({eng::ScaleTo::create(0.2f, scale * 0.9f), eng::ScaleTo::create(0.2f, scale)}));
  // Restarts the gate from this tap. Its 0.6 s outlast the press (0.4 s), the turn of the settings
  // button (0.4 s) and the slower half of the fan (0.5 s).
  busyTimer_->stopAllActions();
  busyTimer_->runAction(eng::DelayTime::create(0.6f));

  switch (button->getTag()) {
    case kSettingsTag:
      if (settingsButton_->getOpacity() == kFanClosed) {
        settingsButton_->runAction(eng::RotateBy::create(0.4f, 360.0f));
        OpenSettingPanel();
      } else {
        settingsButton_->runAction(eng::RotateBy::create(0.4f, -360.0f));
        CloseSettingPanel();
      }
      break;
    case kHomeTag:
      leaveThroughHome();
      break;
    case kSoundTag:
      // The music flag alone decides for both switches. setMusicStatus changes it, so the next tap
      // takes the other branch.
      if (isMusicOn) {
        setMusicStatus(0.0f);
        setSoundStatus(0.0f);
        soundButton_->setTexture("SettingItem4.png");
      } else {
        setMusicStatus(1.0f);
        setSoundStatus(1.0f);
        // The first tap sound played while effects were muted; this one is heard.
        audio.playEffect(kButtonSound);
        soundButton_->setTexture("SettingItem3.png");
      }
      break;
    case kNextTag:
      audio.playEffect(kButtonSound);
      leaveThroughNext();
      break;
    default:
      break;
  }
}

void SettingPanel::freezeStation() {
  auto& textures = eng::TextureCache::getInstance();
  textures.removeAllTextures();
  textures.removeUnusedTextures();
  // This turns off input for the whole game, not just the panel. Whoever runs next has to turn it
  // on again, so call this only once leaving is certain.
  eng::Director::getInstance().getEventDispatcher().setEnabled(false);
  if (eng::Node* station = getParent()) {
    station->unscheduleAllCallbacks();
    station->unscheduleUpdate();
    station->stopAllActions();
  }
}

void SettingPanel::leaveThroughHome() {
  const SceneExit* home = wayOut(WayOut::Home);
  freezeStation();
  WhichLevel = 0;
  // Started after freezeStation, so its stopping of actions cannot cancel the change. The 0.4 s
  // let the home button's press animation finish, and the target name is captured now, so the
  // callback needs no second lookup.
  busyTimer_->runAction(
      eng::Sequence::create({eng::DelayTime::create(0.4f), eng::CallFunc::create([to = home->to] {
                               if (auto scene = CreateGameScene(to))
                                 eng::Director::getInstance().replaceScene(scene);
                             })}));
}

void SettingPanel::leaveThroughNext() {
  const SceneExit* route = wayOut(WayOut::Next);
  if (route == nullptr) {
    eng::Log::printf(eng::LogLevel::Error, "SettingPanel",
                     "next: no station follows WhichLevel %d; staying here", WhichLevel);
    return;
  }
  // A cast across from the node to the interface: it gives nullptr when the parent is no PanelHost
  // or there is no parent. That matters only for rows that ask the station to go on; a plain scene
  // change needs no host.
  PanelHost* host = dynamic_cast<PanelHost*>(getParent());
  if (route->stationGoesOn != nullptr && host == nullptr) {
    eng::Log::printf(
        eng::LogLevel::Error, "SettingPanel",
        "next: WhichLevel %d asks the station to go on, but the panel is not on a station; staying here",
        WhichLevel);
    return;
  }
  // Both refusals above return before this point, because a panel that stays put must keep its
  // input and its station's timers.
  freezeStation();
  // The row's member pointer is called through the host, so the station's own override runs.
  // Otherwise the new scene replaces this one at once, without the wait that home has.
  if (route->stationGoesOn != nullptr) {
    (host->*route->stationGoesOn)();
  } else if (auto scene = CreateGameScene(route->to)) {
    eng::Director::getInstance().replaceScene(scene);
  }
}

void SettingPanel::EnableNextButton() {
  // Uses the same panel name, way and WhichLevel as the lookup on a press, so WhichLevel must
  // already be the station's when this is called.
  DecodeAheadAlong(kInPlayPanel, WayOut::Next, WhichLevel);
  const float scale = ParticleScale();
  // Enabled again (a drink station whose choice changed) it pulses once, not twice over.
  nextButton_->stopAllActions();
  // Brings the button up from scale 0, or back to full size if the pulse was stopped halfway.
  nextButton_->setScale(scale);
  nextButton_->runAction(eng::RepeatForever::create(pulse(scale)));
}

void SettingPanel::HideNextButton() {
  // Stop before scaling: a pulse still running would grow the button again.
  nextButton_->stopAllActions();
  nextButton_->setScale(0.0f);
}

void SettingPanel::HighLightButton() {
  // Within this class the pulse ends only when home is pressed, through the stopAllActions in
  // press.
  homeButton_->runAction(eng::RepeatForever::create(pulse(ParticleScale())));
}

void SettingPanel::OpenSettingPanel() {
  if (settingsButton_->getOpacity() != kFanClosed) return;
  settingsButton_->setOpacity(kFanOpen);
  const float scale = ParticleScale();
  const eng::Vec2 g = settingsButton_->getPosition();
  const float bw = settingsButton_->getBoundingBox().size.width;
  // Distances are in button widths as currently scaled: with the settings button at x = 65 and 100
  // wide, home stops at 180 and sound at 295. The turns are whole ones (2160 is 6, 2880 is 8), so
  // both pictures end upright.
  homeButton_->runAction(eng::EaseBackOut::create(eng::Spawn::create({
      eng::ScaleTo::create(0.25f, scale),
      eng::MoveTo::create(0.25f, {g.x + 1.15f * bw, g.y}),
      eng::RotateBy::create(0.25f, 2160.0f),
  })));
  soundButton_->runAction(eng::EaseBackOut::create(eng::Spawn::create({
      eng::ScaleTo::create(0.5f, scale),
      eng::MoveTo::create(0.5f, {g.x + 2.3f * bw, g.y}),
      eng::RotateBy::create(0.5f, 2880.0f),
  })));
}

void SettingPanel::CloseSettingPanel() {
  settingsButton_->setOpacity(kFanClosed);
  const eng::Vec2 home = settingsPoint();
  // The buttons slide home first and only then drop to scale 0; in the other order they would
  // vanish before moving. The degrees passed in are the negatives of the opening ones, so the
  // turns unwind.
  auto fold = [home](float seconds, float degrees) {
    return eng::Sequence::create({
        eng::EaseBackIn::create(eng::Spawn::create(
            {eng::MoveTo::create(seconds, home), eng::RotateBy::create(seconds, degrees)})),
        eng::ScaleTo::create(0.0f, 0.0f),
        eng::DelayTime::create(1.0f),
    });
  };
  homeButton_->runAction(fold(0.25f, -2160.0f));
  soundButton_->runAction(fold(0.5f, -2880.0f));
}

// Only visibility changes; scale, position and opacity stay, so ShowSettingPanel brings the fan
// back open or folded as it was.
void SettingPanel::HideSettingPanel() {
  settingsButton_->setVisible(false);
  homeButton_->setVisible(false);
  soundButton_->setVisible(false);
}

void SettingPanel::ShowSettingPanel() {
  settingsButton_->setVisible(true);
  homeButton_->setVisible(true);
  soundButton_->setVisible(true);
}

void SettingPanel::play_vocal() {
  auto& audio = eng::AudioEngine::getInstance();
  audio.stopEffect(praiseEffectId_);
  // Each test takes a draw of its own, so the chances are 1/2, 1/6, 1/12, 1/20 and 1/5.
  auto& random = eng::Random::shared();
  // Stays the choice when all four draws below miss: 1/2 * 2/3 * 3/4 * 4/5 = 1/5.
  const char* voice = "Well_Done.mp3";
  if (random.rand() % 2 == 0) {
    voice = "amzing.mp3";
  } else if (random.rand() % 3 == 0) {
    voice = "GOOD_JOB.mp3";
  } else if (random.rand() % 4 == 0) {
    voice = "owsome.mp3";
  } else if (random.rand() % 5 == 0) {
    voice = "perfect.mp3";
  }
  // The id is kept so that the next call can cut this voice off.
  praiseEffectId_ = audio.playEffect(voice);
}
