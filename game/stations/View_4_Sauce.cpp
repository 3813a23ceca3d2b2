// The sauce half of the fourth station: the stove, the pan and the sauce tools, parked off the
// table until the vegetables are cut, the two knobs and the tools' own sequences.
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/app/GameGlobals.h"
#include "game/stations/View_4.h"

namespace {

// A knob once pressed carries this tag and is not pressed again.
constexpr int kUsedTag = 1;

// Parked nodes wait this far (unscaled) off one side of the table until the stove is set.
constexpr float kParkedLeft = -1000.0f;
constexpr float kParkedRight = 1000.0f;

}  // namespace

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

// Three rounds of the pan while the gravy thickens, then the spoon lifts out and leaves.
void View_4::Stirring(eng::Vec2 dropAt) {
  Stir(
      spoon_, gravyLayer_, dropAt, [this] { puffs_->stop(); },
      [this] {
        busy_ = false;
        step_ = kOffButton;
        HandHintTap();
      });
}
