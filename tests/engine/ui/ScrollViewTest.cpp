/*
 * Drives a sideways scrolling list inside a small running scene, with offsets set at once,
 * scrolled over time or dragged by a finger. Tests either call the list directly or send touches
 * through the engine harness, then read the content offset back. Offsets are zero or negative: 0
 * shows the start of the content, and view width minus content width, here 300 - 750 = -450, shows
 * the far end. A timed scroll needs the harness to step frames before it gets anywhere.
 */
#include <gtest/gtest.h>

#include "engine/input/EventListener.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ScrollView.h"
#include "tests/engine/render/TestPictures.h"
#include "tests/support/EngineHarness.h"

namespace eng {
namespace {

// A list like the drink station's: a panel at (200, 100) holding a 300 x 60 view at (40, 10)
// onto 750 units of content.
class ScrollViewTest : public test::EngineTest {
 protected:
  void SetUp() override {
    scene = Scene::create();
    layer = Layer::create();
    scene->addChild(layer);
    panel = Node::create();
    panel->setPosition(200, 100);
    layer->addChild(panel);
    list = ScrollView::create({300, 60});
    list->setPosition(40, 10);
    list->setContentSize({750, 60});
    panel->addChild(list);
    // The owner's own listener, as a station has: it must hear the same touches.
    auto listener = EventListenerTouchOneByOne::create();
    // Returning true claims the touch, so that its end can be counted as well as its beginning.
    listener->onTouchBegan = [this](Touch*, Event*) {
      ++ownerBegan;
      return true;
    };
    listener->onTouchEnded = [this](Touch*, Event*) { ++ownerEnded; };
    // The listener hangs on the layer, an ancestor of the list, so the two compete for the same
    // touches as they would in a station.
    engine.director().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, layer.get());
    engine.run(scene);
  }

  std::shared_ptr<Scene> scene;
  std::shared_ptr<Layer> layer;
  std::shared_ptr<Node> panel;
  std::shared_ptr<ScrollView> list;
  int ownerBegan = 0, ownerEnded = 0;
};

TEST_F(ScrollViewTest, ClampsTheOffsetBetweenTheFarEndAndTheStart) {
  // The content is exactly as high as the view, 60 - 60 = 0, so any y asked for comes back as 0
  // while x is held between -450 and 0.
  struct Case {
    Vec2 asked, expected;
  } cases[] = {
      {{-450, 0}, {-450, 0}},  {{-900, 0}, {-450, 0}},   {{25, 0}, {0, 0}},
      {{-100, 30}, {-100, 0}}, {{-100, -30}, {-100, 0}},
  };
  for (const Case& c : cases) {
    list->setContentOffset(c.asked);
    EXPECT_EQ(list->getContentOffset(), c.expected) << "asked " << c.asked.x << ", " << c.asked.y;
  }
  EXPECT_EQ(list->minContainerOffset(), Vec2(-450, 0));
  // The loop left the offset at -100, so the new size must pull it back to 0 by itself. The plain
  // difference, 300 - 200 = 100, would be positive, so the minimum stops at 0.
  list->setContentSize({200, 60});  // narrower than the view: nowhere to scroll
  EXPECT_EQ(list->getContentOffset(), Vec2(0, 0));
  EXPECT_EQ(list->minContainerOffset(), Vec2(0, 0));
}

TEST_F(ScrollViewTest, ScrollsFromTheFarEndToTheStartOverTheGivenTime) {
  list->setContentOffset({-(750.0f - 300.0f), 0});
  list->setContentOffsetInDuration({0, 0}, 2.0f);
  EXPECT_TRUE(list->isScrolling());
  // Sixty steps make one second, half of the two asked for, so the list should be halfway from
  // -450 to 0.
  engine.step(60);
  EXPECT_NEAR(list->getContentOffset().x, -225.0f, 0.5f);
  engine.step(60);
  EXPECT_EQ(list->getContentOffset(), Vec2(0, 0));
  EXPECT_FALSE(list->isScrolling());
}

TEST_F(ScrollViewTest, AnimatedAndInstantOffsetsReplaceARunningScroll) {
  list->setContentOffsetInDuration({-450, 0}, 2.0f);
  engine.step(30);
  // An offset set at once must also end the scroll under way. The thirty steps that follow would
  // carry the list off -10 if the old scroll were still alive.
  list->setContentOffset({-10, 0});
  engine.step(30);
  EXPECT_EQ(list->getContentOffset(), Vec2(-10, 0)) << "the old scroll kept running";
  list->setContentOffset({-100, 0}, true);
  engine.advance(ScrollView::kAnimatedScrollSeconds);
  EXPECT_EQ(list->getContentOffset(), Vec2(-100, 0));
}

TEST_F(ScrollViewTest, DragsTheContentWithTheFingerAndLetsTheOwnerHearTheTouch) {
  // The view spans x 240..540, y 110..170 in the scene.
  engine.drag({400, 140}, {330, 150}, 10);
  // The finger goes 70 to the left and 10 up, but only the sideways part counts, since there is
  // nothing to scroll in height.
  EXPECT_NEAR(list->getContentOffset().x, -70.0f, 0.01f);
  EXPECT_EQ(list->getContentOffset().y, 0.0f);
  EXPECT_EQ(ownerBegan, 1);
  EXPECT_EQ(ownerEnded, 1);
  // Past the far end it stops there.
  engine.drag({530, 140}, {-400, 140}, 20);
  // Starting from -70, 930 further to the left would reach -1000, so the limit at -450 is what
  // holds.
  EXPECT_EQ(list->getContentOffset(), Vec2(-450, 0));
}

TEST_F(ScrollViewTest, FollowsTheFingerInItsOwnScaledSpace) {
  panel->setScale(2.0f);  // the view now spans x 280..880 on screen
  // The finger covers 100 on screen, which is 50 in the list's own units at scale 2. Using screen
  // distances directly would make the content run ahead of the finger.
  engine.drag({600, 150}, {500, 150}, 10);
  EXPECT_NEAR(list->getContentOffset().x, -50.0f, 0.01f);
}

TEST_F(ScrollViewTest, IgnoresDragsThatStartOutsideItOrWhileDisabledOrHidden) {
  engine.drag({100, 140}, {300, 140}, 10);  // left of the view
  engine.drag({400, 300}, {300, 300}, 10);  // above it
  list->setTouchEnabled(false);
  engine.drag({400, 140}, {300, 140}, 10);
  list->setTouchEnabled(true);
  // Hiding the panel is enough: the list's own visible flag is untouched, yet it must ignore
  // touches while a parent is hidden.
  panel->setVisible(false);
  engine.drag({400, 140}, {300, 140}, 10);
  EXPECT_EQ(list->getContentOffset(), Vec2(0, 0));
  panel->setVisible(true);
  // The same drag that was just ignored twice now moves the list by 100, so it was the switches
  // that stopped it and not the path of the finger.
  engine.drag({400, 140}, {300, 140}, 10);
  EXPECT_NEAR(list->getContentOffset().x, -100.0f, 0.01f);
}

TEST_F(ScrollViewTest, PutsChildrenIntoTheScrolledContainer) {
  auto item = Sprite::create();
  list->addChild(item, 5, 42);
  EXPECT_EQ(item->getParent(), list->getContainer());
  EXPECT_EQ(list->getContainer()->getChildByTag(42), item.get());
  list->setContentOffset({-120, 0});
  // The item was given no position, so it sits at the container's origin and shows where the
  // container went: 200 + 40 - 120 = 120 across, and 100 + 10 = 110 up.
  EXPECT_EQ(item->convertToWorldSpace({0, 0}), Vec2(200 + 40 - 120, 110));
}

TEST_F(ScrollViewTest, RefusesSizesAndDurationsThatAreNotNumbers) {
  // A non-zero offset to start from, so that a refused call which still moved the list would be
  // noticed.
  list->setContentOffset({-30, 0});
  // A single bad side refuses the whole size, even though 60 is fine. Each of these three calls
  // logs one error and changes nothing.
  list->setContentSize({-5, 60});
  list->setViewSize({std::nanf(""), 10});
  list->setContentOffsetInDuration({0, 0}, -1.0f);
  EXPECT_EQ(list->getContentSize(), Size(750, 60));
  EXPECT_EQ(list->getViewSize(), Size(300, 60));
  EXPECT_EQ(list->getContentOffset(), Vec2(-30, 0));
  EXPECT_FALSE(list->isScrolling());
  EXPECT_EQ(engine.log().count(LogLevel::Error), 3u) << engine.log().dump();
}

}  // namespace
}  // namespace eng
