// The director: screen and design resolution, the frame loop, the main-thread queue, the
// animation switch and the scene hand-over.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "tests/support/EngineHarness.h"

namespace eng {
namespace {

// Gives the tests that need a running engine their own suite name; the harness base does all the
// setup.
class DirectorLoop : public test::EngineTest {};

// A screen in pixels, the policy to apply, and the visible size expected in design units for a
// 1136 x 640 design.
struct ScreenCase {
  Size frame;
  ResolutionPolicy policy;
  Size visible;
};

TEST(DesignResolution, FixedWidthAndFixedHeightGiveTheVisibleSizeOfTheScreensShape) {
  // The fixed side keeps its design length and the other follows the screen's shape. For 2048 x
  // 1536 with fixed width, the height is 1536 * 1136 / 2048 = 852. ExactFit ignores the shape and
  // always shows the whole design size.
  const std::vector<ScreenCase> cases = {
      {{1136, 640}, ResolutionPolicy::FixedWidth, {1136, 640}},
      {{2048, 1536}, ResolutionPolicy::FixedWidth, {1136, 852}},
      {{1280, 800}, ResolutionPolicy::FixedWidth, {1136, 710}},
      {{1080, 1920}, ResolutionPolicy::FixedWidth, {1136, 1920.0f * 1136.0f / 1080.0f}},
      {{1920, 1080}, ResolutionPolicy::FixedHeight, {1920.0f * 640.0f / 1080.0f, 640}},
      {{2340, 1080}, ResolutionPolicy::FixedHeight, {2340.0f * 640.0f / 1080.0f, 640}},
      {{800, 600}, ResolutionPolicy::ExactFit, {1136, 640}},
  };
  for (const ScreenCase& c : cases) {
    GLView view(c.frame);
    view.setDesignResolutionSize(1136, 640, c.policy);
    EXPECT_NEAR(view.getVisibleSize().width, c.visible.width, 1e-3) << c.frame.width << "x" << c.frame.height;
    EXPECT_NEAR(view.getVisibleSize().height, c.visible.height, 1e-3)
        << c.frame.width << "x" << c.frame.height;
    EXPECT_EQ(view.getVisibleOrigin(), Vec2(0, 0));
    // A view point and its design point map onto each other, with y flipped.
    const Vec2 design = view.convertToGL({0, 0});
    // View points count y down from the top while design points count it up from the bottom, so
    // the view's top edge is the full visible height.
    EXPECT_NEAR(design.y, view.getVisibleSize().height, 1e-3);
    const Vec2 back = view.convertToView(view.convertToGL({123, 45}));
    EXPECT_NEAR(back.x, 123.0f, 1e-3);
    EXPECT_NEAR(back.y, 45.0f, 1e-3);
    // The bottom right corner in design units has y = 0, and it must land on the frame's far
    // corner, where y is largest.
    const Vec2 corner = view.getDesignToFrameTransform().apply({view.getVisibleSize().width, 0});
    EXPECT_NEAR(corner.x, c.frame.width, 1e-2);
    EXPECT_NEAR(corner.y, c.frame.height, 1e-2);
  }
}

// Before a design size is set, the visible size equals the frame. A zero width and a negative
// frame size are each refused with one error, so the view still shows 1136 x 640.
TEST(DesignResolution, BadSizesAreRefusedAndChangeNothing) {
  test::LogRecorder log;
  GLView view({1136, 640});
  view.setDesignResolutionSize(0, 640, ResolutionPolicy::FixedHeight);
  view.setFrameSize(-1, 100);
  EXPECT_EQ(view.getVisibleSize(), Size(1136, 640));
  EXPECT_EQ(log.count(LogLevel::Error), 2u) << log.dump();
}

TEST_F(DirectorLoop, PostedTasksRunOnTheMainThreadAtTheStartOfTheNextFrame) {
  auto scene = Scene::create();
  std::vector<int> order;
  // An interval of 0 fires on every frame, which marks the point where the scheduler runs.
  scene->schedule([&](float) { order.push_back(2); }, 0.0f, "frame");
  engine.run(scene);
  std::thread::id ranOn;
  std::thread poster([&] {
    for (int i = 0; i < 100; ++i) {
      engine.director().postToMainThread([&] {
        ranOn = std::this_thread::get_id();
        order.push_back(1);
      });
    }
  });
  // Waits until all 100 tasks are queued. order has no lock, and needs none, because only the
  // thread that steps the engine touches it.
  poster.join();
  EXPECT_TRUE(order.empty()) << "nothing runs before the frame";
  engine.step();
  // 100 tasks plus one scheduler call, all within a single frame.
  ASSERT_EQ(order.size(), 101u);
  EXPECT_EQ(order.front(), 1);
  EXPECT_EQ(order.back(), 2) << "the queue is drained before the scheduler runs";
  EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(DirectorLoop, TasksPostedFromManyThreadsAreAllDelivered) {
  // Atomic because four threads raise it. ran can be a plain int, since the tasks run only on the
  // stepping thread.
  std::atomic<int> posted{0};
  int ran = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 250; ++i) {
        engine.director().postToMainThread([&] { ++ran; });
        ++posted;
      }
    });
  }
  for (int frame = 0; frame < 10; ++frame) engine.step();  // drained while threads post
  for (auto& t : threads) t.join();
  // Picks up tasks that arrived after the last of the ten frames. It must follow the joins, or
  // some could still be on their way.
  engine.step();
  EXPECT_EQ(ran, posted.load());
}

// The node gets half way to 60 in 30 frames, stands at 30 through 60 stopped frames, and needs
// just the other 30 once started again. Stopped time is not made up later.
TEST_F(DirectorLoop, AStoppedAnimationHoldsTimeButStillDeliversPostedTasks) {
  auto scene = Scene::create();
  auto node = Node::create();
  Node* raw = node.get();
  scene->addChild(node);
  engine.run(scene);
  raw->runAction(MoveTo::create(1.0f, {60, 0}));
  engine.step(30);
  engine.director().stopAnimation();
  bool delivered = false;
  engine.director().postToMainThread([&] { delivered = true; });
  // Frames are still stepped while stopped, which is what lets the queue empty.
  engine.step(60);
  EXPECT_TRUE(delivered);
  EXPECT_NEAR(raw->getPositionX(), 30.0f, 1e-3);
  engine.director().startAnimation();
  engine.step(30);
  EXPECT_EQ(raw->getPositionX(), 60.0f);
}

TEST_F(DirectorLoop, TheFirstSceneRunsAtOnceAndAReplacementAtTheEndOfTheFrame) {
  auto first = Scene::create();
  Scene* firstRaw = first.get();
  engine.director().runWithScene(first);
  EXPECT_EQ(engine.scene(), firstRaw);
  EXPECT_TRUE(firstRaw->isRunning());
  auto second = Scene::create();
  Scene* secondRaw = second.get();
  engine.director().replaceScene(second);
  // The replacement only waits at this point: the old scene stays current and running until the
  // frame is over.
  EXPECT_EQ(engine.scene(), firstRaw);
  EXPECT_FALSE(secondRaw->isRunning());
  engine.step();
  EXPECT_EQ(engine.scene(), secondRaw);
  EXPECT_TRUE(secondRaw->isRunning());
  EXPECT_FALSE(firstRaw->isRunning());
}

// Ten frames pass and the eleventh brings in the second scene. Its 1.2 s delay is 72 frames, so
// the callback is due in frame 11 + 72 = 83, and the 80 steps leave 8 to spare. Time spent waiting
// to be shown must not count. Inside the callback frames() does not yet include the current frame,
// hence the + 1.
TEST_F(DirectorLoop, ANewScenesTimersStartWhenItIsShown) {
  auto first = Scene::create();
  engine.run(first);
  engine.step(10);
  auto second = Scene::create();
  Scene* raw = second.get();
  int shownAt = -1;
  // Built now, shown at the end of the next frame: its 1.2 s gate counts from then.
  second->runAction(Sequence::create(
      {DelayTime::create(1.2f), CallFunc::create([&] { shownAt = static_cast<int>(engine.frames()) + 1; })}));
  engine.director().replaceScene(second);
  engine.step();
  EXPECT_EQ(engine.scene(), raw);
  engine.step(80);
  EXPECT_EQ(shownAt, 11 + 72);
}

// If the new action were also advanced in the frame that starts it, the gap would be 299 instead
// of 5 * 60 = 300. Both marks are read the same way, so any offset in frames() cancels out.
TEST_F(DirectorLoop, AnActionStartedByAScheduledCallCountsFromTheNextFrame) {
  auto scene = Scene::create();
  engine.run(scene);
  long startedAt = -1, endedAt = -1;
  // The 5 s delay that a scheduled call starts ends exactly 300 frames after that call.
  scene->scheduleOnce(
      [&](float) {
        startedAt = static_cast<long>(engine.frames());
        scene->runAction(Sequence::create({DelayTime::create(5.0f), CallFunc::create([&] {
                                             endedAt = static_cast<long>(engine.frames());
                                           })}));
      },
      0.1f, "start");
  // About 6 frames until the scheduled call and 300 for the delay, with a few to spare.
  engine.step(310);
  // Both marks start at -1, so this guards against comparing values that were never set.
  ASSERT_GT(startedAt, 0);
  EXPECT_EQ(endedAt - startedAt, 300);
}

TEST_F(DirectorLoop, ResetLeavesAFreshEngine) {
  auto scene = Scene::create();
  std::weak_ptr<Scene> watch = scene;
  scene->scheduleUpdate();
  // Repeats without end, so it will not finish and let go of the scene by itself; the reset has to
  // clear it.
  scene->runAction(RepeatForever::create(DelayTime::create(1.0f)));
  engine.run(scene);
  // Drops the test's own handle. From here the weak pointer expires only if the engine gives up
  // every hold on the scene.
  scene.reset();
  engine.director().getEventDispatcher().setEnabled(false);
  // Like the disabled dispatcher above, this moves a setting off its default, so that the checks
  // below can see it return.
  engine.director().setAnimationInterval(1.0 / 30.0);
  Director::reset();
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(engine.director().getRunningScene(), nullptr);
  EXPECT_EQ(engine.director().getOpenGLView(), nullptr);
  EXPECT_TRUE(engine.director().getEventDispatcher().isEnabled());
  EXPECT_DOUBLE_EQ(engine.director().getAnimationInterval(), 1.0 / 60.0);
  EXPECT_EQ(engine.director().getScheduler().getTimerCount(), 0u);
  EXPECT_EQ(engine.director().getActionManager().getTargetCount(), 0u);
}

}  // namespace
}  // namespace eng
