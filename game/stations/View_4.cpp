#include "game/stations/View_4.h"

#include <cstdio>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/app/AssetName.h"
#include "game/app/GameGlobals.h"
#include "game/panel/SettingPanel.h"

namespace {

// The station's steps. Chopping: 1 take the tomato's cap off, 2 use the knife, 3 tap the onion;
// the sauce: one step a tool or knob, in the order the child cooks.
enum Step {
  kCap = 1,
  kKnife = 2,
  kOnionTap = 3,
  kOnButton = 4,
  kOil = 5,
  kOnionPlate = 6,
  kTomatoPlate = 7,
  kSalt = 8,
  kSoya = 9,
  kSpoon = 10,
  kOffButton = 11,
  kDone = 12,
};

// A knob once pressed carries this tag and is not pressed again.
constexpr int kUsedTag = 1;

// Where the cut arrow stands for each cut index (1-based), before the stroke of that index.
constexpr eng::Vec2 kTomatoCuts[] = {{593, 243}, {559, 242}, {547, 251}, {534, 240}, {509, 244}};
constexpr eng::Vec2 kOnionCuts[] = {{567, 282}, {568, 215}, {587, 245}, {567, 243},
                                    {553, 243}, {535, 245}, {516, 241}};
// Where each tomato slice grows from, to the right of its cut.
constexpr eng::Vec2 kTomatoSliceAt[] = {{600, 240}, {573, 242}, {546, 244}, {515, 246}, {500, 246}};
constexpr eng::Vec2 kOnionSliceAt{557, 245};

// Drag and tap hints point at the cutting board while the vegetables are cut, at the pan after.
constexpr Spot kBoardTarget = plain(572, 220);
constexpr Spot kPanTarget = plain(548, 386);

// The spoon's round through the pan, 0.3 s a leg, three times.
constexpr eng::Vec2 kStirRound[] = {{520, 473}, {558, 448}, {650, 464}, {578, 470}, {524, 458}};

// The per-axis fit factors: the cap and the onion squash by them and slices grow to them.
float FitX() { return screenSize.width / (screenSize.width < screenSize.height ? 640.0f : 1136.0f); }
float FitY() { return screenSize.height / (screenSize.width < screenSize.height ? 1136.0f : 640.0f); }

// Parked nodes wait this far (unscaled) off one side of the table until the stove is set.
constexpr float kParkedLeft = -1000.0f;
constexpr float kParkedRight = 1000.0f;

// The cap and the onion squash under the finger: narrower, lower, back.
std::shared_ptr<eng::FiniteTimeAction> Squash() {
  const float sx = FitX(), sy = FitY();
  return eng::Sequence::create({eng::ScaleTo::create(0.2f, 0.9f * sx, sy),
                                eng::ScaleTo::create(0.2f, sx, 0.9f * sy),
                                eng::ScaleTo::create(0.2f, sx, sy)});
}

// A cut piece waits 0.5 s, then slides off the right edge at its own height.
void Leaves(eng::Node* node) {
  node->runAction(
      eng::Sequence::create({eng::DelayTime::create(0.5f),
                             eng::MoveTo::create(0.5f, {DesignPoint(1500, 0).x, node->getPositionY()})}));
}

void Grows(eng::Sprite* slice, float seconds) {
  slice->runAction(eng::ScaleTo::create(seconds, FitX(), FitY()));
}

}  // namespace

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

// The guides and the knife with its cut arrow, in building order.
void View_4::BuildCutting() {
  const float fit = FitScale();
  AddDragHintHand(Plain(566, 156), 10);
  AddTapHintHand(Plain(771, 250));
  AddToolDoneSparkle(Plain(193, 274));
  AddConfetti();
  // clang-format off
  board_    = AddSprite(this,   "View_4_Board.png",   Plain(565, 232), fit,  1);
  knife_    = AddSprite(this,   "knife.png",          Plain(901, 227), fit,  2);
  knifeTip_ = AddSprite(knife_, "View_4_Errow_box.png", {4, 151},      0.4f, 2, kHidden);  // only its place counts
  cutArrow_ = AddSprite(this,   "View_4_Errow.png",   Plain(567, 282), fit,  10, kHidden);
  // clang-format on
  // The checkpoints stack down the arrow, one box height apart.
  float y = 113;
  for (eng::Sprite*& box : checkpoints_) {
    box = AddSprite(cutArrow_, "View_4_Errow_box.png", {17, y}, fit, 2, kHidden);
    y -= static_cast<float>(static_cast<int>(box->getContentSize().height));
  }
}

// The sauce half, built at its places and then parked off the table until Stove_Set(). Pan layers draw oil,
// onion, tomato, soya, gravy, the pan front over them.
void View_4::BuildSauce() {
  const float fit = FitScale();
  const float particle = ParticleScale();
  const float stream = static_cast<float>(0.7 * static_cast<double>(particle));
  // clang-format off
  stove_         = AddSprite(this,          "Stove.png",                  (Plain(539, 286)),       fit, 0);
  onButton_      = AddSprite(this,          "MachineOnBtn.png",           (HalfRaised(616, 245)),  fit, 2);
  offButton_     = AddSprite(this,          "MachineOffBtn.png",          (HalfRaised(656, 245)),  fit, 2);
  flames_[0]     = AddParticles(stove_,     "FirePartical.plist",         {85, 164},                         particle);
  flames_[1]     = AddParticles(stove_,     "FirePartical.plist",         {148, 158},                        particle);
  flames_[2]     = AddParticles(stove_,     "FirePartical.plist",         {217, 166},                        particle);
  pan_           = AddSprite(this,          "StovePan.png",               (Lowered(467, 436)),     fit, 0);
  oilLayer_      = AddSprite(pan_,          "Pan_oil.png",                {265, 64},                         1,   0, kClear);
  onionLayer_    = AddSprite(pan_,          "PanOnion.png",               {265, 64},                         1,   0, kClear);
  tomatoLayer_   = AddSprite(pan_,          "PanTomato.png",              {265, 64},                         1,   0, kClear);
  soyaLayer_     = AddSprite(pan_,          "PanSoya.png",                {265, 64},                         1,   0, kClear);
  gravyLayer_    = AddSprite(pan_,          "Pangravy.png",               {265, 64},                         1,   0, kClear);
  puffs_         = AddParticles(pan_,       "ColdWaterPartical.plist",    {266, 72},                         particle);
  steam_         = AddParticles(pan_,       "CloudPartical.plist",        {266, 72},                         particle);
  panFront_      = AddSprite(this,          "StovePanUp.png",             (Lowered(467, 436)),     fit, 0);
  oilBottle_     = AddSprite(this,          "View_1_OilBottel.png",       (Plain(187, 325)),       fit, 1);
  oilStream_     = AddParticles(oilBottle_, "OilPartical.plist",          {38, 151},                         stream, 0, 130);
  oilShadow_     = AddSprite(oilBottle_,    "View_1_OilBottelSedow.png",  {56, 75},                          fit, -1);
  soyaBottle_    = AddSprite(this,          "Soua_Bottal.png",            (Plain(955, 308)),      fit, 1);
  soyaStream_    = AddParticles(soyaBottle_, "SoyaPartical.plist",        {20, 137},                         stream, 0, 100);
  soyaShadow_    = AddSprite(soyaBottle_,   "Soua_Bottal-Sedow.png",      {28, 67},                          fit, -1);
  AddDropMarker(Plain(530, 400), FitScaleTimes(1.2));
  saltBottle_    = AddSprite(this,          "View_1_SlotBottle.png",      (Plain(300, 307)),       fit, 2);
  saltStream_    = AddParticles(saltBottle_, "SlatPartical.plist",        {29, 95},                          stream, 0, 150);
  saltShadow_    = AddSprite(saltBottle_,   "View_1_SlotBottleSedow.png", {33, 51},                          fit, -1);
  tomatoPlate_   = AddSprite(this,          "View_2_Plate.png",           (Plain(224, 178)),       fit, 5);
  tomatoOnPlate_ = AddSprite(tomatoPlate_,  "TamatoSlicePalate.png",      {129, 55},                         fit, 0);
  tomatoStream_  = AddParticles(tomatoPlate_, "TametoPartical.plist",     {89, 66},                          stream, 0, 45);
  onionPlate_    = AddSprite(this,          "View_2_Plate.png",           (Plain(828, 167)),      fit, 5);
  onionOnPlate_  = AddSprite(onionPlate_,   "OnionSlicePalate.png",       {125, 50},                         fit, 0);
  onionStream_   = AddParticles(onionPlate_, "OnionParical.plist",        {89, 66},                          stream, 0, 45);
  spoon_         = AddSprite(this,          "StoveSpoon.png",             (Plain(1053, 255)),     fit, 2);
  spoonShadow_   = AddSprite(spoon_,        "StoveSpoonSedow.png",        {77, 89},                          fit, -1);

  // The stove group waits left of the table, the soya bottle, the onion plate and the spoon right.
  parked_ = {
      {stove_,       kParkedLeft},  {onButton_,   kParkedLeft},  {offButton_,   kParkedLeft},
      {pan_,         kParkedLeft},  {panFront_,   kParkedLeft},  {oilBottle_,   kParkedLeft},
      {soyaBottle_,  kParkedRight}, {saltBottle_, kParkedLeft},  {tomatoPlate_, kParkedLeft},
      {onionPlate_,  kParkedRight}, {spoon_,      kParkedRight},
  };
  // clang-format on
  for (Parked& p : parked_) {
    p.home = p.node->getPosition();
    p.node->setPositionX(p.home.x + p.offset);
  }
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
  Step(kSalt)->work = [this](eng::Vec2 at) { SaltShake(at); };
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

// --- Vegetables ---------------------------------------------------------------------------------

void View_4::TomotoCreate() {
  vegetable_ = Vegetable::Tomato;
  cutIndex_ = 1;
  background_->runAction(eng::DelayTime::create(1.2f));  // touches wait while it rolls in
  const float fit = FitScale();
  tomatoBody_ = AddSprite(this, Numbered("View_4_TasmatoDown_%d.png", 1), Plain(-500, 246), fit, 2);
  tomatoCap_ = AddSprite(this, "View_4_TasmatoUp.png", Plain(-500, 243), fit, 2);
  tomatoCap_->runAction(eng::MoveTo::create(0.5f, Plain(562, 243)));
  for (int i = 0; i < kCheckpoints; ++i) {
    tomatoSlices_[i] =
        AddSprite(this, "TamatoSlice.png", Plain(kTomatoSliceAt[i].x, kTomatoSliceAt[i].y), fit, 2);
    tomatoSlices_[i]->setAnchorPoint({0.0f, 0.5f});
    tomatoSlices_[i]->setScale(0.0f, FitY());
  }
  tomatoBody_->runAction(
      eng::Sequence::create({eng::MoveTo::create(0.5f, Plain(556, 246)), eng::DelayTime::create(0.5f),
                             eng::CallFunc::create([this] { HandHintTap(); })}));
}

void View_4::OnionCreate() {
  cutIndex_ = 1;
  vegetable_ = Vegetable::Onion;
  step_ = kKnife;
  busy_ = true;  // while the onion rolls in; the knife waits for it and for the arrow to lie level
  const float fit = FitScale();
  onion_ = AddSprite(this, "View_4_Onion_Side.png", Plain(-500, 254), fit, 2);
  onionTop_ = AddSprite(this, "View_4_Onion_Side_Up.png", Plain(-500, 254), fit, 2);
  onionBottom_ = AddSprite(this, "View_4_Onion_Side_Down.png", Plain(-500, 254), fit, 2);
  for (eng::Sprite* piece : {onionTop_, onionBottom_})
    piece->runAction(eng::MoveTo::create(0.5f, Plain(561, 254)));
  peeledOnion_ = AddSprite(this, Numbered("View_4_OnionDown_%d.png", 1), Plain(559, 250), fit, 2, kHidden);
  for (int i = 0; i < kCheckpoints; ++i) {
    onionSlices_[i] = AddSprite(this, Numbered("OnionSlice_%d.png", i + 1),
                                Plain(kOnionSliceAt.x, kOnionSliceAt.y), fit, 2);
    onionSlices_[i]->setAnchorPoint({0.0f, 0.5f});
    onionSlices_[i]->setScale(0.0f, FitY());
  }
  onion_->runAction(eng::Sequence::create({eng::MoveTo::create(0.5f, Plain(561, 254)),
                                           eng::DelayTime::create(0.5f), eng::CallFunc::create([this] {
                                             RestartDragHint();
                                             cutArrow_->setRotation(-90.0f);  // the ends are cut across
                                             knifeResting_ = false;
                                             busy_ = false;
                                           })}));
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

// --- Chopping -----------------------------------------------------------------------------------

bool View_4::TapTomatoCap() {
  if (vegetable_ != Vegetable::Tomato || tomatoCap_ == nullptr ||
      !tomatoCap_->getBoundingBox().containsPoint(touchPoint_)) {
    return false;
  }
  busy_ = true;
  background_->runAction(eng::DelayTime::create(1.5f));
  PlaySound("TapTapSound.mp3");
  tapHint_->stopAllActions();
  tapHint_->setVisible(false);
  tomatoCap_->runAction(eng::Sequence::create({
      Squash(),
      eng::EaseElasticIn::create(eng::MoveTo::create(0.2f, Plain(562, 300)), 0.3f),
      eng::MoveTo::create(0.5f, Plain(-500, 300)),
      eng::Place::create(Plain(-500, 243)),
      eng::CallFunc::create([this] { Wobble(knife_); }),
      eng::CallFunc::create([this] {
        step_ = kKnife;
        RestartDragHint();  // the knife hint
        knifeResting_ = false;
        busy_ = false;
      }),
  }));
  return true;
}

bool View_4::PickUpKnife() {
  if (step_ != kKnife || knifeResting_ || !knife_->getBoundingBox().containsPoint(touchPoint_)) return false;
  dragHint_->stopAllActions();
  dragHint_->setVisible(false);
  knife_->stopAllActions();
  knife_->setRotation(0.0f);
  busy_ = true;
  startPosition_ = knife_->getPosition();
  PlaySound(kTapSound);
  dragMode_ = kKnifeMode;
  cutArrow_->setPosition(CutPosition());
  cutArrow_->setVisible(true);
  checkpointIndex_ = 1;
  for (eng::Sprite* box : checkpoints_) box->setVisible(false);
  return true;
}

bool View_4::TapOnion() {
  if (vegetable_ != Vegetable::Onion || step_ != kOnionTap || onion_ == nullptr ||
      !onion_->getBoundingBox().containsPoint(touchPoint_)) {
    return false;
  }
  busy_ = true;
  PlaySound("TapTapSound.mp3");
  tapHint_->stopAllActions();
  tapHint_->setVisible(false);
  cutArrow_->setRotation(0.0f);  // the peeled onion is cut top to bottom
  onion_->runAction(eng::Sequence::create({
      Squash(),
      eng::Hide::create(),
      eng::CallFunc::create([this] {
        peeledOnion_->setVisible(true);
        Wobble(knife_);
      }),
      eng::CallFunc::create([this] {
        step_ = kKnife;
        RestartDragHint();
        knifeResting_ = false;
        busy_ = false;
      }),
  }));
  return true;
}

eng::Vec2 View_4::CutPosition() const {
  const eng::Vec2 at =
      vegetable_ == Vegetable::Tomato ? kTomatoCuts[cutIndex_ - 1] : kOnionCuts[cutIndex_ - 1];
  return Plain(at.x, at.y);
}

eng::Vec2 View_4::KnifeTip() const { return knife_->convertToWorldSpace(knifeTip_->getPosition()); }

eng::Vec2 View_4::Checkpoint(int index) const {
  return cutArrow_->convertToWorldSpace(checkpoints_[index - 1]->getPosition());
}

// The knife sits exactly under the finger; its tip has to reach the arrow's checkpoints in order,
// with the arrow's 0.5 s pause between two of them.
void View_4::TraceStroke() {
  if (touchPoint_.y < 120.0f) touchPoint_.y = 120.0f;
  knife_->setLocalZOrder(20);
  knife_->setPosition(touchPoint_);
  if (cutArrow_->getNumberOfRunningActions() > 0) return;
  dragHint_->stopAllActions();
  dragHint_->setVisible(false);

  eng::Sprite* box = checkpoints_[checkpointIndex_ - 1];
  if (!TouchProbe(KnifeTip()).intersectsRect(TouchProbe(Checkpoint(checkpointIndex_))) || box->isVisible())
    return;
  box->setVisible(true);
  if (checkpointIndex_ < kCheckpoints) {
    PlaySound("BoxTouch.mp3");
    cutArrow_->runAction(eng::DelayTime::create(0.5f));
    ++checkpointIndex_;
    return;
  }
  StrokeDone();
  PlaySound("CutSound.mp3");
  cutArrow_->runAction(
      eng::Sequence::create({eng::DelayTime::create(0.5f), eng::Place::create(CutPosition())}));
  checkpointIndex_ = 1;
  for (eng::Sprite* checkpoint : checkpoints_) checkpoint->setVisible(false);
}

void View_4::KnifeHome(std::function<void()> then) {
  knife_->runAction(eng::Sequence::create({
      eng::DelayTime::create(0.5f),
      eng::CallFunc::create([this] { ToolDone(); }),
      eng::MoveTo::create(0.5f, startPosition_),
      eng::CallFunc::create([this, then = std::move(then)] {
        knife_->setLocalZOrder(2);
        busy_ = false;
        if (then) then();
      }),
  }));
}

// What a finished stroke does to the vegetable on the board.
void View_4::StrokeDone() {
  if (vegetable_ == Vegetable::Tomato) {
    if (cutIndex_ < 5) {
      ++cutIndex_;
      tomatoBody_->setTexture(Numbered("View_4_TasmatoDown_%d.png", cutIndex_));
      Grows(tomatoSlices_[cutIndex_ - 2], 0.5f);
      return;
    }
    cutArrow_->setVisible(false);
    toolDone_->setPosition(tomatoBody_->getPosition());
    dragMode_ = 0;
    knifeResting_ = true;
    Grows(tomatoSlices_[4], 0.5f);
    KnifeHome(nullptr);
    tomatoBody_->setVisible(false);
    for (eng::Sprite* slice : tomatoSlices_) Leaves(slice);
    if (tomatoCount_ == 2) {
      scheduleOnce([this](float) { OnionCreate(); }, 1.5f, "OnionCreate");
    } else {
      step_ = kCap;
      tomatoCount_ = 2;
      scheduleOnce([this](float) { TomotoCreate(); }, 1.5f, "TomotoCreate");
    }
    return;
  }

  switch (cutIndex_) {
    case 1:
      cutIndex_ = 2;
      onionTop_->runAction(eng::Sequence::create(
          {eng::EaseElasticInOut::create(eng::MoveTo::create(0.5f, Plain(561, 300)), 0.3f),
           eng::MoveTo::create(0.5f, Plain(-500, 300))}));
      return;
    case 2:
      cutIndex_ = 3;
      onionBottom_->runAction(eng::Sequence::create(
          {eng::EaseElasticInOut::create(eng::MoveTo::create(0.5f, Plain(561, 200)), 0.3f),
           eng::MoveTo::create(0.5f, Plain(-500, 200))}));
      cutArrow_->setVisible(false);
      toolDone_->setPosition(onion_->getPosition());
      knifeResting_ = true;  // until the onion is tapped
      KnifeHome([this] {
        step_ = kOnionTap;
        HandHintTap();
      });
      dragMode_ = 0;
      return;
    case 7:
      break;
    default:  // 3..6
      ++cutIndex_;
      peeledOnion_->setTexture(Numbered("View_4_OnionDown_%d.png", cutIndex_ - 2));
      Grows(onionSlices_[cutIndex_ - 4], 0.5f);
      return;
  }
  cutArrow_->setVisible(false);
  toolDone_->setPosition(peeledOnion_->getPosition());
  Grows(onionSlices_[4], 0.3f);
  dragMode_ = 0;
  knifeResting_ = true;
  KnifeHome(nullptr);
  peeledOnion_->setVisible(false);
  for (eng::Sprite* slice : onionSlices_) Leaves(slice);
  if (onionCount_ == 2) {
    for (eng::Node* node : {static_cast<eng::Node*>(knife_), static_cast<eng::Node*>(board_)}) {
      node->runAction(
          eng::Sequence::create({eng::DelayTime::create(1.5f),
                                 eng::MoveTo::create(0.5f, {DesignPoint(1500, 0).x, node->getPositionY()})}));
    }
    scheduleOnce([this](float) { Stove_Set(); }, 2.5f, "Stove_Set");
  } else {
    step_ = kCap;
    onionCount_ = 2;
    scheduleOnce([this](float) { OnionCreate(); }, 1.5f, "OnionCreate");
  }
}

void View_4::ReleaseKnife() {
  for (eng::Sprite* box : checkpoints_) box->setVisible(false);
  cutArrow_->setVisible(false);
  knife_->runAction(eng::Sequence::create({
      eng::MoveTo::create(0.5f, startPosition_),
      eng::CallFunc::create([this] { knife_->setLocalZOrder(2); }),
      eng::DelayTime::create(0.3f),
      eng::CallFunc::create([this] { busy_ = false; }),
  }));
  dragMode_ = 0;
}

// --- Sauce ----------------------------------------------------------------------------------------

void View_4::Stove_Set() {
  dragHintTarget_ = kPanTarget;
  for (const Parked& p : parked_) {
    if (p.node != oilBottle_) {
      p.node->runAction(eng::MoveTo::create(0.5f, p.home));
      continue;
    }
    // The oil bottle is the first tool; once it is in, the stove can be lit.
    p.node->runAction(eng::Sequence::create({eng::MoveTo::create(0.5f, p.home), eng::CallFunc::create([this] {
                                               step_ = kOnButton;
                                               HandHintTap();
                                             })}));
  }
}

// The knobs: On at step 4 lights the burners, Off at step 11 puts them out; each works once.
bool View_4::PressStoveButton() {
  eng::Sprite* knob = nullptr;
  if (step_ == kOnButton) knob = onButton_;
  if (step_ == kOffButton) knob = offButton_;
  if (knob == nullptr || knob->getTag() == kUsedTag || !knob->getBoundingBox().containsPoint(touchPoint_)) {
    return false;
  }
  PressOnce(knob, kUsedTag);
  const bool lighting = knob == onButton_;
  for (eng::ParticleSystem* flame : flames_) {
    if (lighting) {
      flame->restart();
    } else {
      flame->stop();
    }
  }
  runAction(eng::Sequence::create({eng::DelayTime::create(1.5f), eng::CallFunc::create([this, lighting] {
                                     if (lighting) {
                                       StepAdvance();
                                       return;
                                     }
                                     busy_ = false;
                                     step_ = kDone;
                                     ItemAtion();
                                   })}));
  return true;
}

void View_4::PanSteams() {
  puffs_->restart();
  steam_->restart();
  StepAdvance();
}

// A plate tips its chopped vegetable into the pan, the slide sound looping while it pours.
void View_4::PlateTip(eng::Sprite* plate, eng::ParticleSystem* stream, eng::Sprite* panLayer,
                      eng::Sprite* onPlate, eng::Vec2 dropAt) {
  plate->runAction(ToolAction({
      .wait = 0.5f,
      .angle = -45,
      .tiltSeconds = 0.3f,
      .stream = stream,
      .sound = "TametoMoveSound.mp3",
      .loopSound = true,
      .onStart =
          [panLayer, onPlate] {
            panLayer->runAction(eng::FadeTo::create(2.0f, 255));
            onPlate->runAction(eng::FadeTo::create(2.0f, 0));
          },
      .work = {eng::DelayTime::create(2.0f)},
      .exitY = dropAt.y,
  }));
}

void View_4::SaltShake(eng::Vec2 dropAt) {
  saltBottle_->runAction(ToolAction({
      .wait = 0.3f,
      .angle = -150,
      .stream = saltStream_,
      .sound = "SaltSound 2.mp3",
      .work = {eng::Repeat::create(eng::Sequence::create({eng::MoveTo::create(0.3f, Lowered(635, 575)),
                                                          eng::MoveTo::create(0.3f, Lowered(600, 530))}),
                                   3)},
      .exitY = dropAt.y,
  }));
}

// Three rounds of the pan while the gravy thickens, then the spoon lifts out and leaves.
void View_4::Stirring(eng::Vec2 dropAt) {
  std::vector<eng::FiniteActionPtr> round;
  for (eng::Vec2 p : kStirRound) round.push_back(eng::MoveTo::create(0.3f, Lowered(p.x, p.y)));
  spoon_->runAction(eng::Sequence::create({
      eng::DelayTime::create(0.5f),
      eng::CallFunc::create([this] {
        PlayLoop("SliceGlanderSound.mp3");
        gravyLayer_->runAction(
            eng::Sequence::create({eng::DelayTime::create(0.3f), eng::FadeTo::create(4.1f, 255)}));
      }),
      eng::Repeat::create(eng::Sequence::create(std::move(round)), 3),
      eng::CallFunc::create([this] {
        puffs_->stop();
        StopAllSounds();  // ends the looping stir
      }),
      eng::MoveTo::create(0.0f, {dropAt.x, dropAt.y + 150}),
      eng::DelayTime::create(0.5f),
      eng::CallFunc::create([this] { ToolDone(); }),
      eng::MoveTo::create(0.5f, {DesignPoint(-500, 0).x, dropAt.y}),
      eng::CallFunc::create([this] {
        busy_ = false;
        step_ = kOffButton;
        HandHintTap();
      }),
  }));
}
