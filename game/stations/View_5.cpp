#include "game/stations/View_5.h"

#include <cstdio>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/input/Touch.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/app/AssetName.h"
#include "game/app/GameGlobals.h"

namespace {
// The station's steps, which are also its drag modes.
enum Step { kGravy = 1, kVegetable = 2, kBottle = 3, kDone = 4 };

// Hint points by step; index 0, the plate, is where every drag hint ends.
constexpr Spot kHintPoints[4] = {plain(550, 229), plain(978, 172), plain(280, 480), plain(912, 500)};

// Where the choice panels rest: in view while their step is open, above the top edge otherwise
// (the vegetables wait higher still before they first come in).
constexpr Spot kVegetablePanelStart = plain(292, 1500);
constexpr Spot kVegetablePanelIn = plain(292, 540);
constexpr Spot kVegetablePanelOut = plain(292, 1200);
constexpr Spot kBottlePanelIn = plain(894, 551);
constexpr Spot kBottlePanelOut = plain(894, 1200);

}  // namespace

std::shared_ptr<eng::Scene> View_5::createScene() { return createStationScene<View_5>(); }

View_5::~View_5() = default;

bool View_5::init() {
  if (!initStation(5)) return false;
  busy_ = true;  // until the first cue
  BuildContent();
  BuildSteps();
  runAction(
      eng::Sequence::create({eng::DelayTime::create(1.0f), eng::CallFunc::create([this] { FirstCue(); })}));
  ListenForTouches();
  return true;
}

// The scene content, in building order (later nodes of equal z draw in front).
void View_5::BuildContent() {
  const float fit = FitScale();
  const float particle = ParticleScale();
  // clang-format off
  AddDragHintHand(Plain(566, 156), 10);
  AddToolDoneSparkle(Plain(530, 262));
  AddConfetti();
  plate_             = AddSprite(this,          "View_5_Plate_Down.png",           Plain(550, 221),   fit,      2);
  gravyUnder_        = AddSprite(plate_,        "View_5_Plate_Gravi_Down.png",     {219, 81},         1,        1, kClear);
  pasta_             = AddSprite(plate_,        Numbered("View_5_Plate_Pasta_Shape_%d.png", MachineInt),
                                                                                   {211, 81},         1,        1);
  gravyOver_         = AddSprite(plate_,        "View_5_Plate_Gravi_Up.png",       {217, 71},         1,        1, kClear);
  vegetableTopping_  = AddSprite(plate_,        "View_5_Vag_1.png",                {200, 141},        1,        1, kClear);
  bottleTopping_     = AddSprite(plate_,        "View_5_Plate_Bottal_Item_1.png",  {199, 93},         1,        1, kClear);
  cloud_             = AddParticles(plate_,     "CloudPartical.plist",             {174, 132},        particle, 1);
  plateRim_          = AddSprite(this,          "View_5_Plate_Up.png",             Plain(550, 221),   fit,      2);
  bowl_              = AddSprite(this,          "View_5_Bowl_Down.png",            Plain(952, 212),   fit,      2);
  bowlGravy_         = AddSprite(bowl_,         "View_5_Bowl_Gravi.png",           {92, 43},          1,        1);
  bowlRim_           = AddSprite(bowl_,         "View_5_Bowl_Up.png",              {91, 44},          1,        2);
  gravyStream_       = AddParticles(bowl_,      "GraviPartical.plist",             {21, 56},          particle * 0.7f, 2, 70);
  bowlShadow_        = AddSprite(bowl_,         "View_5_Bowl_Sedow.png",           {78, 39},          1,        -1);
  AddDropMarker(Plain(530, 271), fit);
  vegetablePanel_    = AddSprite(this,          "View_5BoxPenal.png",              kVegetablePanelStart.point(), fit, 5);
  bottlePanel_       = AddSprite(this,          "View_3BoxPenal.png",              kBottlePanelOut.point(), fit, 5);
  draggedPlate_      = AddSprite(this,          "View_2_Plate.png",                kOffStagePoint,    FitScaleTimes(0.6), 5);
  draggedVegetable_  = AddSprite(draggedPlate_, "View_5_Vag_1.png",                {129, 63},         1.6f,     5);
  draggedBottle_     = AddSprite(this,          "View_5_Bottal_Use_1.png",         kOffStagePoint,    fit,      5);
  // clang-format on
  cloud_->restart();  // the plate steams from the start

  // Four slots side by side from x 80, each with its vegetable.
  float x = 80;
  for (int i = 0; i < 4; ++i) {
    vegetableSlots_[i] = AddSprite(vegetablePanel_, "View_5_Box_Plate.png", {x, 38}, fit, 5);
    AddSprite(vegetableSlots_[i], Numbered("View_5_Box_Plate-Item_%d.png", i + 1), {45, 20},
              FitScaleTimes(0.7), 5);
    x += vegetableSlots_[i]->getBoundingBox().size.width;
  }
  // Three bottles from x 78, 85 apart edge to edge.
  x = 78;
  for (int i = 0; i < 3; ++i) {
    bottles_[i] = AddSprite(bottlePanel_, Numbered("View_5_Box_Bottal_%d.png", i + 1), {x, 50}, fit, 5);
    x += bottles_[i]->getBoundingBox().size.width + 85;
  }
}

// One row for the bowl, then one a panel slot: the finger carries the dragged plate or bottle
// while the slot it came from empties. Every item pours by itself the moment it meets the plate.
void View_5::BuildSteps() {
  // clang-format off
  std::vector<StationStep> rows = {
      // step      item            shadow       pick-up    drag-hint start           pour position
      {kGravy,     bowl_,          bowlShadow_, kTapSound, kHintPoints[kGravy],      lowered(600, 445)},
  };
  // clang-format on
  rows.back().work = [this](eng::Vec2 dropAt) { GravyPour(dropAt); };
  for (eng::Sprite* slot : vegetableSlots_) {
    StationStep row{kVegetable, slot, nullptr, kTapSound, kHintPoints[kVegetable], lowered(610, 393)};
    row.carried = draggedPlate_;
    row.work = [this](eng::Vec2 dropAt) { VegetablePour(dropAt); };
    rows.push_back(row);
  }
  for (eng::Sprite* bottle : bottles_) {
    StationStep row{kBottle, bottle, nullptr, kTapSound, kHintPoints[kBottle], lowered(602, 406)};
    row.carried = draggedBottle_;
    row.work = [this](eng::Vec2 dropAt) { BottlePour(dropAt); };
    rows.push_back(row);
  }
  // The bowl and the bottle sit on the finger; the vegetable plate floats the usual 50 above it.
  for (StationStep& row : rows) {
    if (row.step != kVegetable) row.lift = 0;
    // No wobble comes back: once touched, an item waits still for the hint to bring the child back.
    row.afterReturn = [this] { RestartDragHint(); };
  }
  SetSteps(std::move(rows), kHintPoints[0]);
}

StationStep& View_5::SlotRow(int step, int k) {
  for (StationStep& row : steps_) {
    if (row.step == step && --k == 0) return row;
  }
  return steps_.back();  // not reached: every slot has its row
}

void View_5::FirstCue() {
  RestartDragHint();
  busy_ = false;
  Wobble(bowl_);
}

// --- Touches --------------------------------------------------------------------------------------

bool View_5::TouchDown(eng::Touch* touch) {
  if (!ReadTouch(touch) || busy_) return true;
  if (step_ == kGravy && bowl_->getBoundingBox().containsPoint(touchPoint_)) {
    PlaySound(kTapSound);
    PickUp(*Step(kGravy));
    return true;
  }
  // A panel's items answer only while its step is open: a panel that has slid away, or is still
  // sliding away, offers nothing more.
  const eng::Vec2 world = touch->getLocation();
  const eng::Vec2 inVegetables = vegetablePanel_->convertToNodeSpace(world);
  const eng::Vec2 inBottles = bottlePanel_->convertToNodeSpace(world);
  for (int i = 0; i < 4; ++i) {
    if (step_ == kVegetable && vegetableSlots_[i]->getBoundingBox().containsPoint(inVegetables)) {
      PickVegetable(i + 1);
      return true;
    }
    if (i <= 2 && step_ == kBottle && bottles_[i]->getBoundingBox().containsPoint(inBottles)) {
      PickBottle(i + 1);
      return true;
    }
  }
  return true;
}

void View_5::PickVegetable(int k) {
  PlaySound(kTapSound);
  chosenVegetable_ = k;
  vagChoose = k;
  PickUp(SlotRow(kVegetable, k));
  startPosition_ = touchPoint_;  // the dragged plate comes back to the finger's start, not the slot
  const std::string vegetable = Numbered("View_5_Vag_%d.png", k);
  vegetableTopping_->setTexture(vegetable);
  draggedVegetable_->setTexture(vegetable);
  if (vegetableParticle_ != nullptr) vegetableParticle_->removeFromParent();
  const std::string file = Numbered("VagPartical_%d.plist", k);
  vegetableParticle_ = AddParticles(draggedPlate_, file, {89, 66}, 1, 5, 45);
  vegetableParticle_->setName(file);
}

void View_5::PickBottle(int k) {
  PlaySound(kTapSound);
  chosenBottle_ = k;
  MasalaChoose = k;
  PickUp(SlotRow(kBottle, k));
  startPosition_ = touchPoint_;  // the dragged bottle comes back to the finger's start
  if (bottleParticle_ != nullptr) bottleParticle_->removeFromParent();
  bottleTopping_->setTexture(Numbered("View_5_Plate_Bottal_Item_%d.png", k));
  draggedBottle_->setTexture(Numbered("View_5_Bottal_Use_%d.png", k));
  const std::string file = Numbered("BottalPartical_%d.plist", k);
  bottleParticle_ = AddParticles(draggedBottle_, file, {0, 79}, ParticleScale(), 20, -290);
  bottleParticle_->setName(file);
}

// --- Pours ----------------------------------------------------------------------------------------

void View_5::SlidePanel(eng::Sprite* panel, Spot to) {
  panel->runAction(eng::EaseElasticInOut::create(eng::MoveTo::create(0.5f, to.point()), 0.3f));
}

// Step 1: the bowl tips over the plate and rises as it empties; the vegetables slide in after it.
void View_5::GravyPour(eng::Vec2 dropAt) {
  toolDone_->setPosition(dropMarker_->getPosition());
  bowl_->runAction(ToolAction({
      .wait = 0.5f,
      .angle = -70,
      .tiltSeconds = 0.3f,
      .stream = gravyStream_,
      .sound = "GraviPastaSound.mp3",
      .onStart =
          [this] {
            FillIn(gravyUnder_);
            FillIn(gravyOver_);
          },
      .work = {eng::MoveTo::create(2.0f, Lowered(600, 475))},
      .straightenSeconds = 0.2f,
      .exitY = dropAt.y,
      .then = {eng::CallFunc::create([this] {
                 PlaySound("pop up Window open.mp3");
                 SlidePanel(vegetablePanel_, kVegetablePanelIn);
               }),
               eng::DelayTime::create(0.5f), eng::CallFunc::create([this] {
                 busy_ = false;
                 step_ = kVegetable;
                 RestartDragHint();
               })},
  }));
}

// Step 2: the little plate tips and the vegetable slides off it onto the pasta; the vegetables
// make way for the bottles.
void View_5::VegetablePour(eng::Vec2 dropAt) {
  draggedPlate_->runAction(ToolAction({
      .wait = 0.5f,
      .angle = -45,
      .tiltSeconds = 0.3f,
      .stream = vegetableParticle_,
      .sound = "TametoMoveSound.mp3",
      .loopSound = true,  // the slide ends when the effects stop
      .onStart =
          [this] {
            vegetableTopping_->runAction(eng::FadeTo::create(2.0f, 255));
            draggedVegetable_->runAction(eng::FadeTo::create(2.0f, 0));
          },
      .work = {eng::DelayTime::create(2.0f)},
      .exitY = dropAt.y,
      .then = {eng::CallFunc::create([this] {
                 PlaySound("pop up Window close.mp3");
                 SlidePanel(vegetablePanel_, kVegetablePanelOut);
                 busy_ = false;
                 step_ = kBottle;
                 PlaySound("pop up Window open.mp3");
                 SlidePanel(bottlePanel_, kBottlePanelIn);
               }),
               eng::DelayTime::create(1.0f),
               // A bottle may already be in the child's hand by now; the hint waits for its return then.
               eng::CallFunc::create([this] {
                 if (!busy_) RestartDragHint();
               })},
  }));
}

// Step 3: the bottle squeezes its sauce over the plate, then the station is done.
void View_5::BottlePour(eng::Vec2 dropAt) {
  draggedBottle_->runAction(ToolAction({
      .wait = 0.3f,
      .angle = -70,
      .stream = bottleParticle_,
      .sound = "BottalSound.mp3",
      .onStart = [this] { bottleTopping_->runAction(eng::FadeTo::create(3.0f, 255)); },
      .work = {eng::DelayTime::create(3.5f)},
      .exitY = dropAt.y,
      .then = {eng::CallFunc::create([this] {
        PlaySound("pop up Window close.mp3");
        SlidePanel(bottlePanel_, kBottlePanelOut);
        busy_ = false;
        step_ = kDone;
        Complete();
      })},
  }));
}
