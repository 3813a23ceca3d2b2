// The tree: children in z-order and arrival order, tags and names, refused additions, opacity,
// and what sprites and colour layers ask the renderer to draw.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/texture/Texture.h"
#include "engine/texture/TextureCache.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/RecordingRenderer.h"

namespace eng {
namespace {

// Small trees of nodes are built in code and then judged in one of two ways: by what the nodes'
// getters report, or by the list of calls a RecordingRenderer gathers when a node is visited or
// the director draws the running scene. The fixture's engine supplies the log, the screen and the
// director. A test that counts error lines clears the log first, so that the count covers only the
// step under test. Where the screen size matters, it is set before the nodes that depend on it are
// created.
class SceneGraph : public test::EngineTest {};
using test::RecordingRenderer;

// Joins the names in getChildren() order with single spaces, so one string comparison checks the
// whole order. A first child without a name would leave no trace, since the separator is added
// only once there is text.
std::string namesOf(const Node& parent) {
  std::string out;
  for (const auto& child : parent.getChildren()) out += (out.empty() ? "" : " ") + child->getName();
  return out;
}

std::shared_ptr<Node> named(const std::string& name) {
  auto node = Node::create();
  node->setName(name);
  return node;
}

TEST_F(SceneGraph, ChildrenAreOrderedByZThenByArrival) {
  auto parent = Node::create();
  // Arrival order differs from z order on purpose: b (-1) and d (0) must overtake a, while a and c
  // share z 1 and keep the order they came in.
  parent->addChild(named("a"), 1);
  parent->addChild(named("b"), -1);
  parent->addChild(named("c"), 1);
  parent->addChild(named("d"), 0);
  EXPECT_EQ(namesOf(*parent), "b d a c");
  // A change of z puts the node in front of those that already had the new z.
  parent->getChildByName("a")->setLocalZOrder(11);
  // The detour through 11 makes this a real change of z. Setting 1 while a already had 1 would
  // leave it in front of c in the list, as the step with d shows for an unchanged z.
  parent->getChildByName("a")->setLocalZOrder(1);
  EXPECT_EQ(namesOf(*parent), "b d c a");
  parent->getChildByName("d")->setLocalZOrder(0);  // unchanged z keeps its place
  EXPECT_EQ(namesOf(*parent), "b d c a");
}

TEST_F(SceneGraph, TagsDefaultToMinusOneAndFindChildren) {
  auto parent = Node::create();
  auto child = Node::create();
  EXPECT_EQ(child->getTag(), -1);
  parent->addChild(child, 3, 10);
  EXPECT_EQ(child->getTag(), 10);
  EXPECT_EQ(child->getLocalZOrder(), 3);
  EXPECT_EQ(parent->getChildByTag(10), child.get());
  // The only child carries tag 10 by now, so no child is left with the default.
  EXPECT_EQ(parent->getChildByTag(-1), nullptr);
  parent->addChild(Node::create(), 0, "shadow");
  EXPECT_NE(parent->getChildByName("shadow"), nullptr);
  parent->removeChildByTag(10);
  // The local pointer keeps the removed child alive, so its cleared parent can still be read. The
  // one child left is the shadow.
  EXPECT_EQ(child->getParent(), nullptr);
  EXPECT_EQ(parent->getChildrenCount(), 1u);
}

TEST_F(SceneGraph, AdditionsThatWouldBreakTheTreeAreRefusedAndChangeNothing) {
  // On the tree a -> b -> c: which node is given which, and through which overload.
  struct Case {
    const char* what;
    int target, child;  // 0 = a, 1 = b, 2 = c
    bool byName;        // the overload that names the child, else the one that tags it
  };
  // Each reason for refusal is isolated: a has no parent, so giving it to c or to itself can fail
  // only because of the loop, while giving c to a makes no loop and fails only because b already
  // holds c.
  const Case cases[] = {
      {"a cycle, tagged", 2, 0, false},
      {"a cycle, named", 2, 0, true},
      {"the node itself, tagged", 0, 0, false},
      {"the node itself, named", 0, 0, true},
      {"a child with a parent, tagged", 0, 2, false},
      {"a child with a parent, named", 0, 2, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // Built anew for each case, so an addition wrongly accepted in one cannot spoil the next.
    const std::shared_ptr<Node> nodes[] = {named("a"), named("b"), named("c")};
    nodes[0]->addChild(nodes[1], 4, 40);
    // These values differ from the 9, 90 and "renamed" offered below, so an addition that wrote to
    // the child before refusing it would show in the shot.
    nodes[1]->addChild(nodes[2], 5, 50);
    Node& target = *nodes[k.target];
    const std::shared_ptr<Node>& child = nodes[k.child];
    // Everything a refused addition could have touched: the child's name, tag, z and parent,
    // and how many children each of the three has.
    const auto shot = [&] {
      // Reads the live nodes by reference, so calling it twice compares before with after. With c
      // as the child it gives: "c" tag 50 z 5 parent b children 1 1 0.
      std::ostringstream out;
      out << "\"" << child->getName() << "\" tag " << child->getTag() << " z " << child->getLocalZOrder()
          << " parent " << (child->getParent() ? child->getParent()->getName() : "none") << " children";
      for (const auto& n : nodes) out << " " << n->getChildrenCount();
      return out.str();
    };
    const std::string before = shot();
    engine.log().clear();
    if (k.byName) {
      target.addChild(child, 9, "renamed");
    } else {
      target.addChild(child, 9, 90);
    }
    EXPECT_EQ(engine.log().count(LogLevel::Error), 1u) << engine.log().dump();
    EXPECT_EQ(shot(), before);
  }
  engine.log().clear();
  auto a = Node::create();
  // A null child goes through both overloads, and each must report it once, hence two errors.
  a->addChild(nullptr, 0, 1);
  a->addChild(nullptr, 0, "none");
  EXPECT_EQ(engine.log().count(LogLevel::Error), 2u) << engine.log().dump();
  EXPECT_EQ(a->getChildrenCount(), 0u);
}

TEST_F(SceneGraph, ScenesAndLayersFillTheWindowFromTheBottomLeft) {
  engine.setScreen({2340, 1080}, {1136, 640}, ResolutionPolicy::FixedHeight);
  auto scene = Scene::create();
  auto layer = Layer::create();
  EXPECT_EQ(layer->getAnchorPoint(), Vec2(0, 0));
  EXPECT_EQ(scene->getAnchorPoint(), Vec2(0, 0));
  // The height stays at the design's 640 and the width follows the screen's shape: 2340 * 640 /
  // 1080 is about 1386.67, not the design's 1136.
  EXPECT_NEAR(layer->getContentSize().width, 2340.0f * 640.0f / 1080.0f, 1e-3);
  EXPECT_EQ(layer->getContentSize().height, 640.0f);
  EXPECT_EQ(Sprite::create()->getAnchorPoint(), Vec2(0.5f, 0.5f));
}

TEST_F(SceneGraph, DisplayedOpacityCascadesOnlyWhereEnabled) {
  auto parent = Node::create();
  auto child = Node::create();
  parent->addChild(child);
  parent->setOpacity(128);
  child->setOpacity(255);
  // Without the cascade the parent's 128 is ignored. With it the child shows 255 * 128 / 255 =
  // 128.
  EXPECT_EQ(child->getDisplayedOpacity(), 255);
  parent->setCascadeOpacityEnabled(true);
  EXPECT_EQ(child->getDisplayedOpacity(), 128);
}

TEST_F(SceneGraph, AMissingPictureGivesAnEmptySpriteAndOneErrorLine) {
  engine.log().clear();
  auto sprite = Sprite::create("NoSuchPicture.png");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->getContentSize(), Size(0, 0));
  EXPECT_EQ(sprite->getTexture(), nullptr);
  EXPECT_EQ(engine.log().count(LogLevel::Error), 1u) << engine.log().dump();
  EXPECT_TRUE(engine.log().contains("NoSuchPicture.png")) << engine.log().dump();
  RecordingRenderer renderer;
  sprite->visit(renderer, AffineTransform::identity(), 1.0f);
  EXPECT_TRUE(renderer.calls.empty());
}

TEST_F(SceneGraph, ASpritesContentSizeFollowsItsPicture) {
  // Registered under these names beforehand, the pictures are found in the cache and need no
  // files.
  TextureCache::getInstance().addTexture("bowl.png", std::make_shared<Texture>(120, 80, "bowl.png"));
  TextureCache::getInstance().addTexture("bowl_open.png",
                                         std::make_shared<Texture>(150, 90, "bowl_open.png"));
  auto sprite = Sprite::create("bowl.png");
  EXPECT_EQ(sprite->getContentSize(), Size(120, 80));
  sprite->setTexture("bowl_open.png");
  EXPECT_EQ(sprite->getContentSize(), Size(150, 90));
  EXPECT_EQ(sprite->getTextureName(), "bowl_open.png");
  sprite->setTexture("missing.png");  // the cache reports it; the sprite keeps its picture
  EXPECT_EQ(sprite->getTextureName(), "bowl_open.png");
  // The size now comes from the rectangle, 30 x 40, and no longer from the whole 150 x 90 picture.
  sprite->setTextureRect({10, 10, 30, 40});
  EXPECT_EQ(sprite->getContentSize(), Size(30, 40));
}

TEST_F(SceneGraph, DrawingVisitsNegativeZChildrenThenTheNodeThenTheRest) {
  auto picture = std::make_shared<Texture>(10, 10, "p.png");
  auto item = Sprite::createWithTexture(picture);
  item->setName("item");
  item->setPosition(100, 100);
  auto shadow = Sprite::createWithTexture(picture);
  shadow->setName("shadow");
  auto content = Sprite::createWithTexture(picture);
  content->setName("content");
  auto hidden = Sprite::createWithTexture(picture);
  hidden->setVisible(false);
  // The content is added before the shadow, so the drawing order checked below can come only from
  // z.
  item->addChild(content, 1);
  item->addChild(shadow, -1);
  item->addChild(hidden, 2);
  item->setFlippedX(true);
  item->setBlendFunc(BlendFunc::erase());
  // 51 / 255 is 0.2, which the shadow inherits whole and the content multiplies by its own 128 /
  // 255, giving about 0.1.
  item->setOpacity(51);
  item->setCascadeOpacityEnabled(true);
  content->setOpacity(128);

  RecordingRenderer renderer;
  item->visit(renderer, AffineTransform::identity(), 1.0f);
  // Four sprites but three calls, as the hidden one draws nothing. The assertion also guards the
  // indexing that follows.
  ASSERT_EQ(renderer.calls.size(), 3u);
  // shadow, item, content
  EXPECT_NEAR(renderer.calls[0].quad.opacity, 0.2f, 1e-4);
  EXPECT_TRUE(renderer.calls[1].quad.flipX);
  EXPECT_EQ(renderer.calls[1].quad.blend, BlendFunc::erase());
  // The sprite is 10 wide and anchored at its middle, so its left edge lies at 100 - 5 = 95.
  EXPECT_NEAR(renderer.calls[1].quad.toFrame.tx, 95.0f, 1e-4) << "node space starts at the sprite's corner";
  EXPECT_NEAR(renderer.calls[2].quad.opacity, 0.2f * 128.0f / 255.0f, 1e-4);
  EXPECT_EQ(renderer.calls[2].quad.source, Rect(0, 0, 10, 10));
}

TEST_F(SceneGraph, AColourLayerFillsItsContentSize) {
  auto layer = LayerColor::create({255, 0, 0, 128}, 300, 200);
  layer->setPosition(10, 20);
  EXPECT_EQ(layer->getOpacity(), 128);
  RecordingRenderer renderer;
  layer->visit(renderer, AffineTransform::identity(), 1.0f);
  ASSERT_EQ(renderer.calls.size(), 1u);
  EXPECT_EQ(renderer.calls[0].rect, Rect(0, 0, 300, 200));
  // The colour's alpha became the layer's opacity and must count once: 128 / 255 is about 0.5,
  // where applying it twice would give about 0.25.
  EXPECT_NEAR(renderer.calls[0].color.a, 128.0f / 255.0f, 1e-5);
  // The rectangle stays at the node's own origin and the position travels in the transform.
  EXPECT_EQ(renderer.calls[0].toFrame.tx, 10.0f);
}

TEST_F(SceneGraph, TheDirectorDrawsTheSceneInFramePixelsWithYDown) {
  engine.setScreen({2272, 1280}, {1136, 640}, ResolutionPolicy::FixedHeight);
  auto scene = Scene::create();
  auto dot = Sprite::createWithTexture(std::make_shared<Texture>(2, 2, "dot.png"));
  // Anchored at its corner, the sprite has its node origin exactly at its position, so mapping (0,
  // 0) gives that point in the frame.
  dot->setAnchorPoint({0, 0});
  dot->setPosition(100, 600);
  scene->addChild(dot);
  engine.run(scene);
  RecordingRenderer renderer;
  engine.director().drawScene(renderer);
  ASSERT_EQ(renderer.calls.size(), 1u);
  const Vec2 corner = renderer.calls[0].quad.toFrame.apply({0, 0});
  // The screen is twice the design size, so x is 100 * 2 = 200, and y, measured from the top, is
  // (640 - 600) * 2 = 80.
  EXPECT_NEAR(corner.x, 200.0f, 1e-3);
  EXPECT_NEAR(corner.y, 80.0f, 1e-3);
}

}  // namespace
}  // namespace eng
