// Small scenes drawn by the software renderer and compared with reference pictures.
#include <gtest/gtest.h>

#include "engine/render/RenderTexture.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/render/GoldenImage.h"
#include "tests/engine/render/TestPictures.h"
#include "tests/support/EngineHarness.h"

namespace eng {
namespace {

using testing::cardPicture;
using testing::dotPicture;
using testing::matchesGolden;
using testing::renderRunningScene;

constexpr int kW = 160;
constexpr int kH = 120;

class GoldenScene : public ::testing::Test {
 protected:
  GoldenScene() : engine(test::EngineHarness::Options{{kW, kH}, {kW, kH}, ResolutionPolicy::FixedHeight}) {
    scene = Scene::create();
    scene->addChild(LayerColor::create({30, 40, 70, 255}));
  }

  std::shared_ptr<Sprite> card(int w, int h, Vec2 at) {
    auto s = Sprite::createWithTexture(cardPicture(w, h));
    s->setPosition(at);
    return s;
  }

  Image render() {
    engine.run(scene);
    return renderRunningScene(kW, kH);
  }

  test::EngineHarness engine;
  std::shared_ptr<Scene> scene;
};

TEST_F(GoldenScene, TurnsAndScalesSpritesAboutTheirAnchor) {
  // Left: upright. Middle: turned 30 degrees clockwise at 1.5x. Right: stretched 1.6 x 0.6 and
  // flipped, so its white corner is at the top right.
  scene->addChild(card(30, 20, {25, 60}));
  auto turned = card(30, 20, {75, 60});
  turned->setRotation(30);
  turned->setScale(1.5f);
  scene->addChild(turned);
  auto stretched = card(30, 20, {130, 60});
  stretched->setScale(1.6f, 0.6f);
  stretched->setFlippedX(true);
  scene->addChild(stretched);
  EXPECT_TRUE(matchesGolden(render(), "rotation_scale"));
}

TEST_F(GoldenScene, DrawsNodeOpacityOverWhatLiesBeneath) {
  scene->addChild(LayerColor::create({255, 255, 255, 255}, kW, 40));
  const std::uint8_t opacities[] = {255, 160, 64};
  for (int i = 0; i < 3; ++i) {
    auto s = card(36, 60, {30.0f + 50.0f * i, 50});
    s->setOpacity(opacities[i]);
    scene->addChild(s);
  }
  EXPECT_TRUE(matchesGolden(render(), "opacity"));
}

TEST_F(GoldenScene, FillsColourLayersPlainTranslucentAndTurned) {
  auto plain = LayerColor::create({240, 200, 40, 255}, 60, 40);
  plain->setPosition(10, 10);
  scene->addChild(plain);
  auto glass = LayerColor::create({255, 255, 255, 128}, 60, 40);
  glass->setPosition(40, 30);
  scene->addChild(glass);
  auto turned = LayerColor::create({220, 60, 120, 255}, 40, 40);
  turned->setIgnoreAnchorPointForPosition(false);
  turned->setAnchorPoint({0.5f, 0.5f});
  turned->setPosition(120, 75);
  turned->setRotation(45);
  scene->addChild(turned);
  EXPECT_TRUE(matchesGolden(render(), "colour_layer"));
}

TEST_F(GoldenScene, DrawsByZOrderThenArrivalAndChildrenBelowZeroBehindTheirParent) {
  // Three cards overlapping left to right. a and c share z 0, so c, added later, covers a;
  // b, added before c but at z 1, covers c. Card a carries a dot behind it (z -1) at its
  // top-left corner, card b one in front (z 1) at its top-right corner.
  auto a = card(50, 40, {40, 60});
  auto b = card(50, 40, {100, 60});
  auto c = card(50, 40, {70, 60});
  scene->addChild(a, 0);
  scene->addChild(b, 1);
  scene->addChild(c, 0);
  auto behind = Sprite::createWithTexture(dotPicture(24));
  behind->setPosition(0, 40);
  a->addChild(behind, -1);
  auto front = Sprite::createWithTexture(dotPicture(24));
  front->setPosition(50, 40);
  b->addChild(front, 1);
  EXPECT_TRUE(matchesGolden(render(), "z_order"));
}

TEST_F(GoldenScene, ErasingBlendPunchesAHoleIntoARenderTexture) {
  // A render texture filled with a card, bitten by an erasing dot (the way the eating station
  // bites the baked food), shown over a white stripe that appears through the hole.
  scene->addChild(LayerColor::create({255, 255, 255, 255}, kW, 36));
  auto baked = RenderTexture::create(kW, kH);
  auto food = card(100, 70, {80, 60});
  auto dot = Sprite::createWithTexture(dotPicture(30));
  dot->setBlendFunc(BlendFunc::erase());
  dot->setPosition(110, 40);
  dot->setScale(1.5f);
  baked->beginWithClear({0, 0, 0, 0});
  baked->draw(*food);
  baked->end();
  baked->begin();
  baked->draw(*dot);
  baked->end();
  auto shown = Sprite::createWithTexture(baked->getTexture());
  shown->setPosition(kW / 2.0f, kH / 2.0f);
  scene->addChild(shown);
  const Image frame = render();
  EXPECT_TRUE(matchesGolden(frame, "erase_hole"));
  // The middle of the bite shows the stripe and the dark background, not the card.
  const std::uint8_t* centre = &frame.rgba[(static_cast<std::size_t>(kH - 40) * kW + 110) * 4];
  EXPECT_LT(centre[0], 60) << "the card still shows in the middle of the bite";
}

TEST_F(GoldenScene, ShowsARenderTextureAsATurnedSprite) {
  auto rt = RenderTexture::create(60, 40);
  auto bg = LayerColor::create({60, 160, 90, 255}, 60, 40);
  auto c = card(30, 20, {30, 20});
  rt->beginWithClear({1, 1, 1, 0.5f});
  rt->draw(*bg);
  rt->draw(*c);
  rt->end();
  auto shown = Sprite::createWithTexture(rt->getTexture());
  shown->setPosition(80, 60);
  shown->setRotation(-20);
  shown->setScale(1.5f);
  scene->addChild(shown);
  EXPECT_TRUE(matchesGolden(render(), "render_texture_sprite"));
}

TEST_F(GoldenScene, CapturesTheRunningSceneAsTheScreenShowsIt) {
  auto turned = card(40, 30, {80, 60});
  turned->setRotation(15);
  scene->addChild(turned);
  const Image screen = render();
  const auto capture = RenderTexture::captureRunningScene(kW, kH);
  const Image captured = capture->toImage();
  ASSERT_EQ(captured.rgba.size(), screen.rgba.size());
  EXPECT_TRUE(captured.rgba == screen.rgba) << "the capture differs from the frame";
}

}  // namespace
}  // namespace eng
