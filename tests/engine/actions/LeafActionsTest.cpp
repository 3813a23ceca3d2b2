// What each leaf action does to its node halfway and at the end, and frame animations.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/texture/Texture.h"
#include "engine/texture/TextureCache.h"
#include "tests/support/EngineHarness.h"

namespace eng {
namespace {

// Puts one sprite into a running scene before each test. SetUp's own handles end when it returns,
// so node_ is a plain pointer that stays valid only while the scene keeps the sprite as its child.
class LeafActions : public test::EngineTest {
 protected:
  void SetUp() override {
    auto scene = Scene::create();
    auto node = Sprite::create();
    node_ = node.get();
    scene->addChild(node);
    engine.run(scene);
  }
  Sprite* node_ = nullptr;
};

// One row of the table below. prepare sets the starting state, make builds a fresh action for the
// run, and read picks out the single property that is compared.
struct LeafCase {
  std::string name;
  std::function<void(Node&)> prepare;
  std::function<std::shared_ptr<Action>()> make;
  std::function<float(const Node&)> read;
  float halfway;  // after 30 frames of a 1 s action
  float end;      // after 60
};

// All rows run in turn on the same node, so values left by one row are still there in the next.
// That works because each prepare sets the property its own read looks at; a new row must do the
// same.
TEST_F(LeafActions, EachReachesItsTargetThroughTheExpectedMiddle) {
  const auto x = [](const Node& n) { return n.getPositionX(); };
  const auto y = [](const Node& n) { return n.getPositionY(); };
  const auto rot = [](const Node& n) { return n.getRotation(); };
  const auto sx = [](const Node& n) { return n.getScaleX(); };
  const auto sy = [](const Node& n) { return n.getScaleY(); };
  const auto alpha = [](const Node& n) { return static_cast<float>(n.getOpacity()); };
  // Returns a prepare function. It captures px and py by value because it is called long after
  // at() has returned.
  const auto at = [](float px, float py) { return [=](Node& n) { n.setPosition(px, py); }; };
  const std::vector<LeafCase> cases = {
      {"move to", at(10, 0),
       [] {
         // Absolute target: x goes from 10 to 110, so half time gives 10 + 100 * 0.5 = 60.
         return MoveTo::create(1.0f, {110, 50});
       },
       x, 60, 110},
      {"move by", at(10, 20),
       [] {
         // Relative target: y starts at 20 and gains 100, so it reads 20 + 50 = 70 at half time
         // and 120 at the end.
         return MoveBy::create(1.0f, {-40, 100});
       },
       y, 70, 120},
      {"scale to per axis", [](Node& n) { n.setScale(1.0f); },
       [] { return ScaleTo::create(1.0f, 3.0f, 0.5f); }, sy, 0.75f, 0.5f},
      {"scale by", [](Node& n) { n.setScale(2.0f); }, [] { return ScaleBy::create(1.0f, 2.0f); }, sx, 3, 4},
      {"rotate to turns the short way", [](Node& n) { n.setRotation(350.0f); },
       [] { return RotateTo::create(1.0f, 10.0f); }, rot, 360, 10},
      {"rotate to a negative angle", [](Node& n) { n.setRotation(0.0f); },
       [] { return RotateTo::create(1.0f, -30.0f); }, rot, -15, -30},
      {"rotate by a full turn", [](Node& n) { n.setRotation(0.0f); },
       [] { return RotateBy::create(1.0f, 360.0f); }, rot, 180, 360},
      {"fade to", [](Node& n) { n.setOpacity(0); }, [] { return FadeTo::create(1.0f, 200); }, alpha, 100,
       200},
      {"fade out", [](Node& n) { n.setOpacity(255); }, [] { return FadeOut::create(1.0f); }, alpha, 127.5f,
       0},
      {"fade in", [](Node& n) { n.setOpacity(0); }, [] { return FadeIn::create(1.0f); }, alpha, 127.5f, 255},
      // Two hops of height 40: at half time the first has landed and the second starts.
      {"jump by lands between hops", at(0, 0),
       [] {
         return JumpBy::create(1.0f, {100, 0}, 40, 2);
       },
       y, 0, 0},
      {"jump to in place peaks at the middle of one hop", at(50, 50),
       [] {
         // Start and target are the same point, so only the arc moves y: 50 + 5 = 55 at the top,
         // then back to 50.
         return JumpTo::create(1.0f, {50, 50}, 5, 1);
       },
       y, 55, 50},
      {"jump to moves across", at(0, 0),
       [] {
         // Only x is read, which moves evenly whatever the number of hops: 200 * 0.5 = 100.
         return JumpTo::create(1.0f, {200, 0}, 30, 3);
       },
       x, 100, 200},
  };
  for (const LeafCase& c : cases) {
    // Clears whatever a failed row may have left running, so that it cannot disturb the next one.
    node_->stopAllActions();
    c.prepare(*node_);
    // Must follow prepare, since the relative actions and the midpoints are worked out from the
    // value the node has at the start.
    node_->runAction(c.make());
    engine.step(30);
    // The margin is just over a half because opacity may be rounded to a whole number: the fades
    // pass through 127.5, and both 127 and 128 are accepted.
    EXPECT_NEAR(c.read(*node_), c.halfway, 0.51f) << c.name << " halfway";
    engine.step(30);
    EXPECT_FLOAT_EQ(c.read(*node_), c.end) << c.name << " at the end";
    // A finished action has to leave the node by itself; nothing here stops it.
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u) << c.name;
  }
}

// Three 2 s actions run side by side and two are stopped after 60 frames, which is half way. The
// stopped ones must hold their value, x at 120 * 0.5 = 60 and opacity near 128, while the rotation
// goes on to its full 90 degrees.
TEST_F(LeafActions, AnyNumberOfActionsRunOnOneNodeAndStopOneByOne) {
  Action* move = node_->runAction(MoveBy::create(2.0f, {120, 0}));
  node_->runAction(RotateBy::create(2.0f, 90.0f));
  auto fade = FadeTo::create(2.0f, 0);
  fade->setTag(7);
  node_->runAction(fade);
  EXPECT_EQ(node_->getNumberOfRunningActions(), 3u);
  engine.step(60);
  node_->stopAction(move);
  node_->stopActionByTag(7);
  EXPECT_EQ(node_->getNumberOfRunningActions(), 1u);
  engine.step(60);
  EXPECT_NEAR(node_->getPositionX(), 60.0f, 1e-3);
  EXPECT_FLOAT_EQ(node_->getRotation(), 90.0f);
  EXPECT_NEAR(node_->getOpacity(), 128, 1);
}

TEST_F(LeafActions, AnActionCannotRunOnTwoNodesAtOnce) {
  auto other = Node::create();
  engine.scene()->addChild(other);
  auto move = MoveBy::create(1.0f, {1, 0});
  EXPECT_NE(node_->runAction(move), nullptr);
  // Drops anything logged so far, so the count below covers just the refused call.
  engine.log().clear();
  EXPECT_EQ(other->runAction(move), nullptr);
  EXPECT_EQ(engine.log().count(LogLevel::Error), 1u) << engine.log().dump();
  // Comes after the error count, so it makes no difference to that count whether a null action
  // logs something.
  EXPECT_EQ(node_->runAction(nullptr), nullptr);
}

TEST_F(LeafActions, AFrameAnimationShowsEachFrameForItsTimeAndCanRestoreTheOriginal) {
  auto& cache = TextureCache::getInstance();
  // The two frames differ in size, so the content size check further down can tell which one is
  // showing.
  cache.addTexture("head_click1.png", std::make_shared<Texture>(60, 70, "head_click1.png"));
  cache.addTexture("head_click2.png", std::make_shared<Texture>(64, 72, "head_click2.png"));
  cache.addTexture("idle.png", std::make_shared<Texture>(10, 10, "idle.png"));
  node_->setTexture("idle.png");
  auto animation =
      Animation::create({"head_click1.png", "head_click2.png"}, 1.0f, /*restoreOriginalFrame=*/true);
  node_->runAction(Animate::create(animation));
  EXPECT_EQ(node_->getTextureName(), "head_click1.png") << "the first frame shows at once";
  // Each frame lasts 1 s, or 60 steps. After 59 the first must still show, and the single step
  // that follows crosses the border.
  engine.step(59);
  EXPECT_EQ(node_->getTextureName(), "head_click1.png");
  engine.step();
  EXPECT_EQ(node_->getTextureName(), "head_click2.png");
  EXPECT_EQ(node_->getContentSize(), Size(64, 72));
  engine.step(60);
  EXPECT_EQ(node_->getTextureName(), "idle.png") << "restored at the end";

  node_->runAction(RepeatForever::create(
      Animate::create(Animation::create({"head_click1.png", "head_click2.png"}, 1.0f))));
  // One round takes 2 * 60 = 120 steps, so step 150 falls 30 steps into the second round, where
  // the first frame shows again.
  engine.step(150);
  EXPECT_EQ(node_->getTextureName(), "head_click1.png");
  engine.log().clear();
  // Stopping the loop leaves head_click1.png on the sprite, and the last check relies on that
  // image staying there.
  node_->stopAllActions();
  node_->runAction(Animate::create(Animation::create({"missing_frame.png"}, 0.5f)));
  engine.step(60);
  EXPECT_EQ(engine.log().count(LogLevel::Error), 1u) << engine.log().dump();
  EXPECT_EQ(node_->getTextureName(), "head_click1.png") << "a missing frame leaves the last one showing";
}

}  // namespace
}  // namespace eng
