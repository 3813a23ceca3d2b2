#include "game/stations/View_2_1.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/input/Touch.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/app/AssetName.h"
#include "game/app/GameGlobals.h"
#include "game/panel/SettingPanel.h"

namespace {

// --- Places -------------------------------------------------------------------------------------
// Shape k is cut at kCutPoints[k - 1], on the grown sheet.
constexpr std::array<Spot, View_2_1::kCuts> kCutPoints = {
    plain(438, 236), plain(503, 210), plain(559, 260), plain(610, 212), plain(669, 243),
};
// The tapping hand stands this far below a cut point, so its fingertip reaches the shape.
constexpr float kTapHintBelow = 38.0f;
// Where the cutter waits once the sheet is rolled out.
constexpr Spot kCutterWaits = plain(182, 232);

// --- Hints, by step -------------------------------------------------------------------------------
// Step 1: a stroke down over the dough, starting at the rolling pin.
constexpr Spot kStrokeFrom = plain(587, 340);
constexpr Spot kStrokeOver = plain(575, 224);
constexpr Spot kStrokeTo = plain(575, 172);
// Step 2: from the waiting cutter onto the sheet.
constexpr Spot kCutterHintFrom = plain(200, 196);
constexpr Spot kCutterHintTo = plain(572, 200);

// --- Rolling ----------------------------------------------------------------------------------
// Each change of the dough waits for the delay of the last one, so rolling fast changes nothing
// faster: 122 fades of the first sheet and 127 of the final one at most every 0.02 s, then ten
// growth steps at most every 0.05 s.
constexpr float kFadeEvery = 0.02f;
constexpr int kFadeBy = 2;
constexpr float kGrowEvery = 0.05f;
constexpr float kGrowBy = 0.05f;
// The final sheet's tag counts its growth steps from the engine's -1; at 9 it has grown ten times.
constexpr int kFullyGrown = 9;
// The rubbing sound restarts at most this often while the pin moves.
constexpr float kRubbingSoundEvery = 1.88f;
constexpr float kFingerFloor = 120.0f;

// The dish's own picture of a numbered family ("View_2_ShapeSlace_%d.png").
std::string DishPicture(const char* pattern) { return Numbered(pattern, MachineInt); }

eng::Vec2 TapHintBelow(const Spot& cut) { return Plain(cut.x, cut.y - kTapHintBelow); }

}  // namespace

std::shared_ptr<eng::Scene> View_2_1::createScene() { return createStationScene<View_2_1>(); }

View_2_1::~View_2_1() = default;

bool View_2_1::init() {
  if (!initStation(2)) return false;
  BuildContent();
  BuildSteps();
  step_ = kFlatteningTool;
  scheduleOnce([this](float) { HintAnimation(); }, 1.0f, "HintAnimation");
  ListenForTouches();
  return true;
}

// The scene content, in building order (later nodes of equal z draw in front).
void View_2_1::BuildContent() {
  const float fit = FitScale();
  const std::string cutter = DishPicture("View_2_ShapeSlace_%d.png");
  const std::string outline = DishPicture("View_2_ShapeUseSlace_%d.png");
  const std::string shape = DishPicture("View_2_SliceFlorShape_%d.png");
  // clang-format off
  soundPacer_     = AddSprite(this, "head_move.png",          Plain(550, 618),    fit,                2,  kHidden);
  AddDragHintHand(Plain(566, 156), 10);
  AddTapHintHand(Plain(771, 250));
  AddToolDoneSparkle(Plain(193, 274));
  AddConfetti();
  plate_          = AddSprite(this, "View_2_SlicePlate.png",  Plain(553, 228),    fit,                2);
  dough_          = AddSprite(this, "View_2_Flor.png",        Plain(553, 228),    fit,                2);
  firstSheet_     = AddSprite(this, "View_2_SliceFlor_1.png", Plain(553, 234),    FitScaleTimes(0.3), 2);
  finalSheet_     = AddSprite(this, "View_2_SliceFlor_3.png", Plain(553, 228),    FitScaleTimes(0.5), 2,  kClear);
  flatteningTool_ = AddSprite(this, "View_2_Slice.png",       Plain(567, 378),    fit,                2);
  shapeCutter_    = AddSprite(this, cutter,                   Plain(-200, 232),   fit,                2);
  for (int k = 0; k < kCuts; ++k) {
    shapes_[k]    = AddSprite(this, shape,                    kCutPoints[k].point(), fit,             2,  kHidden);
    outlines_[k]  = AddSprite(this, outline,                  kCutPoints[k].point(), fit,             2,  kHidden);
  }
  heldCutter_     = AddSprite(this, outline,                  kOffStagePoint,     fit,                2);
  // clang-format on
  firstSheet_->setOpacity(10);
  for (int k = 0; k < kCuts; ++k) {
    shapes_[k]->setTag(kPlacedTag);  // not tappable until the sheet is gone
    outlines_[k]->setOpacity(150);
  }
}

// The two tools, one a step; the shapes and the cutter standing on a cut are tested by
// TouchDown itself. Both hints are HintAnimation()'s own, starting at the rows' drag-hint starts.
void View_2_1::BuildSteps() {
  // clang-format off
  SetSteps({
      // step           item             shadow   pick-up  drag-hint start   pour position  tap-hint position
      {kFlatteningTool, flatteningTool_, nullptr, nullptr, kStrokeFrom,      kOffStage,     kOffStage},
      {kCutter,         shapeCutter_,    nullptr, nullptr, kCutterHintFrom,  kOffStage,     kOffStage},
  }, kOffStage);
  // clang-format on
  StationStep& pin = *Step(kFlatteningTool);
  pin.restZ = 2;
  // The pin let go slides back; no wobble, the stroke hint comes back.
  pin.afterReturn = [this] { HintAnimation(); };
  // The cutter in the hand shows the outlines of the cuts still free.
  Step(kCutter)->onPickUp = [this] {
    for (int k = 0; k < kCuts; ++k) outlines_[k]->setVisible(!IsStamped(k));
  };
}

// --- Hints ------------------------------------------------------------------------------------

void View_2_1::HintAnimation() {
  const StationStep* row = Step(step_);
  if (row == nullptr) return;
  const eng::Vec2 from = row->dragHintStart.point();
  std::vector<eng::FiniteActionPtr> pass;
  if (step_ == kFlatteningTool) {
    pass = {eng::MoveTo::create(1.0f, kStrokeOver.point()), eng::MoveTo::create(0.5f, kStrokeTo.point())};
  } else {
    busy_ = false;
    pass = {eng::MoveTo::create(1.0f, kCutterHintTo.point())};
  }
  pass.push_back(eng::MoveTo::create(0.0f, from));
  dragHint_->stopAllActions();
  dragHint_->setPosition(from);
  dragHint_->runAction(eng::Sequence::create({
      eng::Show::create(),
      eng::Repeat::create(eng::Sequence::create(std::move(pass)), kForEver),
  }));
}

void View_2_1::TapHintAnimation(eng::Vec2 point) {
  tapHint_->stopAllActions();  // a hint still running moves on from where it was
  HandHintTapAt(point);
}

// --- Touches ----------------------------------------------------------------------------------

// The tests in order: rolling pin, waiting cutter, cutter on a cut, the cut shapes. A hidden
// sprite cannot be touched: the waiting cutter hides while its twin sits on a cut, and taking it
// from there would skip the lift that counts the cuts, leaving the sheet for ever.
bool View_2_1::TouchDown(eng::Touch* touch) {
  if (!ReadTouch(touch) || busy_) return true;
  const auto touched = [this](const eng::Sprite* s) {
    return s->isVisible() && s->getBoundingBox().containsPoint(touchPoint_);
  };

  if (StationStep* row = StepItemUnderTouch()) {
    PickUp(*row);
  } else if (touched(heldCutter_)) {
    LiftCutter();
  } else {
    for (int k = 0; k < kCuts; ++k) {
      if (shapes_[k]->getTag() != kPlacedTag && touched(shapes_[k])) {
        TapShape(k);
        break;
      }
    }
  }
  return true;
}

void View_2_1::TouchMove(eng::Touch* touch) {
  if (!ReadTouch(touch)) return;
  touchPoint_.y = std::max(touchPoint_.y, kFingerFloor);
  if (dragMode_ == kCutter) {
    Stamp();
  } else if (dragMode_ == kFlatteningTool) {
    flatteningTool_->setPosition(touchPoint_);
    Roll();
  }
}

// Whatever was carried goes back where it was picked up; the dough keeps what it became.
void View_2_1::TouchUp(eng::Touch* touch) {
  if (!ReadTouch(touch)) return;
  if (dragMode_ == kFlatteningTool) {
    StopAllSounds();
    ReturnToStart(*Step(kFlatteningTool));
  } else if (dragMode_ == kCutter) {
    HideOutlines();
    CutterBackToWait(true);
  }
  dragMode_ = kNoDrag;
}

// --- Step 1: rolling the dough out --------------------------------------------------------------

// The dough fades into the first sheet, the first sheet into the final one, and the final sheet
// grows to full size; each move makes at most one of these changes.
void View_2_1::Roll() {
  PaceRubbingSound();
  const eng::Rect probe = TouchProbeFit(touchPoint_);
  const auto ready = [](const eng::Sprite* s) { return s->getNumberOfRunningActions() == 0; };
  const auto fade = [](eng::Sprite* s, int by) {
    s->setOpacity(static_cast<std::uint8_t>(std::clamp(s->getOpacity() + by, 0, 255)));
  };

  if (probe.intersectsRect(firstSheet_->getBoundingBox()) && firstSheet_->getOpacity() < 255 &&
      ready(firstSheet_) && firstSheet_->getTag() != kPlacedTag) {
    firstSheet_->runAction(eng::DelayTime::create(kFadeEvery));
    fade(firstSheet_, kFadeBy);
    fade(dough_, -kFadeBy);
    if (firstSheet_->getOpacity() >= 254) {
      firstSheet_->setTag(kPlacedTag);  // the first sheet is done
      firstSheet_->setOpacity(255);
      dough_->setOpacity(0);
    }
    return;
  }
  const bool overFinal = probe.intersectsRect(finalSheet_->getBoundingBox());
  if (overFinal && firstSheet_->getTag() == kPlacedTag && finalSheet_->getOpacity() < 255 &&
      ready(finalSheet_)) {
    finalSheet_->runAction(eng::DelayTime::create(kFadeEvery));
    fade(finalSheet_, kFadeBy);
    fade(firstSheet_, -kFadeBy);
    if (finalSheet_->getOpacity() >= 254) {
      finalSheet_->setOpacity(255);
      firstSheet_->setOpacity(0);
    }
    return;
  }
  if (overFinal && finalSheet_->getOpacity() == 255 && ready(finalSheet_) &&
      finalSheet_->getTag() != kFullyGrown) {
    finalSheet_->runAction(eng::DelayTime::create(kGrowEvery));
    finalSheet_->setScale(finalSheet_->getScale() + kGrowBy);
    finalSheet_->setTag(finalSheet_->getTag() + 1);
    return;
  }
  if (finalSheet_->getTag() == kFullyGrown) RollingDone();
}

void View_2_1::PaceRubbingSound() {
  if (soundPacer_->getNumberOfRunningActions() > 0) return;
  soundPacer_->runAction(eng::DelayTime::create(kRubbingSoundEvery));
  StopAllSounds();
  PlaySound("SliceGlanderSound.mp3");
}

// The pin leaves, the cutter springs in from the left and step 2 opens; the busy flag stays set
// until the cutter's hint starts.
void View_2_1::RollingDone() {
  dragMode_ = kNoDrag;
  toolDone_->setPosition(finalSheet_->getPosition());
  ToolDone();
  flatteningTool_->runAction(eng::Sequence::create({
      eng::DelayTime::create(0.3f),
      eng::MoveTo::create(0.3f, {DesignPoint(-300, 0).x, flatteningTool_->getPositionY()}),
  }));
  step_ = kCutter;
  scheduleOnce([this](float) { HintAnimation(); }, 1.2f, "HintAnimation");
  shapeCutter_->runAction(eng::Sequence::create({
      eng::DelayTime::create(0.7f),
      eng::EaseElasticOut::create(eng::MoveTo::create(0.5f, kCutterWaits.point()), 0.3f),
  }));
}

// --- Step 2: stamping five shapes, then tapping them ------------------------------------------------

bool View_2_1::IsStamped(int k) const { return shapes_[k]->isVisible(); }

void View_2_1::HideOutlines() {
  for (eng::Sprite* outline : outlines_) outline->setVisible(false);
}

// The cutter, seen from above, follows the finger and stamps the first free cut point it meets.
void View_2_1::Stamp() {
  shapeCutter_->setVisible(false);
  heldCutter_->setVisible(true);
  heldCutter_->setPosition(touchPoint_);
  const eng::Rect probe = TouchProbeFit(touchPoint_);
  for (int k = 0; k < kCuts; ++k) {
    const eng::Vec2 cut = kCutPoints[k].point();
    if (IsStamped(k) || !probe.intersectsRect(TouchProbeFit(cut))) continue;
    HideOutlines();
    dragMode_ = kNoDrag;  // the rest of this touch moves nothing
    shapes_[k]->setVisible(true);
    heldCutter_->setPosition(cut);
    TapHintAnimation(TapHintBelow(kCutPoints[k]));
    return;
  }
}

// After the fifth lift the sheet goes and the cutter leaves; the shapes wait for their taps.
void View_2_1::LiftCutter() {
  busy_ = true;
  PlaySound("SliceShapeTap.mp3");
  tapHint_->stopAllActions();
  tapHint_->setVisible(false);
  ++cutCounter_;
  if (cutCounter_ == kCuts) {
    finalSheet_->setVisible(false);
    heldCutter_->runAction(eng::Sequence::create({
        ExitLeft(0.5f, heldCutter_->getPositionY()),
        eng::CallFunc::create([this] {
          shapeCutter_->setPosition(kOffStagePoint);
          heldCutter_->setVisible(false);
        }),
        eng::DelayTime::create(0.3f),
        eng::CallFunc::create([this] {
          TapHintAnimation(TapHintBelow(kCutPoints[0]));
          busy_ = false;
        }),
    }));
    for (eng::Sprite* shape : shapes_) shape->setTag(0);
    return;
  }
  CutterBackToWait(false);  // no drag hint this time
}

void View_2_1::CutterBackToWait(bool withHint) {
  heldCutter_->runAction(eng::Sequence::create({
      eng::MoveTo::create(0.5f, startPosition_),
      eng::CallFunc::create([this] {
        shapeCutter_->setVisible(true);
        heldCutter_->setVisible(false);
      }),
      eng::DelayTime::create(0.3f),
      eng::CallFunc::create([this, withHint] {
        if (withHint) HintAnimation();
        busy_ = false;
      }),
  }));
}

void View_2_1::TapShape(int k) {
  PlaySound("SliceTap.mp3");
  busy_ = true;
  tapHint_->stopAllActions();
  tapHint_->setVisible(false);
  ++cutCounter_;
  shapes_[k]->setTag(kPlacedTag);
  shapes_[k]->setTexture(DishPicture("View_2_SliceFlorShape_%d_1.png"));
  if (cutCounter_ == 2 * kCuts) {
    runAction(eng::Sequence::create(
        {eng::DelayTime::create(1.5f), eng::CallFunc::create([this] { Completion(); })}));
    return;
  }
  for (int j = 0; j < kCuts; ++j) {
    if (shapes_[j]->getTag() != kPlacedTag) {
      TapHintAnimation(TapHintBelow(kCutPoints[j]));
      return;
    }
  }
}

void View_2_1::Completion() {
  StopAllSounds();
  PlaySound("ViewComplateSound.mp3");
  confetti_->restart();
  busy_ = false;
  panel_->EnableNextButton();
}
