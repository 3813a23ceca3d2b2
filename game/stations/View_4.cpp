#include "game/stations/View_4.h"

#include "engine/actions/Actions.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/panel/SettingPanel.h"

std::shared_ptr<eng::Scene> View_4::createScene() { return createStationScene<View_4>(); }

View_4::~View_4() = default;

bool View_4::init() {
  if (!initStation(4)) return false;
  busy_ = true;  // until the first tomato's cap is cued
  BuildCutting();
  BuildSauce();
  BuildSteps();
  runAction(eng::Sequence::create(
      {eng::DelayTime::create(1.0f), eng::CallFunc::create([this] { TomotoCreate(); })}));
  ListenForTouches();
  return true;
}

// One row a step. The chopping steps and the knobs have no dragged item of the table: their rows
// only hold where the hints point. Sauce rows are in the order touches test them.
void View_4::BuildSteps() {
  constexpr int kNoDrag = -1;  // guide-only rows are never the dragged row
  // clang-format off
  SetSteps({
      // step        item          shadow        pick-up    drag-hint start   pour position      tap-hint position
      {kCap,         nullptr,      nullptr,      nullptr,   kOffStage,        kOffStage,         plain(561, 214)},
      {kKnife,       nullptr,      nullptr,      nullptr,   plain(910, 197),  kOffStage,         kOffStage},
      {kOnionTap,    nullptr,      nullptr,      nullptr,   kOffStage,        kOffStage,         plain(579, 215)},
      {kOnButton,    nullptr,      nullptr,      nullptr,   kOffStage,        kOffStage,         halfRaised(633, 220)},
      {kOnionPlate,  onionPlate_,  nullptr,      kTapSound, plain(845, 156),  lowered(630, 513), kOffStage},
      {kTomatoPlate, tomatoPlate_, nullptr,      kTapSound, plain(244, 156),  lowered(630, 513), kOffStage},
      {kSalt,        saltBottle_,  saltShadow_,  nullptr,   plain(311, 260),  lowered(600, 530), kOffStage},
      {kSpoon,       spoon_,       spoonShadow_, kTapSound, plain(1058, 202), lowered(582, 485), kOffStage},
      {kOil,         oilBottle_,   oilShadow_,   kTapSound, plain(205, 269),  lowered(625, 562), plain(632, 511)},
      {kSoya,        soyaBottle_,  soyaShadow_,  kTapSound, plain(973, 257),  lowered(622, 528), plain(637, 481)},
      {kOffButton,   nullptr,      nullptr,      nullptr,   kOffStage,        kOffStage,         halfRaised(672, 218)},
  }, kBoardTarget);

  // Tap pours:  angle  stream       pour sound       content layer
  Step(kOil)->pour  = {-130,  oilStream_,  "MilkSound.mp3", oilLayer_,  [this] { PanSteams(); }};
  Step(kSoya)->pour = {-100,  soyaStream_, "MilkSound.mp3", soyaLayer_, [this] { PanSteams(); }};
  // clang-format on
  for (int step : {kCap, kKnife, kOnionTap, kOnButton, kOffButton}) Step(step)->dragMode = kNoDrag;

  // The plates and the salt bottle tip by themselves once on the pan; the spoon stirs.
  Step(kOnionPlate)->work = [this](eng::Vec2 at) {
    PlateTip(onionPlate_, onionStream_, onionLayer_, onionOnPlate_, at);
  };
  Step(kTomatoPlate)->work = [this](eng::Vec2 at) {
    PlateTip(tomatoPlate_, tomatoStream_, tomatoLayer_, tomatoOnPlate_, at);
  };
  Step(kSalt)->work = [this](eng::Vec2 at) {
    SaltShake(saltBottle_, saltStream_, lowered(635, 575), lowered(600, 530), at.y);
  };
  Step(kSpoon)->work = [this](eng::Vec2 at) { Stirring(at); };

  // The plates wobble quicker, the spoon quicker and smaller; plates rest at z 2 after a return.
  for (int step : {kOnionPlate, kTomatoPlate}) {
    Step(step)->wobbleSeconds = 0.5f;
    Step(step)->restZ = 2;
  }
  Step(kSpoon)->wobbleDegrees = 5.0f;
  Step(kSpoon)->wobbleSeconds = 0.5f;
}

// --- Cues -------------------------------------------------------------------------------------

void View_4::ItemAtion() {
  if (step_ == kDone) {
    PlaySound("ViewComplateSound.mp3");
    panel_->EnableNextButton();
    confetti_->restart();
    return;
  }
  if (step_ < kOil || step_ > kSpoon) return;
  const StationStep* row = Step(step_);
  Wobble(row->item, row->wobbleDegrees, row->wobbleSeconds);
}

// --- Touches ------------------------------------------------------------------------------------

bool View_4::TouchDown(eng::Touch* touch) {
  if (!ReadTouch(touch) || busy_) return true;
  if (PressStoveButton()) return true;
  if (StationStep* row = StepItemUnderTouch()) {
    // A bottle standing on the pan pours with the sparkle over the pan.
    if (row->item->getTag() == kPlacedTag) {
      toolDone_->setPosition(Lowered(467, 436));
    }
    TouchStepItem(*row);
    return true;
  }
  if (TapTomatoCap() || PickUpKnife() || TapOnion()) return true;
  return true;
}

void View_4::TouchMove(eng::Touch* touch) {
  if (dragMode_ != kKnifeMode) {
    Station::TouchMove(touch);
    return;
  }
  if (!ReadTouch(touch)) return;
  TraceStroke();
}

void View_4::TouchUp(eng::Touch* touch) {
  if (dragMode_ != kKnifeMode) {
    Station::TouchUp(touch);
    return;
  }
  if (!ReadTouch(touch)) return;
  ReleaseKnife();
}
