// The eating phase of the last station: after next the lists leave and the character comes in;
// the food is baked into one image that every bite erases a hole in, and the juice drains while
// a finger holds the glass.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>

#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "engine/texture/TextureCache.h"
#include "engine/ui/ProgressTimer.h"
#include "game/app/GameGlobals.h"
#include "game/app/NativeBridge.h"
#include "game/panel/SettingPanel.h"
#include "game/stations/View_7.h"

namespace {

constexpr const char* kLevelKey = "LevelComplate";

}  // namespace

void View_7::BuildEating() {
  // The screen's pixel count in design units reaches far past the visible area on a large
  // screen (2732 x 2048 units where 1136 x 852 show), and at twice the pixels a unit that is
  // 85 MB nobody sees: the image covers the visible area, which is all the food and bites need.
  const int width = static_cast<int>(std::min(deviceResolutionSize.width, ViewResolutionSize.width));
  const int height = static_cast<int>(std::min(deviceResolutionSize.height, ViewResolutionSize.height));
  foodImage_ = eng::RenderTexture::create(width, height);
  // One image pixel a layer unit, from the layer's origin: bites land where the finger is.
  auto shown = eng::Sprite::createWithTexture(foodImage_->getTexture());
  shown->setPosition(width / 2.0f, height / 2.0f);
  addChild(shown, 7);
  foodImageSprite_ = shown.get();
  biteCrumbs_ = AddParticles(this, "biting.plist", kOffStagePoint, ParticleScale(), 10);
  AddTapHintHand(Plain(556, 200));
  cameraButton_ = AddSprite(this, "CameraBtn.png", Plain(60, 488) - eng::Vec2{1000.0f, 0.0f}, FitScale(), 5);
}

void View_7::AfterView() {
  // The panel switched input off before calling; a second call must still give it back.
  if (afterViewStarted_) {
    InputOn();
    return;
  }
  afterViewStarted_ = true;
  panel_->HideNextButton();
  busy_ = true;
  dishPanel_->runAction(eng::MoveTo::create(0.5f, Plain(718, 1500)));
  spoonPanel_->runAction(
      eng::Sequence::create({eng::MoveTo::create(0.5f, Plain(718, 1500)), eng::CallFunc::create([this] {
                               busy_ = false;
                               InputOn();
                             })}));
  scheduleOnce([this](float) { EyeBlink(); }, 1.5f, "EyeBlink");
  const eng::Vec2 camera{LongdeviceScaleXDiff + DesignPoint(65, 0).x, DesignPoint(0, 488).y};
  const std::pair<eng::Node*, eng::Vec2> arrivals[] = {
      {character_, Plain(560, 300)}, {hand_, Plain(547, 302)}, {cameraButton_, camera}};
  for (const auto& [node, at] : arrivals) {
    node->runAction(eng::Sequence::create({eng::DelayTime::create(0.5f), eng::MoveTo::create(0.5f, at)}));
  }
}

void View_7::EyeBlink() {
  updateRT();
  eng::Random& random = eng::Random::shared();
  const int blinks = random.randomInt(1, 2);
  const int pause = random.randomInt(2, 3);
  auto blink =
      eng::Sequence::create({eng::Show::create(), eng::DelayTime::create(0.3f), eng::Hide::create()});
  eyeBlink_->runAction(eng::Repeat::create(
      eng::Sequence::create({eng::Repeat::create(blink, static_cast<std::uint32_t>(blinks)),
                             eng::DelayTime::create(static_cast<float>(pause))}),
      kForEver));
}

void View_7::updateRT() {
  HandHintTap();
  UnsqueezeScene();
  eng::TextureCache::getInstance().removeAllTextures();
  foodImage_->beginWithClear({0, 0, 0, 0});
  for (eng::Sprite* sprite : food_) DrawIntoFoodImage(*sprite);
  foodImage_->end();
  for (eng::Sprite* sprite : food_) sprite->setVisible(false);
  RestoreSqueeze();
}

void View_7::DrawIntoFoodImage(eng::Sprite& sprite) {
  // The sprite's parent is this layer, whose space is the image's (one pixel a unit).
  foodImage_->draw(sprite, foodImage_->getWorldToPixels());
}

void View_7::HandHintTap() {
  TapHandTaps();
  runAction(eng::Sequence::create({eng::DelayTime::create(0.7f), eng::CallFunc::create([this] {
                                     busy_ = false;
                                     eating_ = true;
                                   })}));
  // Finishing this dish opens the next one. Replaying an earlier dish must not lock again the
  // dishes the child has already opened, so the stored progress only ever grows.
  const int reached = MachineInt + 1;
  NativeBridge::SetUserDefaultInt(kLevelKey, std::max(reached, NativeBridge::GetUserDefaultInt(kLevelKey)));
  runAction(eng::Sequence::create({eng::DelayTime::create(10.0f), eng::CallFunc::create([this] {
                                     panel_->OpenSettingPanel();
                                     panel_->HighLightButton();
                                   })}));
}

void View_7::Bite() {
  character_->runAction(
      eng::Repeat::create(eng::Sequence::create({
                              eng::CallFunc::create([this] { character_->setTexture("Eat_Charcter_2.png"); }),
                              eng::DelayTime::create(0.3f),
                              eng::CallFunc::create([this] { character_->setTexture("Eat_Charcter_1.png"); }),
                          }),
                          2));
  // The first bite ends the tap hint for good.
  tapHint_->stopAllActions();
  tapHint_->setPosition(kOffStagePoint);
  biteCrumbs_->setPosition(touchPoint_);
  biteCrumbs_->restart();
  PlaySound("eat_cake.mp3");

  erasers_.clear();
  auto dot = eng::Sprite::create("whitedot.png");
  dot->setBlendFunc(eng::BlendFunc::erase());
  dot->setPosition(touchPoint_);
  dot->setScale(1.5f);
  erasers_.push_back(dot);
  foodImage_->begin();
  DrawIntoFoodImage(*dot);
  foodImage_->end();
}

void View_7::UpdateJuce() {
  if (juiceLevel_ == nullptr) return;
  if (juiceLevel_->getPercentage() > 0.0f) juiceLevel_->setPercentage(juiceLevel_->getPercentage() - 1.0f);
  if (juiceLevel_->getPercentage() > 0.0f || juiceLevel_->getTag() == kPlacedTag) return;
  juiceLevel_->setTag(kPlacedTag);  // emptied: the sparkle and the praise come once
  toolDone_->setScale(0.5f);
  toolDone_->setPosition(glassBack_->getPosition());
  ToolDone();
}
