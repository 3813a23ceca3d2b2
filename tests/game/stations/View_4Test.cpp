// The chopping and sauce station played in virtual time: the tomato caps, the knife strokes along
// the cut arrow and their checkpoints, the onions, the knife's rest, then the stove knobs, the
// sauce tools on the pan and completion.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/app/GameGlobals.h"
#include "game/panel/SettingPanel.h"
#include "game/stations/StationPlacement.h"
#include "game/stations/View_4.h"
#include "tests/game/stations/StationFixture.h"
#include "tests/support/Near.h"

namespace {

using eng::test::near;
using testing::ElementsAre;

// Drives the station through simulated touches on a virtual clock. Finger positions are worked out
// from the live sprites, so the helpers follow the arrow and knife wherever the station has moved
// them. advance() waits a relative time, while stepTo() takes a moment on the same clock as now().
// Many tests therefore note a time and then check just before and just after an expected event.
class View4Test : public station_test::StationFixture {
 protected:
  // The base fixture has to be up before open() can look for sprites. A failed ASSERT inside
  // open() returns only from open(), but googletest still skips the test body after a fatal
  // failure during SetUp.
  void SetUp() override {
    StationFixture::SetUp();
    open();
  }

  // Opens the station on the screen the fixture was started on.
  void open() {
    // Sprites are found by texture name, so this must run after the station is built and again if
    // the station is reopened on another screen. The null check matters because the helpers
    // dereference these four without looking.
    station_ = openStation<View_4>();
    ASSERT_NE(station_, nullptr);
    knife_ = sprite("knife.png");
    arrow_ = sprite("View_4_Errow.png");
    tapHand_ = sprite("head_click1.png");
    dragHand_ = handAt(10);
    for (eng::Sprite* s : {knife_, arrow_, tapHand_, dragHand_}) ASSERT_NE(s, nullptr);
  }

  // The one of its kind that is on the board now (finished vegetables lie off to the sides).
  eng::Sprite* onBoard(const std::string& file) const {
    // Both tomatoes and both onions use the same texture files, so the name alone is ambiguous.
    // The bounds leave out a piece that has gone off screen, such as a tapped cap resting at x
    // -500.
    return spriteIf([&](const eng::Sprite& s) {
      return s.getTextureName() == file && s.getPositionX() > 0 && s.getPositionX() < 1136;
    });
  }
  eng::Sprite* checkpoint(int k) const {
    // k counts from 1 to 5 while the children count from 0. The cast is unchecked, so the arrow's
    // first five children must be sprites, in the order a stroke passes them.
    return static_cast<eng::Sprite*>(arrow_->getChildren()[k - 1].get());
  }

  // Where the finger must be for the knife's tip to sit on checkpoint k (the knife is upright
  // while it is held).
  eng::Vec2 fingerFor(int k) const {
    // Taking the knife's position away from the tip's world position leaves the offset from knife
    // to tip, which is then taken off the checkpoint. If the offset is (10, 60) and the checkpoint
    // lies at (600, 300), the finger goes to (590, 240). This relies on the held knife sitting at
    // the finger, and a rotated knife would give a different offset.
    const eng::Vec2 tip = knife_->convertToWorldSpace({4, 151}) - knife_->getPosition();
    return arrow_->convertToWorldSpace(checkpoint(k)->getPosition()) - tip;
  }
  void tipOn(int k) { engine_->move(fingerFor(k)); }
  // One stroke: the tip through the five checkpoints with the arrow's pause between them.
  void stroke() {
    // The 0.55 s wait just clears the 0.5 s that must pass between checkpoints. A stroke takes 5 x
    // 0.55 = 2.75 s and returns 0.55 s after its fifth checkpoint, the one that makes the cut.
    // Callers that need the moment of the cut subtract that 0.55 s.
    for (int k = 1; k <= 5; ++k) {
      tipOn(k);
      advance(0.55);
    }
  }
  void waitUntilFree() {
    // Two separate gates hold touches back: the busy flag and the entry guard. One can be over
    // while the other still runs, as after a cap tap, so a touch is sent once both are clear.
    engine_->stepUntil([&] { return !station_->isBusy() && !station_->isEntryGuardRunning(); });
  }
  void tapOn(eng::Node* node) { engine_->tap(centreOf(node)); }
  void pickUpKnife() {
    waitUntilFree();
    // Leaves the finger down on purpose, so the caller can go on with strokes and must finish with
    // up(). Drag mode 1 means the knife is in hand. The ASSERT leaves this helper only, so the
    // calling code carries on after a failure.
    engine_->down(centreOf(knife_));
    ASSERT_EQ(station_->dragMode(), 1) << "the knife was not picked up at step " << station_->stepCounter();
  }
  // Tapping the cap moves step 1 to step 2, where the knife may be taken, and pickUpKnife() waits
  // out the touch guard that the tap starts. The fifth stroke ends the drag by itself, so the
  // closing up() merely lifts the finger.
  void cutTomato() {
    waitUntilFree();
    ASSERT_EQ(station_->stepCounter(), 1);
    tapOn(onBoard("View_4_TasmatoUp.png"));
    pickUpKnife();
    for (int i = 0; i < 5; ++i) stroke();
    engine_->up(fingerFor(5));
  }
  // An onion takes seven strokes in two pick-ups: two for the ends, then five slices after the
  // onion has been tapped. The second end cut takes the knife out of the hand, which is why it is
  // picked up again.
  void cutOnion() {
    pickUpKnife();
    stroke();
    stroke();
    engine_->up(fingerFor(5));
    waitUntilFree();
    tapOn(onBoard("View_4_Onion_Side.png"));
    pickUpKnife();
    for (int i = 0; i < 5; ++i) stroke();
    engine_->up(fingerFor(5));
  }
  // Both tomatoes and both onions; returns the time of the very last stroke.
  double chopEverything() {
    // The 1.6 s waits are needed because the station is free again about 1.05 s after the last
    // cut, while the next vegetable comes at about 1.5 s. Waiting only until free would look for a
    // cap that is not there yet. With the stroke's own 0.55 s, the next helper starts 2.15 s after
    // the cut.
    cutTomato();
    advance(1.6);
    cutTomato();
    advance(1.6);
    cutOnion();
    advance(1.6);
    cutOnion();
    // The last stroke waits 0.55 s after its fifth checkpoint, so this steps back to the moment of
    // the cut itself. Callers time the stove's arrival from there.
    return now() - 0.55;
  }
  static std::string text(eng::Vec2 p) { return std::to_string(p.x) + ", " + std::to_string(p.y); }

  // Plain pointers into the scene, which owns the sprites. They are valid for the station that
  // open() last created.
  View_4* station_ = nullptr;
  eng::Sprite* knife_ = nullptr;
  eng::Sprite* arrow_ = nullptr;
  eng::Sprite* tapHand_ = nullptr;
  eng::Sprite* dragHand_ = nullptr;
};

TEST_F(View4Test, SetsItsLevelAndKeepsTheStoveParkedWhileTheFirstTomatoRollsIn) {
  EXPECT_EQ(WhichLevel, 4);
  EXPECT_EQ(station_->stepCounter(), 1);
  EXPECT_TRUE(station_->isBusy()) << "nothing is touchable until the first cap is cued";
  EXPECT_LT(sprite("Stove.png")->getPositionX(), 0.0f) << "parked left";
  EXPECT_GT(sprite("StoveSpoon.png")->getPositionX(), 1136.0f) << "parked right";
  EXPECT_EQ(sprite("View_4_TasmatoUp.png"), nullptr);
  // Expected moments are probed with a margin of 0.05 s, so an event due at 1.0 s is looked for at
  // 1.05 s.
  stepTo(1.05);
  ASSERT_NE(sprite("View_4_TasmatoUp.png"), nullptr) << "TomotoCreate runs at 1.0 s";
  stepTo(1.55);
  EXPECT_TRUE(near(sprite("View_4_TasmatoDown_1.png")->getPosition(), Plain(556, 246)));
  EXPECT_EQ(sprite("TamatoSlice.png")->getScaleX(), 0.0f) << "slices have no width yet";
}

TEST_F(View4Test, TheCapTakesATapOnlyOnceItsGuardAndItsTapHintAreOver) {
  eng::Sprite* cap = nullptr;
  stepTo(1.05);
  cap = sprite("View_4_TasmatoUp.png");
  // The tomato comes at 1.0 s, so its guard ends at 2.2 s. At 2.3 s a refused tap therefore shows
  // that the guard is not the only thing holding touches back.
  stepTo(2.3);  // the tomato's own 1.2 s guard is over, the tap hint not yet
  tapOn(cap);
  tapOn(knife_);
  EXPECT_TRUE(effects().empty()) << audioLog();
  stepTo(2.55);
  EXPECT_TRUE(tapHand_->isVisible());
  EXPECT_TRUE(near(tapHand_->getPosition(), Plain(561, 214)));
  stepTo(2.75);
  tapOn(knife_);
  EXPECT_EQ(station_->dragMode(), 0) << "the knife waits for the cap (step 1)";
  tapOn(cap);
  // This also covers the knife tap just before it, since a pick-up would have put TapSound.mp3 in
  // the list.
  EXPECT_THAT(effects(), ElementsAre("TapTapSound.mp3"));
  EXPECT_FALSE(tapHand_->isVisible());
  EXPECT_TRUE(station_->isEntryGuardRunning()) << "a cap tap holds touches for 1.5 s";
  advance(1.35);
  EXPECT_TRUE(near(cap->getPosition(), Plain(-500, 243)));
  EXPECT_EQ(station_->stepCounter(), 2);
  EXPECT_FALSE(station_->isBusy());
  EXPECT_GT(knife_->getNumberOfRunningActions(), 0u) << "the knife wobbles";
  EXPECT_TRUE(dragHand_->isVisible()) << "the knife hint runs";
}

TEST_F(View4Test, CheckpointsCountOnlyInOrderAndHalfASecondApart) {
  waitUntilFree();
  tapOn(sprite("View_4_TasmatoUp.png"));
  pickUpKnife();
  EXPECT_TRUE(arrow_->isVisible());
  EXPECT_TRUE(near(arrow_->getPosition(), Plain(593, 243)));
  // No frame has run since the knife was picked up, so the pick-up's TapSound.mp3 carries this
  // same time and is the first entry in the list checked at the end.
  const double start = now();

  tipOn(3);
  EXPECT_FALSE(checkpoint(3)->isVisible()) << "jumping ahead counts for nothing";
  EXPECT_EQ(station_->checkpointIndex(), 1);
  EXPECT_FALSE(dragHand_->isVisible());
  tipOn(1);
  EXPECT_TRUE(checkpoint(1)->isVisible());
  // One frame passes between the two checkpoints, far less than the 0.5 s pause. The refused touch
  // makes no BoxTouch.mp3, so the final list holds two for the three tries on checkpoints 1 and 2.
  engine_->step();
  tipOn(2);
  EXPECT_FALSE(checkpoint(2)->isVisible()) << "within 0.5 s of the last checkpoint";
  advance(0.5);
  tipOn(2);
  EXPECT_TRUE(checkpoint(2)->isVisible()) << "it counts once the pause is over";
  EXPECT_THAT(effectsSince(start), ElementsAre("TapSound.mp3", "BoxTouch.mp3", "BoxTouch.mp3"));
}

TEST_F(View4Test, EachStrokeCutsTheTomatoAndTheFifthSendsItOffForASecondOne) {
  waitUntilFree();
  tapOn(sprite("View_4_TasmatoUp.png"));
  pickUpKnife();
  eng::Sprite* body = sprite("View_4_TasmatoDown_1.png");
  // Where the arrow waits for cuts 2 to 5. The cut index starts at 1, so after the first stroke (i
  // = 0) the index and the body's texture number are both 2 and the arrow is at cuts[0].
  const std::vector<eng::Vec2> cuts = {Plain(559, 242), Plain(547, 251), Plain(534, 240), Plain(509, 244)};
  for (int i = 0; i < 4; ++i) {
    stroke();
    EXPECT_EQ(station_->cutIndex(), i + 2);
    EXPECT_EQ(body->getTextureName(), "View_4_TasmatoDown_" + std::to_string(i + 2) + ".png");
    EXPECT_TRUE(near(arrow_->getPosition(), cuts[i]))
        << "cut " << i + 2 << " at " << text(arrow_->getPosition());
    EXPECT_FALSE(checkpoint(5)->isVisible());
    EXPECT_EQ(station_->dragMode(), 1) << "the knife stays in hand between strokes";
  }
  EXPECT_EQ(startsOf("CutSound.mp3").size(), 4u);

  // The fifth stroke is written out with the wait before each later checkpoint instead of after
  // it. That way now() is the exact moment of the cut, with no 0.55 s to subtract.
  tipOn(1);
  for (int k = 2; k <= 5; ++k) {
    advance(0.55);
    tipOn(k);
  }
  const double last = now();
  EXPECT_EQ(station_->dragMode(), 0);
  EXPECT_FALSE(arrow_->isVisible());
  EXPECT_FALSE(body->isVisible());
  engine_->up(fingerFor(5));
  stepTo(last + 0.55);
  EXPECT_NEAR(startsOf("PARTICLE2.mp3").back() - last, 0.5, 0.02);
  stepTo(last + 1.05);
  EXPECT_FALSE(station_->isBusy());
  EXPECT_TRUE(near(knife_->getPosition(), Plain(901, 227)));
  EXPECT_EQ(station_->stepCounter(), 1);
  EXPECT_EQ(station_->tomatoCount(), 2);
  // findAll() visits nodes of any kind, so the cast filters out those that are not sprites before
  // the texture name is read.
  for (eng::Node* slice : engine_->findAll([](const eng::Node& n) {
         const auto* s = dynamic_cast<const eng::Sprite*>(&n);
         return s != nullptr && s->getTextureName() == "TamatoSlice.png";
       })) {
    EXPECT_GT(slice->getPositionX(), 1136.0f) << "the slices leave to the right";
  }
  tapOn(knife_);
  EXPECT_EQ(station_->dragMode(), 0) << "no knife at step 1";
  // The checks at 1.45 s and 1.55 s bracket the second tomato's arrival. onBoard() is used here so
  // that the first tomato's cap, gone to the left, does not count.
  stepTo(last + 1.45);
  EXPECT_EQ(onBoard("View_4_TasmatoUp.png"), nullptr);
  stepTo(last + 1.55);
  EXPECT_NE(sprite("View_4_TasmatoUp.png"), nullptr);
  EXPECT_TRUE(station_->isEntryGuardRunning()) << "the second tomato holds touches for 1.2 s";
}

TEST_F(View4Test, LettingGoMidStrokeHidesTheArrowAndTheNextPickUpRestartsTheStroke) {
  waitUntilFree();
  tapOn(sprite("View_4_TasmatoUp.png"));
  pickUpKnife();
  stroke();
  tipOn(1);
  advance(0.55);
  tipOn(2);
  engine_->up(fingerFor(2));
  EXPECT_EQ(station_->dragMode(), 0);
  EXPECT_FALSE(arrow_->isVisible());
  for (int k = 1; k <= 5; ++k) EXPECT_FALSE(checkpoint(k)->isVisible()) << "checkpoint " << k;
  // Letting go has two phases: at 0.52 s the knife is already home at its resting z order, yet the
  // station stays busy until some time before 0.82 s.
  advance(0.52);
  EXPECT_TRUE(near(knife_->getPosition(), Plain(901, 227)));
  EXPECT_EQ(knife_->getLocalZOrder(), 2);
  EXPECT_TRUE(station_->isBusy());
  advance(0.3);
  EXPECT_FALSE(station_->isBusy());
  EXPECT_FALSE(dragHand_->isVisible()) << "no hint until the next vegetable or step";

  pickUpKnife();
  EXPECT_TRUE(arrow_->isVisible());
  EXPECT_TRUE(near(arrow_->getPosition(), Plain(559, 242))) << "the second cut, kept";
  // A pick-up resets the checkpoints but not the cuts. The one full stroke moved the cut index
  // from 1 to 2 and that stays, while the half-done stroke is lost and starts over at checkpoint
  // 1.
  EXPECT_EQ(station_->cutIndex(), 2);
  EXPECT_EQ(station_->checkpointIndex(), 1);
  for (int k = 1; k <= 5; ++k) EXPECT_FALSE(checkpoint(k)->isVisible()) << "checkpoint " << k;
}

TEST_F(View4Test, TheOnionsEndsAreCutAlongALevelArrowAndTheOnionMustBeTappedBeforeTheKnifeAgain) {
  cutTomato();
  advance(1.6);
  cutTomato();
  const double last = now() - 0.55;
  // Falls in the gap where the knife is back and touches are accepted, but the onion has not
  // replaced the tomato yet.
  stepTo(last + 1.2);
  EXPECT_FALSE(station_->isBusy());
  tapOn(knife_);
  EXPECT_EQ(station_->dragMode(), 0) << "the knife is home but there is nothing to cut yet";
  stepTo(last + 1.55);
  ASSERT_EQ(station_->vegetable(), View_4::Vegetable::Onion) << "the second tomato brings the onion";
  EXPECT_EQ(station_->stepCounter(), 2);
  tapOn(knife_);
  EXPECT_EQ(station_->dragMode(), 0) << "the knife waits for the onion to be in";

  pickUpKnife();
  EXPECT_FLOAT_EQ(arrow_->getRotation(), -90.0f);
  EXPECT_TRUE(near(arrow_->getPosition(), Plain(567, 282)));
  // fingerFor() goes through world space, so it follows the arrow's -90 degree turn without
  // special handling. Rising x at equal y shows that the checkpoints now run level.
  EXPECT_LT(fingerFor(1).x, fingerFor(5).x) << "the ends are cut left to right";
  EXPECT_FLOAT_EQ(fingerFor(1).y, fingerFor(5).y);
  stroke();
  EXPECT_EQ(station_->cutIndex(), 2);
  EXPECT_TRUE(near(arrow_->getPosition(), Plain(568, 215)));
  stroke();
  EXPECT_EQ(station_->cutIndex(), 3);
  EXPECT_EQ(station_->dragMode(), 0);
  engine_->up(fingerFor(5));
  waitUntilFree();
  EXPECT_EQ(station_->stepCounter(), 3);
  tapOn(knife_);
  EXPECT_EQ(station_->dragMode(), 0) << "the onion is tapped first";
  advance(0.6);
  EXPECT_TRUE(tapHand_->isVisible());
  EXPECT_TRUE(near(tapHand_->getPosition(), Plain(579, 215)));

  eng::Sprite* peeled = sprite("View_4_OnionDown_1.png");
  EXPECT_FALSE(peeled->isVisible());
  tapOn(onBoard("View_4_Onion_Side.png"));
  // The tap turns the arrow upright again for the slices and, once the peeled onion shows, sets
  // step 3 back to step 2 so that the knife can be taken.
  EXPECT_FLOAT_EQ(arrow_->getRotation(), 0.0f);
  advance(0.65);
  EXPECT_TRUE(peeled->isVisible());
  EXPECT_EQ(station_->stepCounter(), 2);
  pickUpKnife();
  EXPECT_TRUE(near(arrow_->getPosition(), Plain(587, 245)));
  stroke();
  EXPECT_EQ(peeled->getTextureName(), "View_4_OnionDown_2.png");
  // The cut index runs on from the two end cuts instead of starting again: the first slice takes
  // it from 3 to 4, while the peeled onion's texture goes from 1 to 2.
  EXPECT_EQ(station_->cutIndex(), 4);
}

TEST_F(View4Test, AfterTheLastOnionTheKnifeStaysOutOfUseAndTheStoveComesIn) {
  const double last = chopEverything();
  stepTo(last + 1.2);
  EXPECT_FALSE(station_->isBusy());
  // Step 2 is also the step at which the knife is normally picked up, so the refusal below has to
  // come from something other than the step number.
  EXPECT_EQ(station_->stepCounter(), 2);
  tapOn(knife_);
  EXPECT_EQ(station_->dragMode(), 0) << "the knife's work is done";
  stepTo(last + 2.1);
  EXPECT_GT(knife_->getPositionX(), 1136.0f) << "the knife leaves to the right";
  stepTo(last + 2.45);
  EXPECT_LT(sprite("Stove.png")->getPositionX(), 0.0f);
  stepTo(last + 3.05);
  EXPECT_TRUE(near(sprite("Stove.png")->getPosition(), Plain(539, 286)));
  EXPECT_TRUE(near(sprite("StoveSpoon.png")->getPosition(), Plain(1053, 255)));
  EXPECT_EQ(station_->stepCounter(), 4);
  EXPECT_EQ(startsOf("CutSound.mp3").size(), 24u) << "ten tomato strokes and fourteen onion strokes";
}

TEST_F(View4Test, TheVegetablesLieOnACuttingBoardThatLeavesWithTheKnife) {
  eng::Sprite* board = sprite("View_4_Board.png");
  ASSERT_NE(board, nullptr);
  stepTo(2.0);
  eng::Sprite* tomato = sprite("View_4_TasmatoDown_1.png");
  ASSERT_NE(tomato, nullptr);
  // Box and position are compared as they are, and z orders are local, so these checks mean
  // something only while board, vegetable and knife share one parent.
  EXPECT_TRUE(board->getBoundingBox().containsPoint(tomato->getPosition()));
  EXPECT_LT(board->getLocalZOrder(), tomato->getLocalZOrder()) << "the board lies under the vegetable";
  EXPECT_LT(board->getLocalZOrder(), knife_->getLocalZOrder());
  const double last = chopEverything();
  stepTo(last + 1.2);
  EXPECT_TRUE(near(board->getPosition(), Plain(565, 232))) << "it stays while the last pieces go";
  stepTo(last + 2.1);
  EXPECT_GT(board->getPositionX(), 1136.0f) << "the board leaves to the right with the knife";
}

// --- The sauce ------------------------------------------------------------------------------

class View4SauceTest : public View4Test {
 protected:
  // Plays the whole chopping part first, so a sauce test begins at step 4 with the stove at rest.
  // The names are checked before the lookups because the tests use the pointers without null
  // checks.
  void SetUp() override {
    View4Test::SetUp();
    const double last = chopEverything();
    stepTo(last + 3.05);
    ASSERT_EQ(station_->stepCounter(), 4);
    for (const char* file :
         {"MachineOnBtn.png", "MachineOffBtn.png", "View_1_OilBottel.png", "View_2_Plate.png",
          "View_1_SlotBottle.png", "Soua_Bottal.png", "StoveSpoon.png"}) {
      ASSERT_NE(sprite(file), nullptr) << file;
    }
    on_ = sprite("MachineOnBtn.png");
    off_ = sprite("MachineOffBtn.png");
    oil_ = sprite("View_1_OilBottel.png");
    salt_ = sprite("View_1_SlotBottle.png");
    soya_ = sprite("Soua_Bottal.png");
    spoon_ = sprite("StoveSpoon.png");
    // Both plates have the same texture, so they are told apart by the half of the 1136 wide
    // screen they rest on, split at 568. This works only before a plate is moved, hence the stored
    // pointers.
    tomatoPlate_ = spriteIf([](const eng::Sprite& s) {
      return s.getTextureName() == "View_2_Plate.png" && s.getPositionX() < 568;
    });
    onionPlate_ = spriteIf([](const eng::Sprite& s) {
      return s.getTextureName() == "View_2_Plate.png" && s.getPositionX() > 568;
    });
  }

  std::vector<eng::ParticleSystem*> flames() const {
    std::vector<eng::ParticleSystem*> out;
    for (const auto& child : sprite("Stove.png")->getChildren()) {
      // Every child of the stove is taken for a flame. A child of another type would enter the
      // list as null, and the tests dereference the entries.
      out.push_back(dynamic_cast<eng::ParticleSystem*>(child.get()));
    }
    return out;
  }
  // Counts only the particle systems among the pan's children, in child order, so puffs() and
  // steam() depend on the order in which the two were attached. at() throws on a missing one
  // instead of reading past the end.
  eng::ParticleSystem* panParticles(std::size_t i) const {
    std::vector<eng::ParticleSystem*> out;
    for (const auto& child : sprite("StovePan.png")->getChildren()) {
      if (auto* p = dynamic_cast<eng::ParticleSystem*>(child.get())) out.push_back(p);
    }
    return out.at(i);
  }
  eng::ParticleSystem* puffs() const { return panParticles(0); }
  eng::ParticleSystem* steam() const { return panParticles(1); }

  // Drags `item` onto the pan, one move a frame, letting go at the drop; returns its time.
  double dropOnPan(eng::Node* item) {
    waitUntilFree();
    const eng::Vec2 from = centreOf(item), to = Plain(530, 400);
    engine_->down(from);
    // Covers the way in twelve equal parts: from x 170 to 530 that is 30 per move. The station
    // takes the item from the finger as soon as it reaches the pan, before any up(), so the loop
    // stops there and now() is the true drop time.
    for (int i = 1; i <= 12; ++i) {
      const float f = static_cast<float>(i) / 12.0f;
      engine_->move({from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f});
      if (station_->dragMode() == 0) break;
      engine_->step();
    }
    EXPECT_EQ(station_->dragMode(), 0) << "no drop on the pan";
    const double drop = now();
    engine_->up(to);
    return drop;
  }
  void pourByTap(eng::Sprite* bottle) {
    dropOnPan(bottle);
    // The bottle refuses taps for 0.7 s after the drop, so 0.8 s is just late enough. The 3.6 s
    // then outlast the pouring, whose step change is in by 3.55 s after the tap.
    advance(0.8);
    tapOn(bottle);
    advance(3.6);
  }
  void pressOn() {
    waitUntilFree();
    tapOn(on_);
    advance(1.55);
  }
  // Goes from step 4 to 10, one step per action: knob 5, oil 6, onion 7, tomato 8, salt 9, soya
  // 10. Each wait slightly exceeds the time that item needs, about 3.8 s for a plate and 3.3 s for
  // the salt.
  void playUpToTheSpoon() {
    pressOn();
    pourByTap(oil_);
    dropOnPan(onionPlate_);
    advance(3.9);
    dropOnPan(tomatoPlate_);
    advance(3.9);
    dropOnPan(salt_);
    advance(3.5);
    pourByTap(soya_);
    ASSERT_EQ(station_->stepCounter(), 10);
  }

  eng::Sprite* on_ = nullptr;
  eng::Sprite* off_ = nullptr;
  eng::Sprite* oil_ = nullptr;
  eng::Sprite* salt_ = nullptr;
  eng::Sprite* soya_ = nullptr;
  eng::Sprite* spoon_ = nullptr;
  eng::Sprite* tomatoPlate_ = nullptr;
  eng::Sprite* onionPlate_ = nullptr;
};

TEST_F(View4SauceTest, TheOnKnobLightsTheFlamesOnceAndCuesTheOilBottle) {
  EXPECT_TRUE(near(tapHand_->getPosition(), HalfRaised(633, 220)));
  for (eng::ParticleSystem* flame : flames()) EXPECT_FALSE(flame->isActive());
  waitUntilFree();
  const double press = now();
  tapOn(off_);
  tapOn(oil_);
  EXPECT_TRUE(effectsSince(press).empty()) << "only the On knob works at step 4\n" << audioLog();
  tapOn(on_);
  EXPECT_THAT(effectsSince(press), ElementsAre("Btnon.mp3"));
  EXPECT_FALSE(tapHand_->isVisible());
  for (eng::ParticleSystem* flame : flames()) EXPECT_TRUE(flame->isActive());
  stepTo(press + 1.45);
  EXPECT_EQ(station_->stepCounter(), 4);
  stepTo(press + 1.55);
  EXPECT_EQ(station_->stepCounter(), 5);
  EXPECT_GT(oil_->getNumberOfRunningActions(), 0u) << "the oil bottle wobbles";
  EXPECT_TRUE(dragHand_->isVisible());
  // The hand is already moving when it is sampled, so the tolerance is wide. It is still small
  // beside the 343 units it travels in x towards the pan.
  EXPECT_TRUE(near(dragHand_->getPosition(), Plain(205, 269), 12.0f))
      << "the hint starts at the bottle: " << text(dragHand_->getPosition());
  advance(1.9);
  EXPECT_TRUE(near(dragHand_->getPosition(), Plain(548, 386), 20.0f))
      << "and ends over the pan: " << text(dragHand_->getPosition());
}

TEST_F(View4SauceTest, TheOilBottlePoursOnATapOnlyOnceItStandsOnThePan) {
  pressOn();
  const double pick = now();
  // Down and up on the spot count as picking the bottle up and letting it go, so it returns to its
  // place instead of pouring.
  tapOn(oil_);
  EXPECT_THAT(effectsSince(pick), ElementsAre("TapSound.mp3")) << "a tap before the drop is a pick-up";
  advance(0.85);
  EXPECT_TRUE(near(oil_->getPosition(), Plain(187, 325)));
  EXPECT_EQ(oil_->getLocalZOrder(), 1);

  const double drop = dropOnPan(oil_);
  advance(0.3);
  EXPECT_TRUE(near(oil_->getPosition(), Lowered(625, 562)));
  // The taps at 0.6 s and 0.8 s lie on either side of the 0.7 s refusal, so the first must stay
  // silent and the second must pour.
  stepTo(drop + 0.6);
  tapOn(oil_);
  EXPECT_EQ(startsOf("MilkSound.mp3").size(), 0u) << "refused for 0.7 s after the drop";
  stepTo(drop + 0.8);
  EXPECT_TRUE(near(tapHand_->getPosition(), Plain(632, 511)));
  const double tap = now();
  tapOn(oil_);
  advance(0.35);
  EXPECT_THAT(effectsSince(tap), ElementsAre("TapSound.mp3", "MilkSound.mp3"));
  EXPECT_FLOAT_EQ(oil_->getRotation(), -130.0f);
  EXPECT_FALSE(puffs()->isActive());
  stepTo(tap + 3.55);
  EXPECT_EQ(station_->stepCounter(), 6);
  EXPECT_EQ(sprite("Pan_oil.png")->getOpacity(), 255);
  EXPECT_TRUE(puffs()->isActive());
  EXPECT_TRUE(steam()->isActive());
  EXPECT_GT(onionPlate_->getNumberOfRunningActions(), 0u) << "the onion plate is cued next";
}

TEST_F(View4SauceTest, ThePlatesAndTheSaltWorkByThemselvesAndOnlyTheSaltIsPickedUpSilently) {
  pressOn();
  pourByTap(oil_);
  ASSERT_EQ(station_->stepCounter(), 6);

  struct Case {
    const char* name;
    eng::Sprite* item;
    const char* layer;  // fills the pan; nullptr: nothing to see in the pan
    std::vector<std::string> sounds;
    double stepAt;  // after the drop
  };
  const std::vector<Case> cases = {
      {"onion plate",
       onionPlate_,
       "PanOnion.png",
       {"TapSound.mp3", "TametoMoveSound.mp3", "PARTICLE2.mp3"},
       3.8},
      {"tomato plate",
       tomatoPlate_,
       "PanTomato.png",
       {"TapSound.mp3", "TametoMoveSound.mp3", "PARTICLE2.mp3"},
       3.8},
      {"salt bottle", salt_, nullptr, {"SaltSound 2.mp3", "PARTICLE2.mp3"}, 3.3},
  };
  // The cases build on each other: each starts from the step the one before has reached, so their
  // order is the cooking order and cannot be changed freely.
  for (const Case& c : cases) {
    const int step = station_->stepCounter();
    const double start = now();
    const double drop = dropOnPan(c.item);
    // By this time after a drop, a bottle that needs a tap shows the tap hand, so a hidden hand
    // here means the item works unaided.
    advance(0.8);
    EXPECT_FALSE(tapHand_->isVisible()) << c.name << " never waits for a tap";
    stepTo(drop + c.stepAt - 0.05);
    EXPECT_EQ(station_->stepCounter(), step) << c.name;
    stepTo(drop + c.stepAt + 0.05);
    EXPECT_EQ(station_->stepCounter(), step + 1) << c.name;
    std::vector<std::string> sounds = effectsSince(start);
    // Cuts off the praise at the end, but leaves a list that is too short as it is, so a missing
    // sound still fails the comparison.
    if (sounds.size() > c.sounds.size()) sounds.resize(c.sounds.size());  // the praise voice is random
    EXPECT_EQ(sounds, c.sounds) << c.name << "\n" << audioLog();
    if (c.layer != nullptr) {
      EXPECT_EQ(sprite(c.layer)->getOpacity(), 255) << c.name;
    }
    EXPECT_LT(c.item->getPositionX(), 0.0f) << c.name << " has left to the left";
  }
  const auto loops = audio_->callsOf(eng::AudioCall::Op::PlayEffect);
  for (const auto& call : loops) {
    if (call.file == "TametoMoveSound.mp3") {
      EXPECT_TRUE(call.loop);
    }
  }
  EXPECT_EQ(sprite("TamatoSlicePalate.png")->getOpacity(), 0) << "the plate is empty";
}

TEST_F(View4SauceTest, APlateLetGoAwayFromThePanSlidesBackToRestAtZTwo) {
  pressOn();
  pourByTap(oil_);
  waitUntilFree();
  const eng::Vec2 start = onionPlate_->getPosition();
  engine_->drag(centreOf(onionPlate_), {900, 500}, 6);
  EXPECT_EQ(onionPlate_->getLocalZOrder(), 10) << "dragged items ride at z 10";
  advance(0.52);
  EXPECT_TRUE(near(onionPlate_->getPosition(), start)) << text(onionPlate_->getPosition());
  EXPECT_EQ(onionPlate_->getLocalZOrder(), 2) << "the plates come back at z 2, the bottles at z 1";
  advance(0.3);
  EXPECT_FALSE(station_->isBusy());
  EXPECT_EQ(station_->stepCounter(), 6);
  EXPECT_TRUE(dragHand_->isVisible());
  EXPECT_GT(onionPlate_->getNumberOfRunningActions(), 0u) << "its wobble restarts";
}

TEST_F(View4SauceTest, AfterTheSpoonOnlyTheOffKnobWorksAndTheNextButtonFollowsIt) {
  playUpToTheSpoon();
  const double drop = dropOnPan(spoon_);
  stepTo(drop + 0.55);
  ASSERT_FALSE(audio_->callsOf(eng::AudioCall::Op::PlayEffect).empty());
  EXPECT_EQ(audio_->callsOf(eng::AudioCall::Op::PlayEffect).back().file, "SliceGlanderSound.mp3");
  EXPECT_TRUE(audio_->callsOf(eng::AudioCall::Op::PlayEffect).back().loop);
  stepTo(drop + 5.05);
  EXPECT_FALSE(puffs()->isActive()) << "the puffs stop once the spoon has stirred";
  EXPECT_EQ(sprite("Pangravy.png")->getOpacity(), 255);
  stepTo(drop + 5.95);
  EXPECT_EQ(station_->stepCounter(), 10);
  stepTo(drop + 6.05);
  EXPECT_EQ(station_->stepCounter(), 11);
  EXPECT_FALSE(station_->isBusy());
  advance(0.5);
  EXPECT_TRUE(near(tapHand_->getPosition(), HalfRaised(672, 218)));

  // One mark serves several checks: nothing may sound before the Off knob is tapped, and the
  // knob's own sound and the fanfare are then found from the same time.
  const double idle = now();
  for (eng::Sprite* item : {on_, oil_, salt_, soya_, spoon_, tomatoPlate_, onionPlate_, knife_}) tapOn(item);
  EXPECT_TRUE(effectsSince(idle).empty()) << "only the Off knob is active\n" << audioLog();
  tapOn(off_);
  EXPECT_THAT(effectsSince(idle), ElementsAre("Btnon.mp3"));
  for (eng::ParticleSystem* flame : flames()) EXPECT_FALSE(flame->isActive());
  eng::Node* next = station_->panel()->getChildByTag(SettingPanel::kNextTag);
  stepTo(idle + 1.45);
  EXPECT_EQ(next->getScale(), 0.0f);
  stepTo(idle + 1.55);
  EXPECT_EQ(station_->stepCounter(), 12);
  EXPECT_EQ(effectsSince(idle).back(), "ViewComplateSound.mp3");
  EXPECT_GT(next->getScale(), 0.0f) << "the next button is enabled";
  EXPECT_TRUE(steam()->isActive()) << "the sauce still steams";

  const double done = now();
  for (eng::Sprite* item : {on_, off_, oil_, salt_, soya_, spoon_, knife_}) tapOn(item);
  EXPECT_TRUE(effectsSince(done).empty()) << audioLog();
}

class View4TallScreenTest : public View4SauceTest {
 protected:
  // Calls the base fixture directly and skips both parent versions, which would open and play the
  // station on the default screen. startOn() has to come before open() so that the layout is made
  // for the taller screen.
  void SetUp() override {
    StationFixture::SetUp();
    startOn({1280, 800});  // 1136 x 710 visible
    ASSERT_EQ(LongdeviceScaleYDiff, 33.0f);
    open();
    chopEverything();
    // Waits for the step itself instead of a fixed time. Only the On knob and the oil bottle are
    // looked up afterwards, so helpers that need the other sauce pointers cannot be used in this
    // fixture.
    engine_->stepUntil([&] { return station_->stepCounter() == 4; });
    ASSERT_EQ(station_->stepCounter(), 4);
    on_ = sprite("MachineOnBtn.png");
    oil_ = sprite("View_1_OilBottel.png");
  }
};

TEST_F(View4TallScreenTest, TheKnobsSitHalfRaisedAndThePanAndPoursLowered) {
  // Maps a design point to this screen and then adds a shift based on the 33 units asserted in
  // SetUp: +16.5 for half raised, -33 for lowered and 0 for items that keep their place.
  const auto mapped = [](float x, float y, float dy) {
    const eng::Vec2 p = DesignPoint(x, y);
    return eng::Vec2{p.x, p.y + dy};
  };
  EXPECT_TRUE(near(on_->getPosition(), mapped(616, 245, 16.5f))) << text(on_->getPosition());
  EXPECT_TRUE(near(sprite("StovePan.png")->getPosition(), mapped(467, 436, -33.0f)));
  EXPECT_TRUE(near(oil_->getPosition(), mapped(187, 325, 0.0f)));
  EXPECT_TRUE(near(tapHand_->getPosition(), mapped(633, 220, 16.5f)));
  pressOn();
  dropOnPan(oil_);
  advance(0.35);
  EXPECT_TRUE(near(oil_->getPosition(), mapped(625, 562, -33.0f))) << text(oil_->getPosition());
}

}  // namespace
