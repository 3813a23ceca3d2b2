// The plating station played in virtual time: the gravy bowl, the vegetable and sauce panels that
// slide in and out, the three pours that start at the drop, returns, and completion.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/app/GameGlobals.h"
#include "game/panel/SettingPanel.h"
#include "game/stations/StationPlacement.h"
#include "game/stations/View_5.h"
#include "tests/game/stations/StationFixture.h"
#include "tests/game/stations/StationRun.h"
#include "tests/support/Near.h"

namespace {

using eng::test::near;
using testing::ElementsAre;

using station_test::kPraise;

class View5Test : public station_test::StationFixture {
 protected:
  void SetUp() override {
    StationFixture::SetUp();
    open();
  }

  void open() {
    station_ = openStation<View_5>();
    ASSERT_NE(station_, nullptr);
    bowl_ = sprite("View_5_Bowl_Down.png");
    bowlShadow_ = sprite("View_5_Bowl_Sedow.png");
    vegetablePanel_ = sprite("View_5BoxPenal.png");
    bottlePanel_ = sprite("View_3BoxPenal.png");
    draggedPlate_ = sprite("View_2_Plate.png");
    draggedBottle_ =
        spriteIf([](const eng::Sprite& s) { return s.getTextureName().rfind("View_5_Bottal_Use_", 0) == 0; });
    gravyUnder_ = sprite("View_5_Plate_Gravi_Down.png");
    gravyOver_ = sprite("View_5_Plate_Gravi_Up.png");
    plate_ = sprite("View_5_Plate_Down.png");
    dragHand_ = handAt(10);
    for (eng::Sprite* s : {bowl_, bowlShadow_, vegetablePanel_, bottlePanel_, draggedPlate_, draggedBottle_,
                           gravyUnder_, gravyOver_, plate_, dragHand_}) {
      ASSERT_NE(s, nullptr) << "a node of the station is missing";
    }
    ASSERT_EQ(vegetablePanel_->getChildrenCount(), 4u);
    ASSERT_EQ(bottlePanel_->getChildrenCount(), 3u);
    for (int i = 0; i < 4; ++i)
      slots_[i] = static_cast<eng::Sprite*>(vegetablePanel_->getChildren()[i].get());
    for (int i = 0; i < 3; ++i) bottles_[i] = static_cast<eng::Sprite*>(bottlePanel_->getChildren()[i].get());
  }

  // The plate's own layers, by the picture they show (the dragged plate has a vegetable too).
  eng::Sprite* onPlate(const std::string& prefix) const {
    for (const auto& child : plate_->getChildren()) {
      auto* s = dynamic_cast<eng::Sprite*>(child.get());
      if (s != nullptr && s->getTextureName().rfind(prefix, 0) == 0) return s;
    }
    return nullptr;
  }
  std::vector<std::string> particlesOn(const eng::Node* node) const {
    std::vector<std::string> out;
    for (const auto& child : node->getChildren()) {
      if (dynamic_cast<const eng::ParticleSystem*>(child.get()) != nullptr) out.push_back(child->getName());
    }
    return out;
  }

  // Over the plate, where every drag drops.
  static eng::Vec2 plate() { return Plain(530, 271); }

  // Drags from `from` towards the plate one move a frame and lets go as soon as it drops;
  // returns the time of the drop.
  double dropOnPlate(eng::Vec2 from) {
    engine_->down(from);
    double drop = -1;
    for (int i = 1; i <= 12 && drop < 0; ++i) {
      const float f = static_cast<float>(i) / 12.0f;
      engine_->move({from.x + (plate().x - from.x) * f, from.y + (plate().y - from.y) * f});
      if (station_->dragMode() == 0) drop = now();
      engine_->step();
    }
    engine_->up(plate());
    EXPECT_GE(drop, 0) << "no drop on the way from " << from.x << ", " << from.y;
    return drop;
  }
  // Plays the steps before `step` with vegetable 1 and bottle 1.
  void playTo(int step) {
    stepTo(1.3);
    if (step > 1) {
      dropOnPlate(centreOf(bowl_));
      advance(4.6);
    }
    if (step > 2) {
      dropOnPlate(centreOf(slots_[0]));
      advance(3.9);
    }
    if (step > 3) {
      dropOnPlate(centreOf(bottles_[0]));
      advance(5.1);
    }
    ASSERT_EQ(station_->stepCounter(), step);
  }

  // Effects started since `since`, praise voices folded into "<praise>", with their times from it.
  struct Heard {
    std::string file;
    double at;
  };
  std::vector<Heard> heardSince(double since) const {
    std::vector<Heard> out;
    for (const auto& call : audio_->callsOf(eng::AudioCall::Op::PlayEffect)) {
      if (call.time < since - 1e-9) continue;
      out.push_back({kPraise.count(call.file) ? "<praise>" : call.file, call.time - since});
    }
    return out;
  }
  // Checks the effects heard since `since` against (file, seconds after `since`) pairs.
  void expectHeard(double since, const std::vector<Heard>& expected) const {
    const std::vector<Heard> heard = heardSince(since);
    ASSERT_EQ(heard.size(), expected.size()) << audioLog();
    for (std::size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(heard[i].file, expected[i].file) << "effect " << i << "\n" << audioLog();
      EXPECT_NEAR(heard[i].at, expected[i].at, 0.02) << expected[i].file;
    }
  }
  double lastStopAll() const {
    const auto stops = audio_->callsOf(eng::AudioCall::Op::StopAllEffects);
    return stops.empty() ? -1 : stops.back().time;
  }
  static bool visibleIn(const eng::Node* node) { return node->getBoundingBox().minY() < 640; }

  View_5* station_ = nullptr;
  eng::Sprite* bowl_ = nullptr;
  eng::Sprite* bowlShadow_ = nullptr;
  eng::Sprite* vegetablePanel_ = nullptr;
  eng::Sprite* bottlePanel_ = nullptr;
  eng::Sprite* draggedPlate_ = nullptr;
  eng::Sprite* draggedBottle_ = nullptr;
  eng::Sprite* gravyUnder_ = nullptr;
  eng::Sprite* gravyOver_ = nullptr;
  eng::Sprite* plate_ = nullptr;
  eng::Sprite* dragHand_ = nullptr;
  std::array<eng::Sprite*, 4> slots_{};
  std::array<eng::Sprite*, 3> bottles_{};
};

TEST_F(View5Test, BuildsThePlateOfTheChosenDishWithGravyAndToppingsStillClearAndBothPanelsAway) {
  EXPECT_EQ(WhichLevel, 5);
  EXPECT_EQ(station_->stepCounter(), 1);
  EXPECT_TRUE(station_->isBusy()) << "busy until the first cue";
  EXPECT_NE(onPlate("View_5_Plate_Pasta_Shape_3.png"), nullptr) << "the default dish is 3";
  for (const char* layer : {"View_5_Plate_Gravi_Down.png", "View_5_Plate_Gravi_Up.png", "View_5_Vag_",
                            "View_5_Plate_Bottal_Item_"}) {
    ASSERT_NE(onPlate(layer), nullptr) << layer;
    EXPECT_EQ(onPlate(layer)->getOpacity(), 0) << layer;
  }
  EXPECT_FALSE(visibleIn(vegetablePanel_));
  EXPECT_FALSE(visibleIn(bottlePanel_));
  EXPECT_TRUE(near(draggedPlate_->getPosition(), kOffStagePoint));
  EXPECT_TRUE(near(draggedBottle_->getPosition(), kOffStagePoint));
  // The slots touch one another from x 80; the bottles stand 85 apart edge to edge from x 78.
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(slots_[i]->getPositionX(), 80.0f + 90.0f * i) << "slot " << i;
  const float bottleWidth = bottles_[0]->getContentSize().width;
  for (int i = 0; i < 3; ++i)
    EXPECT_FLOAT_EQ(bottles_[i]->getPositionX(), 78.0f + (bottleWidth + 85.0f) * i) << "bottle " << i;

  for (int dish : {1, 6}) {
    MachineInt = dish;
    open();
    EXPECT_NE(onPlate("View_5_Plate_Pasta_Shape_" + std::to_string(dish) + ".png"), nullptr)
        << "dish " << dish;
  }
}

TEST_F(View5Test, TheFirstCueStartsAtOneSecondAndTouchesWaitForTheEntryGuard) {
  stepTo(0.98);
  EXPECT_TRUE(station_->isBusy());
  EXPECT_EQ(bowl_->getNumberOfRunningActions(), 0u);
  EXPECT_FALSE(dragHand_->isVisible());
  stepTo(1.05);
  EXPECT_FALSE(station_->isBusy());
  EXPECT_NE(bowl_->getRotation(), 0.0f) << "the bowl wobbles from 1.0 s";
  EXPECT_TRUE(dragHand_->isVisible());

  stepTo(1.15);  // the guard still runs: even the cued bowl is refused
  engine_->down(centreOf(bowl_));
  EXPECT_EQ(station_->dragMode(), 0);
  EXPECT_TRUE(effects().empty()) << audioLog();
  engine_->up(centreOf(bowl_));

  stepTo(1.25);
  engine_->down(centreOf(bowl_));
  EXPECT_EQ(station_->dragMode(), 1);
  EXPECT_THAT(effects(), ElementsAre("TapSound.mp3"));
  EXPECT_FALSE(dragHand_->isVisible());
  EXPECT_EQ(bowl_->getRotation(), 0.0f);
  EXPECT_EQ(bowl_->getNumberOfRunningActions(), 0u);
}

TEST_F(View5Test, AChildPoursTheGravyThenAVegetableThenASauceAndTheNextButtonComesUp) {
  stepTo(1.3);
  // Gravy: the bowl rides the finger itself and pours from the drop on.
  double drop = dropOnPlate(centreOf(bowl_));
  EXPECT_EQ(station_->dragMode(), 0);
  EXPECT_EQ(bowl_->getLocalZOrder(), 10);
  EXPECT_FALSE(bowlShadow_->isVisible());
  const eng::Vec2 marker = handAt(2)->getPosition();
  advance(0.32);
  EXPECT_TRUE(near(bowl_->getPosition(), Lowered(600, 445)));
  stepTo(drop + 4.4);
  EXPECT_EQ(station_->stepCounter(), 1);
  EXPECT_TRUE(visibleIn(vegetablePanel_)) << "the vegetables slide in as the bowl leaves";
  engine_->tap(centreOf(slots_[1]));
  EXPECT_EQ(station_->dragMode(), 0) << "the arriving panel waits for the pour to end";
  stepTo(drop + 4.55);
  EXPECT_EQ(station_->stepCounter(), 2);
  expectHeard(drop, {{"GraviPastaSound.mp3", 0.8},
                     {"PARTICLE2.mp3", 3.5},
                     {"<praise>", 3.5},
                     {"pop up Window open.mp3", 4.0}});
  EXPECT_NEAR(lastStopAll() - drop, 2.8, 0.02);
  EXPECT_EQ(gravyUnder_->getOpacity(), 255);
  EXPECT_EQ(gravyOver_->getOpacity(), 255);
  EXPECT_LT(bowl_->getPositionX(), 0.0f);
  EXPECT_TRUE(near(vegetablePanel_->getPosition(), Plain(292, 540)));
  const eng::Node* sparkle = engine_->findIf([](const eng::Node& node) {
    return dynamic_cast<const eng::ParticleSystem*>(&node) != nullptr && node.getLocalZOrder() == 15;
  });
  ASSERT_NE(sparkle, nullptr);
  EXPECT_TRUE(near(sparkle->getPosition(), marker)) << "the sparkle goes off over the plate";
  EXPECT_TRUE(dragHand_->isVisible());

  // Vegetable 3: the little plate floats 50 above the finger and tips its vegetable off.
  drop = dropOnPlate(centreOf(slots_[2]));
  EXPECT_EQ(vagChoose, 3);
  EXPECT_FALSE(slots_[2]->isVisible()) << "the picked slot empties while its plate is carried";
  stepTo(drop + 3.75);
  EXPECT_EQ(station_->stepCounter(), 2);
  stepTo(drop + 3.85);
  EXPECT_EQ(station_->stepCounter(), 3);
  EXPECT_FALSE(dragHand_->isVisible()) << "the hint waits a second for the bottles";
  stepTo(drop + 4.85);
  EXPECT_TRUE(dragHand_->isVisible());
  expectHeard(drop, {{"TametoMoveSound.mp3", 0.8},
                     {"PARTICLE2.mp3", 3.3},
                     {"<praise>", 3.3},
                     {"pop up Window close.mp3", 3.8},
                     {"pop up Window open.mp3", 3.8}});
  for (const auto& call : audio_->callsOf(eng::AudioCall::Op::PlayEffect)) {
    if (call.file == "TametoMoveSound.mp3") {
      EXPECT_TRUE(call.loop) << "the vegetables slide to a loop";
    }
  }
  EXPECT_NEAR(lastStopAll() - drop, 2.8, 0.02);
  EXPECT_EQ(onPlate("View_5_Vag_")->getTextureName(), "View_5_Vag_3.png");
  EXPECT_EQ(onPlate("View_5_Vag_")->getOpacity(), 255);
  EXPECT_FALSE(visibleIn(vegetablePanel_));
  EXPECT_TRUE(near(bottlePanel_->getPosition(), Plain(894, 551)));

  // Bottle 2: squeezed over the plate, then the station is done.
  drop = dropOnPlate(centreOf(bottles_[1]));
  EXPECT_EQ(MasalaChoose, 2);
  EXPECT_EQ(draggedBottle_->getTextureName(), "View_5_Bottal_Use_2.png");
  stepTo(drop + 5.05);
  EXPECT_EQ(station_->stepCounter(), 4);
  expectHeard(drop, {{"BottalSound.mp3", 0.5},
                     {"PARTICLE2.mp3", 4.5},
                     {"<praise>", 4.5},
                     {"pop up Window close.mp3", 5.0},
                     {"ViewComplateSound.mp3", 5.0}});
  EXPECT_NEAR(lastStopAll() - drop, 4.0, 0.02);
  EXPECT_EQ(onPlate("View_5_Plate_Bottal_Item_")->getTextureName(), "View_5_Plate_Bottal_Item_2.png");
  EXPECT_EQ(onPlate("View_5_Plate_Bottal_Item_")->getOpacity(), 255);
  eng::Node* next = station_->panel()->getChildByTag(SettingPanel::kNextTag);
  EXPECT_GT(next->getScale(), 0.0f) << "the next button is enabled";
  EXPECT_GT(next->getNumberOfRunningActions(), 0u) << "and pulses";
  EXPECT_EQ(WhichLevel, 5);
}

TEST_F(View5Test, TheBowlLetGoAwayFromThePlateComesBackStillAndTheHintRestarts) {
  stepTo(1.3);
  const eng::Vec2 start = bowl_->getPosition();
  engine_->drag(centreOf(bowl_), {800, 480}, 6);
  EXPECT_EQ(station_->dragMode(), 0) << "every touch up ends the drag";
  EXPECT_TRUE(station_->isBusy());
  advance(0.52);
  EXPECT_TRUE(near(bowl_->getPosition(), start));
  EXPECT_TRUE(bowlShadow_->isVisible());
  EXPECT_EQ(bowl_->getLocalZOrder(), 1);
  EXPECT_FALSE(dragHand_->isVisible());
  advance(0.3);
  EXPECT_FALSE(station_->isBusy());
  EXPECT_TRUE(dragHand_->isVisible()) << "the drag hint restarts 0.3 s after the return";
  EXPECT_EQ(bowl_->getNumberOfRunningActions(), 0u) << "no wobble comes back";
  EXPECT_EQ(bowl_->getRotation(), 0.0f);
  EXPECT_EQ(station_->stepCounter(), 1);
}

TEST_F(View5Test, TheVegetablePickedLastIsTheOnePouredAndAnEarlierPicksParticleIsDiscarded) {
  playTo(2);
  // Vegetable 3 touched and let go in place: back off-stage, its number kept.
  engine_->tap(centreOf(slots_[2]));
  EXPECT_EQ(vagChoose, 3);
  EXPECT_THAT(particlesOn(draggedPlate_), ElementsAre("VagPartical_3.plist"));
  advance(0.85);
  EXPECT_TRUE(near(draggedPlate_->getPosition(), kOffStagePoint));
  EXPECT_TRUE(slots_[2]->isVisible());
  EXPECT_FALSE(station_->isBusy());

  // Vegetable 2 dragged away and released: it comes back, and still counts as chosen.
  engine_->drag(centreOf(slots_[1]), {300, 420}, 4);
  EXPECT_FALSE(slots_[1]->isVisible());
  EXPECT_EQ(vagChoose, 2);
  advance(0.85);
  EXPECT_TRUE(slots_[1]->isVisible());
  EXPECT_TRUE(near(draggedPlate_->getPosition(), kOffStagePoint));
  EXPECT_EQ(vagChoose, 2);
  EXPECT_THAT(particlesOn(draggedPlate_), ElementsAre("VagPartical_2.plist"));
  EXPECT_EQ(station_->stepCounter(), 2);

  dropOnPlate(centreOf(slots_[1]));
  advance(3.9);
  EXPECT_EQ(station_->stepCounter(), 3);
  EXPECT_EQ(vagChoose, 2);
  EXPECT_EQ(station_->chosenVegetable(), 2);
  EXPECT_EQ(onPlate("View_5_Vag_")->getTextureName(), "View_5_Vag_2.png");
}

TEST_F(View5Test, AFingerBelowTheFloorHoldsTheBowlAndBottleAtItAndThePlateFiftyAbove) {
  struct Case {
    const char* what;
    eng::Sprite* held;
    eng::Sprite* picked;  // what the finger goes down on
    float heldY;
  };
  const Case cases[] = {{"gravy bowl", bowl_, bowl_, 120},
                        {"vegetable plate", draggedPlate_, slots_[0], 170},
                        {"sauce bottle", draggedBottle_, bottles_[0], 120}};
  stepTo(1.3);
  for (const Case& c : cases) {
    const eng::Vec2 from = centreOf(c.picked);
    engine_->down(from);
    engine_->move({700, 30});
    EXPECT_FLOAT_EQ(c.held->getPositionX(), 700.0f) << c.what;
    EXPECT_FLOAT_EQ(c.held->getPositionY(), c.heldY) << c.what;
    engine_->up({700, 30});
    advance(0.85);
    ASSERT_FALSE(station_->isBusy()) << c.what;
    // On to the next step with this item.
    dropOnPlate(from);
    advance(5.1);
  }
  EXPECT_EQ(station_->stepCounter(), 4);
}

// A panel slides away in half a second; what is still within reach meanwhile must not start a
// second pour of a step already done.
TEST_F(View5Test, APanelSlidingAwayOffersNothingMore) {
  playTo(3);
  // The vegetables began to leave 0.1 s ago and are still in view.
  ASSERT_TRUE(visibleIn(vegetablePanel_));
  ASSERT_GT(vegetablePanel_->getNumberOfRunningActions(), 0u);
  for (eng::Sprite* slot : slots_) engine_->tap(centreOf(slot));
  EXPECT_EQ(station_->dragMode(), 0);
  EXPECT_EQ(vagChoose, 1);
  EXPECT_EQ(station_->chosenBottle(), 0);

  dropOnPlate(centreOf(bottles_[2]));
  advance(5.02);
  ASSERT_EQ(station_->stepCounter(), 4);
  // The third bottle sits under where the next button comes up, so only the first two are tried.
  const double done = now();
  for (int i : {0, 1}) engine_->tap(centreOf(bottles_[i]));
  advance(0.2);
  for (int i : {0, 1}) engine_->tap(centreOf(bottles_[i]));
  EXPECT_EQ(MasalaChoose, 3);
  EXPECT_TRUE(effectsSince(done).empty()) << audioLog();
}

// The bottles' hint comes a second after they slide in; a bottle already in the child's hand by
// then keeps the hand away until it is put back.
TEST_F(View5Test, TheBottleHintWaitsForABottleAlreadyInHand) {
  playTo(3);
  advance(0.5);  // the bottles are in; their hint is due 0.4 s from now
  ASSERT_TRUE(near(bottlePanel_->getPosition(), Plain(894, 551)));
  ASSERT_FALSE(dragHand_->isVisible());
  engine_->down(centreOf(bottles_[0]));
  engine_->move({800, 420});
  advance(0.6);
  EXPECT_FALSE(dragHand_->isVisible()) << "the hint stays away from a bottle being carried";
  engine_->up({800, 420});
  advance(0.85);
  EXPECT_TRUE(dragHand_->isVisible()) << "the hint comes back with the bottle";
}

class View5TallScreenTest : public View5Test {
 protected:
  void SetUp() override {
    StationFixture::SetUp();
    startOn({1280, 800});  // 1136 x 710 visible
    ASSERT_EQ(LongdeviceScaleYDiff, 33.0f);
    open();
  }
};

TEST_F(View5TallScreenTest, PourPositionsSitThirtyThreeLowerAndThePanelsDoNot) {
  EXPECT_FLOAT_EQ(sprite("PlayBg.png")->getScaleY(), 1.0f) << "a tablet is not squeezed";
  EXPECT_GT(vegetablePanel_->getBoundingBox().minY(), 710.0f) << "the vegetables wait above the top edge";
  stepTo(1.3);
  dropOnPlate(centreOf(bowl_));
  advance(0.32);
  const eng::Vec2 pour = DesignPoint(600, 445);
  EXPECT_TRUE(near(bowl_->getPosition(), {pour.x, pour.y - 33.0f}))
      << bowl_->getPositionX() << ", " << bowl_->getPositionY();
  advance(4.3);
  ASSERT_EQ(station_->stepCounter(), 2);
  EXPECT_TRUE(near(vegetablePanel_->getPosition(), DesignPoint(292, 540)));
}

#ifdef PLAYER_EXECUTABLE

// The headless player runs the station's script the way a child plays it; the trace must hear
// the three pours, a praise after each, the fanfare and the next button, in that order (what the
// drink station plays after it is its own).
TEST(View5PlayerRun, AChildPlatesTheDishFromTheScriptToTheNextButton) {
  const auto run = station_test::PlayStation("View_5", "view5.script");
  ASSERT_EQ(run.status, 0) << run.errors;
  // The sounds up to the next button's two pops; what the next scene plays is its own.
  std::vector<std::string> sounds;
  for (const std::string& file : run.sounds) {
    sounds.push_back(file);
    if (file == "bubble pop.mp3" && sounds.size() >= 2 && sounds[sounds.size() - 2] == file) break;
  }
  EXPECT_THAT(sounds, testing::ElementsAreArray<std::string>({
                          "TapSound.mp3",
                          "GraviPastaSound.mp3",
                          "PARTICLE2.mp3",
                          "<praise>",
                          "pop up Window open.mp3",  // gravy, then the vegetables come
                          "TapSound.mp3",
                          "TametoMoveSound.mp3",
                          "PARTICLE2.mp3",
                          "<praise>",
                          "pop up Window close.mp3",
                          "pop up Window open.mp3",  // vegetable, then bottles
                          "TapSound.mp3",
                          "BottalSound.mp3",
                          "PARTICLE2.mp3",
                          "<praise>",
                          "pop up Window close.mp3",
                          "ViewComplateSound.mp3",  // sauce, done
                          "bubble pop.mp3",
                          "bubble pop.mp3",  // next
                      }));
  for (const char* shot :
       {"view5-start.png", "view5-vegetables.png", "view5-bottles.png", "view5-complete.png"}) {
    EXPECT_TRUE(std::filesystem::exists(run.shots / shot)) << shot;
  }
  if (!testing::Test::HasFailure()) station_test::RemoveRun(run);
}

#endif

}  // namespace
