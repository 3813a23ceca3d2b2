// The dough slicing station played in virtual time: the entry guard and the first hint, rolling
// the dough out at its rate limits, stamping five shapes with the cutter and lifting it after each,
// tapping the shapes, and completion.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Sprite.h"
#include "game/app/GameGlobals.h"
#include "game/app/SceneTable.h"
#include "game/panel/SettingPanel.h"
#include "game/stations/StationPlacement.h"
#include "game/stations/View_2_1.h"
#include "tests/game/stations/StationFixture.h"
#include "tests/support/Near.h"

namespace {

using eng::test::near;
using testing::ElementsAre;

// The cut points, shape k at kCuts[k - 1].
const eng::Vec2 kCuts[] = {{438, 236}, {503, 210}, {559, 260}, {610, 212}, {669, 243}};
// These are resting places in design units. The tests on the fixture's opening screen use them
// bare, while rollOut() maps kPin with Plain() and the wide screen test maps the cutter's place
// with DesignPoint(), since the cutter stands further right there.
const eng::Vec2 kPin{567, 378};
const eng::Vec2 kCutterWaits{182, 232};

// Opens the station and keeps raw pointers to the nodes the tests watch, found by picture name.
// The helpers only send touches and step virtual time, so delays can be checked to within a frame
// or so. The pointers belong to the station opened last: a subclass that changes the screen has to
// do so before open(), or it will test a station laid out for the old screen.
class View21Test : public station_test::StationFixture {
 protected:
  void SetUp() override {
    StationFixture::SetUp();
    open();
  }

  // Opens the station on the screen the fixture was started on.
  void open() {
    // This has to be set before the station is built: the cutter, outline and shape pictures
    // looked up below carry the same 5 in their names, so another dish would leave these lookups
    // without a match.
    MachineInt = 5;  // a dish cut by hand; the player's default dish goes to the shape machine
    station_ = openStation<View_2_1>();
    ASSERT_NE(station_, nullptr);
    pin_ = sprite("View_2_Slice.png");
    dough_ = sprite("View_2_Flor.png");
    firstSheet_ = sprite("View_2_SliceFlor_1.png");
    finalSheet_ = sprite("View_2_SliceFlor_3.png");
    cutter_ = sprite("View_2_ShapeSlace_5.png");
    dragHand_ = handAt(10);
    tapHand_ = sprite("head_click1.png");
    // An ASSERT here returns from open() alone, but googletest skips a test body after a fatal
    // failure in SetUp, so the tests can use the pointers without checking them again.
    for (eng::Sprite* s : {pin_, dough_, firstSheet_, finalSheet_, cutter_, dragHand_, tapHand_}) {
      ASSERT_NE(s, nullptr) << "a node of the station is missing";
    }
    // Shapes and outlines are built in pairs, shape k first; the held cutter is the last outline.
    const auto outlines = all("View_2_ShapeUseSlace_5.png");
    // Six sprites share the outline picture: one for each of the five cut points, and the cutter
    // that is carried.
    ASSERT_EQ(outlines.size(), 6u);
    heldCutter_ = outlines.back();
    shapes_ = all("View_2_SliceFlorShape_5.png");
    ASSERT_EQ(shapes_.size(), 5u);
  }

  // Picks out sprites by their current picture, so a shape that has changed its picture is no
  // longer found under the old name. The order is the one findAll() gives, and open() relies on it
  // to match shapes_[k] with kCuts[k]. The static_cast below holds because the predicate lets only
  // sprites through.
  std::vector<eng::Sprite*> all(const std::string& file) const {
    std::vector<eng::Sprite*> out;
    for (eng::Node* n : engine_->findAll([&](const eng::Node& node) {
           const auto* s = dynamic_cast<const eng::Sprite*>(&node);
           return s != nullptr && s->getTextureName() == file;
         })) {
      out.push_back(static_cast<eng::Sprite*>(n));
    }
    return out;
  }
  std::vector<bool> outlinesShown() const {
    std::vector<bool> out;
    const auto outlines = all("View_2_ShapeUseSlace_5.png");
    // Stopping one short leaves out the carried cutter, which is last in the list and has its own
    // visibility. Writing k + 1 < size() instead of k < size() - 1 also keeps an empty list from
    // wrapping round to a huge unsigned bound.
    for (std::size_t k = 0; k + 1 < outlines.size(); ++k) out.push_back(outlines[k]->isVisible());
    return out;
  }

  // Rubs the pin to and fro over the middle of the dough (mapped onto the visible area), `movesPerFrame`
  // moves a frame, for `seconds` or until the sheet is done; the finger stays down.
  void rub(double seconds, int movesPerFrame = 1) {
    const double until = now() + seconds;
    int i = 0;
    // The small allowance keeps rounding in the summed frame times from adding an extra frame. The
    // step counter ends the loop as soon as the sheet is finished.
    while (now() < until - 1e-9 && station_->stepCounter() == 1) {
      // All the moves of one frame happen at the same virtual time, which is how a test can outrun
      // the station's rate limits. The parity of i carries over from frame to frame, so successive
      // moves swap between x = 540 and x = 566 even with one move a frame.
      for (int m = 0; m < movesPerFrame; ++m, ++i) engine_->move(Plain(i % 2 == 0 ? 540.0f : 566.0f, 230.0f));
      engine_->step();
    }
  }
  // Rolls the dough out in one long drag; returns how long the finger rubbed.
  double rollOut() {
    engine_->down(Plain(kPin.x, kPin.y));
    const double start = now();
    rub(20.0);
    // EXPECT is used because the ASSERT macros return without a value and so do not compile in a
    // function that returns double. If rolling stalls, the caller still gets the time, about 20 s.
    EXPECT_EQ(station_->stepCounter(), 2) << "the dough was not rolled out in 20 s";
    const double took = now() - start;
    engine_->up(Plain(566, 230));
    return took;
  }

  // Picks the waiting cutter and brings it down onto cut point k (1..5) from above, two units a
  // frame, so that no other cut point is passed; the finger stays down at the end.
  void bringCutterTo(int k) {
    const eng::Vec2 cut = kCuts[k - 1];
    engine_->down(kCutterWaits);
    engine_->move({cut.x, 400});
    engine_->step();
    // For k = 3 the finger goes 400, 398 and so on: at 266 it is six units off and nothing
    // happens, at 264 it is four off and the stamp ends the drag and the loop. The columns of
    // neighbouring cut points are at least 51 apart, so a straight descent meets only its own. The
    // lower bound ends the loop if no stamp comes, with half a unit to spare for rounding.
    for (float y = 400; y >= cut.y - 0.5f && station_->dragMode() != 0; y -= 2.0f) {
      engine_->move({cut.x, y});
      engine_->step();
    }
  }
  // Does one whole cut, with k counted from 1. The first wait outlasts the 0.7 s after a stamp in
  // which a lifting tap is ignored; the second outlasts the cutter's way back, after which the
  // station takes touches again. Shorter waits would make the tap or the next pick-up go unheard.
  void stampAndLift(int k) {
    bringCutterTo(k);
    ASSERT_EQ(station_->dragMode(), 0) << "cut point " << k << " was not stamped";
    engine_->up(kCuts[k - 1]);
    advance(0.75);
    engine_->tap(kCuts[k - 1]);
    advance(0.85);
  }
  static std::string at(eng::Vec2 p) { return std::to_string(p.x) + ", " + std::to_string(p.y); }

  View_2_1* station_ = nullptr;
  eng::Sprite* pin_ = nullptr;
  eng::Sprite* dough_ = nullptr;
  eng::Sprite* firstSheet_ = nullptr;
  eng::Sprite* finalSheet_ = nullptr;
  eng::Sprite* cutter_ = nullptr;
  eng::Sprite* heldCutter_ = nullptr;
  eng::Sprite* dragHand_ = nullptr;
  eng::Sprite* tapHand_ = nullptr;
  std::vector<eng::Sprite*> shapes_;
};

// No time is stepped here, so this is the state as built, before any hint or guard has run out.
TEST_F(View21Test, OpensAtLevelTwoWithTheDoughBallAndTheDishsCutterOutOfSight) {
  EXPECT_EQ(WhichLevel, 2);
  EXPECT_EQ(GameSceneClassName(eng::Director::getInstance().getRunningScene()), "View_2_1");
  EXPECT_EQ(station_->stepCounter(), 1);
  EXPECT_EQ(station_->cutCounter(), 0);
  EXPECT_FALSE(station_->isBusy());
  EXPECT_EQ(dough_->getOpacity(), 255);
  EXPECT_EQ(firstSheet_->getOpacity(), 10);
  EXPECT_FLOAT_EQ(firstSheet_->getScale(), 0.3f);
  EXPECT_EQ(finalSheet_->getOpacity(), 0);
  EXPECT_FLOAT_EQ(finalSheet_->getScale(), 0.5f);
  // The right edge of the box is tested, not the position, so that no part of the cutter shows.
  EXPECT_LT(cutter_->getBoundingBox().maxX(), 0.0f) << "the cutter waits off screen to the left";
  EXPECT_TRUE(near(heldCutter_->getPosition(), kOffStagePoint));
  for (int k = 0; k < 5; ++k) {
    EXPECT_FALSE(shapes_[k]->isVisible()) << "shape " << k + 1;
    EXPECT_EQ(shapes_[k]->getTag(), kPlacedTag) << "shape " << k + 1 << " must not take taps yet";
    EXPECT_TRUE(near(shapes_[k]->getPosition(), kCuts[k])) << "shape " << k + 1;
  }
  EXPECT_FALSE(dragHand_->isVisible());
  EXPECT_FALSE(tapHand_->isVisible());
}

TEST_F(View21Test, TheStrokeHintStartsAtOneSecondAndTouchesWaitForTheEntryGuard) {
  // Times are probed a little before and a little after the expected moment, here 0.98 s and 1.05
  // s around 1.0 s, because things change only on whole frames. Moving a probe closer than a frame
  // would make the test depend on rounding.
  stepTo(0.98);
  EXPECT_FALSE(dragHand_->isVisible());
  stepTo(1.05);
  EXPECT_TRUE(dragHand_->isVisible());
  // Down from over the pin towards the dough: (587, 340) to (575, 224) in 1 s.
  EXPECT_LT(dragHand_->getPositionY(), 340.0f);
  EXPECT_GT(dragHand_->getPositionY(), 224.0f);

  stepTo(1.15);
  engine_->down(kPin);
  EXPECT_EQ(station_->dragMode(), 0) << "still inside the 1.2 s guard";
  engine_->up(kPin);

  stepTo(1.25);
  engine_->down(kPin);
  EXPECT_EQ(station_->dragMode(), 1);
  EXPECT_TRUE(station_->isBusy());
  EXPECT_FALSE(dragHand_->isVisible()) << "a pick-up hides the hint";
  EXPECT_TRUE(effects().empty()) << "the pin is picked up silently\n" << audioLog();
}

TEST_F(View21Test, TheDoughChangesAtMostOncePerDelayHoweverFastThePinMoves) {
  stepTo(1.3);
  engine_->down(kPin);
  rub(1.0, 10);
  const int fast = firstSheet_->getOpacity();
  // Changes come at most every 0.02 s: in one second no more than 50 fades of 2.
  EXPECT_GT(fast, 10);
  // Fifty gaps of 0.02 s fit into one second, and 51 changes if the first comes at once, so the
  // sheet can reach at most 10 + 102 = 112. Ten moves a frame offer far more chances than that, so
  // a missing limit would show.
  EXPECT_LE(fast, 10 + 2 * 51);
  // The two opacities change in step: a sheet at 60 has gained 50, so the ball must stand at 205.
  EXPECT_EQ(dough_->getOpacity(), 255 - (fast - 10)) << "the ball fades as the sheet appears";
  EXPECT_EQ(finalSheet_->getOpacity(), 0);
  engine_->up({566, 230});
}

TEST_F(View21Test, RollingTakesItsMinimumTimeAndEndsWithTheFullSheetAndTheCutterComingIn) {
  stepTo(1.3);
  const double took = rollOut();
  const double done = now();
  // From 10 to 255 there are 245 levels, or 122 whole fades of 2; from 0 to 255 there are 127.
  // With the ten growths that makes 5.48 s. It is only a lower bound, since a change also has to
  // wait for a move and the moves come once a frame.
  EXPECT_GE(took, 2.44 + 2.54 + 0.5) << "122 + 127 fades at 0.02 s and 10 growths at 0.05 s";
  EXPECT_EQ(dough_->getOpacity(), 0);
  EXPECT_EQ(firstSheet_->getOpacity(), 0);
  EXPECT_EQ(finalSheet_->getOpacity(), 255);
  EXPECT_NEAR(finalSheet_->getScale(), 1.0f, 1e-5f);
  EXPECT_EQ(finalSheet_->getTag(), 9);
  // The move that finished the sheet may have restarted the rubbing sound first.
  auto voice = effectsSince(done - 0.05);
  if (!voice.empty() && voice[0] == "SliceGlanderSound.mp3") voice.erase(voice.begin());
  ASSERT_GE(voice.size(), 2u) << audioLog();
  EXPECT_EQ(voice[0], "PARTICLE2.mp3");
  EXPECT_THAT(voice[1],
              testing::AnyOf("amzing.mp3", "GOOD_JOB.mp3", "owsome.mp3", "perfect.mp3", "Well_Done.mp3"));

  // The pin leaves from 0.3 s; the cutter springs in from 0.7 s and rests by 1.2 s.
  advance(0.65);
  EXPECT_LT(pin_->getBoundingBox().maxX(), 0.0f);
  EXPECT_TRUE(station_->isBusy());
  // Later moments are counted from the end of the rolling, not from the previous probe, so the
  // small overshoots of several waits do not add up.
  stepTo(done + 1.15);
  EXPECT_TRUE(station_->isBusy()) << "the cutter takes no touch before its hint";
  engine_->tap(kCutterWaits);
  EXPECT_EQ(station_->dragMode(), 0);
  stepTo(done + 1.25);
  EXPECT_TRUE(near(cutter_->getPosition(), kCutterWaits)) << at(cutter_->getPosition());
  EXPECT_FALSE(station_->isBusy());
  EXPECT_TRUE(dragHand_->isVisible());
  advance(0.5);
  // Halfway between 196 and 200 is 198. The check on x below is the one that shows the hand has
  // left its starting point.
  EXPECT_NEAR(dragHand_->getPositionY(), 198.0f, 1.0f) << "the hand runs from (200, 196) to (572, 200)";
  EXPECT_GT(dragHand_->getPositionX(), 200.0f);
}

TEST_F(View21Test, ThePinLetGoHalfwayComesBackAndTheDoughKeepsWhatItBecame) {
  stepTo(1.3);
  engine_->down(kPin);
  rub(1.0);
  const int opacity = firstSheet_->getOpacity();
  ASSERT_GT(opacity, 10);
  engine_->up({566, 230});
  const double up = now();
  // The times can be compared exactly because the release stops the sound within the call, before
  // another frame is stepped.
  EXPECT_EQ(audio_->callsOf(eng::AudioCall::Op::StopAllEffects).back().time, up) << "the rubbing stops";
  advance(0.52);
  EXPECT_TRUE(near(pin_->getPosition(), kPin)) << at(pin_->getPosition());
  EXPECT_TRUE(station_->isBusy());
  EXPECT_FALSE(dragHand_->isVisible());
  // The pin is home after 0.5 s, but the station stays busy until 0.8 s, and the hint returns with
  // the end of that time.
  stepTo(up + 0.82);
  EXPECT_FALSE(station_->isBusy());
  EXPECT_TRUE(dragHand_->isVisible()) << "the stroke hint comes back";
  EXPECT_EQ(firstSheet_->getOpacity(), opacity);

  engine_->down(kPin);
  rub(0.2);
  EXPECT_GT(firstSheet_->getOpacity(), opacity) << "rolling goes on from where it stopped";
  engine_->up({566, 230});
}

TEST_F(View21Test, RubbingOffTheDoughPlaysTheSoundEveryOnePointEightEightSecondsButChangesNothing) {
  stepTo(1.3);
  engine_->down(kPin);
  const double start = now();
  while (now() < start + 4.0) {
    engine_->move({now() < start + 2 ? 760.0f : 770.0f, 300.0f});  // right of the dough
    engine_->step();
  }
  EXPECT_EQ(firstSheet_->getOpacity(), 10);
  EXPECT_EQ(dough_->getOpacity(), 255);
  const auto starts = startsOf("SliceGlanderSound.mp3");
  // The first sound comes with the first rubbing, the next ones 1.88 s and 3.76 s later; a fourth
  // would fall at 5.64 s, after the four seconds are over.
  ASSERT_EQ(starts.size(), 3u) << audioLog();
  // A restart can come up to one frame late, because it waits for a move and this loop sends one a
  // frame.
  EXPECT_NEAR(starts[1] - starts[0], 1.88, 1.0 / 60 + 1e-6);
  EXPECT_NEAR(starts[2] - starts[1], 1.88, 1.0 / 60 + 1e-6);
  engine_->up({770, 300});
}

TEST_F(View21Test, AFingerBelowTheFloorKeepsThePinAtOneHundredTwenty) {
  stepTo(1.3);
  engine_->down(kPin);
  engine_->move({700, 40});
  // Only the height is held at the floor; sideways the pin still follows the finger to 700.
  EXPECT_TRUE(near(pin_->getPosition(), {700, 120})) << at(pin_->getPosition());
  engine_->up({700, 40});
}

// Starts its tests with the dough rolled out and the cutter at rest. The 1.3 s wait covers the
// cutter's entrance, which ends about 1.2 s after the rolling; before that a pick-up would be
// ignored.
class View21CuttingTest : public View21Test {
 protected:
  void SetUp() override {
    View21Test::SetUp();
    stepTo(1.3);
    rollOut();
    advance(1.3);
    ASSERT_FALSE(station_->isBusy());
  }
};

TEST_F(View21CuttingTest, TheCutterStampsTheFreeCutPointItMeetsAndWaitsThereToBeLifted) {
  engine_->down(kCutterWaits);
  EXPECT_EQ(station_->dragMode(), 2);
  EXPECT_FALSE(dragHand_->isVisible());
  EXPECT_THAT(outlinesShown(), ElementsAre(true, true, true, true, true)) << "every free cut point shows";

  // Six units off the cut point is not yet a stamp; within five is.
  engine_->move({kCuts[2].x + 6, kCuts[2].y});
  EXPECT_FALSE(cutter_->isVisible()) << "the cutter seen from above takes its place";
  EXPECT_TRUE(heldCutter_->isVisible());
  EXPECT_TRUE(near(heldCutter_->getPosition(), {kCuts[2].x + 6, kCuts[2].y}));
  EXPECT_EQ(station_->dragMode(), 2);
  // Four units off on both axes is about 5.7 in a straight line, yet it stamps: the reach of five
  // counts for x and y separately.
  engine_->move({kCuts[2].x + 4, kCuts[2].y - 4});
  const double stamp = now();
  EXPECT_EQ(station_->dragMode(), 0);
  EXPECT_TRUE(shapes_[2]->isVisible());
  EXPECT_TRUE(near(heldCutter_->getPosition(), kCuts[2]));
  EXPECT_THAT(outlinesShown(), ElementsAre(false, false, false, false, false));
  engine_->move({300, 300});
  EXPECT_TRUE(near(heldCutter_->getPosition(), kCuts[2])) << "the drag ended with the stamp";
  engine_->up({300, 300});
  EXPECT_TRUE(near(heldCutter_->getPosition(), kCuts[2])) << "and so no return";

  stepTo(stamp + 0.6);
  EXPECT_TRUE(tapHand_->isVisible());
  // The tapping hand stands 38 units below the cut point, here at y = 260 - 38 = 222.
  EXPECT_TRUE(near(tapHand_->getPosition(), {kCuts[2].x, kCuts[2].y - 38}));
  engine_->tap(kCuts[2]);
  // The counter goes up with the lift, not with the stamp, so it is still 0 although the shape is
  // already showing.
  EXPECT_EQ(station_->cutCounter(), 0) << "the cutter is not lifted within 0.7 s of the stamp";

  stepTo(stamp + 0.75);
  const double lift = now();
  engine_->tap(kCuts[2]);
  EXPECT_EQ(station_->cutCounter(), 1);
  EXPECT_FALSE(tapHand_->isVisible());
  EXPECT_THAT(effectsSince(lift), ElementsAre("SliceShapeTap.mp3"));
  advance(0.52);
  EXPECT_TRUE(cutter_->isVisible());
  EXPECT_FALSE(heldCutter_->isVisible());
  EXPECT_TRUE(station_->isBusy());
  stepTo(lift + 0.82);
  EXPECT_FALSE(station_->isBusy());
  EXPECT_FALSE(dragHand_->isVisible()) << "after a lift the cutter waits without a hint";
}

TEST_F(View21CuttingTest, AStampedCutPointCannotBeStampedAgainAndItsOutlineStaysHidden) {
  stampAndLift(1);
  engine_->down(kCutterWaits);
  EXPECT_THAT(outlinesShown(), ElementsAre(false, true, true, true, true));
  engine_->move(kCuts[0]);
  EXPECT_EQ(station_->dragMode(), 2) << "cut point 1 already has its shape";
  EXPECT_TRUE(near(heldCutter_->getPosition(), kCuts[0]));
  engine_->up(kCuts[0]);
  EXPECT_EQ(station_->cutCounter(), 1);
}

TEST_F(View21CuttingTest, TheCutterLetGoAwayFromTheCutPointsGoesBackAndItsHintReturns) {
  // The straight way there passes above the cut points: at x = 438 it is already near y = 310,
  // against 236 for the first one. A path through a cut point could stamp, and then there would be
  // no return to test.
  engine_->drag(kCutterWaits, {900, 450}, 6);
  const double up = now();
  EXPECT_EQ(station_->dragMode(), 0);
  EXPECT_THAT(outlinesShown(), ElementsAre(false, false, false, false, false));
  EXPECT_TRUE(station_->isBusy());
  advance(0.52);
  EXPECT_TRUE(near(heldCutter_->getPosition(), kCutterWaits)) << at(heldCutter_->getPosition());
  EXPECT_TRUE(cutter_->isVisible());
  EXPECT_FALSE(heldCutter_->isVisible());
  stepTo(up + 0.82);
  EXPECT_FALSE(station_->isBusy());
  EXPECT_TRUE(dragHand_->isVisible());
  for (eng::Sprite* shape : shapes_) EXPECT_FALSE(shape->isVisible());
}

// The waiting cutter hides while its twin sits on a stamped cut. Taking it from there would skip
// the lift that counts the cuts: five stamps with four lifts, and the sheet would never go.
TEST_F(View21CuttingTest, TheHiddenCutterCannotBeTakenWhileItsTwinWaitsOnACut) {
  bringCutterTo(2);
  engine_->up(kCuts[1]);
  advance(0.8);
  ASSERT_FALSE(station_->isBusy());
  // The station is no longer busy at this point, so a refusal must come from the cutter being
  // hidden and not from a running wait.
  engine_->down(kCutterWaits);
  EXPECT_EQ(station_->dragMode(), 0);
  engine_->move({kCuts[3].x, 300});
  engine_->up({kCuts[3].x, 300});
  EXPECT_TRUE(near(heldCutter_->getPosition(), kCuts[1]));
  EXPECT_EQ(station_->cutCounter(), 0);
}

TEST_F(View21CuttingTest, ShapesTakeNoTapsBeforeTheFifthLift) {
  stampAndLift(4);
  const double before = now();
  engine_->tap(kCuts[3]);
  EXPECT_EQ(station_->cutCounter(), 1);
  EXPECT_TRUE(effectsSince(before).empty()) << audioLog();
  EXPECT_EQ(shapes_[3]->getTextureName(), "View_2_SliceFlorShape_5.png");
}

TEST_F(View21CuttingTest, FiveCutsThenFiveTapsInAnyOrderCompleteTheStation) {
  for (int k : {3, 1, 5, 2}) stampAndLift(k);
  ASSERT_EQ(station_->cutCounter(), 4);
  // The fourth point is cut step by step instead of with stampAndLift(), because the checks below
  // need the exact time of the last lift.
  bringCutterTo(4);
  engine_->up(kCuts[3]);
  advance(0.75);
  const double lift = now();
  engine_->tap(kCuts[3]);
  // One counter runs through both phases: five lifts bring it to 5, and the five taps on the
  // shapes then take it to 10.
  EXPECT_EQ(station_->cutCounter(), 5);
  EXPECT_FALSE(finalSheet_->isVisible()) << "the sheet goes with the fifth lift";
  for (eng::Sprite* shape : shapes_) EXPECT_EQ(shape->getTag(), 0);
  advance(0.52);
  EXPECT_LT(heldCutter_->getPositionX(), 0.0f) << "the cutter leaves to the left";
  EXPECT_FALSE(heldCutter_->isVisible());
  EXPECT_TRUE(near(cutter_->getPosition(), kOffStagePoint));
  stepTo(lift + 0.82);
  EXPECT_FALSE(station_->isBusy());
  stepTo(lift + 1.35);
  EXPECT_TRUE(tapHand_->isVisible());
  EXPECT_TRUE(near(tapHand_->getPosition(), {kCuts[0].x, kCuts[0].y - 38}));

  // Shape 3 first: the hand goes to shape 1, the lowest still waiting.
  const double first = now();
  engine_->tap(kCuts[2]);
  EXPECT_THAT(effectsSince(first), ElementsAre("SliceTap.mp3"));
  EXPECT_EQ(shapes_[2]->getTextureName(), "View_2_SliceFlorShape_5_1.png");
  EXPECT_EQ(station_->cutCounter(), 6);
  engine_->tap(kCuts[0]);
  EXPECT_EQ(station_->cutCounter(), 6) << "busy for 0.7 s after a tap";
  advance(0.75);
  EXPECT_TRUE(near(tapHand_->getPosition(), {kCuts[0].x, kCuts[0].y - 38}));
  engine_->tap(kCuts[2]);
  EXPECT_EQ(station_->cutCounter(), 6) << "a tapped shape takes no more taps";

  // Here k indexes kCuts from 0, unlike the numbers given to stampAndLift(): 1, 3 and 4 are shapes
  // 2, 4 and 5. Shape 1 is left for last, so the hand has no reason to move away from it.
  for (int k : {1, 3, 4}) {
    engine_->tap(kCuts[k]);
    advance(0.75);
  }
  EXPECT_TRUE(near(tapHand_->getPosition(), {kCuts[0].x, kCuts[0].y - 38}));
  const double last = now();
  engine_->tap(kCuts[0]);
  EXPECT_EQ(station_->cutCounter(), 10);
  for (eng::Sprite* shape : shapes_) EXPECT_EQ(shape->getTextureName(), "View_2_SliceFlorShape_5_1.png");
  eng::Node* next = station_->panel()->getChildByTag(SettingPanel::kNextTag);
  stepTo(last + 1.45);
  EXPECT_EQ(next->getScale(), 0.0f) << "completion comes 1.5 s after the last tap";
  EXPECT_TRUE(station_->isBusy());
  stepTo(last + 1.55);
  EXPECT_FALSE(station_->isBusy());
  EXPECT_EQ(effectsSince(last + 1.45).back(), "ViewComplateSound.mp3") << audioLog();
  EXPECT_GT(next->getScale(), 0.0f) << "the next button is enabled";
  EXPECT_GT(next->getNumberOfRunningActions(), 0u) << "and pulses";

  const double idle = now();
  // After completion, taps on the shapes, the pin's place and the cutter's place must neither
  // sound nor count.
  for (eng::Vec2 cut : kCuts) engine_->tap(cut);
  for (eng::Vec2 p : {kPin, kCutterWaits}) engine_->tap(p);
  EXPECT_TRUE(effectsSince(idle).empty()) << audioLog();
  EXPECT_EQ(station_->cutCounter(), 10);
}

class View21WideScreenTest : public View21Test {
 protected:
  void SetUp() override {
    // Calls the outer fixture's SetUp() and skips View21Test's, which would already open the
    // station on the narrower screen.
    StationFixture::SetUp();
    startOn({2340, 1080});  // 1386.67 x 640 visible
    open();
  }
};

TEST_F(View21WideScreenTest, CutPointsAndTheTapHandSpreadWithTheWiderView) {
  stepTo(1.3);
  rollOut();
  advance(1.3);
  const eng::Vec2 waits = DesignPoint(182, 232);
  const eng::Vec2 cut = DesignPoint(559, 260);
  // Makes sure that the mapping really moves the point by more than 100 units. Without a clear
  // shift the checks below would also pass for a station that ignored the wider view.
  ASSERT_GT(cut.x, 559.0f + 100.0f);
  EXPECT_TRUE(near(cutter_->getPosition(), waits)) << at(cutter_->getPosition());
  engine_->down(waits);
  engine_->move({cut.x - 30, 300});
  EXPECT_EQ(station_->dragMode(), 2);
  engine_->move({cut.x + 3, cut.y + 3});
  EXPECT_EQ(station_->dragMode(), 0);
  EXPECT_TRUE(shapes_[2]->isVisible());
  EXPECT_TRUE(near(heldCutter_->getPosition(), cut));
  engine_->up({cut.x, cut.y});
  advance(0.6);
  EXPECT_TRUE(near(tapHand_->getPosition(), DesignPoint(559, 222))) << at(tapHand_->getPosition());
}

}  // namespace
