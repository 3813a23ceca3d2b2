#include "game/stations/View_1.h"

#include "engine/actions/Actions.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/app/GameGlobals.h"

namespace {
// The station's numbers for its tools, which are also its steps.
enum Tool { kFlour = 1, kSalt = 2, kOil = 3, kMilk = 4, kWater = 5, kBlender = 6 };
}  // namespace

std::shared_ptr<eng::Scene> View_1::createScene() { return createStationScene<View_1>(); }

View_1::~View_1() = default;

bool View_1::init() {
  if (!initStation(1)) return false;
  dragZ_ = 11;
  BuildContent();
  BuildSteps();
  StartFirstCue();
  ListenForTouches(Keys::IgnoreBack);
  return true;
}

// The scene content, in building order (later nodes of equal z draw in front).
void View_1::BuildContent() {
  const float fit = FitScale();
  const float particle = ParticleScale();
  // clang-format off
  bowl_               = AddSprite(this,          "View_1_BowlDown.png",          Plain(193, 274),  fit,      0);
  bowlShadow_         = AddSprite(bowl_,         "View_1_BowlSwdow.png",         {171, 123},       particle, -1);
  flourLayer_         = AddSprite(bowl_,         "View_1_Bowlflor.png",          {177, 131},       1,        0, kClear);
  saltLayer_          = AddSprite(bowl_,         "View_1_Bowlslot.png",          {180, 130},       1,        0, kClear);
  oilLayer_           = AddSprite(bowl_,         "View_1_BowlOil.png",           {180, 127},       1,        0, kClear);
  milkLayer_          = AddSprite(bowl_,         "View_1_BowlMilk.png",          {180, 127},       1,        0, kClear);
  waterLayer_         = AddSprite(bowl_,         "View_1_Bowlwater.png",         {180, 127},       1,        0, kClear);
  doughLayer_         = AddSprite(bowl_,         "View_1_BowlMixImag.png",       {180, 127},       1,        0, kClear);
  bowlFront_          = AddSprite(this,          "View_1_Bowlup.png",            Plain(193, 276),  fit,      11);
  oilBottle_          = AddSprite(this,          "View_1_OilBottel.png",         Plain(911, 332),  fit,      1);
  oilStream_          = AddParticles(oilBottle_, "OilPartical.plist",            {38, 151},        particle, 0, 130);
  oilShadow_          = AddSprite(oilBottle_,    "View_1_OilBottelSedow.png",    {56, 75},         fit,      -1);
  flourBowl_          = AddSprite(this,          "View_1_FlorBowl.png",          Plain(648, 327),  fit,      1);
  flourStream_        = AddParticles(flourBowl_, "FlorPartical.plist",           {8, 57},          particle, 0, 30);
  flourInBowl_        = AddSprite(flourBowl_,    "View_1_FlorBowlflor.png",      {94, 72},         fit,      1);
  flourShadow_        = AddSprite(flourBowl_,    "View_1_FlorBowlSedow.png",     {89, 72},         fit,      -1);
  jug_                = AddSprite(this,          "View_1_Jug.png",               Plain(443, 229),  fit,      2);
  waterStream_        = AddParticles(jug_,       "WaterPartical.plist",          {3, 138},         particle, 0, 50);
  jugShadow_          = AddSprite(jug_,          "View_1_JugSedow.png",          {56, 75},         fit,      -1);
  milkBottle_         = AddSprite(this,          "View_1_MilkBotal.png",         Plain(1010, 244), fit,      2);
  milkStream_         = AddParticles(milkBottle_, "MilkParical.plist",           {43, 167},        particle, 0, 50);
  milkShadow_         = AddSprite(milkBottle_,   "View_1_MilkBotalsedow.png",    {57, 91},         fit,      -1);
  saltBottle_         = AddSprite(this,          "View_1_SlotBottle.png",        Plain(564, 216),  fit,      2);
  saltStream_         = AddParticles(saltBottle_, "SlatPartical.plist",          {29, 95},         particle, 0, 150);
  saltShadow_         = AddSprite(saltBottle_,   "View_1_SlotBottleSedow.png",   {33, 51},         fit,      -1);
  standBlender_       = AddSprite(this,          "View_1_StandBlander.png",      Plain(771, 250),  fit,      2);
  standBlenderShadow_ = AddSprite(standBlender_, "View_1_StandBlanderSedow.png", {108, 79},        fit,      -1);
  AddDragHintHand(Plain(771, 250));
  AddTapHintHand(Plain(771, 250));
  AddDropMarker(Plain(200, 307), FitScaleTimes(1.2));
  AddToolDoneSparkle(Plain(193, 274));
  AddConfetti();
  handBlender_        = AddSprite(this,          "View_1_Blander.png",           kOffStagePoint,   fit,      10);
  blenderHand_        = AddSprite(handBlender_,  "View_1_BlanderHand_1.png",     {55, -40},        fit,      -1);
  // clang-format on
}

// One row a step, in the order touches test them. Drag hints end over the bowl.
void View_1::BuildSteps() {
  // clang-format off
  SetSteps({
      // step      item           shadow        pick-up    drag-hint start   pour position      tap-hint position
      {kFlour,   flourBowl_,    flourShadow_, kTapSound, plain(668, 287),  lowered(324, 475), plain(330, 445)},
      {kSalt,    saltBottle_,   saltShadow_,  nullptr,   plain(580, 170),  lowered(290, 429), kOffStage},
      {kOil,     oilBottle_,    oilShadow_,   kTapSound, plain(924, 273),  lowered(288, 508), plain(290, 473)},
      {kMilk,    milkBottle_,   milkShadow_,  kTapSound, plain(1030, 199), lowered(303, 447), plain(324, 417)},
      {kWater,   jug_,          jugShadow_,   kTapSound, plain(455, 180),  lowered(334, 505), plain(335, 471)},
      {kBlender, standBlender_, nullptr,      kTapSound, plain(799, 213),  lowered(237, 426), kOffStage},
  }, plain(211, 245));

  // Tap pours:  angle  stream        pour sound         content layer
  Step(kFlour)->pour = {-30,   flourStream_, "FlorSound.mp3",   flourLayer_};
  Step(kOil)->pour   = {-130,  oilStream_,   "MilkSound.mp3",   oilLayer_};
  Step(kMilk)->pour  = {-50,   milkStream_,  "MilkSound.mp3",   milkLayer_};
  Step(kWater)->pour = {-50,   waterStream_, "WaterSound.mp3",  waterLayer_};
  // clang-format on

  // The salt bottle and the blender work by themselves once they are on the bowl.
  Step(kSalt)->work = [this](eng::Vec2 dropAt) {
    SaltShake(saltBottle_, saltStream_, lowered(330, 487), lowered(290, 430), dropAt.y,
              [this] { FillIn(saltLayer_); });
  };
  Step(kBlender)->work = [this](eng::Vec2 dropAt) { Blending(dropAt); };

  // The milk bottle opens when it is picked up and closes again if it comes back.
  Step(kMilk)->onPickUp = [this] { milkBottle_->setTexture("View_1_MilkBotal1.png"); };
  Step(kMilk)->onRestore = [this] { milkBottle_->setTexture("View_1_MilkBotal.png"); };

  // The stand blender stays behind; the hand blender is what the finger carries, a little higher.
  StationStep& blender = *Step(kBlender);
  blender.carried = handBlender_;
  blender.floorY = 170;
  blender.dragZ = 12;
}

void View_1::Blending(eng::Vec2 dropAt) {
  handBlender_->setTag(9);
  handBlender_->setLocalZOrder(9);
  // The blender does not tilt; it mixes, lifts 150 out of the bowl and sinks back while it
  // leaves. The step advance opens step 7: completion, no drag hint.
  handBlender_->runAction(ToolAction({
      .wait = 0.5f,
      .tiltSeconds = 0.0f,
      .sound = "GlanderSound.mp3",
      .loopSound = true,
      .onStart = [this] { FillIn(doughLayer_, 4.1f); },
      .work = {eng::Repeat::create(eng::Sequence::create({
                                       eng::MoveTo::create(0.3f, Lowered(237, 426)),
                                       eng::MoveTo::create(0.3f, Lowered(172, 422)),
                                       eng::MoveTo::create(0.3f, Lowered(237, 393)),
                                       eng::MoveTo::create(0.3f, Lowered(324, 411)),
                                       eng::MoveTo::create(0.3f, Lowered(287, 426)),
                                   }),
                                   3),
               eng::MoveTo::create(0.0f, {dropAt.x, dropAt.y + 150})},
      .exitY = dropAt.y,
  }));
  auto whirring = eng::Animation::create({"View_1_BlanderHand_1.png", "View_1_BlanderHand_2.png"}, 0.2f);
  blenderHand_->runAction(eng::Sequence::create(
      {eng::DelayTime::create(0.5f), eng::Repeat::create(eng::Animate::create(whirring), 12)}));
}
