/*
 * Builds the dish list and turns taps into page slides or a change of scene. init lays out the
 * strip, unlocks dishes from the stored progress and starts the entrance; after that onTouchBegan
 * does the work. A delay running on background_ keeps taps and the back key out while things move.
 * WhichLevelTap holds the page in view and decides when an arrow disappears, while a visible lock
 * badge is what makes a dish closed. Each way out switches input off before it calls TakeWayOut,
 * so a second tap cannot start another.
 */
#include "game/screens/LevelScreen.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "game/app/AddSprite.h"
#include "game/app/AssetName.h"
#include "game/app/GameGlobals.h"
#include "game/app/NativeBridge.h"
#include "game/app/SceneInput.h"
#include "game/app/SceneRoute.h"
#include "game/screens/ScenePictures.h"

namespace {

constexpr float kStartGate = 1.2f;
// Must outlast a slide, 0.3 + 0.5 = 0.8 s, because slideStrip measures from where the sprites
// stand when it is called.
constexpr float kArrowGate = 0.9f;
constexpr float kPressSeconds = 0.2f;
constexpr float kPopInAfter = 1.0f;
constexpr float kPopSeconds = 0.5f;
constexpr float kSlideAfter = 0.3f;
constexpr float kSlideSeconds = 0.5f;
constexpr float kOffStage = 1000.0f;

constexpr const char* kButtonSound = "bubble pop.mp3";
constexpr const char* kDishSound = "particle 1.mp3";

// Design heights of a page's sprites.
constexpr float kPanelY = 480.0f;
constexpr float kTitleY = 490.0f;
constexpr float kPictureY = 230.0f;

// Only the height is wanted, so the x passed in is a filler.
float designY(float y) { return DesignPoint(0, y).y; }

}  // namespace

std::shared_ptr<eng::Scene> LevelScreen::createScene() {
  auto scene = eng::Scene::create();
  scene->addChild(eng::makeNode<LevelScreen>());
  return scene;
}

bool LevelScreen::init() {
  if (!eng::Layer::init()) return false;
  const float fit = FitScale();

  background_ = AddSprite(this, "LastView_Bg.png", DesignPoint(568, 320), fit);
  background_->runAction(eng::DelayTime::create(kStartGate));
  table_ = AddSprite(this, "LastView_Bg_tabal.png", DesignPoint(568, 148), fit);

  // The page number is a global that outlives this screen, so it is set back to match the strip,
  // which is laid out with page 1 in view.
  WhichLevelTap = 1;

  // Page 1 is in view; the others wait to the right, a page apart.
  const float firstPageX = std::trunc(DesignPoint(535, 0).x);
  for (int i = 1; i <= kDishCount; ++i) {
    // The page width is added as it is, after the mapping by DesignPoint: page 3 stands 2400 to
    // the right of page 1. slideStrip moves by the same unmapped width, and the two must stay
    // alike for pages to land in place.
    const float x = firstPageX + kPageWidth * static_cast<float>(i - 1);
    titlePanels_[i] = AddSprite(this, "Pasta_Title_Penal.png", {x, designY(kPanelY)}, 0.0f);
    titles_[i] = AddSprite(this, Numbered("Pasta_Title_%d.png", i), {x, designY(kTitleY)}, 0.0f);
    pictures_[i] = AddSprite(this, Numbered("Level_Pasta_Lock_%d.png", i), {x, designY(kPictureY)}, 0.0f);
    // Made at full size, unlike the three above, which start at scale 0 and grow in. The badge
    // therefore only hops in the entrance below.
    lockBadges_[i] = AddSprite(this, "LockSprite.png", {x, designY(kPictureY)}, fit);
    for (eng::Sprite* sprite : {titlePanels_[i], titles_[i], pictures_[i], lockBadges_[i]}) {
      // The jump's target is the sprite's own position, so it hops twice on the spot while it
      // grows.
      sprite->runAction(eng::Sequence::create(
          {eng::DelayTime::create(kPopInAfter),
           eng::Spawn::create({eng::JumpTo::create(kPopSeconds, sprite->getPosition(), 5.0f, 2),
                               eng::ScaleTo::create(kPopSeconds, fit)})}));
    }
  }

  const int unlocked = NativeBridge::GetUserDefaultInt("LevelComplate");
  // A stored 2 opens dishes 1 and 2, and 0 opens none. The first test keeps the index inside the
  // arrays if the stored number is above 6.
  for (int i = 1; i <= kDishCount && i <= unlocked; ++i) {
    lockBadges_[i]->setVisible(false);
    pictures_[i]->setTexture(Numbered("Level_Pasta_%d.png", i));
  }

  if (isiPhoneX) {
    // Only the height is changed; the width keeps the fit from AddSprite.
    background_->setScaleY(FitScaleTimes(0.7));
    table_->setScaleY(FitScaleTimes(0.71));
  }

  next_ = AddSprite(this, "NextBtn.png", DesignPoint(970 + kOffStage, 230), fit);
  next_->runAction(eng::Sequence::create(
      {eng::DelayTime::create(kPopInAfter), eng::MoveTo::create(kPopSeconds, DesignPoint(970, 230))}));
  previous_ = AddSprite(this, "PrvBtn.png", DesignPoint(100 - kOffStage, 230), fit);
  previous_->setVisible(false);  // page 1 has no previous page
  // The hidden arrow makes its entrance all the same, so it is already in place when page 2 first
  // shows it.
  previous_->runAction(eng::Sequence::create(
      {eng::DelayTime::create(kPopInAfter), eng::MoveTo::create(kPopSeconds, DesignPoint(100, 230))}));
  home_ = AddSprite(this, "SettingItem2.png", DesignPoint(65 - kOffStage, 585), fit);
  home_->runAction(eng::Sequence::create(
      {eng::DelayTime::create(kPopInAfter),
       eng::MoveTo::create(kPopSeconds, {LongdeviceScaleXDiff + DesignPoint(65, 0).x, designY(585)})}));

  auto stars = eng::ParticleSystem::create("stars_click.plist");
  // One burst serves every page: a slide brings the chosen dish to the spot where dish 1 stands
  // now. It stays stopped until a dish is tapped.
  stars->setPosition(pictures_[1]->getPosition());
  stars->setScale(fit);
  stars->stop();
  starBurst_ = stars.get();
  addChild(stars, 20);

  ListenForTouches(this, &touchLocation_, [this](eng::Touch*) { return onTouchBegan(); });
  ListenForKeys(this, [this](eng::KeyCode key) {
    if (key == eng::KeyCode::Back) onBackKey();
  });
  return true;
}

void LevelScreen::onBackKey() {
  // The back key obeys the same gate as touches, so it cannot leave in the middle of a slide.
  if (background_->getNumberOfRunningActions() > 0) return;
  eng::Director::getInstance().getEventDispatcher().setEnabled(false);
  unscheduleAllCallbacks();
  TakeWayOut("LevelScreen", WayOut::Back);
}

bool LevelScreen::onTouchBegan() {
  if (background_->getNumberOfRunningActions() > 0) return true;
  const eng::Vec2 point = touchLocation_;
  const float fit = FitScale();
  eng::AudioEngine& audio = eng::AudioEngine::getInstance();
  eng::EventDispatcher& dispatcher = eng::Director::getInstance().getEventDispatcher();

  // The order matters where boxes overlap: home and the visible arrows are tested before the
  // dishes, so they win over a picture beneath them.
  if (home_->getBoundingBox().containsPoint(point)) {
    audio.playEffect(kButtonSound);
    dispatcher.setEnabled(false);
    home_->runAction(
        eng::Sequence::create({eng::ScaleTo::create(kPressSeconds, fit * 0.9f),
                               eng::ScaleTo::create(kPressSeconds, fit), eng::DelayTime::create(0.5f),
                               eng::CallFunc::create([] { TakeWayOut("LevelScreen", WayOut::Home); })}));
  } else if (next_->isVisible() && next_->getBoundingBox().containsPoint(point)) {
    audio.playEffect(kButtonSound);
    pressArrow(next_);
    // After a step forward there is a page to go back to, whichever page this was.
    previous_->setVisible(true);
    background_->runAction(eng::DelayTime::create(kArrowGate));
    WhichLevelTap += 1;
    // Negative moves the strip left, which brings in the page on the right.
    slideStrip(-kPageWidth);
    // Going from 5 to 6 removes the arrow. It hides at 0.5 s, after its 0.4 s press and before the
    // 0.9 s gate ends, so no tap can push WhichLevelTap past the last page.
    if (WhichLevelTap == kDishCount) {
      next_->runAction(eng::Sequence::create({eng::DelayTime::create(0.5f), eng::Hide::create()}));
    }
  } else if (previous_->isVisible() && previous_->getBoundingBox().containsPoint(point)) {
    audio.playEffect(kButtonSound);
    pressArrow(previous_);
    next_->setVisible(true);
    background_->runAction(eng::DelayTime::create(kArrowGate));
    WhichLevelTap -= 1;
    slideStrip(kPageWidth);
    // The mirror case: on page 1 the arrow is gone before the gate opens, so the number cannot
    // drop to 0.
    if (WhichLevelTap == 1) {
      previous_->runAction(eng::Sequence::create({eng::DelayTime::create(0.5f), eng::Hide::create()}));
    }
  } else {
    for (int i = 1; i <= kDishCount; ++i) {
      // A closed dish is skipped without a sound. The badge's visibility is the only test, so code
      // that opens a dish has to hide its badge.
      if (!pictures_[i]->getBoundingBox().containsPoint(point) || lockBadges_[i]->isVisible()) continue;
      // The dish is chosen before the animation, so the stations that follow see it.
      MachineInt = i;
      audio.playEffect(kDishSound);
      dispatcher.setEnabled(false);
      unscheduleAllCallbacks();
      starBurst_->resetSystem();
      DecodeAheadAlong("LevelScreen", WayOut::Next, i);  // while the dish's press plays
      // The scene changes 0.2 + 0.2 + 0.5 = 0.9 s after the tap. The dish number is captured by
      // value, as the loop variable is gone by then.
      pictures_[i]->runAction(eng::Sequence::create(
          {eng::ScaleTo::create(kPressSeconds, fit * 0.9f), eng::ScaleTo::create(kPressSeconds, fit),
           eng::DelayTime::create(0.5f),
           eng::CallFunc::create([i] { TakeWayOut("LevelScreen", WayOut::Next, i); })}));
      break;
    }
  }
  return true;
}

void LevelScreen::pressArrow(eng::Sprite* arrow) {
  const float fit = FitScale();
  arrow->runAction(
      eng::Sequence::create({eng::ScaleTo::create(kPressSeconds, fit * 0.9f),
                             eng::ScaleTo::create(kPressSeconds, fit), eng::DelayTime::create(0.5f)}));
}

void LevelScreen::slideStrip(float dx) {
  for (int i = 1; i <= kDishCount; ++i) {
    for (auto [sprite, y] : {std::pair{titlePanels_[i], kPanelY}, std::pair{titles_[i], kTitleY},
                             std::pair{pictures_[i], kPictureY}, std::pair{lockBadges_[i], kPictureY}}) {
      sprite->runAction(eng::Sequence::create(
          {eng::DelayTime::create(kSlideAfter),
           eng::MoveTo::create(kSlideSeconds, {sprite->getPositionX() + dx, designY(y)})}));
    }
  }
}
