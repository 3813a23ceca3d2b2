#include "game/stations/View_7.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <span>
#include <utility>

#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/texture/TextureCache.h"
#include "engine/ui/ProgressTimer.h"
#include "engine/ui/ScrollView.h"
#include "game/app/AssetName.h"
#include "game/app/GameGlobals.h"
#include "game/app/NativeBridge.h"
#include "game/app/SceneRegistry.h"
#include "game/panel/SettingPanel.h"

// Opened by the loading screen after the drink station, and by the player's --start View_7.
REGISTER_GAME_SCENE(View_7, -1, View_7::createScene)

namespace {

constexpr int kListItems = 8;         // dish designs and spoon designs
constexpr int kVegetables = 4;        // "View_5_Vag_%d.png", 1..4
constexpr int kSauces = 3;            // "View_5_Plate_Bottal_Item_%d.png", 1..3
constexpr float kTapSlop = 10.0f;     // a touch that moved this far is a scroll, not a pick
constexpr float kBiteProbe = 30.0f;   // the bite probe's sides, unscaled
constexpr float kSipSeconds = 0.05f;  // one UpdateJuce tick while the finger holds the glass
constexpr const char* kSipKey = "UpdateJuce";
constexpr const char* kLevelKey = "LevelComplate";
constexpr const char* kPopupOpenSound = "pop up Window open.mp3";

// A choice made at the plating station, or "" when nothing was chosen there: the choices start
// at 1 and the pack has no picture 0, so an unchosen topping is simply not on the plate.
std::string ChoicePicture(const char* pattern, int choice, int count) {
  return choice >= 1 && choice <= count ? Numbered(pattern, choice) : std::string();
}

// The FitScale axis factors (exactly 1 in both orientations once launched).
float AxisX() { return screenSize.width / (screenSize.width < screenSize.height ? 640.0f : 1136.0f); }
float AxisY() { return screenSize.height / (screenSize.width < screenSize.height ? 1136.0f : 640.0f); }

// The drink stands at the top left: x follows the left edge, the parts inside the container sit
// half the y difference lower than the container itself.
enum class DrinkRole { Part, Back, Level, IceCream, Fruit };
enum class Choice { None, Straw, Flavour, Fruit };  // which drink global numbers the picture
struct DrinkPart {
  const char* picture;
  Choice choice;
  float x, y;
  bool inner;
  int z;
  DrinkRole role;
};

eng::Vec2 DrinkPoint(const DrinkPart& part) {
  const float y = DesignPoint(0, part.y).y - (part.inner ? LongdeviceScaleYDiff / 2.0f : 0.0f);
  return {LongdeviceScaleXDiff + DesignPoint(part.x, 0).x, y};
}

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

void InputOn() { eng::Director::getInstance().getEventDispatcher().setEnabled(true); }

}  // namespace

std::shared_ptr<eng::Scene> View_7::createScene() { return createStationScene<View_7>(); }

View_7::~View_7() = default;

bool View_7::init() {
  if (!initStation(7, Backdrop::Own)) return false;
  BuildTable();
  BuildLists();
  BuildGuides();
  BuildDrink();
  BuildEating();
  StartTableSetting();
  ListenForTouches();
  return true;
}

// --- The scene, in building order (equal z draws in creation order: the character stands behind
// the table and its hands in front of it) ------------------------------------------------------

void View_7::BuildTable() {
  const float fit = FitScale();
  const eng::Vec2 offLeft{1000.0f, 0.0f};
  // clang-format off
  auto* background = AddSprite(this,       "LastView_Bg.png",                  Plain(568, 320),           fit, 0);
  character_       = AddSprite(this,       "Eat_Charcter_1.png",               Plain(560, 300) - offLeft, fit, 0);
  eyeBlink_        = AddSprite(character_, "Eat_Charcter_Eyeblink.png",        {292, 716},                1,   0, kHidden);
  table_           = AddSprite(this,       "LastView_Bg_tabal.png",            Plain(568, 148),           fit, 0);
  hand_            = AddSprite(this,       "Eat_Charcter_Hand.png",            Plain(547, 302) - offLeft, fit, 0);
  spoon_           = AddSprite(this,       "View_7_Upse_Spoon_1.png",          Plain(550, 221),           fit, 2);
  dish_            = AddSprite(this,       "View_7_Use_Dish_1.png",            Plain(550, 221),           fit, 2);
  // clang-format on
  GuardTouchesWith(background);

  // The meal as it was plated: these five are baked into the food image when eating starts.
  struct FoodLayer {
    std::string picture;
    eng::Vec2 at;
  };
  const FoodLayer layers[] = {
      {"View_5_Plate_Gravi_Down.png", Plain(565, 213)},
      {Numbered("View_5_Plate_Pasta_Shape_%d.png", MachineInt), Plain(566, 212)},
      {"View_5_Plate_Gravi_Up.png", Plain(565, 206)},
      {ChoicePicture("View_5_Vag_%d.png", vagChoose, kVegetables), Plain(547, 255)},
      {ChoicePicture("View_5_Plate_Bottal_Item_%d.png", MasalaChoose, kSauces), Plain(557, 221)},
  };
  for (const FoodLayer& layer : layers) {
    if (!layer.picture.empty()) food_.push_back(AddSprite(this, layer.picture, layer.at, fit, 2));
  }

  cloud_ = AddParticles(this, "CloudPartical.plist", Plain(560, 268), fit, 10);
  cloud_->restart();

  if (isiPhoneX) {
    background->setScaleY(FitScaleTimes(0.7));
    table_->setScaleY(FitScaleTimes(0.71));
    for (eng::Sprite* sprite : {character_, hand_, spoon_, dish_}) sprite->setScale(FitScaleTimes(0.75));
    for (eng::Sprite* sprite : food_) sprite->setScale(FitScaleTimes(0.75));
  }
}

void View_7::BuildLists() {
  // Both panels wait above the screen until the entry guard is over.
  dishPanel_ = AddSprite(this, "View_5BoxPenal.png", Plain(718, 1500), FitScale(), 5);
  spoonPanel_ = AddSprite(this, "View_5BoxPenal.png", Plain(718, 1200), FitScale(), 5);
  const eng::Size panel = dishPanel_->getContentSize();
  listViewSize_ = {panel.width - 70.0f, panel.height};
  // clang-format off
  //                   panel        content width  items                         first x  gap
  dishList_  = AddList(dishPanel_,  880,           "View_7_popup_Dish_%d.png",   50,      18, dishItems_);
  spoonList_ = AddList(spoonPanel_, 570,           "View_7_popup_Spoon_%d.png",  30,      25, spoonItems_);
  // clang-format on
}

eng::ScrollView* View_7::AddList(eng::Sprite* panel, float contentWidth, const char* pattern, float firstX,
                                 float gap, std::vector<eng::Sprite*>& items) {
  const float panelHeight = panel->getContentSize().height;
  auto list = eng::ScrollView::create(listViewSize_);
  list->setAnchorPoint({0, 0});
  list->setPosition(40, -10);
  list->setContentSize({contentWidth, panelHeight});
  list->setTouchEnabled(true);
  panel->addChild(list, 5);
  float x = firstX;
  for (int k = 1; k <= kListItems; ++k) {
    auto item = eng::Sprite::create(Numbered(pattern, k));
    item->setScale(FitScale());
    item->setPosition(x, panelHeight / 2.0f);
    list->addChild(item, 5);
    items.push_back(item.get());
    x = std::trunc(x + item->getBoundingBox().size.width + gap);
  }
  // Each list starts at its far end and slides back to its start once the panels are in.
  list->setContentOffset({-(contentWidth - listViewSize_.width), 0});
  return list.get();
}

void View_7::BuildGuides() {
  AddToolDoneSparkle(Plain(530, 262));
  dishFlyer_ = AddSprite(this, "View_7_popup_Dish_1.png", kOffStagePoint, FitScale(), 10);
  spoonFlyer_ = AddSprite(this, "View_7_popup_Spoon_1.png", kOffStagePoint, FitScale(), 10);
  trail_ = AddParticles(this, "MovePartical.plist", kOffStagePoint, ParticleScale(), 20);
  trail_->restart();
}

void View_7::BuildDrink() {
  using enum Choice;
  using R = DrinkRole;
  // clang-format off
  static constexpr DrinkPart kCup[] = {
      // picture                   numbered by  x    y    inner  z   role
      {"PopupCupBack.png",         None,        215, 290, false, 0,  R::Part},
      {"PopupCupStrow_%d.png",     Straw,       279, 352, true,  0,  R::Part},
      {"PopupCupIceCream_%d.png",  Flavour,     216, 340, true,  0,  R::IceCream},
      {"PopupCupFrute_%d.png",     Fruit,       218, 373, true,  0,  R::Fruit},
      {"PopupCupUp.png",           None,        215, 290, false, 10, R::Part},
  };
  static constexpr DrinkPart kGlass[] = {
      {"PopupGlassBack.png",       None,        232, 290, false, 0,  R::Back},
      {"PopupGlassStrow_%d.png",   Straw,       250, 362, true,  0,  R::Part},
      {"PopupGlassJucie_%d.png",   Flavour,     232, 328, true,  0,  R::Level},
      {"PopupGlassFrute_%d.png",   Fruit,       211, 368, true,  0,  R::Part},
      {"PopupGlassUp.png",         None,        232, 290, false, 0,  R::Part},
  };
  // clang-format on
  const float scale = FitScaleTimes(0.6);
  for (const DrinkPart& part : isIceCream ? std::span(kCup) : std::span(kGlass)) {
    const int number = part.choice == Straw ? StrowInt : part.choice == Flavour ? IceCreamInt : FruteInt;
    const std::string picture = part.choice == None ? part.picture : Numbered(part.picture, number);
    if (part.role == R::Level) {
      auto level = eng::ProgressTimer::create(eng::Sprite::create(picture));
      level->setType(eng::ProgressTimer::Type::Bar);
      level->setMidpoint({1, 0});
      level->setBarChangeRate({0, 1});  // it drains from the top down to its bottom edge
      level->setPercentage(100);
      level->setPosition(DrinkPoint(part));
      level->setScale(scale);
      addChild(level, part.z);
      juiceLevel_ = level.get();
      continue;
    }
    eng::Sprite* sprite = AddSprite(this, picture, DrinkPoint(part), scale, part.z);
    if (part.role == R::Back) glassBack_ = sprite;
    if (part.role == R::IceCream) iceCream_ = sprite;
    if (part.role == R::Fruit) cupFruit_ = sprite;
  }
  // The ice cream is bitten like the food, so it is baked with it.
  if (isIceCream) {
    food_.push_back(iceCream_);
    food_.push_back(cupFruit_);
  }
}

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

// --- Table setting ------------------------------------------------------------------------------

void View_7::StartTableSetting() {
  runAction(eng::Sequence::create({eng::DelayTime::create(1.2f), eng::CallFunc::create([this] {
                                     dishPanel_->runAction(eng::MoveTo::create(0.5f, Plain(718, 435)));
                                     PlaySound(kPopupOpenSound);
                                     spoonPanel_->runAction(eng::MoveTo::create(0.5f, Plain(718, 550)));
                                   })}));
  runAction(eng::Sequence::create({eng::DelayTime::create(1.7f), eng::CallFunc::create([this] {
                                     dishList_->setContentOffsetInDuration({0, 0}, 2.0f);
                                     spoonList_->setContentOffsetInDuration({0, 0}, 2.0f);
                                   })}));
}

bool View_7::PickFromList(eng::Sprite* panel, eng::ScrollView* list, std::vector<eng::Sprite*>& items,
                          PickType type) {
  const eng::Rect visible{list->getPosition(), listViewSize_};
  if (!visible.containsPoint(panel->convertToNodeSpace(worldTouch_))) return false;
  const eng::Vec2 inContent = list->convertToNodeSpace(worldTouch_) - list->getContentOffset();
  for (int k = 0; k < kListItems; ++k) {
    eng::Sprite* item = items[k];
    if (item->getOpacity() != 255 || !item->getBoundingBox().containsPoint(inContent)) continue;
    busy_ = true;
    pickType_ = type;
    pickedIndex_ = k + 1;
    tapPoint_ = touchPoint_;
    // The current pick is marked so that it cannot be picked again.
    for (eng::Sprite* other : items) other->setOpacity(255);
    item->setOpacity(254);
    PlaySound(kTapSound);
    PickBounce(item, [this] { ItemMove(); });
    return true;
  }
  return false;
}

void View_7::ItemMove() {
  if (pickType_ == kDishPick) {
    chosenDish_ = pickedIndex_;
    FlyOnto(dish_, dishFlyer_, Numbered("View_7_popup_Dish_%d.png", chosenDish_),
            [this] { dish_->setTexture(Numbered("View_7_Use_Dish_%d.png", chosenDish_)); });
  } else if (pickType_ == kSpoonPick) {
    chosenSpoon_ = pickedIndex_;
    FlyOnto(spoon_, spoonFlyer_, Numbered("View_7_popup_Spoon_%d.png", chosenSpoon_),
            [this] { spoon_->setTexture(Numbered("View_7_Upse_Spoon_%d.png", chosenSpoon_)); });
  }
  // A pick whose bounce ends after next was pressed still lands, but must not bring next back:
  // pressed again, it would start eating a second time over the food already baked.
  if (afterViewStarted_) return;
  if (dishFlyer_->getTag() == kPlacedTag && spoonFlyer_->getTag() == kPlacedTag) {
    panel_->EnableNextButton();
  } else {
    panel_->HideNextButton();
  }
}

void View_7::FlyOnto(eng::Sprite* target, eng::Sprite* flyer, const std::string& flyerPicture,
                     std::function<void()> reskin) {
  const eng::Vec2 to = target->getPosition();
  trail_->stopAllActions();
  trail_->setPosition(tapPoint_);
  trail_->runAction(
      eng::Sequence::create({eng::MoveTo::create(0.5f, to), eng::MoveTo::create(0.0f, kOffStagePoint)}));
  toolDone_->setScale(0.5f);
  toolDone_->setPosition(to);
  flyer->stopAllActions();
  flyer->setTexture(flyerPicture);
  flyer->setPosition(tapPoint_);
  flyer->runAction(
      eng::Sequence::create({eng::MoveTo::create(0.5f, to), eng::MoveTo::create(0.0f, kOffStagePoint),
                             eng::CallFunc::create([this, reskin = std::move(reskin)] {
                               reskin();
                               ToolDone();
                               busy_ = false;
                             })}));
  flyer->setTag(kPlacedTag);
}

// --- Eating ------------------------------------------------------------------------------------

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

// --- Photo -------------------------------------------------------------------------------------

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
  const float ax = AxisX();
  const float ay = AxisY();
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

void View_7::PickBounce(eng::Node* node, std::function<void()> then) {
  const float fit = FitScale();
  node->runAction(
      eng::Sequence::create({eng::ScaleTo::create(0.2f, fit * 0.9f), eng::ScaleTo::create(0.2f, fit),
                             eng::CallFunc::create(std::move(then))}));
}

// --- Touches -----------------------------------------------------------------------------------

bool View_7::TouchDown(eng::Touch* touch) {
  if (!ReadTouch(touch)) return true;
  touchDownPoint_ = touchPoint_;
  worldTouch_ = touch->getLocation();
  if (isPlayAreaPopupOpen) {
    PopupTouch();  // nothing else reacts while the photo frame is open
    return true;
  }
  const eng::Rect probe{touchPoint_, {kBiteProbe, kBiteProbe}};
  const bool chewing = character_->getNumberOfRunningActions() > 0;
  if (eating_ && !chewing &&
      (probe.intersectsRect(dish_->getBoundingBox()) ||
       (isIceCream && probe.intersectsRect(iceCream_->getBoundingBox())))) {
    Bite();
  } else if (eating_ && !isIceCream && probe.intersectsRect(glassBack_->getBoundingBox())) {
    PlaySound("drink_ready_shake.mp3");
    schedule([this](float) { UpdateJuce(); }, kSipSeconds, kSipKey);
  } else if (cameraButton_->isVisible() && cameraButton_->getBoundingBox().containsPoint(touchPoint_) &&
             !busy_) {
    busy_ = true;
    PlaySound("camaraBtnSound.mp3");
    PickBounce(cameraButton_, [this] { PhotoShoot(); });
  }
  return true;
}

void View_7::TouchMove(eng::Touch* touch) {
  if (!ReadTouch(touch)) return;
  if (touchPoint_.y < 120.0f) touchPoint_.y = 120.0f;
}

void View_7::TouchUp(eng::Touch* touch) {
  if (!ReadTouch(touch)) return;
  worldTouch_ = touch->getLocation();
  const eng::Vec2 moved = touchPoint_ - touchDownPoint_;
  const bool tap = std::hypot(moved.x, moved.y) < kTapSlop;
  const bool picked = tap && (PickFromList(dishPanel_, dishList_, dishItems_, kDishPick) ||
                              PickFromList(spoonPanel_, spoonList_, spoonItems_, kSpoonPick));
  if (!picked && eating_ && !isIceCream) unschedule(kSipKey);
}
