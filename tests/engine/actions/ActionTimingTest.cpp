// The timing model at 60 frames per second: when actions end, what left-over time carries into
// the next step, and what zero durations and huge repeat counts do.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "tests/support/EngineHarness.h"

namespace eng {
namespace {

using test::EngineHarness;
using test::EngineTest;

// Runs actions on one node of a running scene and counts the 1/60 s steps until they end or take
// effect. The tests pin one model: an action ends in the first frame that reaches its duration,
// time left over goes to the next step of a sequence or repeat, and zero-length actions happen
// inside runAction() itself. framesUntilDone() watches the node's count of running actions, so the
// node must be free of other actions when it is called. Callbacks note their time as
// engine.frames() + 1, because the frame they run in has not been counted yet.
class ActionTiming : public EngineTest {
 protected:
  void SetUp() override {
    auto scene = Scene::create();
    auto node = Node::create();
    // A plain pointer is enough: the scene keeps the node and the engine keeps the scene after the
    // local pointers are gone.
    node_ = node.get();
    scene->addChild(node);
    engine.run(scene);
  }

  // Runs `action` and steps until it has ended; the frame it ended in, or -1 after `limit`.
  int framesUntilDone(std::shared_ptr<Action> action, int limit = 2000) {
    node_->runAction(std::move(action));
    // An action without duration has ended before any frame is stepped, which is what an expected
    // frame of 0 means.
    if (node_->getNumberOfRunningActions() == 0) return 0;
    for (int frame = 1; frame <= limit; ++frame) {
      engine.step();
      if (node_->getNumberOfRunningActions() == 0) return frame;
    }
    return -1;
  }

  Node* node_ = nullptr;
};

// The length is a float and often not exact, such as 0.1f, so long chains also test that rounding
// does not add a frame.
std::shared_ptr<Sequence> delays(int count, float each) {
  std::vector<FiniteActionPtr> steps;
  for (int i = 0; i < count; ++i) steps.push_back(DelayTime::create(each));
  return Sequence::create(std::move(steps));
}

struct TimingCase {
  std::string name;
  std::function<std::shared_ptr<Action>()> make;
  int expectedFrame;  // the frame whose step ends the action; 0 = at once when run
};

TEST_F(ActionTiming, EachActionEndsInTheFirstFrameThatReachesItsDuration) {
  // Expected frames are the total duration times 60, rounded up once at the end. The 150 steps of
  // 0.01 s make 1.5 s and end in frame 90; without carrying time over, each would use up a whole
  // frame and they would take 150. Seven steps of 1/7 s are 8.57 frames each, and rounding every
  // one up would give 63 instead of 60.
  const std::vector<TimingCase> cases = {
      {"delay 1.2 s", [] { return DelayTime::create(1.2f); }, 72},
      {"delay 0.7 s", [] { return DelayTime::create(0.7f); }, 42},
      {"delay 0.3 s", [] { return DelayTime::create(0.3f); }, 18},
      {"delay 0.01 s (shorter than a frame)", [] { return DelayTime::create(0.01f); }, 1},
      {"move 0.5 s",
       [] {
         return MoveTo::create(0.5f, {10, 10});
       },
       30},
      {"0.5 s then 0.7 s in sequence",
       [] {
         return Sequence::create({DelayTime::create(0.5f), DelayTime::create(0.7f)});
       },
       72},
      {"a hundred 0.1 s steps", [] { return delays(100, 0.1f); }, 600},
      {"seven 1/7 s steps", [] { return delays(7, 1.0f / 7.0f); }, 60},
      {"three hundred 0.05 s steps", [] { return delays(300, 0.05f); }, 900},
      {"0.01 s steps carry over: 150 of them", [] { return delays(150, 0.01f); }, 90},
      {"spawn of 0.5 s and 1.0 s",
       [] {
         // A spawn lasts as long as its longest part, so this ends in frame 60 and not 30.
         return Spawn::create({DelayTime::create(0.5f), MoveBy::create(1.0f, {5, 0})});
       },
       60},
      {"repeat 0.25 s four times", [] { return Repeat::create(DelayTime::create(0.25f), 4); }, 60},
      {"repeat of a 0.1 s sequence 30 times", [] { return Repeat::create(delays(2, 0.05f), 30); }, 180},
      {"zero-length move",
       [] {
         return MoveTo::create(0.0f, {1, 1});
       },
       0},
      {"a sequence of instants",
       [] {
         // No step takes time, so the whole sequence runs through inside runAction().
         return Sequence::create({Show::create(), Hide::create(), Place::create({3, 3})});
       },
       0},
      {"repeat zero times", [] { return Repeat::create(DelayTime::create(1.0f), 0); }, 0},
      {"eased move 1.0 s",
       [] {
         return EaseBackOut::create(MoveTo::create(1.0f, {5, 5}));
       },
       60},
  };
  for (const TimingCase& c : cases) {
    SCOPED_TRACE(c.name);
    // An action left over from a failed case would keep the running count above 0 and spoil the
    // following cases.
    node_->stopAllActions();
    EXPECT_EQ(framesUntilDone(c.make()), c.expectedFrame) << c.name;
  }
}

TEST_F(ActionTiming, SequenceCarriesLeftoverTimeIntoTheNextStep) {
  node_->setPosition(0, 0);
  // 0.025 s is one and a half frames: the second frame overshoots it by 1/120 s.
  node_->runAction(Sequence::create({MoveBy::create(0.025f, {100, 0}), MoveBy::create(1.0f, {0, 120})}));
  engine.step();
  // One frame covers two thirds of 0.025 s, so x is about 66.7. The second move has not begun,
  // hence the exact 0 for y.
  EXPECT_NEAR(node_->getPositionX(), 100.0f * (1.0f / 60.0f) / 0.025f, 1e-3);
  EXPECT_EQ(node_->getPositionY(), 0.0f);
  engine.step();
  EXPECT_FLOAT_EQ(node_->getPositionX(), 100.0f);
  // The second move gets only the time left over: 2/60 - 0.025 = 1/120 s, and at 120 units per
  // second that is 1 unit.
  EXPECT_NEAR(node_->getPositionY(), 120.0f * (2.0f / 60.0f - 0.025f), 1e-3);
}

TEST_F(ActionTiming, CallbacksOfALongSequenceFireOnTheirExactFrames) {
  std::vector<int> firedAt;
  std::vector<FiniteActionPtr> steps;
  for (int i = 0; i < 100; ++i) {
    steps.push_back(DelayTime::create(0.1f));
    // The first callback runs during step 6, when frames() still says 5.
    steps.push_back(CallFunc::create([&] { firedAt.push_back(static_cast<int>(engine.frames()) + 1); }));
  }
  node_->runAction(Sequence::create(std::move(steps)));
  engine.step(600);
  // Has to stop the test on a wrong count, because the loop below indexes 100 entries.
  ASSERT_EQ(firedAt.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(firedAt[i], 6 * (i + 1)) << "call-back " << i;
}

TEST_F(ActionTiming, RepeatForeverDoesNotDrift) {
  int calls = 0;
  // 1/3 s is 20 frames, so 6000 frames hold exactly 300 passes. The last one falls due in the very
  // last frame, and any drift that delays it would leave 299.
  node_->runAction(RepeatForever::create(
      Sequence::create({DelayTime::create(1.0f / 3.0f), CallFunc::create([&] { ++calls; })})));
  engine.step(60 * 100);  // 100 s: 300 passes
  EXPECT_EQ(calls, 300);
  EXPECT_EQ(node_->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTiming, RepeatOfTheLargestCountRunsWithoutCostUpFront) {
  auto wobble = Repeat::create(
      Sequence::create({RotateTo::create(1.0f, 10.0f), RotateTo::create(1.0f, -10.0f)}), 4294967295u);
  // The total, 8589934590 s, has more significant bits than a float can hold, so the duration must
  // be kept as a double.
  EXPECT_DOUBLE_EQ(wobble->getDuration(), 2.0 * 4294967295.0);
  node_->runAction(wobble);
  engine.step(60);
  EXPECT_FLOAT_EQ(node_->getRotation(), 10.0f);
  engine.step(60);
  EXPECT_FLOAT_EQ(node_->getRotation(), -10.0f);
  // Half a second into the second pass: the turn starts from -10, where the first pass ended, and
  // is halfway to 10, so at 0.
  engine.step(30);
  EXPECT_NEAR(node_->getRotation(), 0.0f, 1e-3);
  EXPECT_EQ(node_->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTiming, ARepeatOfCallbacksOnlyCannotHangAFrame) {
  std::uint64_t calls = 0;
  // Each pass takes no time, so time alone would never end the loop within a step.
  // kMaxInstantPasses limits how many such passes are made before control returns.
  node_->runAction(Repeat::create(CallFunc::create([&] { ++calls; }), 4294967295u));
  engine.step(3);
  EXPECT_GT(calls, 0u);
  // Four chances to run: once inside runAction() and once in each of the three steps.
  EXPECT_LE(calls, 4u * static_cast<std::uint64_t>(kMaxInstantPasses));
  int small = 0;
  node_->runAction(Repeat::create(CallFunc::create([&] { ++small; }), 3));
  EXPECT_EQ(small, 3) << "a short repeat of call-backs happens at once";
}

TEST_F(ActionTiming, ZeroDurationStepsTakeEffectInTheStepThatReachesThem) {
  node_->setVisible(true);
  node_->runAction(
      Sequence::create({DelayTime::create(0.5f), Hide::create(), DelayTime::create(0.5f), Show::create()}));
  // Stops one frame short of the 0.5 s, so that the next step pins the hiding to frame 30 exactly.
  engine.step(29);
  EXPECT_TRUE(node_->isVisible());
  engine.step();
  EXPECT_FALSE(node_->isVisible()) << "hidden in frame 30";
  engine.step(30);
  EXPECT_TRUE(node_->isVisible()) << "shown again in frame 60";

  // Run on its own, an instant acts inside runAction, before any frame.
  node_->runAction(Place::create({7, 8}));
  EXPECT_EQ(node_->getPosition(), Vec2(7, 8));
  // A leading instant acts at once as well, although the sequence around it goes on for another
  // second.
  node_->runAction(Sequence::create({Hide::create(), DelayTime::create(1.0f)}));
  EXPECT_FALSE(node_->isVisible());
}

TEST_F(ActionTiming, SpawnOfUnequalLengthsFinishesEachPartOnTime) {
  node_->setPosition(0, 0);
  node_->setOpacity(0);
  node_->runAction(Spawn::create({MoveTo::create(0.5f, {50, 0}), FadeTo::create(1.0f, 200)}));
  engine.step(30);
  EXPECT_EQ(node_->getPosition(), Vec2(50, 0));
  // Half of the fade from 0 to 200. The spawn is still one running action, and the finished move
  // keeps its end position meanwhile.
  EXPECT_EQ(node_->getOpacity(), 100);
  EXPECT_EQ(node_->getNumberOfRunningActions(), 1u);
  engine.step(30);
  EXPECT_EQ(node_->getOpacity(), 200);
  EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTiming, AnActionRunFromACallbackStartsCountingFromThatMoment) {
  int endedAt = -1;
  node_->runAction(Sequence::create({DelayTime::create(0.5f), CallFunc::create([&] {
                                       // Started during frame 30, so its 0.5 s end in frame 60. If
                                       // the new action also took part in the step that started
                                       // it, it would end one frame early.
                                       node_->runAction(Sequence::create(
                                           {DelayTime::create(0.5f), CallFunc::create([&] {
                                              endedAt = static_cast<int>(engine.frames()) + 1;
                                            })}));
                                     })}));
  engine.step(60);
  EXPECT_EQ(endedAt, 60);
}

TEST_F(ActionTiming, ActionsOfADetachedNodeWaitUntilItEntersTheRunningScene) {
  auto loose = Node::create();
  // The action is accepted without a scene, but no time passes for it.
  loose->runAction(MoveTo::create(1.0f, {60, 0}));
  engine.step(30);
  EXPECT_EQ(loose->getPosition(), Vec2(0, 0));
  engine.scene()->addChild(loose);
  // Half of the 1 s move gives 30. Had the first 30 frames counted as well, the node would be at
  // 60 already.
  engine.step(30);
  EXPECT_NEAR(loose->getPositionX(), 30.0f, 1e-3);
}

}  // namespace
}  // namespace eng
