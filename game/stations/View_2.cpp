#include "game/stations/View_2.h"

#include <cstdio>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/app/AssetName.h"
#include "game/app/GameGlobals.h"
#include "game/panel/SettingPanel.h"

namespace {

// The station's numbers: the dough is both its drag and its first step; pressing On is step 2.
enum Step { kDough = 1, kPressOn = 2 };

// --- The machine's own placement words (Plain and Lowered come with the skeleton) -------------
// On a tall screen the plate and everything that lands on it stand higher on the table.
eng::Vec2 RaisedTwice(float x, float y) { return {Plain(x, y).x, Plain(x, y).y + 2 * LongdeviceScaleYDiff}; }
eng::Vec2 Raised(float x, float y) { return {Plain(x, y).x, Plain(x, y).y + LongdeviceScaleYDiff}; }
// The two knobs move apart on a wide screen and down on a tall one.
eng::Vec2 OnPlace(float x, float y) {
  return {Plain(x, y).x + LongdeviceScaleXDiff / 2, Plain(x, y).y - LongdeviceScaleYDiff};
}
eng::Vec2 OffPlace(float x, float y) {
  return {Plain(x, y).x - LongdeviceScaleXDiff / 2, Plain(x, y).y - LongdeviceScaleYDiff};
}
// The outer coils of a strand dish follow the plate up and spread with a wide screen.
eng::Vec2 LeftSpread(float x, float y) {
  return {RaisedTwice(x, y).x - LongdeviceScaleXDiff / 2, RaisedTwice(x, y).y};
}
eng::Vec2 RightSpread(float x, float y) {
  return {RaisedTwice(x, y).x + LongdeviceScaleXDiff / 2, RaisedTwice(x, y).y};
}
// Where the long ribbon of dish 6 comes down: a little above the raised plate.
eng::Vec2 RaisedTwoAndAHalf(float x, float y) {
  return {Plain(x, y).x, Plain(x, y).y + 2.5f * LongdeviceScaleYDiff};
}

// A design point with its word, resolved when the station is built (the screen is known then).
struct Place {
  eng::Vec2 (*word)(float, float) = nullptr;
  float x = 0;
  float y = 0;
  eng::Vec2 point() const { return word(x, y); }
};

}  // namespace

struct View_2::Dish {
  enum class Output { Pieces, Strand };
  int dish = 0;
  Output output = Output::Pieces;
  int platePictures = 0;  // plate pictures PastaShape-Dish_<dish>_<k>.png, k from 1
  int plateZ = 0;
  Place plate[5] = {};
  // Piece dishes: the two points of the mouth a piece leaves from, at random.
  Place mouth[2] = {};
  // Strand dishes: where the strand hangs from (its top), the two points it shakes between while
  // it grows, how far it grows (times its picture's height) and where its foot lands on the plate.
  Place strandAt = {};
  Place shake[2] = {};
  float growth = 0;
  Place landing = {};
};

namespace {

using Output = View_2::Dish::Output;

// clang-format off
const Place kPieceHeap[5] = {{RaisedTwice, 548, 180}, {RaisedTwice, 505, 180}, {RaisedTwice, 575, 183},
                             {RaisedTwice, 580, 180}, {RaisedTwice, 555, 170}};

const View_2::Dish kDishes[] = {
    {.dish = 1, .output = Output::Pieces, .platePictures = 5, .plateZ = 0,
     .plate = {kPieceHeap[0], kPieceHeap[1], kPieceHeap[2], kPieceHeap[3], kPieceHeap[4]},
     .mouth = {{Lowered, 549, 479}, {Lowered, 547, 457}}},
    {.dish = 4, .output = Output::Pieces, .platePictures = 5, .plateZ = 0,
     .plate = {kPieceHeap[0], kPieceHeap[1], kPieceHeap[2], kPieceHeap[3], kPieceHeap[4]},
     .mouth = {{Lowered, 550, 500}, {Lowered, 550, 473}}},
    {.dish = 3, .output = Output::Strand, .platePictures = 3, .plateZ = 11,
     .plate = {{LeftSpread, 608, 183}, {RaisedTwice, 544, 180}, {RightSpread, 475, 180}},
     .strandAt = {Plain, 555, 523}, .shake = {{Lowered, 553, 523}, {Lowered, 555, 523}},
     .growth = 1.1f, .landing = {Plain, 555, 208}},
    {.dish = 6, .output = Output::Strand, .platePictures = 3, .plateZ = 11,
     .plate = {{LeftSpread, 604, 181}, {RaisedTwice, 544, 180}, {RightSpread, 475, 180}},
     .strandAt = {Plain, 566, 526}, .shake = {{Lowered, 563, 526}, {Lowered, 566, 526}},
     .growth = 1.0f, .landing = {RaisedTwoAndAHalf, 566, 145}},
};
// clang-format on

std::string MachinePicture(int dish) { return Numbered("MachineShape_%d.png", dish); }
std::string PlatePicture(int dish, int k) { return Numbered("PastaShape-Dish_%d_%d.png", dish, k + 1); }
std::string StrandPicture(int dish) { return Numbered("PastaShape_%d.png", dish); }

const View_2::Dish* FindDish(int dish) {
  for (const View_2::Dish& row : kDishes) {
    if (row.dish == dish) return &row;
  }
  return nullptr;
}

// --- Hints and pour positions ------------------------------------------------------------------
const Place kDragHintFrom = {RaisedTwice, 566, 156};  // over the dough
constexpr Spot kHopperMarker = lowered(550, 618);     // the drop zone over the hopper
// The hand ends over the hopper, so it is placed as the hopper is: raised like the dough it sets
// off from, it would end 99 higher than the drop zone on a tall screen, off the top of it.
constexpr Spot kDragHintTo = lowered(571, 583);
constexpr Spot kHopper = lowered(554, 617);   // where the dropped dough settles
constexpr Spot kOnTapHint = plain(442, 466);  // the tap hand by the On button
// Where a falling piece lands on the plate before it vanishes.
const Place kPieceFloor = {Raised, 550, 210};

constexpr const char* kHintKey = "HintAnimation";
constexpr const char* kMachineKey = "ShapeMachineAnimation";

}  // namespace

std::vector<std::string> View_2::PicturesOfTheDish() {
  const Dish* row = FindDish(MachineInt);
  if (row == nullptr) row = FindDish(kFallbackDish);
  std::vector<std::string> pictures = {MachinePicture(row->dish)};
  for (int k = 0; k < row->platePictures; ++k) pictures.push_back(PlatePicture(row->dish, k));
  if (row->output == Dish::Output::Strand) pictures.push_back(StrandPicture(row->dish));
  return pictures;
}

std::shared_ptr<eng::Scene> View_2::createScene() { return createStationScene<View_2>(); }

View_2::~View_2() = default;

bool View_2::init() {
  if (!initStation(2)) return false;
  dishRow_ = FindDish(MachineInt);
  if (dishRow_ == nullptr) {
    // Only the level select picks the dish; a bad value must still leave a playable station.
    eng::Log::printf(eng::LogLevel::Error, "View_2",
                     "MachineInt %d is not a dish of the shape machine (1, 3, 4 or 6); showing dish %d",
                     MachineInt, kFallbackDish);
    dishRow_ = FindDish(kFallbackDish);
  }
  dish_ = dishRow_->dish;
  BuildContent();
  BuildSteps();
  step_ = kDough;
  scheduleOnce([this](float dt) { HintAnimation(dt); }, 1.0f, kHintKey);
  ListenForTouches();
  return true;
}

// The scene content, in building order (later nodes of equal z draw in front).
void View_2::BuildContent() {
  const float fit = FitScale();
  const Dish& d = *dishRow_;
  // clang-format off
  machine_    = AddSprite(this,        MachinePicture(dish_),                 Plain(554, 408),         fit, 2);
  onButton_   = AddSprite(this,        "MachineOnBtn.png",                   OnPlace(425, 503),       fit, 2);
  offButton_  = AddSprite(this,        "MachineOffBtn.png",                  OffPlace(670, 503),      fit, 2);
  oilBottle_  = AddSprite(this,        "View_1_OilBottel.png",               Plain(275, 322),         fit, 1);
  oilShadow_  = AddSprite(oilBottle_,  "View_1_OilBottelSedow.png",          {56, 75},                fit, -1);
  milkBottle_ = AddSprite(this,        "View_1_MilkBotal.png",               Plain(833, 334),         fit, 2);
  milkShadow_ = AddSprite(milkBottle_, "View_1_MilkBotalsedow.png",          {57, 91},                fit, -1);
  plate_      = AddSprite(this,        "View_2_Plate.png",                   RaisedTwice(547, 166),   fit, 0);
  dough_      = AddSprite(this,        "View_2_Flor.png",                    RaisedTwice(553, 182),   fit, 2);
  // clang-format on
  oilBottle_->setFlippedX(true);  // its spout faces the machine
  for (int k = 0; k < d.platePictures; ++k) {
    platePieces_[k] = AddSprite(this, PlatePicture(dish_, k), d.plate[k].point(), fit, d.plateZ, kHidden);
  }
  if (d.output == Dish::Output::Strand) {
    // Hangs from the mouth and grows downwards; at vertical scale 0 nothing of it shows yet.
    strand_ = AddSprite(this, StrandPicture(dish_), d.strandAt.point(), fit, 10);
    strand_->setAnchorPoint({0.5f, 1.0f});
    strand_->setScaleY(0.0f);
  }
  AddDropMarker(kHopperMarker.point(), fit);
  AddDragHintHand(Plain(566, 156), 10);
  AddTapHintHand(Plain(771, 250));
  AddToolDoneSparkle(Plain(193, 274));
  AddConfetti();
}

// The dough is the one thing dragged; the On button is the tap of step 2. Both hints come from
// HintAnimation(), so neither row carries a drag-hint start.
void View_2::BuildSteps() {
  // clang-format off
  SetSteps({
      // step     item        shadow   pick-up    drag-hint start  pour position  tap-hint position
      {kDough,    dough_,     nullptr, kTapSound, kOffStage,       kHopper,       kOffStage},
      {kPressOn,  onButton_,  nullptr, nullptr,   kOffStage,       kOffStage,     kOnTapHint},
  }, kOffStage);
  // clang-format on
  StationStep& dough = *Step(kDough);
  dough.work = [this](eng::Vec2) { DoughInHopper(); };
  dough.restZ = 2;
  // The dough let go elsewhere slides back to its plate; no wobble, its own drag hint comes back.
  dough.afterReturn = [this] { HintAnimation(); };
}

// --- Hints ---------------------------------------------------------------------------------------

void View_2::HintAnimation(float /*dt*/) {
  if (step_ == kDough) {
    const eng::Vec2 from = kDragHintFrom.point();
    dragHint_->stopAllActions();
    dragHint_->setPosition(from);
    dragHint_->runAction(eng::Sequence::create({
        eng::Show::create(),
        eng::Repeat::create(eng::Sequence::create({eng::MoveTo::create(1.0f, kDragHintTo.point()),
                                                   eng::MoveTo::create(0.0f, from)}),
                            kForEver),
    }));
  } else if (step_ == kPressOn) {
    HandHintTap();  // by the On button; the station takes taps again 0.7 s from now
  }
}

// --- Touches -------------------------------------------------------------------------------------

bool View_2::TouchDown(eng::Touch* touch) {
  if (!ReadTouch(touch)) return true;
  // The dough is not tested against the step: once it is in the hopper its placed tag keeps it.
  if (dough_->getBoundingBox().containsPoint(touchPoint_) && dough_->getTag() != kPlacedTag && !busy_) {
    PlaySound(kTapSound);
    PickUp(*Step(kDough));
    return true;
  }
  if (onButton_->getBoundingBox().containsPoint(touchPoint_) && onButton_->getTag() != kPlacedTag && !busy_ &&
      step_ == kPressOn) {
    PressOn();
  }
  return true;
}

// --- The dough -----------------------------------------------------------------------------------

void View_2::DoughInHopper() {
  // The skeleton's drop has tagged it and sent it to the hopper in 0.3 s.
  dough_->setLocalZOrder(1);  // behind the machine's front, so it sinks in out of sight
  toolDone_->setPosition(kHopper.point());
  ToolDone();
  step_ = kPressOn;  // the step moves on at the drop, not at the end of a sequence
  scheduleOnce([this](float dt) { HintAnimation(dt); }, 0.5f, kHintKey);
}

// --- The machine ---------------------------------------------------------------------------------

void View_2::PressOn() {
  PlaySound("Btnon.mp3");
  const float fit = FitScale();
  onButton_->runAction(
      eng::Sequence::create({eng::ScaleTo::create(0.2f, fit * 0.9f), eng::ScaleTo::create(0.2f, fit)}));
  onButton_->setTag(kPlacedTag);  // the machine starts once
  busy_ = true;
  tapHint_->stopAllActions();
  tapHint_->setVisible(false);

  // The dough sinks slowly behind the machine while it runs.
  const eng::Vec2 at = dough_->getPosition();
  dough_->runAction(eng::Sequence::create(
      {eng::DelayTime::create(0.5f), eng::MoveTo::create(10.0f, {at.x, at.y - 200.0f})}));
  runAction(eng::Sequence::create(
      {eng::DelayTime::create(0.3f), eng::CallFunc::create([] { PlaySound("MachinSound.mp3"); })}));

  auto beat = [this](float dt) { ShapeMachineAnimation(dt); };
  if (dishRow_->output == Dish::Output::Pieces) {
    schedule(beat, 0.5f, eng::kRepeatForever, 0.3f, kMachineKey);  // FallingPiece() stops it
  } else {
    scheduleOnce(beat, 0.3f, kMachineKey);
  }
}

void View_2::ShapeMachineAnimation(float /*dt*/) {
  if (dishRow_->output == Dish::Output::Pieces) {
    FallingPiece();
  } else {
    GrowStrand();
  }
}

void View_2::FallingPiece() {
  ++pieceCounter_;
  eng::Random& dice = eng::Random::shared();
  const Place& mouth = dishRow_->mouth[dice.randomInt(0, 1)];
  eng::Sprite* piece = AddSprite(this, StrandPicture(dish_), mouth.point(), FitScale(), 10);
  const float angle = static_cast<float>(dice.randomInt(-100, 100));
  piece->runAction(eng::Sequence::create({
      eng::Spawn::create(
          {eng::MoveTo::create(1.0f, kPieceFloor.point()), eng::RotateTo::create(1.0f, angle)}),
      eng::RemoveSelf::create(),
  }));
  if (pieceCounter_ % kPiecesPerPlatePicture == 0) {
    const int k = pieceCounter_ / kPiecesPerPlatePicture - 1;
    if (k < dishRow_->platePictures) platePieces_[k]->setVisible(true);
  }
  if (pieceCounter_ >= kPieces) {
    unschedule(kMachineKey);
    runAction(eng::Sequence::create(
        {eng::DelayTime::create(1.5f), eng::CallFunc::create([this] { Completion(); })}));
  }
}

void View_2::GrowStrand() {
  const Dish& d = *dishRow_;
  strand_->runAction(
      eng::Repeat::create(eng::Sequence::create({eng::MoveTo::create(0.2f, d.shake[0].point()),
                                                 eng::MoveTo::create(0.2f, d.shake[1].point())}),
                          9));
  strand_->runAction(eng::Sequence::create({
      eng::ScaleTo::create(1.5f, FitScaleX(), FitScaleY() * d.growth),  // grows down out of the mouth
      eng::DelayTime::create(3.0f),
      eng::CallFunc::create([this, landing = d.landing.point()] {
        // From here it shrinks towards its foot, so it seems to settle onto the plate.
        strand_->setAnchorPoint({0.5f, 0.0f});
        strand_->setPosition(landing);
      }),
      eng::ScaleTo::create(1.0f, FitScaleX(), 0.0f),
      eng::DelayTime::create(0.5f),
      eng::CallFunc::create([this] { Completion(); }),
  }));
  for (int k = 0; k < d.platePictures; ++k) {
    platePieces_[k]->runAction(
        eng::Sequence::create({eng::DelayTime::create(1.5f + static_cast<float>(k)), eng::Show::create()}));
  }
}

void View_2::Completion() {
  StopAllSounds();  // the machine falls silent
  busy_ = false;
  Complete();
}
