#include "game/stations/View_7.h"

#include <cmath>
#include <span>
#include <utility>

#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ProgressTimer.h"
#include "game/app/AssetName.h"
#include "game/app/GameGlobals.h"
#include "game/panel/SettingPanel.h"

namespace {

constexpr int kVegetables = 4;        // "View_5_Vag_%d.png", 1..4
constexpr int kSauces = 3;            // "View_5_Plate_Bottal_Item_%d.png", 1..3
constexpr float kTapSlop = 10.0f;     // a touch that moved this far is a scroll, not a pick
constexpr float kBiteProbe = 30.0f;   // the bite probe's sides, unscaled
constexpr float kSipSeconds = 0.05f;  // one UpdateJuce tick while the finger holds the glass
constexpr const char* kSipKey = "UpdateJuce";

// A choice made at the plating station, or "" when nothing was chosen there: the choices start
// at 1 and the pack has no picture 0, so an unchosen topping is simply not on the plate.
std::string ChoicePicture(const char* pattern, int choice, int count) {
  // Both ends of the range count: with four vegetables, choice 4 still names a picture, while 0
  // and 5 give an empty name, which BuildTable() skips.
  return choice >= 1 && choice <= count ? Numbered(pattern, choice) : std::string();
}

// The drink stands at the top left: x follows the left edge, the parts inside the container sit
// half the y difference lower than the container itself.
enum class DrinkRole { Part, Back, Level, IceCream, Fruit };
enum class Choice { None, Straw, Flavour, Fruit };  // which drink global numbers the picture
// One row of a drink table. The picture is a plain file name when choice is None and a %d pattern
// otherwise; x and y are design coordinates, and role tells BuildDrink() which member must keep
// the node or that it is the draining level. Rows of equal z draw in table order, so moving a row
// changes what covers what.
struct DrinkPart {
  const char* picture;
  Choice choice;
  float x, y;
  bool inner;
  int z;
  DrinkRole role;
};

using enum Choice;
using R = DrinkRole;
// clang-format off
constexpr DrinkPart kCup[] = {
    // picture                   numbered by  x    y    inner  z   role
    {"PopupCupBack.png",         None,        215, 290, false, 0,  R::Part},
    {"PopupCupStrow_%d.png",     Straw,       279, 352, true,  0,  R::Part},
    {"PopupCupIceCream_%d.png",  Flavour,     216, 340, true,  0,  R::IceCream},
    {"PopupCupFrute_%d.png",     Fruit,       218, 373, true,  0,  R::Fruit},
    {"PopupCupUp.png",           None,        215, 290, false, 10, R::Part},
};
constexpr DrinkPart kGlass[] = {
    {"PopupGlassBack.png",       None,        232, 290, false, 0,  R::Back},
    {"PopupGlassStrow_%d.png",   Straw,       250, 362, true,  0,  R::Part},
    {"PopupGlassJucie_%d.png",   Flavour,     232, 328, true,  0,  R::Level},
    {"PopupGlassFrute_%d.png",   Fruit,       211, 368, true,  0,  R::Part},
    {"PopupGlassUp.png",         None,        232, 290, false, 0,  R::Part},
};
// clang-format on

std::span<const DrinkPart> TheDrink() { return isIceCream ? std::span(kCup) : std::span(kGlass); }

std::string DrinkPicture(const DrinkPart& part) {
  const int number = part.choice == Choice::Straw     ? StrowInt
                     : part.choice == Choice::Flavour ? IceCreamInt
                                                      : FruteInt;
  return part.choice == Choice::None ? part.picture : Numbered(part.picture, number);
}

// The meal as it was plated: these five are baked into the food image when eating starts.
struct FoodLayer {
  std::string picture;
  eng::Vec2 at;
};

std::vector<FoodLayer> TheMeal() {
  return {
      {"View_5_Plate_Gravi_Down.png", Plain(565, 213)},
      {Numbered("View_5_Plate_Pasta_Shape_%d.png", MachineInt), Plain(566, 212)},
      {"View_5_Plate_Gravi_Up.png", Plain(565, 206)},
      {ChoicePicture("View_5_Vag_%d.png", vagChoose, kVegetables), Plain(547, 255)},
      {ChoicePicture("View_5_Plate_Bottal_Item_%d.png", MasalaChoose, kSauces), Plain(557, 221)},
  };
}

// Each axis is converted on its own, with 0 passed for the other. With a y difference of 40, an
// inner part ends up 20 units lower than the same design y would put the container.
eng::Vec2 DrinkPoint(const DrinkPart& part) {
  const float y = DesignPoint(0, part.y).y - (part.inner ? LongdeviceScaleYDiff / 2.0f : 0.0f);
  return {LongdeviceScaleXDiff + DesignPoint(part.x, 0).x, y};
}

}  // namespace

std::vector<std::string> View_7::PicturesOfTheMeal() {
  std::vector<std::string> pictures;
  for (const FoodLayer& layer : TheMeal())
    if (!layer.picture.empty()) pictures.push_back(layer.picture);
  for (const DrinkPart& part : TheDrink()) pictures.push_back(DrinkPicture(part));
  return pictures;
}

std::shared_ptr<eng::Scene> View_7::createScene() { return createStationScene<View_7>(); }

View_7::~View_7() = default;

bool View_7::init() {
  if (!initStation(7, Backdrop::Own)) return false;
  BuildTable();
  BuildLists();
  BuildGuides();
  BuildPicks();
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

  for (const FoodLayer& layer : TheMeal()) {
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

// The flyers are copies that wait off stage; FlyOnto() gives them the picked picture and sends
// them to the table, so the picked item itself stays in its list. The trail is started once here
// and afterwards just moved about.
void View_7::BuildGuides() {
  AddToolDoneSparkle(Plain(530, 262));
  dishFlyer_ = AddSprite(this, "View_7_popup_Dish_1.png", kOffStagePoint, FitScale(), 10);
  spoonFlyer_ = AddSprite(this, "View_7_popup_Spoon_1.png", kOffStagePoint, FitScale(), 10);
  trail_ = AddParticles(this, "MovePartical.plist", kOffStagePoint, ParticleScale(), 20);
  trail_->restart();
}

void View_7::BuildDrink() {
  const float scale = FitScaleTimes(0.6);
  for (const DrinkPart& part : TheDrink()) {
    const std::string picture = DrinkPicture(part);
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

// Shrinks the node and brings it back in 0.4 seconds, then calls `then`. It ends at the plain fit
// scale, so it suits only nodes that rest at that size. Callers set busy_ themselves beforehand.
void View_7::PickBounce(eng::Node* node, std::function<void()> then) {
  const float fit = FitScale();
  node->runAction(
      eng::Sequence::create({eng::ScaleTo::create(0.2f, fit * 0.9f), eng::ScaleTo::create(0.2f, fit),
                             eng::CallFunc::create(std::move(then))}));
}

void View_7::InputOn() { eng::Director::getInstance().getEventDispatcher().setEnabled(true); }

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
  // The distance is measured straight from press to release: a move of (6, 8) is exactly 10 and
  // counts as a scroll, (6, 7) is about 9.2 and is a tap.
  const bool tap = std::hypot(moved.x, moved.y) < kTapSlop;
  // The spoon list is tried only when the dish list took no pick, so one tap cannot choose from
  // both.
  const bool picked = tap && (PickFromList(dishPanel_, dishList_, dishItems_, kDishPick) ||
                              PickFromList(spoonPanel_, spoonList_, spoonItems_, kSpoonPick));
  // The drinking timer stops wherever the finger is lifted, not just over the glass.
  if (!picked && eating_ && !isIceCream) unschedule(kSipKey);
}
