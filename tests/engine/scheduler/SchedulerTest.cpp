// Timed calls in virtual time: once, repeated with a count and a first delay, per frame,
// unscheduled from inside, paused while their node is off stage, and never drifting.
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"
#include "tests/support/EngineHarness.h"

namespace eng {
namespace {

class Scheduling : public test::EngineTest {
 protected:
  // The test keeps a raw pointer: the local shared pointer ends with SetUp, so node_ stays valid
  // only as long as the running scene holds the node as its child.
  void SetUp() override {
    auto scene = Scene::create();
    auto node = Node::create();
    node_ = node.get();
    scene->addChild(node);
    engine.run(scene);
  }
  // While a step runs, the frame counter does not yet include the current frame, hence the + 1: a
  // call during the first step after a start of 0 reads as frame 1.
  int frameNow() const { return static_cast<int>(engine.frames()) + 1; }  // inside a step

  Node* node_ = nullptr;
};

struct ScheduleCase {
  const char* name;
  float interval;
  // Counts the calls after the first one: 3 gives four calls, and 2 at interval 0 gives calls on
  // frames 1, 2 and 3.
  unsigned repeat;
  // Zero means the first call waits one interval, so 0.5 s repeated for ever starts at frame 30;
  // otherwise the delay replaces that first wait.
  float delay;
  std::vector<int> expectedFrames;  // within the first 120 frames
};

TEST_F(Scheduling, CallsComeOnTheFramesTheirTimesReach) {
  const std::vector<ScheduleCase> cases = {
      {"once after 1 s", 0.0f, 0, 1.0f, {60}},
      {"once after 0.3 s", 0.0f, 0, 0.3f, {18}},
      {"every 0.5 s, for ever", 0.5f, kRepeatForever, 0.0f, {30, 60, 90, 120}},
      {"every 0.25 s, 3 more times, first after 0.5 s", 0.25f, 3, 0.5f, {30, 45, 60, 75}},
      {"every frame for 3 frames", 0.0f, 2, 0.0f, {1, 2, 3}},
      {"every 1/3 s", 1.0f / 3.0f, kRepeatForever, 0.0f, {20, 40, 60, 80, 100, 120}},
  };
  for (const ScheduleCase& c : cases) {
    std::vector<int> frames;
    // The cases share one engine whose frame count runs on, so frames are counted from each case's
    // own start.
    const int start = static_cast<int>(engine.frames());
    node_->schedule([&](float) { frames.push_back(frameNow() - start); }, c.interval, c.repeat, c.delay,
                    "case");
    engine.step(120);
    // The callback holds a reference to this round's frames, so it has to go before the vector
    // does.
    node_->unschedule("case");
    EXPECT_EQ(frames, c.expectedFrames) << c.name;
  }
}

TEST_F(Scheduling, EachCallGetsTheTimeSinceThePreviousCall) {
  std::vector<float> steps;
  // Calls fall on frames 60 and 90. The first receives the whole delay of 1 s, the second the
  // interval of 0.5 s.
  node_->schedule([&](float dt) { steps.push_back(dt); }, 0.5f, 1, 1.0f, "blink");
  engine.step(120);
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_NEAR(steps[0], 1.0f, 1e-5);
  EXPECT_NEAR(steps[1], 0.5f, 1e-5);

  struct Ticker : Node {
    std::vector<float> dts;
    void update(float dt) override { dts.push_back(dt); }
  };
  auto ticker = std::make_shared<Ticker>();
  engine.scene()->addChild(ticker);
  ticker->scheduleUpdate();
  engine.step(3);
  EXPECT_EQ(ticker->dts, std::vector<float>(3, test::EngineHarness::kFrame));
  ticker->unscheduleUpdate();
  engine.step();
  EXPECT_EQ(ticker->dts.size(), 3u);
}

TEST_F(Scheduling, RepeatedCallsDoNotDriftOverManyIntervals) {
  int calls = 0;
  node_->schedule([&](float) { ++calls; }, 0.1f, "tick");
  // At 60 frames a second, 0.1 s is 6 frames, so 60000 frames make 10000 calls. If rounding made
  // each call one frame late, there would be about 8571.
  engine.step(60 * 1000);  // 1000 s
  EXPECT_EQ(calls, 10000);
}

TEST_F(Scheduling, ACallMayUnscheduleItselfAndScheduleOthers) {
  std::vector<int> log;
  node_->schedule(
      [&](float) {
        log.push_back(1);
        node_->unschedule("first");
        node_->scheduleOnce([&](float) { log.push_back(2); }, 0.0f, "second");
      },
      0.1f, "first");
  // 30 frames would fit five calls of a 0.1 s timer, so a single 1 in the log shows that
  // unscheduling from inside took effect.
  engine.step(30);
  EXPECT_EQ(log, (std::vector<int>{1, 2}));
  node_->schedule([&](float) { log.push_back(3); }, 0.1f, "a");
  node_->schedule([&](float) { log.push_back(4); }, 0.2f, "a");  // the same key replaces it
  // 12 frames are 0.2 s: the replaced timer would have logged 3 twice, the new one logs 4 once.
  engine.step(12);
  EXPECT_EQ(log, (std::vector<int>{1, 2, 4}));
  node_->unscheduleAllCallbacks();
  EXPECT_FALSE(node_->isScheduled("a"));
}

TEST_F(Scheduling, ADetachedNodesCallsWaitAndKeepTheirRemainingTime) {
  auto loose = Node::create();
  int calls = 0;
  loose->scheduleOnce([&](float) { ++calls; }, 1.0f, "later");
  engine.step(120);
  EXPECT_EQ(calls, 0);
  engine.scene()->addChild(loose);
  engine.step(30);
  // Without cleanup the timer stays with the node. 30 frames are used up here, the next 120 do not
  // count, and 29 + 1 more complete the 60 frames of 1 s.
  loose->removeFromParent(/*cleanup=*/false);
  engine.step(120);
  EXPECT_EQ(calls, 0);
  engine.scene()->addChild(loose);
  engine.step(29);
  EXPECT_EQ(calls, 0);
  engine.step();
  EXPECT_EQ(calls, 1);
}

TEST_F(Scheduling, BadInputIsRefusedWithAClearLineAndChangesNothing) {
  int kept = 0;
  node_->schedule([&](float) { ++kept; }, 1.0f, "bad");
  engine.log().clear();
  node_->schedule([](float) {}, -1.0f, "bad");  // would replace the call above
  node_->schedule(nullptr, 1.0f, "empty");
  node_->schedule([](float) {}, 1.0f, "");
  // One error each for the negative interval, the null function and the empty key.
  EXPECT_EQ(engine.log().count(LogLevel::Error), 3u) << engine.log().dump();
  EXPECT_TRUE(engine.log().contains("\"bad\"")) << engine.log().dump();
  EXPECT_EQ(engine.director().getScheduler().getTimerCount(), 1u);
  engine.advance(1.0);
  EXPECT_EQ(kept, 1) << "the refused call left the one it would have replaced";
}

}  // namespace
}  // namespace eng
