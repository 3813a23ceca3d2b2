// The boiling station played in virtual time: the water poured by a tap, the stove knobs, the
// plate, spoon and salt that work by themselves, the box of packets, returns, and completion.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/app/GameGlobals.h"
#include "game/app/SceneTable.h"
#include "game/panel/SettingPanel.h"
#include "game/stations/StationPlacement.h"
#include "game/stations/View_3.h"
#include "tests/game/stations/StationFixture.h"
#include "tests/support/Near.h"

namespace {

using eng::test::near;
using testing::ElementsAre;
using testing::ElementsAreArray;

using station_test::kPraise;

// Keeps pointers to the tools, knobs and packets of the station opened last, and offers helpers
// that play one action or all steps up to a given one. Most tests take the time of a drop or press
// and probe the effects at fixed delays after it. Calling open() again replaces the station and
// refills the pointers, so anything read from the old ones must not be kept across it.
class View3Test : public station_test::StationFixture {
 protected:
  void SetUp() override {
    StationFixture::SetUp();
    open();
  }

  void open() {
    station_ = openStation<View_3>();
    ASSERT_NE(station_, nullptr);
    jug_ = sprite("View_1_Jug.png");
    onKnob_ = sprite("MachineOnBtn.png");
    offKnob_ = sprite("MachineOffBtn.png");
    plate_ = sprite("View_2_Plate.png");
    spoon_ = sprite("StoveSpoon.png");
    oil_ = sprite("View_1_OilBottel.png");
    salt_ = sprite("View_1_SlotBottle.png");
    box_ = sprite("View_3BoxPenal.png");
    // The carried packet is found by the start of its picture name, because the number at the end
    // changes with the packet the child picks. Searching backwards from position 0 can only match
    // at the front, so this is a plain prefix test.
    held_ =
        spriteIf([](const eng::Sprite& s) { return s.getTextureName().rfind("View_3_Paket_Use_", 0) == 0; });
    dragHand_ = handAt(12);
    tapHand_ = sprite("head_click1.png");
    for (eng::Sprite* s :
         {jug_, onKnob_, offKnob_, plate_, spoon_, oil_, salt_, box_, held_, dragHand_, tapHand_}) {
      ASSERT_NE(s, nullptr) << "a node of the station is missing";
    }
    for (int k = 1; k <= 4; ++k) {
      packets_[k - 1] = sprite("View_3_Paket_" + std::to_string(k) + ".png");
      ASSERT_NE(packets_[k - 1], nullptr) << "packet " << k;
    }
  }

  // The pan's content layers, in building order: water, pasta, second water, packet pasta, oil.
  std::vector<eng::Sprite*> panLayers() const {
    // The pan also has particle systems among its children. The cast drops them, which keeps the
    // indices used by the tests on the picture layers alone: 0 is the water, 3 the pasta from the
    // packet.
    std::vector<eng::Sprite*> out;
    for (const auto& child : sprite("StovePan.png")->getChildren()) {
      if (auto* s = dynamic_cast<eng::Sprite*>(child.get())) out.push_back(s);
    }
    return out;
  }
  // Returns running and stopped systems alike, so a test has to ask isActive() itself to learn
  // whether a flame or stream is on.
  std::vector<eng::ParticleSystem*> particlesOf(const eng::Node* node) const {
    std::vector<eng::ParticleSystem*> out;
    for (const auto& child : node->getChildren()) {
      if (auto* p = dynamic_cast<eng::ParticleSystem*>(child.get())) out.push_back(p);
    }
    return out;
  }

  // Over the pan, inside the drop marker.
  static eng::Vec2 pan() { return Plain(530, 400); }

  // Returns the time of the drop, from which the tests count the delays that follow.
  double dropOnPan(eng::Node* item) { return dropOn(*station_, item, pan()); }
  double moveUntilDropped(eng::Vec2 from, eng::Vec2 to, int frames) {
    return station_test::StationFixture::moveUntilDropped(*station_, from, to, frames);
  }
  // The knobs overlap where their discs meet; each is tapped on its own disc.
  void tapOnKnob() { engine_->tap(Button(600, 245)); }
  void tapOffKnob() { engine_->tap(Button(672, 245)); }
  // For tools that wait over the pan for a tap. The tap is ignored for 0.7 s after the drop, hence
  // the wait of 0.8 s; pouring then takes 3.5 s, and 3.6 s brings the station to its next step.
  void pourByTap(eng::Sprite* item) {
    dropOnPan(item);
    advance(0.8);
    tapOn(item);
    advance(3.6);
  }
  // Plays the station up to the start of step `step`.
  void playTo(int step) {
    // Must start from a freshly opened station at step 1. The wait passes the entry guard, which
    // ignores touches up to 1.2 s.
    stepTo(1.3);
    // Entry i - 1 plays step i, so the order must match the station's steps. The waits run
    // slightly past the length of each step: the plate, for example, is done by 1.85 s after its
    // drop and gets 1.9 s. If a step in the station is made longer, its wait here has to grow too.
    const std::vector<std::function<void()>> plays = {
        [&] { pourByTap(jug_); },
        [&] {
          tapOnKnob();
          advance(1.6);
        },
        [&] {
          dropOnPan(plate_);
          advance(1.9);
        },
        [&] {
          dropOnPan(spoon_);
          advance(6.1);
        },
        [&] { pourByTap(oil_); },
        [&] {
          dropOnPan(salt_);
          // The step itself is over about 3.3 s after the drop; the rest lets the box arrive,
          // since the packets are dragged from it next.
          advance(3.4 + 0.6);  // and the box drops in
        },
        [&] {
          dropOnPan(packets_[0]);
          advance(5.1);
        },
        [&] {
          tapOffKnob();
          advance(1.6);
        },
    };
    for (int i = 1; i < step; ++i) {
      plays[i - 1]();
      // Checked after each step, so a failure names the step that got stuck and prints the sounds
      // so far, instead of showing up later in an unrelated check. With step = 9 all eight entries
      // are played.
      ASSERT_EQ(station_->stepCounter(), i + 1) << "after step " << i << "\n" << audioLog();
    }
  }
  // The sounds from `since` on, with the random praise voices shown as "<praise>".
  std::vector<std::string> soundsSince(double since) const {
    // The praise is picked at random, so exact lists of sounds could not be written down without
    // the placeholder. Order and number of the sounds are kept.
    std::vector<std::string> out;
    for (const std::string& file : effectsSince(since))
      out.push_back(kPraise.count(file) ? "<praise>" : file);
    return out;
  }
  eng::Node* nextButton() const { return station_->panel()->getChildByTag(SettingPanel::kNextTag); }

  View_3* station_ = nullptr;
  eng::Sprite* jug_ = nullptr;
  eng::Sprite* onKnob_ = nullptr;
  eng::Sprite* offKnob_ = nullptr;
  eng::Sprite* plate_ = nullptr;
  eng::Sprite* spoon_ = nullptr;
  eng::Sprite* oil_ = nullptr;
  eng::Sprite* salt_ = nullptr;
  eng::Sprite* box_ = nullptr;
  eng::Sprite* held_ = nullptr;
  eng::Sprite* dragHand_ = nullptr;
  eng::Sprite* tapHand_ = nullptr;
  eng::Sprite* packets_[4] = {};
};

TEST_F(View3Test, SetsItsLevelAndStartsAtTheJugWithAnEmptyPanAndTheBoxAboveTheScreen) {
  EXPECT_EQ(WhichLevel, 3);
  EXPECT_EQ(station_->stepCounter(), 1);
  EXPECT_EQ(station_->dragMode(), 0);
  EXPECT_FALSE(station_->isBusy());
  for (eng::Sprite* content : panLayers()) EXPECT_EQ(content->getOpacity(), 0) << content->getTextureName();
  EXPECT_EQ(panLayers().size(), 5u);
  // The visible height is 640, so the box waits above the upper edge.
  EXPECT_GT(box_->getPositionY(), 640.0f);
  EXPECT_TRUE(near(held_->getPosition(), kOffStagePoint));
  for (eng::ParticleSystem* flame : particlesOf(sprite("Stove.png"))) EXPECT_FALSE(flame->isActive());
  // The packets stand 18 apart in their box.
  for (int k = 1; k <= 4; ++k) {
    // The packets come out at 84, 172, 260 and 348. The pitch of 88 is the gap of 18 plus 70 for
    // the packet itself.
    EXPECT_FLOAT_EQ(packets_[k - 1]->getPositionX(), 84.0f + 88.0f * (k - 1)) << "packet " << k;
  }
  EXPECT_FALSE(dragHand_->isVisible());
  EXPECT_FALSE(tapHand_->isVisible());
}

TEST_F(View3Test, TheDishChosenOnTheLevelSelectPicksThePastaOnThePlateAndInThePan) {
  for (int dish : {1, 5}) {
    // The dish is set before open() because the pictures are chosen while the station is built;
    // changing it afterwards would leave the plate and the pan as they were.
    MachineInt = dish;
    open();
    const std::string pasta = "PanPasta_" + std::to_string(dish) + ".png";
    // The count comes first because the next line takes the front child and casts it to a sprite.
    EXPECT_EQ(plate_->getChildren().size(), 1u);
    EXPECT_EQ(static_cast<eng::Sprite*>(plate_->getChildren().front().get())->getTextureName(), pasta);
    EXPECT_EQ(panLayers()[1]->getTextureName(), pasta);
  }
}

TEST_F(View3Test, TheJugIsCuedAtOneSecondAndTouchesWaitForTheEntryGuard) {
  stepTo(0.98);
  EXPECT_EQ(jug_->getNumberOfRunningActions(), 0u);
  stepTo(1.05);
  EXPECT_GT(jug_->getNumberOfRunningActions(), 0u) << "the jug wobbles from 1.0 s";
  EXPECT_TRUE(dragHand_->isVisible());

  stepTo(1.15);
  engine_->down(centreOf(jug_));
  EXPECT_EQ(station_->dragMode(), 0) << "the guard runs to 1.2 s";
  engine_->up(centreOf(jug_));
  EXPECT_TRUE(effects().empty()) << audioLog();

  stepTo(1.25);
  engine_->down(centreOf(jug_));
  EXPECT_EQ(station_->dragMode(), 1);
  EXPECT_THAT(effects(), ElementsAre("TapSound.mp3"));
  EXPECT_FALSE(dragHand_->isVisible());
  // The jug has been wobbling since 1.0 s, so a pick-up must also put it upright; otherwise it
  // would be carried at whatever angle the wobble had reached.
  EXPECT_EQ(jug_->getRotation(), 0.0f);
}

TEST_F(View3Test, TheJugPoursOnATapAfterTheTapHintsGateAndTheKnobIsCuedNext) {
  stepTo(1.3);
  const double drop = dropOnPan(jug_);
  EXPECT_EQ(jug_->getTag(), kPlacedTag);
  stepTo(drop + 0.35);
  EXPECT_TRUE(near(jug_->getPosition(), Lowered(656, 525)));
  stepTo(drop + 0.6);
  EXPECT_TRUE(tapHand_->isVisible());
  EXPECT_TRUE(near(tapHand_->getPosition(), Plain(663, 497)));
  const std::size_t before = effects().size();
  tapOn(jug_);
  // An ignored tap leaves no trace in the counters, so the number of sounds is compared: an
  // accepted one would have added a tap sound.
  EXPECT_EQ(effects().size(), before) << "a tap within 0.7 s of the drop does nothing\n" << audioLog();

  stepTo(drop + 0.8);
  const double tap = now();
  tapOn(jug_);
  advance(0.35);
  EXPECT_FLOAT_EQ(jug_->getRotation(), -50.0f);
  EXPECT_TRUE(particlesOf(jug_).front()->isActive()) << "the water runs";
  stepTo(tap + 3.45);
  // The step changes 3.5 s after the tap, between these two probes. The splash and the praise
  // belong to that moment, which is why the list below is read only after the second probe.
  EXPECT_EQ(station_->stepCounter(), 1);
  stepTo(tap + 3.55);
  EXPECT_THAT(soundsSince(tap), ElementsAre("TapSound.mp3", "WaterSound.mp3", "PARTICLE2.mp3", "<praise>"));
  EXPECT_EQ(panLayers()[0]->getOpacity(), 255) << "the water is in the pan";
  EXPECT_EQ(station_->stepCounter(), 2);
  EXPECT_FALSE(station_->isBusy());
  EXPECT_FALSE(dragHand_->isVisible()) << "the knob is tapped, not dragged to";
  advance(0.55);
  EXPECT_TRUE(tapHand_->isVisible());
  EXPECT_TRUE(near(tapHand_->getPosition(), Button(633, 220)));
}

TEST_F(View3Test, TheKnobsOnlyWorkAtTheirOwnSteps) {
  // Past the entry guard, so the silence below comes from the knobs being out of turn and not from
  // the guard.
  stepTo(1.3);
  tapOnKnob();
  tapOffKnob();
  EXPECT_TRUE(effects().empty()) << audioLog();
  EXPECT_FALSE(station_->isBusy());

  playTo(2);
  tapOffKnob();
  EXPECT_FALSE(station_->isBusy()) << "the Off knob waits for step 8";
  const double press = now();
  tapOnKnob();
  EXPECT_THAT(effectsSince(press), ElementsAre("Btnon.mp3"));
  EXPECT_FALSE(tapHand_->isVisible());
  advance(0.1);
  for (eng::ParticleSystem* flame : particlesOf(sprite("Stove.png"))) EXPECT_TRUE(flame->isActive());
  EXPECT_LT(onKnob_->getScale(), 1.0f) << "the knob is pressed in";
  // The flames come on with the press, but the water starts to boil only when the step ends 1.5 s
  // later.
  for (eng::ParticleSystem* boiling : particlesOf(sprite("StovePan.png"))) EXPECT_FALSE(boiling->isActive());
  stepTo(press + 1.55);
  EXPECT_EQ(station_->stepCounter(), 3);
  for (eng::ParticleSystem* boiling : particlesOf(sprite("StovePan.png"))) EXPECT_TRUE(boiling->isActive());
  EXPECT_FLOAT_EQ(onKnob_->getScale(), 1.0f);
  EXPECT_GT(plate_->getNumberOfRunningActions(), 0u) << "the plate is cued next";
  EXPECT_TRUE(dragHand_->isVisible());

  tapOnKnob();
  // Counting from one second after the press leaves out the sound of the first press. The end of
  // this step has no sound of its own, so the list must be empty.
  EXPECT_EQ(effectsSince(press + 1.0).size(), 0u) << "the On knob is used once\n" << audioLog();
}

TEST_F(View3Test, AToolLetGoAwayFromThePanReturnsAndItsCueRestarts) {
  playTo(3);
  const eng::Vec2 start = plate_->getPosition();
  // The release point is far to the right of the pan and below it, so the drop marker is missed.
  engine_->drag(centreOf(plate_), {700, 150}, 6);
  EXPECT_EQ(station_->dragMode(), 0);
  // The plate keeps its raised order while it travels back, and sinks to 2 on arrival.
  EXPECT_EQ(plate_->getLocalZOrder(), 10) << "dragged tools rise to z 10";
  advance(0.52);
  EXPECT_TRUE(near(plate_->getPosition(), start));
  EXPECT_EQ(plate_->getLocalZOrder(), 2) << "the plate comes back at z 2";
  advance(0.3);
  EXPECT_FALSE(station_->isBusy());
  EXPECT_TRUE(dragHand_->isVisible());
  EXPECT_GT(plate_->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(station_->stepCounter(), 3);
}

TEST_F(View3Test, ThePlateTipsThePastaIntoThePanByItself) {
  playTo(3);
  // Taken before the drag, not at the drop, so that the pick-up sound is in the list as well.
  const double start = now();
  const double drop = dropOnPan(plate_);
  stepTo(drop + 0.85);
  EXPECT_FLOAT_EQ(plate_->getRotation(), -45.0f);
  EXPECT_THAT(effectsSince(start), ElementsAre("TapSound.mp3", "VagSound.mp3"));
  stepTo(drop + 1.2);
  EXPECT_EQ(panLayers()[1]->getOpacity(), 255);
  // The pasta on the plate fades out as its twin in the pan fades in, so at this point only the
  // one in the pan may be seen.
  EXPECT_EQ(static_cast<eng::Sprite*>(plate_->getChildren().front().get())->getOpacity(), 0);
  stepTo(drop + 1.85);
  EXPECT_EQ(station_->stepCounter(), 4);
  EXPECT_LT(plate_->getPositionX(), 0.0f);
  EXPECT_GT(spoon_->getNumberOfRunningActions(), 0u);
}

TEST_F(View3Test, TheSpoonStirsWithALoopingSoundForFourAndAHalfSeconds) {
  playTo(4);
  const double drop = dropOnPan(spoon_);
  stepTo(drop + 0.55);
  const auto starts = audio_->callsOf(eng::AudioCall::Op::PlayEffect);
  ASSERT_FALSE(starts.empty());
  EXPECT_EQ(starts.back().file, "SliceGlanderSound.mp3");
  // Because the sound loops, it goes on until something stops it, so the end of the stirring is
  // read from the stop call and not from a sound's length.
  EXPECT_TRUE(starts.back().loop);
  stepTo(drop + 5.05);
  const auto stops = audio_->callsOf(eng::AudioCall::Op::StopAllEffects);
  ASSERT_FALSE(stops.empty());
  // The loop starts about 0.5 s after the drop and stops at 5.0 s, which makes the four and a half
  // seconds of stirring.
  EXPECT_NEAR(stops.back().time - drop, 5.0, 0.02);
  EXPECT_EQ(panLayers()[2]->getOpacity(), 255) << "the second water is in";
  stepTo(drop + 6.05);
  EXPECT_EQ(station_->stepCounter(), 5);
  EXPECT_LT(spoon_->getPositionX(), DesignPoint(-400, 0).x) << "the long spoon leaves further left";
}

TEST_F(View3Test, TheSaltIsShakenSilentlyPickedUpAndTheBoxDropsInWithItsDragHint) {
  playTo(6);
  const double start = now();
  engine_->down(centreOf(salt_));
  EXPECT_TRUE(effectsSince(start).empty()) << "the salt bottle is picked up without a sound";
  // Letting go on the spot counts as a failed drag. The 0.9 s wait covers the return of the
  // bottle, after which it can be taken again.
  engine_->up(centreOf(salt_));
  advance(0.9);
  const double drop = dropOnPan(salt_);
  advance(0.8);
  // The salt shakes without a tap, so no tapping hand may appear.
  EXPECT_FALSE(tapHand_->isVisible());
  EXPECT_TRUE(particlesOf(salt_).front()->isActive());
  stepTo(drop + 3.25);
  EXPECT_EQ(station_->stepCounter(), 6);
  stepTo(drop + 3.35);
  EXPECT_EQ(station_->stepCounter(), 7);
  EXPECT_FALSE(dragHand_->isVisible()) << "the drag hint waits for the box";
  stepTo(drop + 3.9);
  EXPECT_TRUE(near(box_->getPosition(), Lowered(904, 524)));
  EXPECT_TRUE(dragHand_->isVisible());
  // The list runs from before the first pick-up, so it shows that neither of the two pick-ups made
  // a sound.
  EXPECT_THAT(soundsSince(start),
              ElementsAre("SaltSound 2.mp3", "PARTICLE2.mp3", "<praise>", "pop up Window open.mp3"));
}

// Starts at step 7, with the box in place and its packets ready to be dragged.
class View3PacketTest : public View3Test {
 protected:
  void SetUp() override {
    View3Test::SetUp();
    playTo(7);
  }
};

TEST_F(View3PacketTest, ALaterChoiceAfterAFailedDragPoursItsOwnPicturesAndStreamOnly) {
  engine_->down(centreOf(packets_[2]));
  EXPECT_EQ(station_->dragMode(), 7);
  // The packets are numbered from 1 while the array starts at 0, so packets_[2] is packet 3.
  EXPECT_EQ(station_->chosenPacket(), 3);
  engine_->move({700, 200});
  EXPECT_FALSE(packets_[2]->isVisible()) << "the box's packet is taken";
  EXPECT_TRUE(near(held_->getPosition(), {700, 200})) << "the packet rides exactly under the finger";
  EXPECT_EQ(held_->getTextureName(), "View_3_Paket_Use_3.png");
  engine_->up({700, 200});
  advance(0.9);
  EXPECT_TRUE(packets_[2]->isVisible());
  EXPECT_TRUE(near(held_->getPosition(), kOffStagePoint));
  EXPECT_FALSE(station_->isBusy());

  const double drop = dropOnPan(packets_[1]);
  EXPECT_EQ(held_->getTextureName(), "View_3_Paket_Use_2.png");
  EXPECT_EQ(panLayers()[3]->getTextureName(), "View_3_Paket_Item_2.png");
  const auto streams = particlesOf(held_);
  // Two packets have been picked by now. The second choice has to replace the stream of the first,
  // or both would run when the packet tips.
  ASSERT_EQ(streams.size(), 1u) << "only one packet stream exists";
  stepTo(drop + 0.6);
  EXPECT_TRUE(streams.front()->isActive());
  EXPECT_FLOAT_EQ(held_->getRotation(), -70.0f);
  stepTo(drop + 4.05);
  EXPECT_EQ(panLayers()[3]->getOpacity(), 255);
  EXPECT_FALSE(streams.front()->isActive());
  stepTo(drop + 5.05);
  EXPECT_EQ(station_->stepCounter(), 8);
  EXPECT_FALSE(packets_[1]->isVisible()) << "a poured packet's place stays empty";
  advance(0.55);
  EXPECT_TRUE(near(tapHand_->getPosition(), HalfRaised(672, 218)));
  EXPECT_TRUE(tapHand_->isVisible());
}

TEST_F(View3PacketTest, AFailedPacketDragLeavesNoDragHintBehindOnceAPacketIsTakenAgain) {
  // After a failed drag the box slides in again and brings its drag hint 0.5 s later: by then
  // the child may already hold the next packet, or be pouring it.
  engine_->down(centreOf(packets_[2]));
  engine_->move({700, 200});
  engine_->up({700, 200});
  // Long enough for the station to take touches again and for the sliding box to bring back its
  // hint.
  advance(0.85);
  ASSERT_FALSE(station_->isBusy());
  EXPECT_TRUE(dragHand_->isVisible()) << "the hint points from the box to the pan again";

  engine_->down(centreOf(packets_[1]));
  // The packet is held for twice the 0.5 s the hint needs, so a hint still pending from the
  // earlier return would have appeared by now.
  advance(1.0);
  EXPECT_FALSE(dragHand_->isVisible()) << "no hint while a packet is held still in the hand";
  engine_->up(centreOf(packets_[1]));
  advance(0.85);
  EXPECT_TRUE(dragHand_->isVisible()) << "let go again: the hint is back";

  dropOnPan(packets_[0]);
  advance(1.0);
  EXPECT_FALSE(dragHand_->isVisible()) << "no hint while the packet pours";
  // With the second before it this makes 5.1 s, the time a packet needs from its drop to the next
  // step.
  advance(4.1);
  ASSERT_EQ(station_->stepCounter(), 8);
  EXPECT_FALSE(dragHand_->isVisible()) << "the knob is next: no drag hint is left pointing at the pan";
  // Being hidden is not enough: an action still running on the hand could show it again later.
  EXPECT_EQ(dragHand_->getNumberOfRunningActions(), 0u);
}

TEST_F(View3PacketTest, TheOffKnobPutsTheFlamesOutAndTheNextButtonComesOnWhileThePanStillBoils) {
  dropOnPan(packets_[3]);
  advance(5.1);
  ASSERT_EQ(station_->stepCounter(), 8);
  const double press = now();
  tapOffKnob();
  advance(0.1);
  for (eng::ParticleSystem* flame : particlesOf(sprite("Stove.png"))) EXPECT_FALSE(flame->isActive());
  EXPECT_EQ(nextButton()->getScale(), 0.0f);
  stepTo(press + 1.55);
  EXPECT_EQ(station_->stepCounter(), 9);
  EXPECT_GT(nextButton()->getScale(), 0.0f) << "the next button is enabled 1.5 s after the knob";
  EXPECT_THAT(soundsSince(press), ElementsAre("Btnon.mp3", "ViewComplateSound.mp3"));
  // The knob only puts out the flames; the boiling goes on after the station is complete.
  for (eng::ParticleSystem* boiling : particlesOf(sprite("StovePan.png"))) EXPECT_TRUE(boiling->isActive());

  // With the station complete, a used tool, the last knob and an unused packet must all stay
  // silent when tapped.
  const double idle = now();
  for (eng::Node* item : {static_cast<eng::Node*>(jug_), static_cast<eng::Node*>(offKnob_),
                          static_cast<eng::Node*>(packets_[0])}) {
    tapOn(item);
  }
  EXPECT_TRUE(effectsSince(idle).empty()) << audioLog();
}

TEST_F(View3Test, AChildPlaysFromTheJugToTheNextButtonWhichLeadsThroughTheLoadingScreen) {
  // Plays all eight steps. Since the list below is read from time 0 and compared in full, a sound
  // that is added, dropped or moved in the station makes this test fail.
  playTo(9);
  // clang-format off
  const std::vector<std::string> expected = {
      "TapSound.mp3", "TapSound.mp3", "WaterSound.mp3", "PARTICLE2.mp3", "<praise>",  // water
      "Btnon.mp3",                                                                   // stove on
      "TapSound.mp3", "VagSound.mp3", "PARTICLE2.mp3", "<praise>",                   // plate
      "TapSound.mp3", "SliceGlanderSound.mp3", "PARTICLE2.mp3", "<praise>",          // spoon
      "TapSound.mp3", "TapSound.mp3", "MilkSound.mp3", "PARTICLE2.mp3", "<praise>",  // oil
      "SaltSound 2.mp3", "PARTICLE2.mp3", "<praise>",                                // salt, silent pick-up
      "pop up Window open.mp3",                                                      // the box drops in
      "PaketSound.mp3", "PARTICLE2.mp3", "<praise>",                                 // packet, silent pick-up
      "Btnon.mp3", "ViewComplateSound.mp3",                                          // stove off, done
  };
  // clang-format on
  EXPECT_THAT(soundsSince(0), ElementsAreArray(expected));

  const double next = now();
  engine_->tap(Plain(1060, 580));
  EXPECT_THAT(effectsSince(next), ElementsAre("bubble pop.mp3", "bubble pop.mp3"));
  engine_->step(2);
  EXPECT_EQ(GameSceneClassName(eng::Director::getInstance().getRunningScene()), "Loding_Screen");
  // The level number changes neither with the button nor on the loading screen at this point, so
  // the next station cannot yet be read from it.
  EXPECT_EQ(WhichLevel, 3) << "the loading screen goes on to the chopping station";
}

// The knobs sit on the stove's front and follow the screen's edge offsets; the pan follows the
// bottom edge, and the plate, a plain point, stays where it is designed.
class View3ScreenTest : public View3Test {
 protected:
  // Leaves out open(), because the tests here choose their screen first and open the station once
  // per screen.
  void SetUp() override { StationFixture::SetUp(); }
};

TEST_F(View3ScreenTest, TheKnobsAndThePanFollowTheEdgeOffsetsOfEachScreen) {
  struct Screen {
    eng::Size pixels;
    float xDiff, yDiff;
  };
  const Screen screens[] = {{{1136, 640}, 0, 0}, {{2340, 1080}, 35, 0}, {{1280, 800}, 0, 33}};
  for (const Screen& screen : screens) {
    SCOPED_TRACE(std::to_string(int(screen.pixels.width)) + " x " +
                 std::to_string(int(screen.pixels.height)));
    startOn(screen.pixels);
    // Checks the premise first: with other offsets the expected positions below would be wrong,
    // and the failure would seem to lie in the station.
    ASSERT_EQ(LongdeviceScaleXDiff, screen.xDiff);
    ASSERT_EQ(LongdeviceScaleYDiff, screen.yDiff);
    open();
    const eng::Vec2 on = DesignPoint(616, 245), pan = DesignPoint(467, 436), plate = DesignPoint(182, 183);
    // The knobs move by half an offset and the pan by a whole one, in opposite directions. On 2340
    // x 1080 the knob goes 17.5 to the left; on 1280 x 800 it goes 16.5 up while the pan goes 33
    // down.
    EXPECT_TRUE(near(onKnob_->getPosition(), {on.x - screen.xDiff / 2, on.y + screen.yDiff / 2}))
        << onKnob_->getPositionX() << ", " << onKnob_->getPositionY();
    EXPECT_TRUE(near(sprite("StovePan.png")->getPosition(), {pan.x, pan.y - screen.yDiff}));
    EXPECT_TRUE(near(plate_->getPosition(), plate));
  }
}

// The tapping hand over a knob moves with it: over the knob's width on every screen, also where
// the knobs move in from a long screen's edge, and within a knob's height of it.
TEST_F(View3ScreenTest, TheTappingHandStandsOverEachKnobOnEveryScreen) {
  for (const eng::Size pixels : {eng::Size{1136, 640}, eng::Size{2340, 1080}, eng::Size{3200, 1440},
                                 eng::Size{1280, 800}, eng::Size{1024, 768}}) {
    SCOPED_TRACE(std::to_string(int(pixels.width)) + " x " + std::to_string(int(pixels.height)));
    startOn(pixels);
    open();
    for (const auto& [step, knob] : {std::pair{2, onKnob_}, std::pair{8, offKnob_}}) {
      const StationStep* row = nullptr;
      // Goes through the whole table and keeps the last row with this step number. The pointer
      // stays null if there is none, which the next line catches before the row is used.
      for (const StationStep& r : station_->steps()) row = r.step == step ? &r : row;
      ASSERT_NE(row, nullptr);
      const eng::Rect box = knob->getBoundingBox();
      const eng::Vec2 hand = row->tapHint.point();
      EXPECT_TRUE(hand.x >= box.minX() && hand.x <= box.maxX()) << "step " << step << ": x " << hand.x;
      // The hand may stand above or below the knob's centre. On the plain 1136 x 640 screen the
      // first knob is at y = 245 and its hand at 220, a distance of 25.
      EXPECT_LT(std::fabs(hand.y - knob->getPositionY()), box.size.height) << "step " << step;
    }
  }
}

}  // namespace
