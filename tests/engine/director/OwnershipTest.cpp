// Who keeps what alive: nodes and scenes removed or replaced from inside their own call-backs,
// touch handlers and scheduled calls live until the call returns, then go with everything
// attached to them. Run under AddressSanitizer, these catch use-after-free and leaks.
#include <gtest/gtest.h>

#include <memory>

#include "engine/actions/Actions.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/support/EngineHarness.h"

namespace eng {
namespace {

// Drives the engine frame by frame with nodes and scenes that go away while their own code is
// running, and checks when their memory is released. The fixture puts a scene in place and keeps
// only a weak pointer to it; the tests then attach actions, timers or listeners, step a number of
// frames and look at weak pointers and at the counts in the action manager, scheduler and event
// dispatcher. A weak pointer tells when an object died, and a zero count tells that nothing was
// left registered for it. A frame is 1/60 s, so 30 steps make half a second.
class Ownership : public test::EngineTest {
 protected:
  // The local shared pointer ends with this call, so from then on the engine alone decides how
  // long the scene lives.
  void SetUp() override {
    auto scene = Scene::create();
    scene_ = scene;
    engine.run(scene);
  }

  // A sprite in the running scene, 100 x 100 at (x, y), that the test does not own.
  Sprite* addItem(float x, float y, std::weak_ptr<Node>* watch = nullptr) {
    // This shared pointer ends on return and leaves the scene as owner. The raw pointer handed
    // back is therefore valid only while the node stays in the scene or the engine holds it for a
    // running call.
    auto item = Sprite::create();
    item->setContentSize({100, 100});
    item->setPosition(x, y);
    if (watch) *watch = item;
    engine.scene()->addChild(item);
    return item.get();
  }

  ActionManager& actions() { return engine.director().getActionManager(); }
  Scheduler& scheduler() { return engine.director().getScheduler(); }
  EventDispatcher& input() { return engine.director().getEventDispatcher(); }

  // Weak on purpose: a shared pointer here would keep the first scene alive, and the expiry checks
  // could not pass.
  std::weak_ptr<Scene> scene_;
};

TEST_F(Ownership, ANodeRemovedByItsOwnCallbackLivesUntilTheCallbackReturns) {
  std::weak_ptr<Node> watch;
  Sprite* item = addItem(100, 100, &watch);
  bool usedAfterRemoval = false;
  // The half-second delay ends in the 30th frame. The lambda takes the raw pointer by value, so
  // the closure adds no owner that would hide a release that comes too early or too late.
  item->runAction(Sequence::create({DelayTime::create(0.5f), CallFunc::create([&, item] {
                                      item->removeFromParent();
                                      // Still safe to touch: the frame keeps it until it ends.
                                      item->setPosition(1, 1);
                                      // The sequence is still on the call stack here, yet it no
                                      // longer counts as running, so the count must already leave
                                      // out the action that is executing.
                                      usedAfterRemoval = item->getNumberOfRunningActions() == 0;
                                    }),
                                    MoveTo::create(1.0f, {500, 500})}));
  // The removal falls in the last of these frames, so the expiry check below sees the state right
  // after that same frame.
  engine.step(30);
  EXPECT_TRUE(usedAfterRemoval) << "removal with cleanup stops the node's actions at once";
  EXPECT_TRUE(watch.expired()) << "released when the frame ends";
  EXPECT_EQ(actions().getTargetCount(), 0u);
  // One more second covers the whole length of the MoveTo that followed the callback; had it
  // survived, it would write to a destroyed node here.
  engine.step(60);
}

TEST_F(Ownership, RemoveSelfEndsTheNodeAndItsSequence) {
  std::weak_ptr<Node> watch;
  // Counts both the timer's ticks and the call placed after RemoveSelf, so either of them running
  // late would change it.
  int after = 0;
  Sprite* item = addItem(100, 100, &watch);
  item->runAction(
      Sequence::create({DelayTime::create(0.2f), RemoveSelf::create(), CallFunc::create([&] { ++after; })}));
  item->schedule([&](float) { ++after; }, 0.0f, "tick");
  // The delay of 0.2 s is 12 frames, so the node removes itself in the last of them.
  engine.step(12);
  EXPECT_TRUE(watch.expired());
  // The timer may have ticked before the removal, so the later value is compared with this
  // snapshot and not with zero.
  const int ticksBefore = after;
  engine.step(10);
  EXPECT_EQ(after, ticksBefore) << "nothing of the removed node runs again";
  EXPECT_EQ(scheduler().getTimerCount(), 0u);
}

TEST_F(Ownership, ANodeMayRemoveItselfFromItsScheduledCall) {
  std::weak_ptr<Node> watch;
  Sprite* item = addItem(100, 100, &watch);
  int calls = 0;
  // Removing the node also ends the timer that owns this closure. The line after the removal still
  // reads the captured pointer, so the closure must outlive the call as well as the node.
  item->schedule(
      [&, item](float) {
        ++calls;
        item->removeFromParent();
        item->setRotation(5.0f);  // still alive until the scheduler returns
      },
      0.1f, "tick");
  // Half a second has room for several 0.1 s intervals, so a single call shows that the timer
  // stopped with the node.
  engine.step(30);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(watch.expired());
}

TEST_F(Ownership, ANodeMayRemoveItselfFromItsTouchHandler) {
  std::weak_ptr<Node> watch;
  Sprite* item = addItem(100, 100, &watch);
  auto listener = EventListenerTouchOneByOne::create();
  int ended = 0;
  // The handler claims the touch by returning true, which would normally bring it the end of the
  // touch too. Only the node's removal can explain the zero checked below.
  listener->onTouchBegan = [item](Touch*, Event* event) {
    EXPECT_EQ(event->getCurrentTarget(), item);
    item->removeFromParent();
    item->setVisible(false);  // the dispatch keeps it alive until it returns
    return true;
  };
  listener->onTouchEnded = [&](Touch*, Event*) { ++ended; };
  input().addEventListenerWithSceneGraphPriority(listener, item);
  // A tap sends down and up without running a frame, so the node has to be released by the
  // dispatch itself and not by the end of a frame.
  engine.tap({100, 100});
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(ended, 0) << "a listener that died with its node hears no more";
  // The local shared pointer still holds the listener, so the zero comes from its being
  // unregistered with the node, not from its destruction.
  EXPECT_EQ(input().getListenerCount(), 0u);
}

TEST_F(Ownership, ASceneReplacedFromItsOwnCallbackGoesAtTheEndOfTheFrame) {
  std::weak_ptr<Node> watchItem;
  // The item gets one of each kind of attachment: a listener, a timer and an action. All three
  // counts at the end then have something to lose.
  Sprite* item = addItem(100, 100, &watchItem);
  auto listener = EventListenerTouchOneByOne::create();
  listener->onTouchBegan = [](Touch*, Event*) { return true; };
  input().addEventListenerWithSceneGraphPriority(listener, item);
  item->schedule([](float) {}, 0.5f, "idle");
  // Used only for comparing addresses inside the callback, and never dereferenced.
  Scene* oldScene = engine.scene();
  bool aliveInCallback = false;
  item->runAction(Sequence::create({DelayTime::create(1.0f), CallFunc::create([&, item] {
                                      engine.director().replaceScene(Scene::create());
                                      // The old scene runs on to the end of this frame.
                                      aliveInCallback =
                                          engine.scene() == oldScene && item->getParent() == oldScene;
                                      // Starts an action on a node whose scene is already due to
                                      // go. It must be dropped along with the rest and not carried
                                      // into the new scene.
                                      item->runAction(MoveBy::create(1.0f, {10, 0}));
                                    }),
                                    DelayTime::create(1.0f)}));
  // The one-second delay ends in frame 60. After 59 frames nothing has been replaced, which pins
  // the release to the single step that follows.
  engine.step(59);
  EXPECT_FALSE(scene_.expired());
  engine.step();
  EXPECT_TRUE(aliveInCallback);
  EXPECT_TRUE(scene_.expired()) << "the old scene is destroyed when the frame ends";
  EXPECT_TRUE(watchItem.expired());
  // The new scene is in place by the end of the same step, so there is no frame without one.
  EXPECT_NE(engine.scene(), nullptr);
  EXPECT_EQ(actions().getTargetCount(), 0u);
  EXPECT_EQ(scheduler().getTimerCount(), 0u);
  EXPECT_EQ(input().getListenerCount(), 0u);
  // Two seconds exceed both the one-second move and the one-second delay left in the sequence, so
  // leftovers of either would show up here.
  engine.step(120);
}

TEST_F(Ownership, ASceneMayBeReplacedFromATouchHandlerAndFromAScheduledCall) {
  Sprite* item = addItem(100, 100);
  auto listener = EventListenerTouchOneByOne::create();
  // The switch is only requested here. The old scene must stay whole for the rest of the tap,
  // because the end handler below still uses its item.
  listener->onTouchBegan = [&](Touch*, Event*) {
    engine.director().replaceScene(Scene::create());
    return true;
  };
  listener->onTouchEnded = [item](Touch*, Event*) { item->setScale(2.0f); };  // before the frame ends
  input().addEventListenerWithSceneGraphPriority(listener, item);
  engine.tap({100, 100});
  // No frame has run since the tap, so the old scene is still there; the next step lets it go.
  EXPECT_FALSE(scene_.expired());
  engine.step();
  EXPECT_TRUE(scene_.expired());

  // The temporary shared pointers made by shared_from_this and the cast die with this statement,
  // leaving only the weak one.
  std::weak_ptr<Scene> second = std::static_pointer_cast<Scene>(engine.scene()->shared_from_this());
  // The timer belongs to the very scene it replaces, so the scene must survive until its own
  // scheduled call has returned.
  engine.scene()->scheduleOnce([&](float) { engine.director().replaceScene(Scene::create()); }, 0.5f,
                               "leave");
  engine.step(30);
  EXPECT_TRUE(second.expired());
}

TEST_F(Ownership, OnlyTheLastReplacementOfAFrameRuns) {
  std::weak_ptr<Scene> first;
  {
    // The inner block ends this shared pointer, so the pending replacement is the only owner left.
    auto a = Scene::create();
    first = a;
    engine.director().replaceScene(a);
  }
  auto b = Scene::create();
  Scene* expected = b.get();
  engine.director().replaceScene(std::move(b));
  // No step has run yet: the second request itself releases the first scene, without waiting for
  // the frame to end.
  EXPECT_TRUE(first.expired()) << "the scene that never ran is dropped";
  engine.step();
  EXPECT_EQ(engine.scene(), expected);
}

TEST_F(Ownership, DestroyingANodeDropsItsActionsSchedulesAndListeners) {
  {
    // This node never joins a scene, so no removal cleans up after it. The end of the block
    // destroys it, and its destruction alone must clear the three registrations.
    auto loose = Node::create();
    loose->runAction(RepeatForever::create(RotateBy::create(1.0f, 90.0f)));
    loose->scheduleUpdate();
    // The listener is a temporary, so the test keeps no pointer to it after this call.
    input().addEventListenerWithSceneGraphPriority(EventListenerKeyboard::create(), loose.get());
    EXPECT_EQ(actions().getTargetCount(), 1u);
    EXPECT_EQ(scheduler().getTimerCount(), 1u);
  }
  EXPECT_EQ(actions().getTargetCount(), 0u);
  EXPECT_EQ(scheduler().getTimerCount(), 0u);
  EXPECT_EQ(input().getListenerCount(), 0u);
}

TEST_F(Ownership, ACallbackCapturingItsOwnNodeDoesNotLeakIt) {
  // A closure that owns the node it runs on: cleanup at scene end must break the cycle.
  auto item = Sprite::create();
  std::weak_ptr<Node> watch = item;
  // The ownership runs in a ring: the node's action holds the closure, and the closure holds the
  // node. RepeatForever never finishes, so the ring lasts until someone stops the action.
  item->runAction(RepeatForever::create(Sequence::create(
      {DelayTime::create(1.0f), CallFunc::create([item] { item->setVisible(!item->isVisible()); })})));
  engine.scene()->addChild(item);
  item.reset();
  // At 1.5 s the toggle has run once, so the closure has been used before the cleanup has to
  // destroy it.
  engine.step(90);
  engine.director().replaceScene(Scene::create());
  engine.step();
  EXPECT_TRUE(watch.expired());
}

TEST_F(Ownership, StoppingAllActionsFromInsideOneOfThemIsSafe) {
  Sprite* item = addItem(0, 0);
  int restarted = 0;
  // A second, endless action on the same node: stopAllActions has to end this one too, or the
  // final count would be 1.
  item->runAction(RepeatForever::create(MoveBy::create(1.0f, {10, 0})));
  item->runAction(Sequence::create(
      {DelayTime::create(0.5f), CallFunc::create([&, item] {
         // Clears the list of actions that is being worked through at this moment, then adds to it
         // for the same node. The new sequence must survive the clearing that came before it.
         item->stopAllActions();
         item->runAction(Sequence::create({DelayTime::create(0.5f), CallFunc::create([&] { ++restarted; })}));
       }),
       CallFunc::create([] { ADD_FAILURE() << "the stopped sequence ran on"; })}));
  // The first callback comes at half a second and the restarted delay takes another half, so 60
  // frames are just enough for both.
  engine.step(60);
  EXPECT_EQ(restarted, 1);
  EXPECT_EQ(item->getNumberOfRunningActions(), 0u);
}

}  // namespace
}  // namespace eng
