// The test harness drives input the way a device does: design points become view pixels on the
// configured screen and come back through the dispatcher, so hit tests see design space.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/director/Director.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/support/EngineHarness.h"

namespace eng {
namespace {

// Checks the test harness itself: that a tap given in design points lands on the same sprite for
// different screens and policies, and that lookups, the log and the clock report what happened. A
// point goes from design space to view pixels, through the dispatcher, and back through
// convertToGL into the layer's space, where the listener tests it against the button. Each screen
// gets a new harness, so no state passes between cases.
struct ScreenCase {
  Size screen;
  ResolutionPolicy policy;
};

TEST(Harness, TapsAtDesignPointsHitTheSameSpriteOnEveryScreen) {
  const std::vector<ScreenCase> screens = {{{1136, 640}, ResolutionPolicy::FixedHeight},
                                           {{2340, 1080}, ResolutionPolicy::FixedHeight},
                                           {{2048, 1536}, ResolutionPolicy::FixedWidth},
                                           {{1080, 1920}, ResolutionPolicy::FixedWidth}};
  for (const ScreenCase& s : screens) {
    test::EngineHarness engine({s.screen, {1136, 640}, s.policy});
    auto scene = Scene::create();
    auto layer = Layer::create();
    auto button = Sprite::create();
    button->setContentSize({80, 80});
    button->setPosition(300, 200);
    layer->addChild(button, 0, "play");
    // The listener captures this raw pointer, so it does not become an owner of the layer it is
    // attached to.
    Layer* raw = layer.get();
    std::vector<bool> hits;
    auto listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&, raw](Touch* touch, Event*) {
      const Vec2 p = raw->convertToNodeSpace(Director::getInstance().convertToGL(touch->getLocationInView()));
      hits.push_back(engine.find("play")->getBoundingBox().containsPoint(p));
      return true;
    };
    engine.director().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, raw);
    scene->addChild(layer);
    engine.run(scene);
    // The 80 x 80 button around (300, 200) spans 260 to 340 and 160 to 240: (335, 235) is just
    // inside a corner and (345, 200) is 5 points too far right.
    engine.tap({335, 235});
    engine.tap({345, 200});
    engine.drag({300, 200}, {600, 300}, 10);
    // Only touch starts are recorded, so the drag adds a single entry, for its start at the
    // button's centre.
    EXPECT_EQ(hits, (std::vector<bool>{true, false, true})) << s.screen.width << "x" << s.screen.height;
    // The ten steps of the drag account for all the frames; running the scene and tapping add
    // none.
    EXPECT_EQ(engine.frames(), 10u);
  }
}

TEST(Harness, FindsNodesAndRecordsTheLog) {
  test::EngineHarness engine;
  auto scene = Scene::create();
  auto a = Sprite::create();
  a->setTag(10);
  scene->addChild(a, 0, "first");
  // The missing picture must not stop the sprite from being created, named and found; it only
  // leaves a line in the log.
  scene->addChild(Sprite::create("NotThere.png"), 1, "second");
  engine.run(scene);
  EXPECT_EQ(engine.findByTag(10), a.get());
  EXPECT_NE(engine.find("second"), nullptr);
  EXPECT_EQ(engine.findAll([](const Node& n) { return dynamic_cast<const Sprite*>(&n) != nullptr; }).size(),
            2u);
  EXPECT_TRUE(engine.log().contains("NotThere.png")) << engine.log().dump();
  engine.advance(1.5);
  EXPECT_EQ(engine.frames(), 90u);
  // The clock adds up 90 steps of 1/60 s, so a small rounding error is allowed.
  EXPECT_NEAR(engine.director().getTotalTime(), 1.5, 1e-5);
}

}  // namespace
}  // namespace eng
