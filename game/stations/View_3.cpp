#include "game/stations/View_3.h"

#include <cstdio>
#include <functional>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/input/Touch.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/app/AssetName.h"
#include "game/app/GameGlobals.h"
#include "game/panel/SettingPanel.h"

namespace {
// The station's steps; the drag modes of the tools are their step numbers (2 is a knob, never
// dragged).
enum Step {
  kWater = 1,
  kStoveOn = 2,
  kPlate = 3,
  kSpoon = 4,
  kOil = 5,
  kSalt = 6,
  kPacket = 7,
  kStoveOff = 8,
  kDone = 9,
};

// A stove knob that has been pressed carries this tag and is not pressed again.
constexpr int kUsedButtonTag = 11;
constexpr int kPacketCount = 4;

}  // namespace

std::shared_ptr<eng::Scene> View_3::createScene() { return createStationScene<View_3>(); }

View_3::~View_3() = default;

bool View_3::init() {
  if (!initStation(3)) return false;
  BuildContent();
  BuildSteps();
  StartFirstCue();
  ListenForTouches();
  return true;
}

// The scene content, in building order (later nodes of equal z draw in front: the pan front over
// the pan and all it holds).
void View_3::BuildContent() {
  const float fit = FitScale();
  const float particle = ParticleScale();
  const float stream = particle * 0.7f;
  const std::string pasta = Numbered("PanPasta_%d.png", MachineInt);
  // clang-format off
  stove_            = AddSprite(this,           "Stove.png",                 Plain(539, 286),   fit,    0);
  onButton_         = AddSprite(this,           "MachineOnBtn.png",          Button(616, 245),  fit,    2);
  offButton_        = AddSprite(this,           "MachineOffBtn.png",         Button(656, 245),  fit,    2);
  flames_[0]        = AddParticles(stove_,      "FirePartical.plist",        {85, 164},         particle);
  flames_[1]        = AddParticles(stove_,      "FirePartical.plist",        {148, 158},        particle);
  flames_[2]        = AddParticles(stove_,      "FirePartical.plist",        {217, 166},        particle);
  pan_              = AddSprite(this,           "StovePan.png",              Lowered(467, 436), fit,    0);
  waterLayer_       = AddSprite(pan_,           "PanWater.png",              {265, 64},         1,      0, kClear);
  pastaInPan_       = AddSprite(pan_,           pasta,                       {265, 66},         fit,    0, kClear);
  secondWaterLayer_ = AddSprite(pan_,           "PanWater.png",              {265, 64},         1,      0, kClear);
  packetPasta_      = AddSprite(pan_,           "View_3_Paket_Item_1.png",   {265, 66},         fit,    0, kClear);
  oilLayer_         = AddSprite(pan_,           "Pan_oil.png",               {265, 64},         1,      0, kClear);
  bubbles_          = AddParticles(pan_,        "PanWater.plist",            {266, 72},         particle);
  coldWaterPuffs_   = AddParticles(pan_,        "ColdWaterPartical.plist",   {266, 72},         particle);
  steam_            = AddParticles(pan_,        "CloudPartical.plist",       {266, 72},         particle);
  panFront_         = AddSprite(this,           "StovePanUp.png",            Lowered(467, 436), fit,    0);
  oilBottle_        = AddSprite(this,           "View_1_OilBottel.png",      Plain(187, 325),   fit,    1);
  oilStream_        = AddParticles(oilBottle_,  "OilPartical.plist",         {38, 151},         stream, 0, 130);
  oilShadow_        = AddSprite(oilBottle_,     "View_1_OilBottelSedow.png", {56, 75},          fit,    -1);
  jug_              = AddSprite(this,           "View_1_Jug.png",            Plain(804, 240),   fit,    2);
  waterStream_      = AddParticles(jug_,        "WaterPartical.plist",       {2, 141},          stream, 0, 50);
  jugShadow_        = AddSprite(jug_,           "View_1_JugSedow.png",       {56, 75},          fit,    -1);
  saltBottle_       = AddSprite(this,           "View_1_SlotBottle.png",     Plain(300, 307),   fit,    2);
  saltStream_       = AddParticles(saltBottle_, "SlatPartical.plist",        {29, 95},          stream, 0, 150);
  saltShadow_       = AddSprite(saltBottle_,    "View_1_SlotBottleSedow.png", {33, 51},         fit,    -1);
  spoon_            = AddSprite(this,           "StoveSpoon.png",            Plain(1030, 259),  fit,    2);
  spoonShadow_      = AddSprite(spoon_,         "StoveSpoonSedow.png",       {77, 89},          fit,    -1);
  AddDragHintHand(Plain(771, 250));
  AddTapHintHand(Plain(771, 250));
  AddDropMarker(Plain(530, 400), FitScaleTimes(1.2));
  AddToolDoneSparkle(Plain(467, 436));
  AddConfetti();
  plate_            = AddSprite(this,           "View_2_Plate.png",          Plain(182, 183),   fit,    5);
  pastaOnPlate_     = AddSprite(plate_,         pasta,                       {134, 71},         fit,    0);
  packetBox_        = AddSprite(this,           "View_3BoxPenal.png",        Plain(904, 1500),  fit,    5);
  // clang-format on
  // The packets stand in a row 18 apart, whatever their widths.
  float x = 84;
  for (int k = 1; k <= kPacketCount; ++k) {
    packets_[k - 1] = AddSprite(packetBox_, Numbered("View_3_Paket_%d.png", k), {x, 55}, fit, 5);
    x += packets_[k - 1]->getContentSize().width + 18;
  }
  heldPacket_ = AddSprite(this, "View_3_Paket_Use_1.png", kOffStagePoint, fit, 5);
}

// One row a step, in the order touches test them. Drag hints end over the pan; the knobs have no
// item in the table (TouchDown presses them) but keep their tap-hint positions here, placed as the
// knobs are, so that on a long screen the hand still stands on its knob.
void View_3::BuildSteps() {
  std::vector<StationStep> rows = {
      // clang-format off
      // step     item         shadow        pick-up    drag-hint start    pour position      tap-hint position
      {kWater,    jug_,        jugShadow_,   kTapSound, plain(813, 196),   lowered(656, 525), plain(663, 497)},
      {kStoveOn,  nullptr,     nullptr,      nullptr,   kOffStage,         kOffStage,         button(633, 220)},
      {kPlate,    plate_,      nullptr,      kTapSound, plain(198, 153),   lowered(662, 521), kOffStage},
      {kSpoon,    spoon_,      spoonShadow_, kTapSound, plain(1038, 202),  lowered(582, 485), kOffStage},
      {kOil,      oilBottle_,  oilShadow_,   kTapSound, plain(205, 269),   lowered(625, 562), plain(632, 511)},
      {kSalt,     saltBottle_, saltShadow_,  nullptr,   plain(311, 260),   lowered(600, 530), kOffStage},
      {kStoveOff, nullptr,     nullptr,      nullptr,   kOffStage,         kOffStage,         button(672, 218)},
      // clang-format on
  };
  // Four rows share step 7, one a packet; the finger carries the opened packet, not the box's.
  for (int k = 1; k <= kPacketCount; ++k) {
    eng::Sprite* packet = packets_[k - 1];
    StationStep row{kPacket, packet, nullptr, nullptr, plain(803, 482), lowered(644, 528), kOffStage};
    row.carried = heldPacket_;
    row.lift = 0;  // the held packet rides exactly under the finger
    row.onPickUp = [this, k] { OpenPacket(k); };
    row.work = [this](eng::Vec2 dropAt) { PacketPour(dropAt); };
    rows.push_back(row);
  }
  SetSteps(std::move(rows), plain(548, 386));

  // clang-format off
  // Tap pours:  angle  stream        pour sound        content layer
  Step(kWater)->pour = {-50,   waterStream_, "WaterSound.mp3", waterLayer_};
  Step(kOil)->pour   = {-130,  oilStream_,   "MilkSound.mp3",  oilLayer_};
  // clang-format on
  // After the water the stove is lit by a tap on its knob, so the tap hint follows, not a drag.
  Step(kWater)->pour.then = [this] {
    busy_ = false;
    step_ = kStoveOn;
    HandHintTap();
  };

  // The plate, the spoon, the salt and the packet work by themselves once they are on the pan.
  Step(kPlate)->work = [this](eng::Vec2 dropAt) { TipThePlate(dropAt); };
  Step(kSpoon)->work = [this](eng::Vec2 dropAt) { Stirring(dropAt); };
  // The box of packets brings its own drag hint once it is in.
  Step(kSalt)->work = [this](eng::Vec2 dropAt) {
    SaltShake(saltBottle_, saltStream_, lowered(635, 575), lowered(600, 530), dropAt.y, {},
              {eng::CallFunc::create([this] {
                busy_ = false;
                step_ = kPacket;
                ItemAtion();
              })});
  };

  // The plate rests at z 5 but comes back from a failed drag at z 2, under the packet box.
  Step(kPlate)->restZ = 2;
}

// --- Cues -------------------------------------------------------------------------------------------

void View_3::ItemAtion() {
  switch (step_) {
    case kPacket:
      SlideThePacketBoxIn();
      return;
    case kDone:
      PlaySound("ViewComplateSound.mp3");
      panel_->EnableNextButton();
      confetti_->restart();
      return;
    default:
      if (step_ < kDone) Station::ItemAtion();  // the knob steps have no item to wobble
      return;
  }
}

void View_3::SlideThePacketBoxIn() {
  packetBox_->runAction(eng::Sequence::create({
      eng::CallFunc::create([] { PlaySound("pop up Window open.mp3"); }),
      eng::EaseElasticIn::create(eng::MoveTo::create(0.5f, Lowered(904, 524)), 0.3f),
      // Only while a packet waits to be taken: after a failed drag the box slides in again, and
      // by the time it is in the child may be carrying or pouring the next packet.
      eng::CallFunc::create([this] {
        if (step_ == kPacket && !busy_) RestartDragHint();
      }),
  }));
}

// --- Touches ------------------------------------------------------------------------------------------

bool View_3::TouchDown(eng::Touch* touch) {
  if (!ReadTouch(touch)) return true;
  if (busy_) return true;
  if (StationStep* row = StepItemUnderTouch()) {
    TouchStepItem(*row);
    return true;
  }
  if (step_ == kStoveOn && onButton_->getTag() != kUsedButtonTag &&
      onButton_->getBoundingBox().containsPoint(touchPoint_)) {
    PressStoveButton(onButton_, true);
  } else if (step_ == kStoveOff && offButton_->getTag() != kUsedButtonTag &&
             offButton_->getBoundingBox().containsPoint(touchPoint_)) {
    PressStoveButton(offButton_, false);
  }
  return true;
}

void View_3::TouchMove(eng::Touch* touch) {
  if (!ReadTouch(touch)) return;
  if (dragMode_ == kPacket) {
    dragHint_->stopAllActions();
    dragHint_->setVisible(false);
  }
  DragWithShadow();
}

void View_3::OpenPacket(int k) {
  startPosition_ = touchPoint_;  // the held packet comes back to the finger's start, not into the box
  chosenPacket_ = k;
  // A packet chosen again after a failed drag replaces the stream of the one before.
  if (packetStream_ != nullptr) {
    packetStream_->removeFromParent(true);
    packetStream_ = nullptr;
  }
  packetPasta_->setTexture(Numbered("View_3_Paket_Item_%d.png", k));
  heldPacket_->setTexture(Numbered("View_3_Paket_Use_%d.png", k));
  packetStream_ =
      AddParticles(heldPacket_, Numbered("PaketPartical_%d.plist", k), {10, 113}, ParticleScale(), 20, -290);
}

// --- The stove ----------------------------------------------------------------------------------------

void View_3::PressStoveButton(eng::Sprite* button, bool lighting) {
  PressOnce(button, kUsedButtonTag);
  for (eng::ParticleSystem* flame : flames_) {
    if (lighting) {
      flame->restart();
    } else {
      flame->stop();
    }
  }
  // The water comes to the boil a moment after the flames catch; switched off, it keeps bubbling.
  std::function<void()> then;
  if (lighting) {
    then = [this] {
      bubbles_->restart();
      coldWaterPuffs_->restart();
      steam_->restart();
      StepAdvance();
    };
  } else {
    then = [this] {
      step_ = kDone;
      ItemAtion();
      busy_ = false;
    };
  }
  runAction(eng::Sequence::create({eng::DelayTime::create(1.5f), eng::CallFunc::create(std::move(then))}));
}

// --- The tools that work by themselves ----------------------------------------------------------------

void View_3::TipThePlate(eng::Vec2 dropAt) {
  plate_->runAction(eng::Sequence::create({
      eng::DelayTime::create(0.5f),
      eng::RotateTo::create(0.3f, -45),
      eng::CallFunc::create([this] {
        PlaySound("VagSound.mp3");
        pastaInPan_->runAction(eng::FadeTo::create(0.3f, 255));
        pastaOnPlate_->runAction(eng::FadeTo::create(0.3f, 0));
      }),
      eng::DelayTime::create(0.5f),
      eng::RotateTo::create(0.0f, 0),
      eng::CallFunc::create([this] { ToolDone(); }),
      ExitLeft(0.5f, dropAt.y),
      eng::CallFunc::create([this] { StepAdvance(); }),
  }));
}

void View_3::Stirring(eng::Vec2 dropAt) {
  Stir(spoon_, secondWaterLayer_, dropAt, {}, [this] { StepAdvance(); });
}

void View_3::PacketPour(eng::Vec2 dropAt) {
  heldPacket_->runAction(ToolAction({
      .wait = 0.3f,
      .angle = -70,
      .stream = packetStream_,
      .sound = "PaketSound.mp3",
      .onStart = [this] { packetPasta_->runAction(eng::FadeTo::create(3.0f, 255)); },
      .work = {eng::DelayTime::create(3.5f)},
      .exitY = dropAt.y,
      // The stove is switched off by a tap on its knob.
      .then = {eng::CallFunc::create([this] {
        busy_ = false;
        step_ = kStoveOff;
        HandHintTap();
      })},
  }));
}
