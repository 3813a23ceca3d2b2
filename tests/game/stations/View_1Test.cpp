// The dough station played in virtual time: the entry guard and first cue, drags onto the bowl,
// tap pours, the salt shake and the blender that work by themselves, returns, and completion.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/app/GameGlobals.h"
#include "game/app/SceneTable.h"
#include "game/panel/SettingPanel.h"
#include "game/stations/StationPlacement.h"
#include "game/stations/View_1.h"
#include "tests/game/stations/StationFixture.h"
#include "tests/support/Near.h"

namespace {

using eng::test::near;
using testing::ElementsAre;

// Plays the dough station step by step and checks the step counter, the hints, the sounds and the
// sprite positions at chosen moments. open() creates the station and looks up its tools and hint
// hands; the tests then touch and read those same sprites. The helpers act as the finger: a tool
// is carried to the bowl, tapped if it pours on a tap, and given the time its step needs. Steps
// have to be played in order, because the station ignores touches on tools of other steps. stepTo
// goes to an absolute time, advance adds to the present one, and expected moments are offsets from
// a drop or a tap.
class View1Test : public station_test::StationFixture {
 protected:
  // Opening is a separate step so that a fixture that needs another screen can start that screen
  // first and call open() itself.
  void SetUp() override {
    StationFixture::SetUp();
    open();
  }

  // Opens the station on the screen the fixture was started on.
  void open() {
    station_ = openStation<View_1>();
    // A fatal failure leaves open() at once, before the lookups below. As open() is called from
    // SetUp, googletest then skips the test body too.
    ASSERT_NE(station_, nullptr);
    flourBowl_ = sprite("View_1_FlorBowl.png");
    salt_ = sprite("View_1_SlotBottle.png");
    oil_ = sprite("View_1_OilBottel.png");
    milk_ = sprite("View_1_MilkBotal.png");
    jug_ = sprite("View_1_Jug.png");
    stand_ = sprite("View_1_StandBlander.png");
    handBlender_ = sprite("View_1_Blander.png");
    dragHand_ = handAt(12);
    tapHand_ = sprite("head_click1.png");
    // Checking the pointers once here lets the tests use them without null checks of their own.
    for (eng::Sprite* s : {flourBowl_, salt_, oil_, milk_, jug_, stand_, handBlender_, dragHand_, tapHand_}) {
      ASSERT_NE(s, nullptr) << "a tool of the station is missing";
    }
  }

  eng::Sprite* layerOf(const std::string& file) const { return sprite(file); }

  // The point over the bowl where every tool drops.
  static eng::Vec2 bowl() { return Plain(200, 307); }

  // Returns the virtual time of the drop, which the tests take as the origin for the timings that
  // follow.
  double dropOnBowl(eng::Node* item) { return dropOn(*station_, item, bowl()); }
  // Hides the base class function of the same name, hence the qualified call; an unqualified one
  // would find just this three-argument version and not compile. Callers put the finger down
  // before it and lift it afterwards.
  double moveUntilDropped(eng::Vec2 from, eng::Vec2 to, int frames) {
    return station_test::StationFixture::moveUntilDropped(*station_, from, to, frames);
  }
  // Plays one tap-poured tool: drop, wait past the tap hint's gate, tap, wait for the next step.
  void pourByTap(eng::Sprite* item) {
    dropOnBowl(item);
    // A tap is refused until 0.7 s after the drop, so 0.8 s is just late enough.
    advance(0.8);
    tapOn(item);
    // The step counter has moved on by 3.55 s after the tap, so after 3.6 s the next tool can be
    // picked up.
    advance(3.6);
  }
  // Plays the first upTo steps of a freshly opened station. The conditions add up: playSteps(3)
  // plays flour, salt and oil, and leaves the milk as step 4. A second call would start at the
  // flour again, whose step is over by then.
  void playSteps(int upTo) {
    // Past the 1.2 s entry guard; an earlier touch would be ignored.
    stepTo(1.3);
    if (upTo >= 1) pourByTap(flourBowl_);
    if (upTo >= 2) {
      dropOnBowl(salt_);
      // The salt needs no tap, so the whole wait counts from the drop; its step is over by 3.4 s.
      advance(3.4);
    }
    if (upTo >= 3) pourByTap(oil_);
    if (upTo >= 4) pourByTap(milk_);
    if (upTo >= 5) pourByTap(jug_);
  }

  // Borrowed pointers, filled anew by each open(); the fixture does not delete them.
  View_1* station_ = nullptr;
  eng::Sprite* flourBowl_ = nullptr;
  eng::Sprite* salt_ = nullptr;
  eng::Sprite* oil_ = nullptr;
  eng::Sprite* milk_ = nullptr;
  eng::Sprite* jug_ = nullptr;
  eng::Sprite* stand_ = nullptr;
  eng::Sprite* handBlender_ = nullptr;
  eng::Sprite* dragHand_ = nullptr;
  eng::Sprite* tapHand_ = nullptr;
};

TEST_F(View1Test, SetsItsLevelAndStartsAtTheFlourWithNothingInTheBowl) {
  EXPECT_EQ(WhichLevel, 1);
  EXPECT_EQ(station_->stepCounter(), 1);
  EXPECT_EQ(station_->dragMode(), 0);
  // The contents of the bowl are sprites that exist from the start at opacity 0. Later tests watch
  // the flour, the salt and the mix fade in.
  for (const char* content : {"View_1_Bowlflor.png", "View_1_Bowlslot.png", "View_1_BowlOil.png",
                              "View_1_BowlMilk.png", "View_1_Bowlwater.png", "View_1_BowlMixImag.png"}) {
    EXPECT_EQ(layerOf(content)->getOpacity(), 0) << content;
  }
  EXPECT_FALSE(dragHand_->isVisible());
  EXPECT_FALSE(tapHand_->isVisible());
  // The hand blender waits at this parking point until the stand blender is touched, and goes back
  // to it after a drag that did not reach the bowl.
  EXPECT_TRUE(near(handBlender_->getPosition(), kOffStagePoint));
  // An exactly 1136:640 screen is of the wide class: the kitchen is squeezed to 0.71 of its height.
  ASSERT_TRUE(isiPhoneX);
  for (const char* backdrop : {"PlayBg.png", "PlayBgTable.png"}) {
    EXPECT_FLOAT_EQ(sprite(backdrop)->getScaleY(), 0.71f) << backdrop;
    EXPECT_FLOAT_EQ(sprite(backdrop)->getScaleX(), 1.0f) << backdrop;
  }
}

TEST_F(View1Test, TheFirstCueStartsAtOneSecondAndTouchesWaitForTheEntryGuard) {
  // 0.98 s and 1.05 s bracket the start at 1.0 s, with room for the frame on which it falls.
  stepTo(0.98);
  EXPECT_EQ(flourBowl_->getNumberOfRunningActions(), 0u) << "the wobble starts at 1.0 s";
  EXPECT_FALSE(dragHand_->isVisible());
  stepTo(1.05);
  EXPECT_GT(flourBowl_->getNumberOfRunningActions(), 0u) << "the flour bowl wobbles from 1.0 s";
  EXPECT_TRUE(dragHand_->isVisible());
  EXPECT_NE(flourBowl_->getRotation(), 0.0f);

  // Still inside the 1.2 s guard: a touch on the cued bowl does nothing.
  stepTo(1.15);
  engine_->down(centreOf(flourBowl_));
  EXPECT_EQ(station_->dragMode(), 0);
  EXPECT_TRUE(effects().empty()) << audioLog();
  // Lifted while still inside the guard, so that the press at 1.25 s is a fresh touch and not the
  // rest of a refused one.
  engine_->up(centreOf(flourBowl_));

  stepTo(1.25);
  engine_->down(centreOf(flourBowl_));
  EXPECT_EQ(station_->dragMode(), 1);
  EXPECT_THAT(effects(), ElementsAre("TapSound.mp3"));
  EXPECT_FALSE(dragHand_->isVisible()) << "a pick-up hides the drag hint";
  EXPECT_EQ(flourBowl_->getRotation(), 0.0f) << "a pick-up stops the wobble";
}

TEST_F(View1Test, ATouchOnAToolOfAnotherStepDoesNothing) {
  stepTo(1.5);
  // The flour bowl is left out because it is the tool of the current step.
  for (eng::Sprite* other : {salt_, oil_, milk_, jug_, stand_}) {
    engine_->tap(centreOf(other));
    EXPECT_EQ(station_->dragMode(), 0);
    EXPECT_EQ(other->getNumberOfRunningActions(), 0u) << other->getTextureName();
  }
  EXPECT_TRUE(effects().empty()) << audioLog();
  // A refused touch must not leave the station busy, or it would go on to refuse the flour bowl as
  // well.
  EXPECT_FALSE(station_->isBusy());
}

TEST_F(View1Test, TheFlourDropsOntoThePourPositionAndPoursOnATapAfterTheTapHintsGate) {
  stepTo(1.3);
  const double drop = dropOnBowl(flourBowl_);
  EXPECT_EQ(station_->dragMode(), 0) << "the drop ends the drag";
  // The tag is set by the time the drop returns, while the position is checked 0.3 s later, when
  // the bowl has come to rest.
  EXPECT_EQ(flourBowl_->getTag(), kPlacedTag);
  advance(0.3);
  EXPECT_TRUE(near(flourBowl_->getPosition(), Lowered(324, 475)));

  // The tap hand shows 0.5 s after the drop; the tool stays refused until 0.7 s.
  stepTo(drop + 0.45);
  EXPECT_FALSE(tapHand_->isVisible());
  stepTo(drop + 0.6);
  EXPECT_TRUE(tapHand_->isVisible());
  EXPECT_TRUE(near(tapHand_->getPosition(), Plain(330, 445)));
  // An accepted tap plays its sound at once, so an unchanged count shows that the tap was refused.
  const std::size_t soundsBefore = effects().size();
  tapOn(flourBowl_);
  EXPECT_EQ(effects().size(), soundsBefore) << "a tap within 0.7 s of the drop does nothing\n" << audioLog();

  stepTo(drop + 0.8);
  // Taken before the tap, so that effectsSince(tap) includes the tap's own sound.
  const double tap = now();
  tapOn(flourBowl_);
  EXPECT_FALSE(tapHand_->isVisible());
  EXPECT_THAT(effectsSince(tap), ElementsAre("TapSound.mp3"));
  advance(0.35);
  EXPECT_THAT(effectsSince(tap), ElementsAre("TapSound.mp3", "FlorSound.mp3"));
  EXPECT_FLOAT_EQ(flourBowl_->getRotation(), -30.0f);

  // A second tap while it pours is refused by the busy flag.
  tapOn(flourBowl_);
  EXPECT_EQ(effectsSince(tap).size(), 2u);

  // At least 2.35 s have now passed since the tap, which covers the short wait before the pour and
  // the 2 s fade.
  advance(2.0);
  EXPECT_EQ(layerOf("View_1_Bowlflor.png")->getOpacity(), 255) << "the flour fades in over 2 s";
  stepTo(tap + 3.05);
  const auto afterPour = effectsSince(tap);
  ASSERT_GE(afterPour.size(), 4u) << audioLog();
  EXPECT_EQ(afterPour[2], "PARTICLE2.mp3");
  // The praise can be one of five files, so the test accepts whichever was played.
  EXPECT_THAT(afterPour[3],
              testing::AnyOf("amzing.mp3", "GOOD_JOB.mp3", "owsome.mp3", "perfect.mp3", "Well_Done.mp3"));
  // The praise does not advance the step. At 3.05 s the counter still stands at 1, and it reaches
  // 2 by 3.55 s, once the bowl is gone.
  EXPECT_EQ(station_->stepCounter(), 1);
  stepTo(tap + 3.55);
  EXPECT_EQ(station_->stepCounter(), 2) << "the step advances when the bowl has left";
  EXPECT_LT(flourBowl_->getPositionX(), 0.0f);
  EXPECT_GT(salt_->getNumberOfRunningActions(), 0u) << "the salt bottle is cued next";
  EXPECT_TRUE(dragHand_->isVisible());
}

TEST_F(View1Test, AToolLetGoAwayFromTheBowlReturnsAndItsCueRestarts) {
  stepTo(1.3);
  const eng::Vec2 start = flourBowl_->getPosition();
  engine_->drag(centreOf(flourBowl_), {600, 500}, 6);
  EXPECT_EQ(station_->dragMode(), 0) << "every touch up ends the drag";
  // The station stays busy during the 0.5 s slide back and the 0.3 s before the cue restarts. The
  // two waits below add up to 0.52 + 0.3 = 0.82 s, just past that sum.
  EXPECT_TRUE(station_->isBusy());
  EXPECT_FALSE(sprite("View_1_FlorBowlSedow.png")->isVisible()) << "the shadow hides while dragged";
  // The raised z order is kept for the trip back and falls to 1 on arrival.
  EXPECT_EQ(flourBowl_->getLocalZOrder(), 11);
  advance(0.52);
  EXPECT_TRUE(near(flourBowl_->getPosition(), start));
  EXPECT_TRUE(sprite("View_1_FlorBowlSedow.png")->isVisible());
  EXPECT_EQ(flourBowl_->getLocalZOrder(), 1);
  EXPECT_FALSE(dragHand_->isVisible());
  advance(0.3);
  EXPECT_FALSE(station_->isBusy());
  EXPECT_TRUE(dragHand_->isVisible()) << "the drag hint restarts 0.3 s after the return";
  EXPECT_GT(flourBowl_->getNumberOfRunningActions(), 0u) << "the wobble restarts";
  EXPECT_EQ(station_->stepCounter(), 1);
}

TEST_F(View1Test, ACancelledDragEndsAsALiftAwayFromTheBowlEvenWhenItStopsOverTheBowl) {
  stepTo(1.3);
  const eng::Vec2 start = flourBowl_->getPosition();
  engine_->down(centreOf(flourBowl_));
  // This point is clear of the bowl, so the drag is still open when the cancel comes. A tool that
  // had already dropped would leave the cancel nothing to end.
  engine_->move({600, 500});
  ASSERT_NE(station_->dragMode(), 0);
  // The host lost the finger with the bowl's pour point under it: nothing drops.
  engine_->cancel(bowl());
  EXPECT_EQ(station_->dragMode(), 0);
  advance(0.52);
  EXPECT_TRUE(near(flourBowl_->getPosition(), start)) << "the flour bowl goes back";
  advance(0.3);
  EXPECT_EQ(station_->stepCounter(), 1);
  EXPECT_FALSE(station_->isBusy());
  engine_->down(centreOf(flourBowl_));
  EXPECT_NE(station_->dragMode(), 0) << "the next touch picks it up again";
  engine_->up(centreOf(flourBowl_));
}

TEST_F(View1Test, AFingerBelowTheFloorKeepsTheToolFiftyAboveIt) {
  stepTo(1.3);
  engine_->down(centreOf(flourBowl_));
  engine_->move({700, 40});
  // The finger at 40 is below the floor of 120, so the bowl stands at 120 + 50 = 170. The x
  // follows the finger unchanged.
  EXPECT_FLOAT_EQ(flourBowl_->getPositionY(), 170.0f);
  EXPECT_FLOAT_EQ(flourBowl_->getPositionX(), 700.0f);
  engine_->up({700, 40});
}

TEST_F(View1Test, TheSaltBottleShakesByItselfAndIsPickedUpSilently) {
  playSteps(1);
  ASSERT_EQ(station_->stepCounter(), 2);
  const double start = now();
  const eng::Vec2 from = centreOf(salt_);
  engine_->down(from);
  EXPECT_TRUE(effectsSince(start).empty()) << "the salt bottle is picked up without a sound";
  const double drop = moveUntilDropped(from, bowl(), 12);
  engine_->up(bowl());
  // Long enough for the tap hand, which shows 0.5 s after the drop for the flour, and for the salt
  // sound, which starts at 0.5 s by itself.
  advance(0.8);
  EXPECT_FALSE(tapHand_->isVisible()) << "the salt never waits for a tap";
  EXPECT_THAT(effectsSince(start), ElementsAre("SaltSound 2.mp3"));
  EXPECT_NEAR(startsOf("SaltSound 2.mp3").front() - drop, 0.5, 0.02);
  stepTo(drop + 2.6);
  EXPECT_GT(layerOf("View_1_Bowlslot.png")->getOpacity(), 250);
  stepTo(drop + 3.4);
  EXPECT_EQ(station_->stepCounter(), 3);
  // The flour step has already played this sound once, so the salt's own is the last start and not
  // the first.
  EXPECT_NEAR(startsOf("PARTICLE2.mp3").back() - drop, 2.8, 0.02);
  EXPECT_GT(oil_->getNumberOfRunningActions(), 0u);
}

TEST_F(View1Test, TheMilkBottleOpensWhenPickedAndClosesWhenItComesBack) {
  playSteps(3);
  ASSERT_EQ(station_->stepCounter(), 4);
  engine_->down(centreOf(milk_));
  EXPECT_EQ(milk_->getTextureName(), "View_1_MilkBotal1.png");
  // Away from the bowl, so that the lift sends the bottle back instead of dropping it.
  engine_->move({900, 500});
  engine_->up({900, 500});
  EXPECT_EQ(milk_->getTextureName(), "View_1_MilkBotal1.png") << "it closes only once it is back";
  advance(0.55);
  EXPECT_EQ(milk_->getTextureName(), "View_1_MilkBotal.png");
  EXPECT_EQ(milk_->getLocalZOrder(), 1) << "tools resting at z 2 come back at z 1";
}

// Starts at the blender, the sixth and last tool, by playing flour, salt, oil, milk and water
// first. If one of those steps does not finish, the check on the counter keeps the test body from
// running.
class View1BlenderTest : public View1Test {
 protected:
  void SetUp() override {
    View1Test::SetUp();
    playSteps(5);
    ASSERT_EQ(station_->stepCounter(), 6);
  }
};

TEST_F(View1BlenderTest, TheStandBlenderTouchedAndReleasedInPlaceBringsTheHandBlenderBackFirst) {
  const eng::Vec2 stand = stand_->getPosition();
  engine_->tap(centreOf(stand_));
  EXPECT_TRUE(stand_->isVisible());
  // Halfway through the 0.5 s return. The next wait brings the total to 0.25 + 0.27 = 0.52 s, just
  // past its end.
  advance(0.25);
  EXPECT_LT(handBlender_->getPositionX(), 100000.0f) << "the hand blender travels from off-stage";
  advance(0.27);
  EXPECT_TRUE(near(handBlender_->getPosition(), kOffStagePoint)) << "it parks off-stage again when back";
  EXPECT_TRUE(stand_->isVisible());
  EXPECT_TRUE(near(stand_->getPosition(), stand));
}

TEST_F(View1BlenderTest, TheBlenderLoopsItsSoundUntilFiveSecondsAfterTheDropThenTheStationCompletes) {
  engine_->down(centreOf(stand_));
  engine_->move({500, 100});
  EXPECT_FALSE(stand_->isVisible()) << "the hand blender takes the stand's place";
  // The blender's floor is higher than that of the ingredients: 170 + 50 = 220, against 120 + 50 =
  // 170 for the flour bowl.
  EXPECT_FLOAT_EQ(handBlender_->getPositionY(), 220.0f) << "the blender's floor is 170";
  const double drop = moveUntilDropped({500, 170}, bowl(), 8);
  engine_->up(bowl());
  EXPECT_EQ(handBlender_->getLocalZOrder(), 9);

  stepTo(drop + 0.55);
  // The list also holds the sounds of the five steps played by SetUp, so the blender's start is
  // looked for at the end.
  const auto starts = audio_->callsOf(eng::AudioCall::Op::PlayEffect);
  ASSERT_FALSE(starts.empty());
  EXPECT_EQ(starts.back().file, "GlanderSound.mp3");
  EXPECT_TRUE(starts.back().loop);
  EXPECT_NEAR(starts.back().time - drop, 0.5, 0.02);

  stepTo(drop + 4.95);
  // The latest stop has to be older than the drop, which shows that the loop has not been cut
  // short.
  EXPECT_LT(audio_->callsOf(eng::AudioCall::Op::StopAllEffects).back().time, drop) << "still blending\n"
                                                                                   << audioLog();
  stepTo(drop + 5.05);
  const auto stops = audio_->callsOf(eng::AudioCall::Op::StopAllEffects);
  ASSERT_FALSE(stops.empty());
  // The loop began 0.5 s after the drop, so it has run for 4.5 s.
  EXPECT_NEAR(stops.back().time - drop, 5.0, 0.02);
  EXPECT_EQ(layerOf("View_1_BowlMixImag.png")->getOpacity(), 255);

  stepTo(drop + 6.1);
  // One past the sixth and last tool.
  EXPECT_EQ(station_->stepCounter(), 7);
  EXPECT_FALSE(station_->isBusy());
  // Starting at 5.4 s leaves out the blender's own sound, so the list opens with the sparkle and
  // ends with the fanfare, the praise coming between them.
  const auto done = effectsSince(drop + 5.4);
  ASSERT_GE(done.size(), 3u) << audioLog();
  EXPECT_EQ(done[0], "PARTICLE2.mp3");
  EXPECT_EQ(done.back(), "ViewComplateSound.mp3");
  EXPECT_FALSE(dragHand_->isVisible()) << "no drag hint follows the last step";

  eng::Node* next = station_->panel()->getChildByTag(SettingPanel::kNextTag);
  EXPECT_GT(next->getScale(), 0.0f) << "the next button is enabled";
  EXPECT_GT(next->getNumberOfRunningActions(), 0u) << "and pulses";

  // After completion no tool reacts.
  const double idle = now();
  for (eng::Sprite* item : {flourBowl_, salt_, oil_, milk_, jug_, stand_}) engine_->tap(centreOf(item));
  EXPECT_TRUE(effectsSince(idle).empty()) << audioLog();
}

// The blender's loop belongs to the station: a child who goes home while it runs does not hear it
// on through the loading screen and the main screen.
TEST_F(View1BlenderTest, GoingHomeWhileTheBlenderRunsStopsItsLoopWhenTheStationGoes) {
  engine_->down(centreOf(stand_));
  engine_->move({500, 100});
  const double drop = moveUntilDropped({500, 170}, bowl(), 8);
  engine_->up(bowl());
  stepTo(drop + 1.0);
  const auto starts = audio_->callsOf(eng::AudioCall::Op::PlayEffect);
  ASSERT_FALSE(starts.empty());
  ASSERT_TRUE(starts.back().loop) << audioLog();
  // The id ties the stop checked below to this very loop; stopping another effect would not count.
  const unsigned loop = starts.back().id;

  // Kept for a comparison of addresses and not dereferenced later, since the scene may be gone
  // once the loading screen runs.
  const eng::Node* stationScene = station_->getParent();
  // The home button belongs to the settings panel, so the panel is opened and given 0.6 s before
  // the tap.
  station_->panel()->OpenSettingPanel();
  advance(0.6);
  tapOn(station_->panel()->getChildByTag(SettingPanel::kHomeTag));
  // Shows that the home tap was taken. Without this check a missed tap would look like a sound
  // that was not stopped.
  ASSERT_EQ(WhichLevel, 0);
  advance(1.0);
  ASSERT_NE(eng::Director::getInstance().getRunningScene(), stationScene)
      << "the loading screen has taken over";
  bool stopped = false;
  // Leaving the station stops the loop by its id, whereas the normal end of blending stops all
  // effects at once.
  for (const auto& call : audio_->callsOf(eng::AudioCall::Op::StopEffect)) stopped |= call.id == loop;
  EXPECT_TRUE(stopped) << audioLog();
}

// Changes the screen before opening, and so skips View1Test::SetUp, which would open the station
// on the first screen. 1280 x 800 brought to a width of 1136 is 800 * 1136 / 1280 = 710 high, 70
// more than the design's 640.
class View1TallScreenTest : public View1Test {
 protected:
  void SetUp() override {
    StationFixture::SetUp();
    startOn({1280, 800});  // 1136 x 710 visible
    ASSERT_EQ(LongdeviceScaleYDiff, 33.0f);
    open();
  }
};

TEST_F(View1TallScreenTest, PourPositionsSitThirtyThreeLowerAndHintsDoNot) {
  EXPECT_FLOAT_EQ(sprite("PlayBg.png")->getScaleY(), 1.0f) << "a tablet is not squeezed";
  stepTo(1.3);
  dropOnBowl(flourBowl_);
  advance(0.35);
  // The expected point is built here from DesignPoint and the 33, without Lowered(), so the check
  // does not rest on that helper.
  const eng::Vec2 mapped = DesignPoint(324, 475);
  EXPECT_TRUE(near(flourBowl_->getPosition(), {mapped.x, mapped.y - 33.0f}))
      << flourBowl_->getPositionX() << ", " << flourBowl_->getPositionY();
  // Now 0.35 + 0.4 = 0.75 s after the drop: the tap hand is showing since 0.5 s, and the 0.7 s
  // gate is past, so the tap below is accepted.
  advance(0.4);
  EXPECT_TRUE(near(tapHand_->getPosition(), DesignPoint(330, 445))) << "the tap hint is a plain point";
  tapOn(flourBowl_);
  advance(3.6);
  ASSERT_EQ(station_->stepCounter(), 2);

  const double drop = dropOnBowl(salt_);
  // The shake swings between two lowered points and rests on the second.
  float highest = -1e9f;
  // The bottle swings back and forth, so its height is read on each frame; one reading could miss
  // the top of the swing. The very low starting value gives way to the first reading.
  while (now() < drop + 2.2) {
    engine_->step();
    highest = std::max(highest, salt_->getPositionY());
  }
  EXPECT_NEAR(highest, DesignPoint(330, 487).y - 33.0f, 0.01f);
  stepTo(drop + 2.5);
  const eng::Vec2 rest = DesignPoint(290, 430);
  EXPECT_TRUE(near(salt_->getPosition(), {rest.x, rest.y - 33.0f}))
      << salt_->getPositionX() << ", " << salt_->getPositionY();
}

TEST_F(View1Test, TheBackKeyDoesNothing) {
  stepTo(1.5);
  engine_->key(eng::KeyCode::Back);
  // A scene change may be waiting without having taken over yet, so the next scene is checked as
  // well as the running one.
  EXPECT_EQ(eng::Director::getInstance().getNextScene(), nullptr);
  EXPECT_EQ(GameSceneClassName(eng::Director::getInstance().getRunningScene()), "View_1");
}

}  // namespace
