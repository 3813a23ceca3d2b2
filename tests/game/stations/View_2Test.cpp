// The shape machine played in virtual time: the entry guard and the drag hint, the dough into
// the hopper (or back to its plate), the On button behind its tap hint, and each dish's output,
// the twenty falling pieces or the growing strand, through to the next button.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/app/GameGlobals.h"
#include "game/app/SceneTable.h"
#include "game/panel/SettingPanel.h"
#include "game/stations/StationPlacement.h"
#include "game/stations/View_2.h"
#include "tests/game/stations/StationFixture.h"
#include "tests/support/Near.h"

namespace {

using eng::test::near;
using testing::ElementsAre;

using station_test::kPraise;

// Plays the shape machine through for the dishes it makes: dough into the hopper, a press of On,
// the output, the completion. open() sets the dish, creates the station and looks up its nodes;
// dropDough plays up to the drop, and pressOn builds on it and goes on to the button. Both return
// the time of their event, so later moments are written as offsets from it. After the press the
// dishes part ways: 1 and 4 drop counted pieces, while 3 and 6 grow a single strand and leave the
// piece counter at 0. The last tests look at unknown dish numbers and at screens of other shapes.
std::string Describe(eng::Vec2 p) { return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")"; }

class View2Test : public station_test::StationFixture {
 protected:
  void SetUp() override {
    StationFixture::SetUp();
    // Passes on the value MachineInt holds after the base set-up, which the first test expects to
    // be dish 3.
    open(MachineInt);
  }

  // Opens the station for `dish` on the screen the fixture was started on.
  void open(int dish) {
    // Set before the station is created, because the station takes its dish from this global.
    MachineInt = dish;
    station_ = openStation<View_2>();
    ASSERT_NE(station_, nullptr);
    dough_ = sprite("View_2_Flor.png");
    onButton_ = sprite("MachineOnBtn.png");
    dragHand_ = handAt(10);
    // A hidden hand sprite whose box marks the drop zone over the hopper.
    dropMarker_ = handAt(2);
    tapHand_ = sprite("head_click1.png");
    for (eng::Sprite* s : {dough_, onButton_, dragHand_, dropMarker_, tapHand_}) {
      ASSERT_NE(s, nullptr) << "a node of the station is missing";
    }
  }

  // Collects the sprites that show one picture file, since falling pieces share theirs. The cast
  // gives null for nodes that are not sprites, and these are passed over.
  std::vector<eng::Node*> sprites(const std::string& file) const {
    return engine_->findAll([&](const eng::Node& node) {
      const auto* s = dynamic_cast<const eng::Sprite*>(&node);
      return s != nullptr && s->getTextureName() == file;
    });
  }
  // Picture numbers start at 1: picture 2 of dish 3 is PastaShape-Dish_3_2.png. The dish is asked
  // of the station and not read from MachineInt, so the name still fits when the station has
  // fallen back to its default dish.
  eng::Sprite* platePicture(int k) const {
    return sprite("PastaShape-Dish_" + std::to_string(station_->dish()) + "_" + std::to_string(k) + ".png");
  }
  // The count must not exceed the pictures the dish has, because the lookup result is used without
  // a null check. The tests pass 5 for dishes made of pieces and 3 for strands.
  int platePicturesShown(int count) const {
    int shown = 0;
    for (int k = 1; k <= count; ++k) shown += platePicture(k)->isVisible() ? 1 : 0;
    return shown;
  }

  // Over the hopper, inside the drop marker.
  static eng::Vec2 hopper() { return Plain(560, 600); }

  // Drags the dough from its centre towards the hopper, one move a frame, and lets go as soon as
  // it drops; returns the time of the drop.
  double dropDough() {
    const eng::Vec2 from = centreOf(dough_);
    engine_->down(from);
    const eng::Vec2 to = hopper();
    for (int i = 1; i <= 12; ++i) {
      const float f = static_cast<float>(i) / 12.0f;
      engine_->move({from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f});
      // The drop happens inside move() and takes the counter to 2 there. Reading it before the
      // next frame is stepped makes now() the exact time of the drop.
      if (station_->stepCounter() == 2) {
        const double drop = now();
        engine_->up(to);
        return drop;
      }
      engine_->step();
    }
    // A fatal assertion can stand only in a function that returns void, so the failure is recorded
    // here and the present time returned.
    ADD_FAILURE() << "the dough never dropped on the way to the hopper";
    return now();
  }
  // Plays up to the press of On, as early as the station takes it; returns the time of the press.
  double pressOn() {
    stepTo(1.3);
    const double drop = dropDough();
    // On is refused until 1.2 s after the drop, so this is just past the gate.
    stepTo(drop + 1.25);
    const double press = now();
    engine_->tap(centreOf(onButton_));
    return press;
  }
  // Enabled means two things at once here: the button has been scaled up from nothing, and an
  // action, its pulse, is running on it.
  bool nextButtonEnabled() const {
    const eng::Node* next = station_->panel()->getChildByTag(SettingPanel::kNextTag);
    return next->getScale() > 0.0f && next->getNumberOfRunningActions() > 0;
  }

  View_2* station_ = nullptr;
  eng::Sprite* dough_ = nullptr;
  eng::Sprite* onButton_ = nullptr;
  eng::Sprite* dragHand_ = nullptr;
  eng::Sprite* dropMarker_ = nullptr;
  eng::Sprite* tapHand_ = nullptr;
};

TEST_F(View2Test, OpensOnTheChosenDishWithTheDoughOnThePlateAndNoPastaYet) {
  EXPECT_EQ(WhichLevel, 2);
  EXPECT_EQ(station_->dish(), 3) << "MachineInt starts at dish 3";
  EXPECT_EQ(station_->stepCounter(), 1);
  EXPECT_NE(sprite("MachineShape_3.png"), nullptr);
  EXPECT_TRUE(sprite("View_1_OilBottel.png")->isFlippedX());
  EXPECT_EQ(platePicturesShown(3), 0);
  eng::Sprite* strand = sprite("PastaShape_3.png");
  ASSERT_NE(strand, nullptr);
  // The strand exists from the start with a height of zero. As its anchor is at the top edge, a
  // growing y scale lengthens it downwards from the mouth.
  EXPECT_EQ(strand->getScaleY(), 0.0f) << "the strand shows nothing before the machine runs";
  EXPECT_EQ(strand->getAnchorPoint().y, 1.0f) << "it hangs from the mouth";
  EXPECT_FALSE(dragHand_->isVisible());
  EXPECT_FALSE(tapHand_->isVisible());
  EXPECT_FALSE(dropMarker_->isVisible());
  EXPECT_FALSE(nextButtonEnabled());
}

TEST_F(View2Test, IsOpenedByItsClassName) {
  auto scene = CreateGameScene("View_2");
  ASSERT_NE(scene, nullptr) << "the level select and the player open the station by name";
  EXPECT_EQ(GameSceneClassName(scene.get()), "View_2");
}

TEST_F(View2Test, TheDragHintRunsFromOneSecondInOneSecondPassesAndTouchesWaitForTheEntryGuard) {
  stepTo(0.98);
  EXPECT_FALSE(dragHand_->isVisible());
  stepTo(1.05);
  EXPECT_TRUE(dragHand_->isVisible());
  EXPECT_LT(dragHand_->getPositionY(), 200.0f) << "it sets off from the dough";

  // Still inside the 1.2 s guard: a touch on the dough does nothing.
  stepTo(1.15);
  engine_->down(centreOf(dough_));
  EXPECT_EQ(station_->dragMode(), 0);
  EXPECT_TRUE(effects().empty()) << audioLog();
  engine_->up(centreOf(dough_));

  // Each pass takes 1 s from the dough to the hopper, then the hand jumps back.
  double firstJump = -1;
  float lastY = dragHand_->getPositionY();
  // The hand climbs from the dough to the hopper, so a fall of more than 100 within one frame can
  // only be the jump back. The first pass starts at 1.0 s and lasts 1 s, which puts the jump at
  // 2.0 s. If none comes by 2.5 s the loop ends with firstJump still at -1, and the check below
  // fails.
  while (now() < 2.5 && firstJump < 0) {
    engine_->step();
    if (dragHand_->getPositionY() < lastY - 100) firstJump = now();
    lastY = dragHand_->getPositionY();
  }
  EXPECT_NEAR(firstJump, 2.0, 0.05);
  EXPECT_TRUE(dragHand_->isVisible());

  engine_->down(centreOf(dough_));
  EXPECT_EQ(station_->dragMode(), 1);
  EXPECT_THAT(effects(), ElementsAre("TapSound.mp3"));
  EXPECT_FALSE(dragHand_->isVisible()) << "a pick-up hides the drag hint";
  EXPECT_TRUE(station_->isBusy());
}

TEST_F(View2Test, OnDoesNothingBeforeTheDoughIsInTheHopper) {
  stepTo(1.5);
  engine_->tap(centreOf(onButton_));
  EXPECT_TRUE(effects().empty()) << audioLog();
  // The tag marks a used button. If a refused press set it, On would be used up before the dough
  // was in.
  EXPECT_NE(onButton_->getTag(), kPlacedTag);
  EXPECT_EQ(station_->stepCounter(), 1);
  EXPECT_FALSE(station_->isBusy());
}

TEST_F(View2Test, TheDoughLetGoAwayFromTheHopperSlidesBackAndTheDragHintReturns) {
  stepTo(1.3);
  const eng::Vec2 start = dough_->getPosition();
  engine_->down(centreOf(dough_));
  engine_->move({800, 40});
  EXPECT_FLOAT_EQ(dough_->getPositionY(), 170.0f) << "a finger below 120 keeps the dough at 170";
  EXPECT_FLOAT_EQ(dough_->getPositionX(), 800.0f);
  // The dough is drawn at z 10 while it is dragged, at 2 when it is back on the plate, and at 1
  // once it has dropped into the machine.
  EXPECT_EQ(dough_->getLocalZOrder(), 10);
  engine_->up({800, 40});
  EXPECT_EQ(station_->dragMode(), 0);
  EXPECT_TRUE(station_->isBusy());

  advance(0.52);
  EXPECT_TRUE(near(dough_->getPosition(), start)) << Describe(dough_->getPosition());
  EXPECT_EQ(dough_->getLocalZOrder(), 2);
  EXPECT_FALSE(dragHand_->isVisible());
  // Brings the time since the lift to 0.82 s, past the 0.5 s slide and the 0.3 s pause that
  // follows it.
  advance(0.3);
  EXPECT_FALSE(station_->isBusy());
  EXPECT_TRUE(dragHand_->isVisible()) << "the drag hint restarts 0.3 s after the dough is back";
  EXPECT_EQ(station_->stepCounter(), 1);
  // The sound of the pick-up is still alone in the list, so the way back is silent.
  EXPECT_THAT(effects(), ElementsAre("TapSound.mp3"));
}

TEST_F(View2Test, TheDropMovesTheStepOnAtOnceAndOnWorksOnceFromTheTapHintsGate) {
  stepTo(1.3);
  const double drop = dropDough();
  // The step changes in the move handler itself, with the praise.
  EXPECT_EQ(station_->stepCounter(), 2);
  EXPECT_EQ(dough_->getTag(), kPlacedTag);
  EXPECT_EQ(dough_->getLocalZOrder(), 1) << "the dough goes behind the machine";
  EXPECT_TRUE(station_->isBusy());
  const auto atDrop = effectsSince(drop);
  // Exactly two sounds belong to the drop, and they are there before another frame has run. The
  // second is one of several praises, so it is looked up in a set.
  ASSERT_EQ(atDrop.size(), 2u) << audioLog();
  EXPECT_EQ(atDrop[0], "PARTICLE2.mp3");
  EXPECT_TRUE(kPraise.count(atDrop[1])) << atDrop[1];
  const eng::Vec2 hopperPoint = Lowered(554, 617);
  // The sparkle is recognised by its node type and its z order of 15, because it is no sprite that
  // could be found by its picture file.
  const auto* sparkle = engine_->findIf([](const eng::Node& node) {
    return dynamic_cast<const eng::ParticleSystem*>(&node) != nullptr && node.getLocalZOrder() == 15;
  });
  ASSERT_NE(sparkle, nullptr);
  EXPECT_TRUE(near(sparkle->getPosition(), hopperPoint)) << "the sparkle goes off over the hopper";
  advance(0.31);
  EXPECT_TRUE(near(dough_->getPosition(), hopperPoint)) << Describe(dough_->getPosition());

  // Once in, the dough cannot be picked up again.
  engine_->tap(centreOf(dough_));
  EXPECT_EQ(station_->dragMode(), 0);

  // The tap hand comes 1.0 s after the drop (0.5 s call, 0.5 s delay); On waits until 1.2 s.
  stepTo(drop + 0.95);
  EXPECT_FALSE(tapHand_->isVisible());
  stepTo(drop + 1.05);
  EXPECT_TRUE(tapHand_->isVisible());
  EXPECT_TRUE(near(tapHand_->getPosition(), Plain(442, 466)));
  // The hand already points at the knob here, 1.05 s after the drop, but the knob does not answer
  // before 1.2 s. The count of sounds shows that this press was refused.
  const std::size_t before = effects().size();
  engine_->tap(centreOf(onButton_));
  EXPECT_EQ(effects().size(), before) << "On is refused while the station is busy\n" << audioLog();

  stepTo(drop + 1.25);
  const double press = now();
  engine_->tap(centreOf(onButton_));
  EXPECT_THAT(effectsSince(press), ElementsAre("Btnon.mp3"));
  EXPECT_EQ(onButton_->getTag(), kPlacedTag);
  EXPECT_FALSE(tapHand_->isVisible());
  EXPECT_TRUE(station_->isBusy());
  // The squeeze is read 0.2 s into the press, before the machine's sound starts at 0.3 s.
  stepTo(press + 0.2);
  EXPECT_NEAR(onButton_->getScale(), 0.9f, 0.01f) << "the knob squeezes as it is pressed";
  stepTo(press + 0.35);
  EXPECT_THAT(effectsSince(press), ElementsAre("Btnon.mp3", "MachinSound.mp3"));
  EXPECT_NEAR(startsOf("MachinSound.mp3").front() - press, 0.3, 0.02);

  // A second press finds the knob used.
  stepTo(press + 1.0);
  engine_->tap(centreOf(onButton_));
  EXPECT_EQ(startsOf("Btnon.mp3").size(), 1u) << audioLog();
}

// Dishes whose machine spits out pieces: the mouth's two points and the plate pictures.
struct PieceDish {
  int dish;
  // Compared as they stand with the positions of the pieces, so they hold for the screen the
  // fixture starts on.
  eng::Vec2 mouth[2];
};
// googletest finds this function through the type of its argument and uses it to print the
// parameter; without it a failure would show the raw bytes of the struct.
void PrintTo(const PieceDish& d, std::ostream* out) { *out << "dish " << d.dish; }

// Calls StationFixture::SetUp directly, because View2Test::SetUp would open the station for the
// default dish first.
class View2PieceDishTest : public View2Test, public testing::WithParamInterface<PieceDish> {
 protected:
  void SetUp() override {
    StationFixture::SetUp();
    open(GetParam().dish);
  }
};

TEST_P(View2PieceDishTest, TwentyPiecesFallAndThePlateFillsEveryFourthThenTheStationCompletes) {
  const PieceDish& dish = GetParam();
  ASSERT_EQ(station_->dish(), dish.dish);
  const std::string pieceFile = "PastaShape_" + std::to_string(dish.dish) + ".png";
  const double press = pressOn();
  // Remembered once the dough rests in the hopper, to measure how far it sinks while the machine
  // runs.
  const eng::Vec2 sunkFrom = dough_->getPosition();

  std::vector<double> beats;
  std::set<std::string> mouths;
  int count = 0;
  // The first piece comes 0.3 s after the press and the others 0.5 s apart, so the twentieth comes
  // at 0.3 + 19 * 0.5 = 9.8 s. Its fall takes 1 s more, and 11.0 s leaves time for it to be gone.
  while (now() < press + 11.0) {
    engine_->step();
    // Frames without a new piece are passed over, so beats gets one entry per change of the
    // counter, taken on the frame of the change.
    if (station_->pieceCounter() == count) continue;
    count = station_->pieceCounter();
    beats.push_back(now());
    // Integer division: pieces 1 to 3 give no picture, piece 4 gives the first, and piece 20 the
    // fifth.
    EXPECT_EQ(platePicturesShown(5), count / 4) << "after piece " << count;
    // The newest piece is drawn last; it starts falling on the next frame.
    const auto pieces = sprites(pieceFile);
    ASSERT_FALSE(pieces.empty()) << "piece " << count;
    const eng::Vec2 at = pieces.back()->getPosition();
    EXPECT_TRUE(near(at, dish.mouth[0]) || near(at, dish.mouth[1]))
        << "piece " << count << " leaves from " << Describe(at);
    // Positions are kept as text in a set, where repeats fall together, so its size is the number
    // of different starting points.
    mouths.insert(Describe(at));
    // With a new piece each 0.5 s and a fall of 1 s, the piece from two beats ago may still be
    // there when the newest appears, which makes three.
    EXPECT_LE(pieces.size(), 3u) << "each piece is gone a second after it left";
  }
  ASSERT_EQ(beats.size(), 20u);
  EXPECT_EQ(mouths.size(), 2u) << "pieces leave from both points of the mouth";
  EXPECT_NEAR(beats.front() - press, 0.3, 0.02);
  EXPECT_NEAR(beats.back() - press, 9.8, 0.02);
  EXPECT_TRUE(sprites(pieceFile).empty()) << "every piece leaves when its fall ends";
  EXPECT_EQ(platePicturesShown(5), 5);
  EXPECT_TRUE(station_->isBusy()) << "busy until completion";
  EXPECT_TRUE(near(dough_->getPosition(), {sunkFrom.x, sunkFrom.y - 200}, 0.05f))
      << "the dough sinks 200 behind the machine: " << Describe(dough_->getPosition());

  // The fanfare comes 1.5 s after the last piece, at 9.8 + 1.5 = 11.3 s from the press. The two
  // readings lie 0.05 s on either side of it.
  stepTo(beats.back() + 1.45);
  EXPECT_FALSE(nextButtonEnabled());
  stepTo(beats.back() + 1.55);
  EXPECT_EQ(startsOf("ViewComplateSound.mp3").size(), 1u) << audioLog();
  EXPECT_NEAR(startsOf("ViewComplateSound.mp3").front() - press, 11.3, 0.03);
  const auto stops = audio_->callsOf(eng::AudioCall::Op::StopAllEffects);
  ASSERT_FALSE(stops.empty());
  // A tolerance this small means that both calls are made at the same moment of virtual time.
  EXPECT_NEAR(stops.back().time, startsOf("ViewComplateSound.mp3").front(), 1e-6)
      << "the machine falls silent as the fanfare starts";
  EXPECT_TRUE(nextButtonEnabled());
  EXPECT_FALSE(station_->isBusy());
  EXPECT_EQ(station_->pieceCounter(), 20) << "the machine stops after the twentieth piece";

  const double idle = now();
  engine_->tap(centreOf(onButton_));
  engine_->tap(centreOf(dough_));
  advance(1.0);
  EXPECT_TRUE(effectsSince(idle).empty()) << "nothing reacts after completion\n" << audioLog();
  EXPECT_EQ(station_->pieceCounter(), 20);
}

INSTANTIATE_TEST_SUITE_P(Dishes, View2PieceDishTest,
                         testing::Values(PieceDish{1, {{549, 479}, {547, 457}}},
                                         PieceDish{4, {{550, 500}, {550, 473}}}),
                         [](const testing::TestParamInfo<PieceDish>& param) {
                           // The case is named after its dish, as in Dish1, rather than by its
                           // place in the list.
                           return "Dish" + std::to_string(param.param.dish);
                         });

// Dishes whose machine grows one strand: how far it grows and where it lands.
struct StrandDish {
  int dish;
  // The y scale at which the strand stops growing; the x scale stays at 1.
  float growth;
  // Where the strand's position, then its foot, is once it has sunk onto the plate.
  eng::Vec2 landing;
};
void PrintTo(const StrandDish& d, std::ostream* out) { *out << "dish " << d.dish; }

// Sets the dish from the parameter before the station is opened, as the fixture for the pieces
// does.
class View2StrandDishTest : public View2Test, public testing::WithParamInterface<StrandDish> {
 protected:
  void SetUp() override {
    StationFixture::SetUp();
    open(GetParam().dish);
  }
};

TEST_P(View2StrandDishTest, TheStrandGrowsOutOfTheMouthSettlesOnThePlateAndTheStationCompletes) {
  const StrandDish& dish = GetParam();
  ASSERT_EQ(station_->dish(), dish.dish);
  eng::Sprite* strand = sprite("PastaShape_" + std::to_string(dish.dish) + ".png");
  ASSERT_NE(strand, nullptr);
  const double press = pressOn();
  const double beat = press + 0.3;  // the machine's one beat

  // Halfway through the 1.5 s of growth, so the scale must lie strictly between nothing and its
  // final value.
  stepTo(beat + 0.75);
  EXPECT_GT(strand->getScaleY(), 0.0f);
  EXPECT_LT(strand->getScaleY(), dish.growth);
  stepTo(beat + 1.5 - 0.03);
  EXPECT_EQ(platePicturesShown(3), 0);
  stepTo(beat + 1.5 + 0.02);
  EXPECT_EQ(platePicturesShown(3), 1);
  EXPECT_NEAR(strand->getScaleY(), dish.growth, 1e-4) << "grown in 1.5 s";
  EXPECT_FLOAT_EQ(strand->getScaleX(), 1.0f);
  // The plate pictures come 1.5, 2.5 and 3.5 s into the beat.
  const double shows[] = {1.5, 2.5, 3.5};
  for (int k = 2; k <= 3; ++k) {
    // Each picture is checked 0.03 s before and after its time, so one that comes early fails as
    // surely as one that comes late.
    stepTo(beat + shows[k - 1] - 0.03);
    EXPECT_EQ(platePicturesShown(3), k - 1) << "before picture " << k;
    stepTo(beat + shows[k - 1] + 0.03);
    EXPECT_EQ(platePicturesShown(3), k) << "after picture " << k;
  }
  stepTo(beat + 4.5 + 0.02);
  // The anchor has moved from the top edge to the bottom, so the shrinking that follows brings the
  // top down to the foot instead of pulling the strand back up into the mouth. The scale is still
  // above nine tenths, as the sinking has just begun.
  EXPECT_EQ(strand->getAnchorPoint().y, 0.0f) << "it now stands on its foot";
  EXPECT_GT(strand->getScaleY(), 0.9f * dish.growth);
  stepTo(beat + 5.5 + 0.02);
  EXPECT_EQ(strand->getScaleY(), 0.0f) << "it has sunk onto the plate";
  EXPECT_TRUE(near(strand->getPosition(), dish.landing)) << Describe(strand->getPosition());
  EXPECT_FALSE(nextButtonEnabled());

  // The strand is flat at 0.3 + 5.5 = 5.8 s after the press, and the fanfare follows half a second
  // later, at 6.3 s.
  stepTo(press + 6.35);
  EXPECT_EQ(startsOf("ViewComplateSound.mp3").size(), 1u) << audioLog();
  EXPECT_NEAR(startsOf("ViewComplateSound.mp3").front() - press, 6.3, 0.03);
  EXPECT_TRUE(nextButtonEnabled());
  EXPECT_FALSE(station_->isBusy());
  EXPECT_EQ(station_->pieceCounter(), 0) << "strand dishes spit no pieces";

  const double idle = now();
  engine_->tap(centreOf(onButton_));
  engine_->tap(centreOf(dough_));
  EXPECT_TRUE(effectsSince(idle).empty()) << audioLog();
}

INSTANTIATE_TEST_SUITE_P(Dishes, View2StrandDishTest,
                         testing::Values(StrandDish{3, 1.1f, {555, 208}}, StrandDish{6, 1.0f, {566, 145}}),
                         [](const testing::TestParamInfo<StrandDish>& param) {
                           return "Dish" + std::to_string(param.param.dish);
                         });

TEST_F(View2Test, ADishTheMachineDoesNotMakeIsReportedAndTheDefaultDishIsShown) {
  // The machine makes dishes 1, 3, 4 and 6. 0 and 7 lie outside that range, and 2 and 5 are gaps
  // within it.
  for (int bad : {0, 2, 5, 7}) {
    startOn({1136, 640});
    open(bad);
    EXPECT_EQ(station_->dish(), 3) << "MachineInt " << bad;
    EXPECT_TRUE(engine_->log().contains("MachineInt " + std::to_string(bad) + " is not a dish"))
        << engine_->log().dump();
    EXPECT_NE(sprite("MachineShape_3.png"), nullptr);
    EXPECT_EQ(MachineInt, bad) << "the station only reads the dish";
  }
}

// Where the screen's spare room moves the station's nodes: (dx, dy) in units of
// LongdeviceScaleXDiff and LongdeviceScaleYDiff added to the mapped design point.
struct Shift {
  const char* file;
  float x, y;
  float dx, dy;
};

// The screen has to be chosen before the station is opened, because its nodes are placed by the
// spare room of that screen. The dish is fixed at 3, so the table in the test can name its files.
class View2ScreenTest : public View2Test, public testing::WithParamInterface<eng::Size> {
 protected:
  void SetUp() override {
    StationFixture::SetUp();
    startOn(GetParam());
    open(3);
  }
};

TEST_P(View2ScreenTest, SpareRoomRaisesThePlateAndSpreadsTheKnobs) {
  // With no spare room the shifts would come to nothing and the test could not tell a moved node
  // from an unmoved one.
  ASSERT_TRUE(LongdeviceScaleXDiff > 0 || LongdeviceScaleYDiff > 0);
  const Shift shifts[] = {
      {"MachineShape_3.png", 554, 408, 0, 0},      {"MachineOnBtn.png", 425, 503, 0.5f, -1},
      {"MachineOffBtn.png", 670, 503, -0.5f, -1},  {"View_2_Plate.png", 547, 166, 0, 2},
      {"View_2_Flor.png", 553, 182, 0, 2},         {"PastaShape-Dish_3_1.png", 608, 183, -0.5f, 2},
      {"PastaShape-Dish_3_2.png", 544, 180, 0, 2}, {"PastaShape-Dish_3_3.png", 475, 180, 0.5f, 2},
      {"View_1_MilkBotal.png", 833, 334, 0, 0},
  };
  for (const Shift& s : shifts) {
    const eng::Vec2 p = DesignPoint(s.x, s.y);
    // At 1280 x 800 the y difference is 33: the plate, with a dy of 2, is expected 66 above its
    // mapped point, and the knobs, with a dy of -1, 33 below theirs. Half the x difference is
    // added for the On knob and taken away for the Off knob.
    const eng::Vec2 want{p.x + s.dx * LongdeviceScaleXDiff, p.y + s.dy * LongdeviceScaleYDiff};
    EXPECT_TRUE(near(sprite(s.file)->getPosition(), want))
        << s.file << " at " << Describe(sprite(s.file)->getPosition()) << ", expected " << Describe(want);
  }
  const eng::Vec2 marker = DesignPoint(550, 618);
  EXPECT_TRUE(near(dropMarker_->getPosition(), {marker.x, marker.y - LongdeviceScaleYDiff}))
      << "the hopper marker sits lower: " << Describe(dropMarker_->getPosition());

  // The dough still finds the hopper and the hand still finds the knob.
  stepTo(1.3);
  // dropDough fails the test by itself if the dough finds no hopper, and the single button sound
  // below shows that the knob was hit.
  const double drop = dropDough();
  stepTo(drop + 1.25);
  engine_->tap(centreOf(onButton_));
  EXPECT_EQ(startsOf("Btnon.mp3").size(), 1u) << audioLog();
}

auto ScreenName = [](const testing::TestParamInfo<eng::Size>& param) {
  // googletest allows only letters, digits and underscores in these names. Without the casts
  // std::to_string would write 1280.000000, whose point is not allowed.
  return std::to_string(static_cast<int>(param.param.width)) + "x" +
         std::to_string(static_cast<int>(param.param.height));
};

// One screen taller in shape than the 1136 x 640 design and one wider, since 1280 / 800 = 1.6 and
// 2340 / 1080 is about 2.17, against 1.775.
INSTANTIATE_TEST_SUITE_P(Screens, View2ScreenTest,
                         testing::Values(eng::Size{1280, 800}, eng::Size{2340, 1080}), ScreenName);

// On a screen taller than the design the hopper sits lower than the dough's plate is raised; the
// drag hint must end where the hopper is, not above the top of the screen.
using View2TallScreenTest = View2ScreenTest;

TEST_P(View2TallScreenTest, TheDragHintEndsOverTheHopperWithTheWholeHandOnScreen) {
  float highest = 0;
  eng::Rect hand;
  // From 1.05 s to 2.5 s the hand finishes its first pass, which ends at 2.0 s, so its highest
  // point is among the frames seen.
  for (stepTo(1.05); now() < 2.5; engine_->step()) {
    if (dragHand_->getPositionY() > highest) {
      highest = dragHand_->getPositionY();
      // The box is taken on the same frame as the highest position, so that both belong to one
      // place of the hand.
      hand = dragHand_->getBoundingBox();
    }
  }
  EXPECT_LE(hand.maxY(), ViewResolutionSize.height) << "the hand at its highest reaches y " << hand.maxY();
  // The point tested is the middle of the hand's width at the height of its position, not the tip
  // of its box.
  EXPECT_TRUE(dropMarker_->getBoundingBox().containsPoint({hand.origin.x + hand.size.width / 2, highest}))
      << "it ends over the drop zone";
}

// The alias gives the same fixture a second suite name, so these screens run the hint test alone
// and not the test of the shifts. All four are taller in shape than the design, from 800 / 480,
// about 1.67, down to 2048 / 1536, about 1.33.
INSTANTIATE_TEST_SUITE_P(Screens, View2TallScreenTest,
                         testing::Values(eng::Size{1280, 800}, eng::Size{800, 480}, eng::Size{2048, 1536},
                                         eng::Size{2732, 2048}),
                         ScreenName);

}  // namespace
