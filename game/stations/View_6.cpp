#include "game/stations/View_6.h"

#include <cstdio>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ScrollView.h"
#include "game/app/AssetName.h"
#include "game/app/GameGlobals.h"
#include "game/app/SceneRoute.h"
#include "game/panel/SettingPanel.h"
#include "game/screens/ScenePictures.h"

namespace {

// Where each pick lands on the tray.
constexpr Spot kContainerTarget = plain(438, 155);
constexpr Spot kJuiceTarget = plain(531, 155);
constexpr Spot kFruitTarget = plain(613, 138);
constexpr Spot kStrawTarget = plain(701, 153);
constexpr Spot kIceCreamTarget = plain(525, 143);

// The juice picked fills the glass on the tray: the finished drink's juice, drawn at this size
// and place inside "JuiceGlass.png" (local units), behind the glass's see-through body.
constexpr eng::Vec2 kJuiceInGlass{48.0f, 74.0f};
constexpr float kJuiceInGlassScale = 0.8f;
constexpr float kJuiceFillSeconds = 0.6f;

// The shelves: two rows of juice jars on the left, two rows of ice-cream tubs on the right.
constexpr Spot kJuiceAt[View_6::kFlavours] = {plain(80, 355), plain(180, 355), plain(280, 355),
                                              plain(125, 285), plain(225, 285)};
constexpr Spot kIceCreamAt[View_6::kFlavours] = {plain(810, 285), plain(930, 285), plain(1050, 285),
                                                 plain(880, 220), plain(1000, 220)};

// The list panels wait above the screen and slide down as the entry guard ends.
constexpr Spot kFruitPanelWaits = plain(718, 1500);
constexpr Spot kFruitPanelAt = plain(718, 435);
constexpr Spot kStrawPanelWaits = plain(718, 1200);
constexpr Spot kStrawPanelAt = plain(718, 550);

// Each list: where it sits in its panel, how wide its content is and how far apart its items.
constexpr eng::Vec2 kListInPanel{40.0f, -10.0f};
constexpr float kListNarrowerThanPanel = 70.0f;
constexpr float kFruitContentWidth = 520.0f;
constexpr float kStrawContentWidth = 450.0f;
constexpr float kFruitGap = 10.0f;
constexpr float kStrawGap = 25.0f;
constexpr float kFirstItemX = 30.0f;

// A touch that travels this far (design units) between down and up scrolled a list: no tap.
constexpr float kTapSlop = 10.0f;
// The finger's y while it moves is kept at or above this.
constexpr float kFloorY = 120.0f;

constexpr const char* kPanelOpenSound = "pop up Window open.mp3";
constexpr const char* kPanelCloseSound = "pop up Window close.mp3";

// Inside the popup, design points are scaled by the axis fit factors instead of DesignPoint,
// since the popup layer itself is moved onto the visible area.
eng::Vec2 PopupPoint(float x, float y) { return {x * FitScaleX(), y * FitScaleY()}; }

}  // namespace

std::shared_ptr<eng::Scene> View_6::createScene() { return createStationScene<View_6>(); }

View_6::~View_6() = default;

bool View_6::init() {
  if (!initStation(6)) return false;
  BuildContent();
  BuildFlyers();
  BuildPicks();
  SlideThePanelsIn();
  ListenForTouches();
  return true;
}

// --- The scene, in building order (later nodes of equal z draw in front) -----------------------

void View_6::BuildContent() {
  const float fit = FitScale();
  AddToolDoneSparkle(Plain(530, 262));
  trail_ = AddParticles(this, "MovePartical.plist", kOffStagePoint, ParticleScale(), 20);
  trail_->restart();  // the trail runs all the time, off-stage between flights
  // clang-format off
  glass_ = AddSprite(this,   "JuiceGlass.png",          Plain(485, 310), fit, 10);
           AddSprite(glass_, "JuiceGlassSedow.png",     {48, 73},        1,   -1);
  cup_   = AddSprite(this,   "IceCreamCupDown.png",     Plain(620, 300), fit, 10);
           AddSprite(cup_,   "IceCreamCupUp.png",       {54, 73},        1,   1);
           AddSprite(cup_,   "IceCreamCupSedow.png",    {50, 73},        1,   -1);
  tray_  = AddSprite(this,   "View_6_ItemBox.png",      Plain(566, 156), fit, 10);
  // clang-format on
  for (int i = 1; i <= kFlavours; ++i) {
    juices_[i - 1] = AddSprite(this, Numbered("View_6_Juice_%d.png", i), kJuiceAt[i - 1].point(), fit, 10);
    AddSprite(juices_[i - 1], "View_6_Juice_sedow.png", {40, 95}, 1, -1);
  }
  for (int i = 1; i <= kFlavours; ++i) {
    iceCreams_[i - 1] =
        AddSprite(this, Numbered("View_6_IceCream_%d.png", i), kIceCreamAt[i - 1].point(), fit, 10);
    AddSprite(iceCreams_[i - 1], "View_6_IceCream_Sedow.png", {52, 41}, 1, -1);
  }
  fruitList_.panel = AddSprite(this, "View_5BoxPenal.png", kFruitPanelWaits.point(), fit, 5);
  fruitList_.pick = kFruit;
  const eng::Size panel = fruitList_.panel->getContentSize();
  listViewSize_ = {panel.width - kListNarrowerThanPanel, panel.height};
  BuildList(fruitList_, "View_6_PenalFrut_%d.png", kFruitContentWidth, kFruitGap);
  strawList_.panel = AddSprite(this, "View_5BoxPenal.png", kStrawPanelWaits.point(), fit, 5);
  strawList_.pick = kStraw;
  BuildList(strawList_, "View_6_Penal_Strow_%d.png", kStrawContentWidth, kStrawGap);
}

// Items side by side from x 30, each the previous one's width and the gap further on (whole
// units), half-way up the panel. The list starts scrolled to its far end.
void View_6::BuildList(PickList& list, const char* itemPattern, float contentWidth, float gap) {
  const float panelHeight = list.panel->getContentSize().height;
  auto view = eng::ScrollView::create(listViewSize_);
  view->setPosition(kListInPanel);
  view->setAnchorPoint({0.0f, 0.0f});
  view->setContentSize({contentWidth, panelHeight});
  view->setTouchEnabled(true);
  list.panel->addChild(view, 5);
  list.view = view.get();
  float x = kFirstItemX;
  for (int k = 1; k <= kListItems; ++k) {
    // Through the container: a scroll view's own children do not scroll.
    eng::Sprite* item =
        AddSprite(list.view->getContainer(), Numbered(itemPattern, k), {x, panelHeight / 2}, FitScale(), 5);
    list.items[k - 1] = item;
    x = static_cast<float>(static_cast<int>(x + item->getBoundingBox().size.width + gap));
  }
  list.view->setContentOffset({-(contentWidth - listViewSize_.width), 0.0f});
}

// The copies that fly onto the tray wait off-stage, not done.
void View_6::BuildFlyers() {
  const float fit = FitScale();
  // clang-format off
  glassFlyer_    = AddSprite(this,       "JuiceGlass.png",           kOffStagePoint, FitScaleTimes(0.5), 10);
  cupFlyer_      = AddSprite(this,       "IceCreamCupDown.png",      kOffStagePoint, FitScaleTimes(0.6), 10);
                   AddSprite(cupFlyer_,  "IceCreamCupUp.png",        {54, 73},       1,                  1);
  juiceFlyer_    = AddSprite(this,       "View_6_Juice_1.png",       kOffStagePoint, FitScaleTimes(0.4), 10);
  iceCreamFlyer_ = AddSprite(this,       "View_6_IceCream_1.png",    kOffStagePoint, FitScaleTimes(0.6), 10);
  fruitFlyer_    = AddSprite(this,       "View_6_PenalFrut_1.png",   kOffStagePoint, fit,                10);
  strawFlyer_    = AddSprite(this,       "View_6_Penal_Strow_1.png", kOffStagePoint, fit,                10);
  // clang-format on
  juiceFlyer_->setRotation(30);
  glassJuice_ =
      AddSprite(glassFlyer_, "PopupGlassJucie_1.png", kJuiceInGlass, kJuiceInGlassScale, -1, kHidden);
  for (eng::Sprite* flyer : {glassFlyer_, cupFlyer_, juiceFlyer_, iceCreamFlyer_, fruitFlyer_, strawFlyer_}) {
    flyer->setTag(kFlyerNotDone);
  }
}

// 1.2 s in, both panels slide down in 0.5 s; 1.7 s in, both lists scroll back to their start in
// 2 s, showing the child that they move.
void View_6::SlideThePanelsIn() {
  runAction(eng::Sequence::create({
      eng::DelayTime::create(1.2f),
      eng::CallFunc::create([this] {
        fruitList_.panel->runAction(eng::MoveTo::create(0.5f, kFruitPanelAt.point()));
        PlaySound(kPanelOpenSound);
        strawList_.panel->runAction(eng::MoveTo::create(0.5f, kStrawPanelAt.point()));
      }),
      eng::DelayTime::create(0.5f),
      eng::CallFunc::create([this] {
        fruitList_.view->setContentOffsetInDuration({0.0f, 0.0f}, 2.0f);
        strawList_.view->setContentOffsetInDuration({0.0f, 0.0f}, 2.0f);
      }),
  }));
}

// --- Touches ---------------------------------------------------------------------------------------

bool View_6::TouchDown(eng::Touch* touch) {
  if (!ReadTouch(touch)) return true;
  touchDownPoint_ = touchPoint_;
  const eng::Vec2 world = touch->getLocation();
  if (isPlayAreaPopupOpen) {
    PressDoneButton(world);
    return true;
  }
  if (!PickContainer(touchPoint_)) PickFlavour(touchPoint_);
  return true;
}

void View_6::TouchMove(eng::Touch* touch) {
  if (!ReadTouch(touch)) return;
  if (touchPoint_.y < kFloorY) touchPoint_.y = kFloorY;
}

void View_6::TouchUp(eng::Touch* touch) {
  if (!ReadTouch(touch) || isPlayAreaPopupOpen) return;
  if ((touchPoint_ - touchDownPoint_).length() >= kTapSlop) return;  // it scrolled a list
  const eng::Vec2 world = touch->getLocation();
  if (!TapList(fruitList_, world)) TapList(strawList_, world);
}

bool View_6::PressDoneButton(eng::Vec2 world) {
  if (busy_ || doneButton_ == nullptr) return false;
  if (!doneButton_->getBoundingBox().containsPoint(popupLayer_->convertToNodeSpace(world))) return false;
  busy_ = true;
  PlaySound(kTapSound);
  doneButton_->runAction(eng::Sequence::create({
      eng::ScaleTo::create(0.2f, FitScaleTimes(0.9)),
      eng::ScaleTo::create(0.2f, FitScale()),
      eng::CallFunc::create([this] { LeaveForTheTable(); }),
  }));
  return true;
}

// A container tap clears the flavour, so next waits for a flavour of the new kind.
bool View_6::PickContainer(eng::Vec2 at) {
  if (busy_) return false;
  eng::Sprite* container = nullptr;
  if (cup_->getBoundingBox().containsPoint(at)) {
    container = cup_;
    pickType_ = kCup;
    drinkKind_ = kCupDrink;
  } else if (glass_->getBoundingBox().containsPoint(at)) {
    container = glass_;
    pickType_ = kGlass;
    drinkKind_ = kGlassDrink;
  } else {
    return false;
  }
  for (eng::Sprite* flyer : {cupFlyer_, glassFlyer_, iceCreamFlyer_, juiceFlyer_})
    flyer->setTag(kFlyerNotDone);
  // At once, not after the bounce: next pressed meanwhile would go on with the old container's
  // flavour in the new one.
  panel_->HideNextButton();
  busy_ = true;
  pickedIndex_ = 0;
  pickedFlavour_ = 0;
  PlaySound(kTapSound);
  StopItem(container);  // a second tap on it starts its wobble afresh rather than a second one
  PickBounce(container, {pickType_, pickedIndex_, tapPoint_}, true);
  return true;
}

// Only the flavours of the container on the tray answer, and not the one already picked.
bool View_6::PickFlavour(eng::Vec2 at) {
  if (busy_ || drinkKind_ == kNoDrink) return false;
  const bool iceCream = drinkKind_ == kCupDrink;
  const std::array<eng::Sprite*, kFlavours>& shelf = iceCream ? iceCreams_ : juices_;
  for (int i = 1; i <= kFlavours; ++i) {
    if (i == pickedFlavour_ || !shelf[i - 1]->getBoundingBox().containsPoint(at)) continue;
    busy_ = true;
    pickType_ = iceCream ? kIceCreamFlavour : kJuiceFlavour;
    pickedIndex_ = i;
    pickedFlavour_ = i;
    for (eng::Sprite* flavour : shelf) StopItem(flavour);
    PlaySound(kTapSound);
    PickBounce(shelf[i - 1], {pickType_, pickedIndex_, tapPoint_}, true);
    return true;
  }
  return false;
}

// List taps do not wait for a flight to end; the current pick of a list (opacity 254) cannot be
// picked again until another item of that list is.
bool View_6::TapList(PickList& list, eng::Vec2 world) {
  const eng::Vec2 inPanel = list.panel->convertToNodeSpace(world);
  if (!eng::Rect(list.view->getPosition(), listViewSize_).containsPoint(inPanel)) return false;
  const eng::Vec2 inContent = list.view->convertToNodeSpace(world) - list.view->getContentOffset();
  for (int k = 1; k <= kListItems; ++k) {
    eng::Sprite* item = list.items[k - 1];
    if (item->getOpacity() != 255 || !item->getBoundingBox().containsPoint(inContent)) continue;
    busy_ = true;
    pickType_ = list.pick;
    pickedIndex_ = k;
    tapPoint_ = touchPoint_;
    for (eng::Sprite* other : list.items) other->setOpacity(255);
    item->setOpacity(254);
    PlaySound(kTapSound);
    PickBounce(item, {pickType_, pickedIndex_, tapPoint_}, false);
    break;
  }
  return true;
}

// --- Picks and flights -------------------------------------------------------------------------------

// The bounce carries its own pick: a second pick made while it runs (a list tap does not wait)
// must not turn this one into a second flight of the other.
void View_6::PickBounce(eng::Node* node, const Pick& pick, bool wobble) {
  std::vector<eng::FiniteActionPtr> bounce = {
      eng::ScaleTo::create(0.2f, FitScaleTimes(0.9)),
      eng::ScaleTo::create(0.2f, FitScale()),
      eng::CallFunc::create([this, pick] {
        pickType_ = pick.type;
        pickedIndex_ = pick.index;
        tapPoint_ = pick.tapPoint;
        ItemMove();
      }),
  };
  if (wobble) {
    bounce.push_back(eng::Repeat::create(
        eng::Sequence::create({eng::RotateTo::create(0.5f, 5.0f), eng::RotateTo::create(0.5f, -5.0f)}),
        kForEver));
  }
  node->runAction(eng::Sequence::create(std::move(bounce)));
}

// One row a pick type: what flies, from where onto which place of the tray, which flyer of the
// same pair counts as on the tray with it, the global the pick is handed on in, and whether it
// clears the other kind of drink (the container and the flavour do; fruit and straw go with both).
void View_6::BuildPicks() {
  cupSide_ = {cup_, cupFlyer_, iceCreamFlyer_, &iceCreams_};
  glassSide_ = {glass_, glassFlyer_, juiceFlyer_, &juices_};
  // clang-format off
  picks_ = {{
      // pick            flyer           numbered picture            index up to  from          tray place        pair flyer
      {kCup,             cupFlyer_,      nullptr,                    0,           cup_,         kContainerTarget, glassFlyer_},
      {kGlass,           glassFlyer_,    nullptr,                    0,           glass_,       kContainerTarget, cupFlyer_},
      {kIceCreamFlavour, iceCreamFlyer_, "View_6_IceCream_%d.png",   kFlavours,   nullptr,      kIceCreamTarget,  juiceFlyer_},
      {kJuiceFlavour,    juiceFlyer_,    "View_6_Juice_%d.png",      kFlavours,   nullptr,      kJuiceTarget,     iceCreamFlyer_},
      {kFruit,           fruitFlyer_,    "View_6_PenalFrut_%d.png",  kListItems,  nullptr,      kFruitTarget,     nullptr},
      {kStraw,           strawFlyer_,    "View_6_Penal_Strow_%d.png", kListItems, nullptr,      kStrawTarget,     nullptr},
  }};
  // clang-format on
  PickRow& cup = picks_[0];
  cup.clears = &glassSide_;
  cup.hand = [](int) { isIceCream = true; };
  PickRow& glass = picks_[1];
  glass.clears = &cupSide_;
  glass.before = [this](int) { EmptyTheGlass(); };  // a glass picked again arrives empty
  glass.hand = [](int) { isIceCream = false; };
  PickRow& iceCream = picks_[2];
  iceCream.clears = &glassSide_;
  iceCream.from = [this](int i) { return iceCreams_[i - 1]->getPosition(); };
  iceCream.hand = [](int i) { IceCreamInt = i; };
  PickRow& juice = picks_[3];
  juice.clears = &cupSide_;
  juice.from = [this](int i) { return juices_[i - 1]->getPosition(); };
  juice.after = [this](int i) { FillTheGlass(i); };
  juice.hand = [](int i) { IceCreamInt = i; };
  picks_[4].hand = [](int i) { FruteInt = i; };
  picks_[5].hand = [](int i) { StrowInt = i; };
}

void View_6::ItemMove() {
  const int i = pickedIndex_;
  const PickRow* row = nullptr;
  for (const PickRow& pick : picks_) {
    if (pick.type == pickType_) row = &pick;
  }
  if (row == nullptr) return;  // nothing picked yet
  if (row->indexUpTo > 0 && (i < 1 || i > row->indexUpTo)) return;
  if (row->clears != nullptr) {
    const DrinkSide& other = *row->clears;
    StopItem(other.container);
    Park(other.containerFlyer);
    Park(other.flavourFlyer);
    for (eng::Sprite* flavour : *other.shelf) StopItem(flavour);
  }
  if (row->before) row->before(i);
  if (row->picture != nullptr) row->flyer->setTexture(Numbered(row->picture, i));
  const eng::Vec2 from = row->source != nullptr ? row->source->getPosition()
                         : row->from            ? row->from(i)
                                                : tapPoint_;
  Fly(row->flyer, from, row->trayPlace.point());
  if (row->after) row->after(i);
  row->flyer->setTag(kFlyerDone);
  if (row->pairFlyer != nullptr) row->pairFlyer->setTag(kFlyerDone);
  row->hand(i);
  // Hidden first, so a pick changed while next already pulses leaves one pulse, not two.
  panel_->HideNextButton();
  if (AllFlyersDone()) panel_->EnableNextButton();
}

void View_6::StopItem(eng::Node* node) {
  node->stopAllActions();
  node->setRotation(0.0f);
  node->setScale(FitScale());
}

void View_6::Park(eng::Sprite* flyer) {
  flyer->stopAllActions();
  flyer->setPosition(kOffStagePoint);
}

// The trail leads the flyer to the tray and vanishes; the sparkle waits there, half size.
void View_6::Fly(eng::Sprite* flyer, eng::Vec2 from, eng::Vec2 to) {
  trail_->stopAllActions();
  trail_->setPosition(from);
  trail_->runAction(
      eng::Sequence::create({eng::MoveTo::create(0.5f, to), eng::MoveTo::create(0.0f, kOffStagePoint)}));
  toolDone_->setScale(0.5f);
  toolDone_->setPosition(to);
  // A flight cut short by a newer pick of the same kind gives way to it.
  flyer->stopAllActions();
  flyer->setPosition(from);
  flyer->runAction(eng::Sequence::create({
      eng::MoveTo::create(0.5f, to),
      eng::CallFunc::create([this] {
        ToolDone();
        busy_ = false;
      }),
  }));
}

// The glass on the tray fills with juice i as the jar lands beside it.
void View_6::FillTheGlass(int juice) {
  glassJuice_->stopAllActions();
  glassJuice_->setTexture(Numbered("PopupGlassJucie_%d.png", juice));
  glassJuice_->setOpacity(0);
  glassJuice_->setVisible(true);
  glassJuice_->runAction(
      eng::Sequence::create({eng::DelayTime::create(0.5f), eng::FadeTo::create(kJuiceFillSeconds, 255)}));
}

void View_6::EmptyTheGlass() {
  glassJuice_->stopAllActions();
  glassJuice_->setVisible(false);
}

bool View_6::AllFlyersDone() const {
  for (const eng::Sprite* flyer :
       {glassFlyer_, cupFlyer_, juiceFlyer_, iceCreamFlyer_, fruitFlyer_, strawFlyer_}) {
    if (flyer->getTag() != kFlyerDone) return false;
  }
  return true;
}

// --- The finished-drink popup ------------------------------------------------------------------------

void View_6::PopupCreate() {
  DecodeAheadAlong("View_6", WayOut::Next);  // where the card's button leads
  busy_ = true;
  isPlayAreaPopupOpen = true;
  if (popupLayer_ != nullptr) popupLayer_->removeFromParent();
  if (dimLayer_ != nullptr) dimLayer_->removeFromParent();
  popupLayer_ = nullptr;
  dimLayer_ = nullptr;
  doneButton_ = nullptr;
  popupSparkle_ = nullptr;
  // The card brings its own done button where next stood: next must not peek out beside it.
  panel_->HideNextButton();
  runAction(eng::Sequence::create(
      {eng::DelayTime::create(0.3f), eng::CallFunc::create([] { PlaySound(kPanelOpenSound); })}));

  // Both layers grow and shrink about their centre, as the card should.
  auto dim = eng::LayerColor::create({10, 10, 10, 210});
  dim->setIgnoreAnchorPointForPosition(true);
  dim->setAnchorPoint({0.5f, 0.5f});
  dim->setScale(FitScaleTimes(1.2));
  addChild(dim, 100);
  dimLayer_ = dim.get();

  auto popup = eng::Layer::create();
  popup->setIgnoreAnchorPointForPosition(true);
  popup->setAnchorPoint({0.5f, 0.5f});
  popup->setScale(0.0f);
  popup->setPosition(GameLayerPositionX + LongdeviceScaleXDiff, GameLayerPositionY + LongdeviceScaleYDiff);
  addChild(popup, 100);
  popupLayer_ = popup.get();

  const float fit = FitScale();
  AddSprite(popupLayer_, "View_6_Popup.png", PopupPoint(568, 320), fit);
  popupSparkle_ = AddParticles(popupLayer_, "PopupPartical.plist", PopupPoint(568, 320), ParticleScale());
  // clang-format off
  if (drinkKind_ == kGlassDrink) {
    eng::Sprite* glass = AddSprite(popupLayer_, "PopupGlassBack.png",                      PopupPoint(557, 260), fit);
    AddSprite(glass,       Numbered("PopupGlassStrow_%d.png", StrowInt),     {81, 266},            1);
    AddSprite(glass,       Numbered("PopupGlassJucie_%d.png", IceCreamInt),  {49, 195},            1);
    AddSprite(glass,       Numbered("PopupGlassFrute_%d.png", FruteInt),     {10, 269},            1);
    AddSprite(popupLayer_, "PopupGlassUp.png",                               PopupPoint(557, 260), fit);
  } else if (drinkKind_ == kCupDrink) {
    eng::Sprite* cup = AddSprite(popupLayer_, "PopupCupBack.png",                          PopupPoint(568, 230), fit);
    AddSprite(cup,         Numbered("PopupCupStrow_%d.png", StrowInt),       {211, 224},           1);
    AddSprite(cup,         Numbered("PopupCupIceCream_%d.png", IceCreamInt), {109, 207},           1);
    AddSprite(cup,         Numbered("PopupCupFrute_%d.png", FruteInt),       {104, 266},           1);
    AddSprite(popupLayer_, "PopupCupUp.png",                                 PopupPoint(568, 230), fit);
  }
  // clang-format on
  doneButton_ = AddSprite(popupLayer_, "CommonDoneButton.png", PopupPoint(1070, 575), fit);

  popupLayer_->runAction(eng::Sequence::create({
      eng::EaseElasticInOut::create(eng::ScaleTo::create(0.5f, fit), 0.3f),
      eng::CallFunc::create([this] {
        popupSparkle_->restart();
        busy_ = false;
        eng::Director::getInstance().getEventDispatcher().setEnabled(true);
      }),
  }));
}

// The card folds, but the loading screen takes over at once: the eating table comes next.
void View_6::LeaveForTheTable() {
  PlaySound(kPanelCloseSound);
  popupLayer_->runAction(eng::EaseElasticInOut::create(eng::ScaleTo::create(0.3f, 0.0f), 0.3f));
  dimLayer_->runAction(eng::Sequence::create({eng::DelayTime::create(0.3f), eng::RemoveSelf::create()}));
  dimLayer_ = nullptr;  // it removes itself
  isPlayAreaPopupOpen = false;
  eng::Director::getInstance().getEventDispatcher().setEnabled(false);
  TakeWayOut("View_6", WayOut::Next);
}
