// Touches and keys through the real path: view pixels in, design space out, listeners asked
// front to back, claims, no swallowing, the global switch and one touch at a time.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "tests/support/EngineHarness.h"

namespace eng {
namespace {

// Sends touches and keys through the dispatcher and checks who hears them and in what order.
// Listening layers write a line to a shared log for each call, and heard() returns that log as one
// string and empties it, so each expectation covers what happened since the last one. Whether a
// layer claims the touch when it begins decides if it also hears the moves and the end. The
// remaining tests use listeners of their own to look at coordinates, the input switch, touch ids
// and listeners added late.
class TouchDispatch : public test::EngineTest {
 protected:
  void SetUp() override {
    auto scene = Scene::create();
    engine.run(scene);
  }

  // A layer that records "<name> began/moved/ended/cancelled" and claims when told to.
  Node* addListeningLayer(const std::string& name, int z, bool claims, Node* parent = nullptr) {
    auto layer = Layer::create();
    layer->setName(name);
    // The parent takes over ownership; the raw pointer serves the listener and the caller for as
    // long as the layer stays in the scene.
    Node* raw = layer.get();
    (parent ? parent : engine.scene())->addChild(layer, z);
    auto listener = EventListenerTouchOneByOne::create();
    // Name and claim are captured by value because these parameters are gone by the time a touch
    // arrives.
    listener->onTouchBegan = [this, name, claims](Touch*, Event*) {
      log_.push_back(name + " began");
      return claims;
    };
    listener->onTouchMoved = [this, name](Touch*, Event*) { log_.push_back(name + " moved"); };
    listener->onTouchEnded = [this, name](Touch*, Event*) { log_.push_back(name + " ended"); };
    listener->onTouchCancelled = [this, name](Touch*, Event*) { log_.push_back(name + " cancelled"); };
    engine.director().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, raw);
    return raw;
  }

  std::string heard() {
    std::string out;
    for (const auto& line : log_) out += (out.empty() ? "" : ", ") + line;
    log_.clear();
    return out;
  }

  std::vector<std::string> log_;
};

TEST_F(TouchDispatch, TheNodeDrawnInFrontIsAskedFirst) {
  addListeningLayer("back", 0, false);
  addListeningLayer("front", 5, false);
  addListeningLayer("later", 0, false);  // same z as back, arrived later: drawn over it
  Node* panel = addListeningLayer("panel", 1, false);
  addListeningLayer("button", -1, false, panel);  // drawn under its parent
  // The front layer (z 5) comes first, then the panel (z 1) with its child. The button's -1 counts
  // only among the panel's children, so it is asked after the panel but still before the layers at
  // z 0.
  engine.down({10, 10});
  EXPECT_EQ(heard(), "front began, panel began, button began, later began, back began");
}

TEST_F(TouchDispatch, EveryClaimingListenerHearsTheMovesAndTheEnd) {
  addListeningLayer("station", 0, true);
  addListeningLayer("decline", 1, false);
  addListeningLayer("panel", 2, true);
  engine.down({10, 10});
  engine.move({20, 20});
  engine.up({30, 30});
  // The declining layer is asked about the start and then left out. A claim does not keep the
  // touch from layers further back, so the station still gets its turn.
  EXPECT_EQ(
      heard(),
      "panel began, decline began, station began, panel moved, station moved, panel ended, station ended");
  engine.down({10, 10});
  engine.cancel({10, 10});
  EXPECT_EQ(heard(), "panel began, decline began, station began, panel cancelled, station cancelled");
  // A host that loses the finger cancels whatever touch is down, once.
  engine.down({10, 10});
  engine.move({20, 20});
  // Empties the log, so that only the cancellation is compared below.
  heard();
  auto& input = Director::getInstance().getEventDispatcher();
  input.cancelActiveTouch();
  // The first call has already ended the touch, so this one finds none and adds no lines.
  input.cancelActiveTouch();
  EXPECT_EQ(heard(), "panel cancelled, station cancelled");
  EXPECT_FALSE(input.isTouchActive());
}

TEST_F(TouchDispatch, LocationsAreConvertedFromViewPixelsToDesignAndNodeSpace) {
  engine.setScreen({2340, 1080}, {1136, 640}, ResolutionPolicy::FixedHeight);
  auto layer = Layer::create();
  Node* raw = layer.get();
  auto item = Node::create();
  item->setPosition(300, 200);
  item->setScale(2.0f);
  Node* itemRaw = item.get();
  raw->addChild(item);
  engine.scene()->addChild(layer);
  Vec2 location, inView, start, previous, inItem;
  auto listener = EventListenerTouchOneByOne::create();
  // The start is taken here and the rest during the move, so that start and previous location are
  // tested apart from the current one.
  listener->onTouchBegan = [&](Touch* touch, Event*) {
    start = touch->getStartLocation();
    return true;
  };
  listener->onTouchMoved = [&](Touch* touch, Event*) {
    location = touch->getLocation();
    inView = touch->getLocationInView();
    previous = touch->getPreviousLocation();
    inItem = itemRaw->convertToNodeSpace(touch->getLocation());
  };
  engine.director().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, raw);
  const float scale = 1080.0f / 640.0f;
  // Goes to the dispatcher directly with pixels, past the harness's own conversion. At a scale of
  // 1.6875, view y counts down from the top while design y counts up, so 80 becomes 640 - 80 =
  // 560.
  engine.director().getEventDispatcher().touchBegan(0, {100 * scale, 80 * scale});
  engine.director().getEventDispatcher().touchMoved(0, {340 * scale, 400 * scale});
  EXPECT_NEAR(start.x, 100.0f, 1e-3);
  EXPECT_NEAR(start.y, 560.0f, 1e-3);
  EXPECT_NEAR(location.x, 340.0f, 1e-3);
  EXPECT_NEAR(location.y, 240.0f, 1e-3);
  // The view location stays in screen pixels: 340 * 1.6875 = 573.75.
  EXPECT_NEAR(inView.x, 340.0f * scale, 1e-3);
  EXPECT_NEAR(previous.y, 560.0f, 1e-3);
  // The item sits at (300, 200) at double scale, so the design point (340, 240) is (40 / 2, 40 /
  // 2) = (20, 20) in its own space.
  EXPECT_NEAR(inItem.x, 20.0f, 1e-3);
  EXPECT_NEAR(inItem.y, 20.0f, 1e-3);
}

TEST_F(TouchDispatch, TheGlobalSwitchDropsEverythingAndForgetsATouchInProgress) {
  addListeningLayer("station", 0, true);
  auto& input = engine.director().getEventDispatcher();
  engine.down({10, 10});
  // The touch in progress is forgotten without a cancelled call, so a listener that has claimed it
  // gets no notice. The log below therefore holds only its start.
  input.setEnabled(false);
  engine.move({20, 20});
  engine.up({20, 20});
  engine.tap({5, 5});
  input.setEnabled(true);
  engine.up({20, 20});  // the end of the forgotten touch
  EXPECT_EQ(heard(), "station began");
  // A complete new touch works again, which shows that the forgotten one left nothing behind to
  // block it.
  engine.tap({5, 5});
  EXPECT_EQ(heard(), "station began, station ended");
}

TEST_F(TouchDispatch, SwitchingInputOffInsideAHandlerStillLetsThisTouchReachTheOthers) {
  auto& input = engine.director().getEventDispatcher();
  addListeningLayer("station", 0, true);
  Node* button = addListeningLayer("play", 1, true);
  auto leave = EventListenerTouchOneByOne::create();
  leave->onTouchBegan = [&](Touch*, Event*) {
    // Switches input off while the start is still being handed round. The station further back
    // must still be asked, but the later release is dropped, so no end appears in the log.
    input.setEnabled(false);
    return true;
  };
  input.addEventListenerWithSceneGraphPriority(leave, button);
  engine.down({1, 1});
  engine.up({1, 1});
  EXPECT_EQ(heard(), "play began, station began");
  EXPECT_FALSE(input.isTouchActive());
}

TEST_F(TouchDispatch, OneTouchAtATime) {
  addListeningLayer("station", 0, true);
  engine.down({10, 10}, 0);
  // The second finger is ignored from its start, and its release must not end the first finger's
  // touch, which goes on until id 0 is lifted.
  engine.down({50, 50}, 1);
  engine.move({60, 60}, 1);
  engine.up({60, 60}, 1);
  engine.up({10, 10}, 0);
  EXPECT_EQ(heard(), "station began, station ended");
}

TEST_F(TouchDispatch, ListenersOfNodesOutsideTheRunningSceneHearNothing) {
  auto loose = Layer::create();
  auto listener = EventListenerTouchOneByOne::create();
  int began = 0;
  listener->onTouchBegan = [&](Touch*, Event*) { return ++began, true; };
  // A listener may be registered for a node outside the scene. It stays silent until the node is
  // added, and needs no second registration then.
  engine.director().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, loose.get());
  engine.tap({1, 1});
  EXPECT_EQ(began, 0);
  engine.scene()->addChild(loose);
  engine.tap({1, 1});
  EXPECT_EQ(began, 1);
  // Removed by address; the local shared pointer keeps the listener itself alive, so the last tap
  // tests the removal alone.
  engine.director().getEventDispatcher().removeEventListener(listener.get());
  engine.tap({1, 1});
  EXPECT_EQ(began, 1);
}

TEST_F(TouchDispatch, AListenerAddedDuringATouchWaitsForTheNextOne) {
  Node* layer = addListeningLayer("station", 0, true);
  auto extra = EventListenerTouchOneByOne::create();
  int extraBegan = 0;
  extra->onTouchBegan = [&](Touch*, Event*) { return ++extraBegan, true; };
  auto adder = EventListenerTouchOneByOne::create();
  adder->onTouchBegan = [&](Touch*, Event*) {
    // The adder runs on both taps; this check keeps it from registering the same listener twice.
    if (!extra->isRegistered())
      engine.director().getEventDispatcher().addEventListenerWithSceneGraphPriority(extra, layer);
    return false;
  };
  engine.director().getEventDispatcher().addEventListenerWithSceneGraphPriority(adder, layer);
  engine.tap({1, 1});
  // The listener was added while the first tap's start was being handed out, so it was not asked
  // for that touch.
  EXPECT_EQ(extraBegan, 0);
  engine.tap({1, 1});
  EXPECT_EQ(extraBegan, 1);
}

TEST_F(TouchDispatch, KeyboardListenersHearTheBackKey) {
  auto layer = Layer::create();
  std::vector<KeyCode> released;
  auto keys = EventListenerKeyboard::create();
  keys->onKeyReleased = [&](KeyCode key, Event*) { released.push_back(key); };
  engine.director().getEventDispatcher().addEventListenerWithSceneGraphPriority(keys, layer.get());
  engine.scene()->addChild(layer);
  engine.key(KeyCode::Back);
  // The switch covers keys as well as touches, so the second press must not reach the listener.
  engine.director().getEventDispatcher().setEnabled(false);
  engine.key(KeyCode::Back);
  // ASSERT stops the test here on a wrong count, before the first element is read from a list that
  // may be empty.
  ASSERT_EQ(released.size(), 1u);
  EXPECT_EQ(released[0], KeyCode::Back);
}

}  // namespace
}  // namespace eng
