// The photo of the last station: the camera button captures the station without the panel, the
// camera and the hand, and the photo frame popup shows it with save, share and close.
#include <algorithm>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/texture/TextureCache.h"
#include "game/app/GameGlobals.h"
#include "game/app/NativeBridge.h"
#include "game/panel/SettingPanel.h"
#include "game/stations/View_7.h"

namespace {

// The opening of "PhotoFream.png", in its own units, centred in the picture: the frame is drawn
// round it with a mat, so a photo of any screen's shape sits in it whole.
constexpr eng::Size kPhotoOpening{888.0f, 480.0f};

// The photo keeps its own shape: one scale for both axes, the height a tablet (0.56) or a phone
// (0.65) gives it, made smaller where that would run over the opening (a long phone's photo is
// wider than a phone's).
float PhotoScale(eng::Size photo) {
  const float tall = isiPhoneX ? 0.65f : 0.56f;
  if (photo.width <= 0.0f || photo.height <= 0.0f) return tall;
  return std::min({tall, kPhotoOpening.width / photo.width, kPhotoOpening.height / photo.height});
}

}  // namespace

void View_7::UnsqueezeScene() {
  if (eng::Scene* scene = eng::Director::getInstance().getRunningScene()) scene->setScaleY(1.0f);
}

void View_7::RestoreSqueeze() {
  // An absent "AdScale" reads 0: that is no banner, not a scene squeezed flat.
  const float adScale = NativeBridge::GetUserDefaultFloat("AdScale");
  eng::Scene* scene = eng::Director::getInstance().getRunningScene();
  if (scene != nullptr && adScale > 0.0f && adScale < 1.0f) scene->setScale(1.0f, adScale);
}

void View_7::PhotoShoot() {
  UnsqueezeScene();
  // The frame reloads the photo by name, so no cached picture of an older photo may answer.
  eng::TextureCache::getInstance().removeAllTextures();
  const int width = static_cast<int>(DesignPoint(1136, 0).x);
  const int height = static_cast<int>(DesignPoint(0, 640).y);
  auto capture = eng::RenderTexture::create(width, height);
  capture->beginWithClear({0, 0, 0, 0});
  panel_->HideSettingPanel();
  const bool handShown = tapHint_->isVisible();
  cameraButton_->setVisible(false);
  tapHint_->setVisible(false);
  capture->draw(*this);
  capture->end();
  panel_->ShowSettingPanel();
  cameraButton_->setVisible(true);
  tapHint_->setVisible(handShown);  // a hand still waiting for its delay stays hidden
  RestoreSqueeze();
  capture->saveToFile(kScreenshotFile);
  runAction(eng::Sequence::create(
      {eng::DelayTime::create(0.4f), eng::CallFunc::create([this] { PhotoFreamCreate(); })}));
}

void View_7::PhotoFreamCreate() {
  busy_ = true;
  isPlayAreaPopupOpen = true;
  if (popupLayer_ != nullptr) removeChild(popupLayer_);
  if (dimLayer_ != nullptr) removeChild(dimLayer_);
  runAction(eng::Sequence::create(
      {eng::DelayTime::create(0.3f), eng::CallFunc::create([] { PlaySound(kPopupOpenSound); })}));

  const float fit = FitScale();
  const float ax = FitScaleX();
  const float ay = FitScaleY();
  auto dim = eng::LayerColor::create({10, 10, 10, 210});
  dim->setScale(FitScaleTimes(1.2));
  addChild(dim, 100);
  dimLayer_ = dim.get();

  // The popup is laid out on the 1136 x 640 design space, centred on the view; it grows from
  // that centre.
  auto popup = eng::Layer::create();
  popup->setContentSize(kDesignSize);
  popup->setIgnoreAnchorPointForPosition(true);
  popup->setAnchorPoint({0.5f, 0.5f});
  popup->setPosition(GameLayerPositionX, GameLayerPositionY);
  popup->setScale(0.0f);
  addChild(popup, 100);
  popupLayer_ = popup.get();

  photoFrame_ = AddSprite(popupLayer_, "PhotoFream.png", {570 * ax, 370 * ay}, 0.0f);
  const eng::Size frame = photoFrame_->getContentSize();
  const std::string photoFile = eng::FileUtils::getInstance().getWritablePath() + "/" + kScreenshotFile;
  photo_ = AddSprite(photoFrame_, photoFile, {frame.width / 2.0f, frame.height / 2.0f}, 1.0f);
  const float photoScale = PhotoScale(photo_->getContentSize());
  photo_->setScale(ax * photoScale, ay * photoScale);
  saveButton_ = AddSprite(popupLayer_, "SaveBtn.png", {80 * ax, 365 * ay}, 0.0f);
  shareButton_ = AddSprite(popupLayer_, "ShareBtn.png", {1060 * ax, 365 * ay}, 0.0f);
  closeButton_ = AddSprite(popupLayer_, "ClosePopupButton.png", {987 * ax, 580 * ay}, 0.0f);

  photoFrame_->runAction(eng::Sequence::create(
      {eng::DelayTime::create(0.5f),
       eng::Spawn::create({eng::RotateTo::create(0.5f, 720.0f), eng::ScaleTo::create(0.5f, fit * 0.9f)})}));
  for (eng::Sprite* button : {saveButton_, shareButton_}) {
    button->runAction(eng::Sequence::create(
        {eng::DelayTime::create(1.0f), eng::ScaleTo::create(0.2f, ax * 0.9f, ay),
         eng::ScaleTo::create(0.2f, ax, ay * 0.9f), eng::ScaleTo::create(0.2f, ax, ay)}));
  }
  closeButton_->runAction(eng::Sequence::create(
      {eng::DelayTime::create(1.2f), eng::ScaleTo::create(0.2f, ax * 0.7f, ay * 0.8f),
       eng::ScaleTo::create(0.2f, ax * 0.8f, ay * 0.7f), eng::ScaleTo::create(0.2f, ax * 0.8f, ay * 0.8f)}));
  popupLayer_->runAction(eng::Sequence::create(
      {eng::EaseElasticInOut::create(eng::ScaleTo::create(0.5f, fit), 0.3f), eng::CallFunc::create([this] {
         busy_ = false;
         InputOn();
       })}));
}

void View_7::PopupTouch() {
  if (busy_ || popupLayer_ == nullptr) return;
  const eng::Vec2 at = popupLayer_->convertToNodeSpace(worldTouch_);
  const float fit = FitScale();
  if (closeButton_->getBoundingBox().containsPoint(at)) {
    busy_ = true;
    PlaySound(kTapSound);
    closeButton_->runAction(
        eng::Sequence::create({eng::ScaleTo::create(0.2f, fit * 0.7f), eng::ScaleTo::create(0.2f, fit * 0.8f),
                               eng::CallFunc::create([this] { CloseTouched(); })}));
  } else if (saveButton_->getBoundingBox().containsPoint(at)) {
    busy_ = true;
    PlaySound(kTapSound);
    PickBounce(saveButton_, [this] {
      NativeBridge::SaveToImage(std::string("/") + kScreenshotFile);
      busy_ = false;
    });
  } else if (shareButton_->getBoundingBox().containsPoint(at)) {
    busy_ = true;
    PlaySound(kTapSound);
    sharePath_ = eng::FileUtils::getInstance().getWritablePath() + "/" + kScreenshotFile;
    PickBounce(shareButton_, [this] {
      NativeBridge::ShareMenuOpen(sharePath_.c_str());
      busy_ = false;
    });
  }
}

void View_7::CloseTouched() {
  PlaySound("pop up Window close.mp3");
  // The shrunken popup stays until the next photo replaces it.
  popupLayer_->runAction(eng::EaseElasticInOut::create(eng::ScaleTo::create(0.3f, 0.0f), 0.3f));
  dimLayer_->runAction(eng::Sequence::create({eng::DelayTime::create(0.3f), eng::RemoveSelf::create()}));
  dimLayer_ = nullptr;
  isPlayAreaPopupOpen = false;
  busy_ = false;
}
