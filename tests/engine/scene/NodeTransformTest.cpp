// Where nodes are: transforms, bounding boxes in the parent's space, conversions between node
// and world space, under rotation, per-axis scale, anchor points and transformed parents.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace eng {
namespace {

::testing::AssertionResult rectNear(const Rect& actual, const Rect& expected, float tolerance = 1e-3f) {
  // Each of the four numbers may be off by the tolerance itself, since the float sines and square
  // roots behind a turned box rarely land exactly. A NaN fails every comparison, so a broken
  // transform cannot pass as near.
  const bool ok = std::fabs(actual.origin.x - expected.origin.x) <= tolerance &&
                  std::fabs(actual.origin.y - expected.origin.y) <= tolerance &&
                  std::fabs(actual.size.width - expected.size.width) <= tolerance &&
                  std::fabs(actual.size.height - expected.size.height) <= tolerance;
  if (ok) return ::testing::AssertionSuccess();
  // Returning the message with the result lets a plain EXPECT_TRUE print both rectangles, not just
  // "false".
  return ::testing::AssertionFailure()
         << "got (" << actual.origin.x << ", " << actual.origin.y << ", " << actual.size.width << " x "
         << actual.size.height << "), want (" << expected.origin.x << ", " << expected.origin.y << ", "
         << expected.size.width << " x " << expected.size.height << ")";
}

::testing::AssertionResult pointNear(Vec2 actual, Vec2 expected, float tolerance = 1e-3f) {
  if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "got (" << actual.x << ", " << actual.y << "), want (" << expected.x << ", " << expected.y << ")";
}

// One row of the table below. Rotation is in degrees, clockwise when positive, and the expected
// box is in the parent's space, origin at its bottom-left.
struct BoxCase {
  std::string name;
  Vec2 anchor;
  float scaleX, scaleY, rotation;
  Rect expected;
};

TEST(BoundingBox, IsTheAxisAlignedBoxOfTheTransformedContent) {
  // Width and height both come to 100 × cos 45 + 50 × sin 45, about 106.07, so the box is a square
  // centred on the node's position.
  const float diag = 150.0f / std::sqrt(2.0f);  // a 100 x 50 box turned 45 degrees
  // Every row places the anchor at (200, 100). The last one pins the order of steps: scaling first
  // gives 200 x 50, and the turn then makes it 50 x 200 from (200 − 25, 100 − 100). Turning first
  // would give 100 x 100.
  const std::vector<BoxCase> cases = {
      {"centred", {0.5f, 0.5f}, 1, 1, 0, {150, 75, 100, 50}},
      {"bottom-left anchor", {0, 0}, 1, 1, 0, {200, 100, 100, 50}},
      {"top-right anchor", {1, 1}, 1, 1, 0, {100, 50, 100, 50}},
      {"per-axis scale", {0.5f, 0.5f}, 2, 0.5f, 0, {100, 87.5f, 200, 25}},
      {"mirrored by a negative scale", {0, 0}, -1, 1, 0, {100, 100, 100, 50}},
      {"quarter turn", {0.5f, 0.5f}, 1, 1, 90, {175, 50, 50, 100}},
      {"quarter turn about the bottom-left", {0, 0}, 1, 1, 90, {200, 0, 50, 100}},
      {"eighth turn", {0.5f, 0.5f}, 1, 1, 45, {200 - diag / 2, 100 - diag / 2, diag, diag}},
      {"turned and scaled", {0.5f, 0.5f}, 2, 1, 90, {175, 0, 50, 200}},
  };
  for (const BoxCase& c : cases) {
    auto node = Node::create();
    node->setContentSize({100, 50});
    node->setAnchorPoint(c.anchor);
    node->setPosition(200, 100);
    node->setScale(c.scaleX, c.scaleY);
    node->setRotation(c.rotation);
    EXPECT_TRUE(rectNear(node->getBoundingBox(), c.expected)) << c.name;
  }
}

TEST(BoundingBox, IsEmptyAtScaleZeroAndKeptWhenHidden) {
  auto sprite = Sprite::create();
  sprite->setContentSize({80, 80});
  sprite->setPosition(100, 100);
  sprite->setScale(0.0f);
  EXPECT_TRUE(sprite->getBoundingBox().isEmpty());
  // The point asked for is the very one the box shrinks to, so a containment test that counts its
  // edges would still report a hit if emptiness were not handled.
  EXPECT_FALSE(sprite->getBoundingBox().containsPoint({100, 100})) << "a button at scale 0 cannot be hit";

  sprite->setScale(1.0f);
  sprite->setVisible(false);
  // The sprite's centre anchor puts the corner at 100 − 80 / 2 = 60 on both axes.
  EXPECT_TRUE(rectNear(sprite->getBoundingBox(), {60, 60, 80, 80}));
}

TEST(BoundingBox, IsInTheParentsSpaceWhateverTheParentsTransform) {
  auto parent = Node::create();
  parent->setContentSize({400, 400});
  parent->setPosition(500, 300);
  parent->setScale(2.0f, 3.0f);
  parent->setRotation(30.0f);
  auto child = Node::create();
  child->setContentSize({20, 10});
  child->setAnchorPoint({0.5f, 0.5f});
  child->setPosition(10, 10);
  parent->addChild(child);
  // Only the child's own values count: 10 − 20 / 2 = 0 and 10 − 10 / 2 = 5. The parent's scale,
  // turn or position leaking in would change the numbers.
  EXPECT_TRUE(rectNear(child->getBoundingBox(), {0, 5, 20, 10}));
}

TEST(Rotation, PositiveDegreesTurnClockwiseOnScreen) {
  // With y up, clockwise takes the right-hand side of a node downwards.
  auto bowl = Node::create();
  bowl->setContentSize({100, 50});
  bowl->setAnchorPoint({0.5f, 0.5f});
  bowl->setPosition(200, 100);
  bowl->setRotation(90.0f);
  // The middle of the right edge lies 50 right of the centre and ends up 50 below it. With no
  // parent, world space is the space the position is given in.
  EXPECT_TRUE(pointNear(bowl->convertToWorldSpace({100, 25}), {200, 50}));
  // Tipping to −30 degrees raises the right rim and lowers the left one.
  bowl->setRotation(-30.0f);
  EXPECT_GT(bowl->convertToWorldSpace({100, 50}).y, bowl->convertToWorldSpace({0, 50}).y);
}

TEST(SpaceConversion, ChildPositionsAreInTheParentsUnscaledCoordinatesFromItsBottomLeft) {
  auto parent = Sprite::create();
  parent->setContentSize({200, 100});  // anchor at its centre, like every sprite
  parent->setPosition(400, 300);
  // Scaling works about the anchor, so the distance from the centre to the bottom-left corner
  // doubles from (100, 50) to (200, 100).
  parent->setScale(2.0f);
  auto child = Node::create();
  child->setPosition(50, 25);
  parent->addChild(child);
  // The parent's bottom-left is at (400 − 200, 300 − 100); the child sits 2 × (50, 25) from it.
  EXPECT_TRUE(pointNear(child->convertToWorldSpace({0, 0}), {300, 250}));
}

TEST(SpaceConversion, NodeAndWorldSpaceAreInversesThroughTransformedParents) {
  auto root = Node::create();
  root->setPosition(30, 40);
  // Uneven scale above a turned parent skews the child, so summing angles and multiplying scales
  // would not give the right answer; the full matrices are needed.
  root->setScale(1.5f, 0.5f);
  auto parent = Node::create();
  parent->setContentSize({100, 100});
  parent->setAnchorPoint({0.5f, 0.5f});
  parent->setPosition(200, 100);
  parent->setRotation(-30.0f);
  root->addChild(parent);
  auto child = Node::create();
  child->setContentSize({10, 10});
  child->setAnchorPoint({0.3f, 0.7f});
  child->setPosition(5, 80);
  child->setRotation(75.0f);
  child->setScale(-2.0f, 1.25f);
  parent->addChild(child);
  // Two opposite corners and a point outside the content: conversions are not limited to the
  // node's box. The way back exists because no scale in the chain is zero.
  for (const Vec2 p : {Vec2(0, 0), Vec2(10, 10), Vec2(-7, 3.5f)}) {
    EXPECT_TRUE(pointNear(child->convertToNodeSpace(child->convertToWorldSpace(p)), p));
  }
  const Vec2 world = child->convertToWorldSpace({0, 0});
  // The innermost transform applies first: child to parent, parent to root, root to world. The
  // round trip above would also pass if both directions shared one mistake, so this checks the
  // outward one on its own.
  const AffineTransform composed = root->getNodeToParentTransform().after(
      parent->getNodeToParentTransform().after(child->getNodeToParentTransform()));
  EXPECT_TRUE(pointNear(world, composed.apply({0, 0})));
}

TEST(SpaceConversion, IgnoringTheAnchorForPositionKeepsItAsThePivotOnly) {
  auto scene = Node::create();
  scene->setContentSize({1136, 640});
  scene->setAnchorPoint({0.5f, 1.0f});
  // Without this, the anchor at the top centre would sit on the position, and the box would start
  // at (−568, −640).
  scene->setIgnoreAnchorPointForPosition(true);
  EXPECT_TRUE(rectNear(scene->getBoundingBox(), {0, 0, 1136, 640}));
  scene->setScale(1.0f, 0.9f);  // squeezed towards its top edge
  // The top edge stays at 640 while the height drops to 640 × 0.9 = 576, which lifts the bottom to
  // 64.
  EXPECT_TRUE(rectNear(scene->getBoundingBox(), {0, 64, 1136, 576}));
}

}  // namespace
}  // namespace eng
