// The shared station mechanics that the dough station does not use but later stations rely on:
// a tap pour whose last call-back is the station's own, and several items open at one step.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/Sprite.h"
#include "game/app/GameGlobals.h"
#include "game/stations/Station.h"
#include "tests/game/stations/StationFixture.h"

namespace {

// A jar poured by a tap, then a choice of two shakers at the same step.
class JarStation : public Station {
 public:
  bool init() override {
    // A failed shared set-up ends init at once, so no tool is added and no touch listener starts
    // on a half-built station.
    if (!initStation(9)) return false;
    jar = AddSprite(this, "View_1_OilBottel.png", Plain(900, 300), FitScale(), 1);
    left = AddSprite(this, "View_1_SlotBottle.png", Plain(700, 250), FitScale(), 2);
    right = AddSprite(this, "View_1_SlotBottle.png", Plain(800, 250), FitScale(), 2);
    AddDragHintHand(Plain(771, 250));
    AddTapHintHand(Plain(771, 250));
    AddDropMarker(Plain(200, 307), FitScaleTimes(1.2));
    AddToolDoneSparkle(Plain(193, 274));
    AddConfetti();
    // The first number of each row is its step. Both shakers carry 2, so they open together once
    // the counter reaches 2, and either one may be played.
    SetSteps(
        {
            {1, jar, nullptr, kTapSound, plain(900, 300), lowered(300, 480), plain(300, 450)},
            {2, left, nullptr, nullptr, plain(700, 250), lowered(300, 450), kOffStage},
            {2, right, nullptr, nullptr, plain(800, 250), lowered(300, 450), kOffStage},
        },
        plain(211, 245));
    // This call-back does by hand what the ending needs: it clears the busy flag so that the next
    // drag is taken, and sets the counter to 2. It does not call StepAdvance, so no shaker is
    // cued.
    Step(1)->pour = {-90, nullptr, "MilkSound.mp3", nullptr, [this] {
                       ++ownEndings;
                       busy_ = false;
                       step_ = 2;
                     }};
    // steps_ counts from zero, so 1 and 2 are the left and right shakers and the jar is 0. Their
    // different drag modes let a move find the right item although the step is the same.
    steps_[1].dragMode = 2;
    steps_[2].dragMode = 3;
    for (int i : {1, 2}) steps_[i].work = [this](eng::Vec2) { StepAdvance(); };
    StartFirstCue();
    ListenForTouches();
    return true;
  }

  eng::Sprite* jar = nullptr;
  eng::Sprite* left = nullptr;
  eng::Sprite* right = nullptr;
  int ownEndings = 0;
};

class StationSkeletonTest : public station_test::StationFixture {
 protected:
  void SetUp() override {
    StationFixture::SetUp();
    run(Station::createStationScene<JarStation>());
    station_ = layer<JarStation>();
    ASSERT_NE(station_, nullptr);
    stepTo(1.3);
  }
  // The target is the point where init put the drop marker, so the two must change together.
  void dropOnTarget(eng::Node* item) { engine_->drag(centreOf(item), Plain(200, 307), 12); }

  JarStation* station_ = nullptr;
};

TEST_F(StationSkeletonTest, ATapPoursOwnLastCallBackTakesThePlaceOfTheStepAdvance) {
  dropOnTarget(station_->jar);
  advance(0.8);
  engine_->tap(centreOf(station_->jar));
  advance(3.6);
  // One call shows that the ending ran, and ran once; the counter below can only have reached 2
  // through it or a step advance, and the idle shakers rule out the latter.
  EXPECT_EQ(station_->ownEndings, 1);
  EXPECT_EQ(station_->stepCounter(), 2);
  EXPECT_EQ(station_->left->getNumberOfRunningActions(), 0u)
      << "no cue: the station's ending decides what comes";
  EXPECT_EQ(station_->right->getNumberOfRunningActions(), 0u);
}

TEST_F(StationSkeletonTest, ItemsSharingAStepAreToldApartByTheirDragModes) {
  dropOnTarget(station_->jar);
  advance(0.8);
  engine_->tap(centreOf(station_->jar));
  advance(3.6);
  ASSERT_EQ(station_->stepCounter(), 2);

  const eng::Vec2 home = station_->right->getPosition();
  engine_->drag(centreOf(station_->right), {600, 500}, 5);
  EXPECT_EQ(station_->left->getPosition(), Plain(700, 250)) << "the other shaker stays put";
  // This covers the slide back and the short wait after it, at whose end the station is free
  // again.
  advance(0.85);
  EXPECT_LT(std::fabs(station_->right->getPositionX() - home.x) +
                std::fabs(station_->right->getPositionY() - home.y),
            0.01f)
      << "the right shaker goes back to its own place";
  EXPECT_FALSE(station_->isBusy());

  // One shaker is enough to close the step: its work advances 2 to 3 while the right one still
  // stands at its place.
  dropOnTarget(station_->left);
  advance(0.35);
  EXPECT_EQ(station_->stepCounter(), 3) << "its work ends with the step advance";
  EXPECT_EQ(effects().back(), "ViewComplateSound.mp3") << "past the last step the station completes";
}

}  // namespace
