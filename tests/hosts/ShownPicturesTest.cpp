// What the `shown` command reports, on a small scene at two screen pixels per design unit: each
// picture's box in screen pixels (y down) after its turn, its parents' scale, a list's window
// and the screen's edge; drawing order; what is left out; particle systems; the trace's text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/texture/Texture.h"
#include "engine/ui/ScrollView.h"
#include "hosts/player/ShownPictures.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/Near.h"

namespace player {
namespace {

using eng::Rect;
using eng::test::near;

std::shared_ptr<eng::Sprite> picture(const std::string& name, int w, int h, eng::Vec2 at) {
  auto s = eng::Sprite::createWithTexture(std::make_shared<eng::Texture>(w, h, name));
  s->setPosition(at);
  return s;
}

// A 2272 x 1280 screen over the 1136 x 640 design space: a design point (x, y) is the pixel
// (2x, 1280 - 2y).
class ShownPicturesTest : public testing::Test {
 protected:
  ShownPicturesTest() : engine_({.screen = {2272, 1280}, .design = {1136, 640}}) {
    auto scene = eng::Scene::create();

    auto turned = picture("turned.png", 100, 50, {300, 200});
    turned->setRotation(90);
    scene->addChild(turned);

    // Scaled twice; its child, at half scale and z -1, is drawn before it.
    auto holder = picture("holder.png", 10, 10, {800, 400});
    holder->setScale(2);
    auto child = picture("child.png", 40, 40, {10, 10});
    child->setScale(0.5f);
    holder->addChild(child, -1);
    scene->addChild(holder);

    // A list's window 200 x 100 at (100, 450); the picture stands half outside it.
    auto list = eng::ScrollView::create({200, 100});
    list->setContentSize({600, 100});
    list->setPosition(100, 450);
    list->addChild(picture("listed.png", 100, 100, {200, 50}));
    scene->addChild(list);

    scene->addChild(picture("edge.png", 100, 100, {1136, 100}));  // half over the right edge

    scene->addChild(picture("gone.png", 100, 100, {-500, 300}));  // wholly off screen
    auto hidden = picture("hidden.png", 10, 10, {500, 300});
    hidden->setVisible(false);
    scene->addChild(hidden);
    // A parent drawn at opacity 0 hides its children only when it passes its opacity down.
    auto faded = picture("faded.png", 10, 10, {600, 300});
    faded->setOpacity(0);
    faded->addChild(picture("kept.png", 10, 10, {5, 5}));
    scene->addChild(faded);
    auto cascading = picture("cascading.png", 10, 10, {700, 300});
    cascading->setOpacity(0);
    cascading->setCascadeOpacityEnabled(true);
    cascading->addChild(picture("cascaded.png", 10, 10, {5, 5}));
    scene->addChild(cascading);

    engine_.run(scene);
    scene_ = scene.get();
  }

  std::vector<ShownPicture> read() { return ReadShownPictures(); }

  eng::test::EngineHarness engine_;
  eng::Scene* scene_ = nullptr;
};

TEST_F(ShownPicturesTest, BoxesAreScreenPixelsAfterEveryTransformAndClip) {
  struct Case {
    const char* name;
    Rect box, unclipped;
  };
  const Case cases[] = {
      // 100 x 50 turned a quarter: 50 x 100 units about (300, 200).
      {"turned.png", {550, 780, 100, 200}, {550, 780, 100, 200}},
      {"holder.png", {1580, 460, 40, 40}, {1580, 460, 40, 40}},
      // At (10, 10) of the holder's 10 x 10, scaled 0.5 inside its scale 2: 40 units about (810, 410).
      {"child.png", {1580, 420, 80, 80}, {1580, 420, 80, 80}},
      // Content x 150..250 of a window 0..200 that starts at x 100.
      {"listed.png", {500, 180, 100, 200}, {500, 180, 200, 200}},
      {"edge.png", {2172, 980, 100, 200}, {2172, 980, 200, 200}},
  };
  const std::vector<ShownPicture> shown = read();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto it =
        std::find_if(shown.begin(), shown.end(), [&](const ShownPicture& p) { return p.name == c.name; });
    ASSERT_NE(it, shown.end());
    EXPECT_TRUE(near(it->box, c.box));
    EXPECT_TRUE(near(it->unclipped, c.unclipped));
    EXPECT_EQ(it->whole(), c.box == c.unclipped);
  }
  EXPECT_EQ(shown.front().textureWidth, 100);
  EXPECT_EQ(shown.front().textureHeight, 50);
}

TEST_F(ShownPicturesTest, ListsPicturesInDrawingOrderAndLeavesOutWhatCannotBeSeen) {
  std::vector<std::string> names;
  for (const ShownPicture& p : read()) names.push_back(p.name);
  EXPECT_EQ(names, (std::vector<std::string>{"turned.png", "child.png", "holder.png", "listed.png",
                                             "edge.png", "kept.png"}));

  // Scrolled out of its window, the listed picture goes too.
  auto* list = dynamic_cast<eng::ScrollView*>(scene_->getChildren()[2].get());
  ASSERT_NE(list, nullptr);
  list->setContentOffset({-300, 0});
  for (const ShownPicture& p : read()) EXPECT_NE(p.name, "listed.png");
}

TEST_F(ShownPicturesTest, AParticleSystemIsOneEntryAroundAllItsParticles) {
  auto config = std::make_shared<eng::ParticleConfig>();
  config->maxParticles = 10;
  config->lifespan = {1.0f, 0.0f};
  config->emissionRate = 60.0f;
  config->startSize = {20.0f, 0.0f};
  config->startColor.base = config->finishColor.base = {1, 1, 1, 1};
  config->speed = {60.0f, 0.0f};  // to the right, 1 unit a frame
  config->angle = {0.0f, 0.0f};
  auto effect = eng::ParticleSystem::createWithConfig(
      config, std::make_shared<eng::Texture>(8, 8, "/assets/sparkle.plist#textureImageData"));
  effect->setPosition(400, 100);
  scene_->addChild(effect);
  engine_.step(5);

  const std::vector<ShownPicture> shown = read();
  const auto it =
      std::find_if(shown.begin(), shown.end(), [](const ShownPicture& p) { return p.particles > 0; });
  ASSERT_NE(it, shown.end());
  EXPECT_EQ(it->name, "sparkle.plist#textureImageData");
  EXPECT_EQ(it->particles, static_cast<int>(effect->getParticleCount()));
  EXPECT_GE(it->particles, 4);
  EXPECT_EQ(it->textureWidth, 8);
  // Each particle 20 units across about y = 100; side by side from x = 400 to the right.
  EXPECT_NEAR(it->box.size.height, 40.0f, 0.01f);
  EXPECT_NEAR(it->box.origin.y, 1280 - 2 * 110.0f, 0.01f);
  EXPECT_GT(it->box.size.width, 40.0f);
  EXPECT_TRUE(it->whole());
  EXPECT_EQ(std::count_if(shown.begin(), shown.end(), [](const ShownPicture& p) { return p.particles > 0; }),
            1);
}

TEST(ShownPicturesJson, WritesEachPictureWithItsBoxesInHundredthsOfAPixel) {
  ShownPicture plain{"a.png", {1.006f, 2, 30, 40.333333f}, {-0.004f, 2, 41, 40.333333f}, {2, 3, 4, 5}, 64, 32,
                     0};
  ShownPicture effect{"b.plist#textureImageData", {5, 6, 7, 8}, {5, 6, 7, 8}, {}, 16, 16, 3};
  EXPECT_EQ(
      ShownPicturesJson({plain, effect}).text,
      "[{\"name\":\"a.png\",\"box\":[1.01,2,30,40.33],\"unclipped\":[0,2,41,40.33],\"visible\":[2,3,4,5],"
      "\"texture\":[64,32]},"
      "{\"name\":\"b.plist#textureImageData\",\"box\":[5,6,7,8],\"unclipped\":[5,6,7,8],"
      "\"visible\":[0,0,0,0],\"texture\":[16,16],\"particles\":3}]");
  EXPECT_EQ(ShownPicturesJson({}).text, "[]");
}

}  // namespace
// A picture drawn with a transparent margin: its margin may run off the screen while all that
// shows of it stays on; `visible` tells the two apart. Design space is the screen, y flipped.
TEST(ShownPicturesVisible, IsTheBoxAroundThePixelsThatShowNotThePicturesMargin) {
  auto texture = std::make_shared<eng::Texture>(20, 10, "margin.png");
  std::uint32_t* px = texture->pixels();
  for (int y = 2; y < 8; ++y) {
    for (int x = 5; x < 15; ++x) px[y * 20 + x] = 0xffff0000u;
  }
  texture->markChanged();
  auto root = eng::Node::create();
  auto sprite = eng::Sprite::createWithTexture(texture);
  sprite->setPosition(8, 50);  // its box runs 2 units off the left edge; its red pixels do not
  root->addChild(sprite);
  const std::vector<ShownPicture> shown = ReadShownPictures(*root, {1, 0, 0, -1, 0, 100}, {200, 100});
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(near(shown[0].unclipped, {-2, 45, 20, 10}));
  // Pixels 5..14 across and rows 2..7, and the half pixel a smooth sample reaches beyond them.
  EXPECT_TRUE(near(shown[0].visible, {2.5f, 46.5f, 11, 7}));

  sprite->setFlippedX(true);
  sprite->setRotation(90);
  const std::vector<ShownPicture> turned = ReadShownPictures(*root, {1, 0, 0, -1, 0, 100}, {200, 100});
  ASSERT_EQ(turned.size(), 1u);
  EXPECT_TRUE(near(turned[0].visible, {4.5f, 44.5f, 7, 11}));
}

}  // namespace player
