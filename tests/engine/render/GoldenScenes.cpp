#include "tests/engine/render/GoldenScenes.h"

#include "engine/render/RenderTexture.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ProgressTimer.h"
#include "engine/ui/ScrollView.h"
#include "tests/engine/render/TestPictures.h"

namespace eng::testing {
namespace {

constexpr int kW = kGoldenWidth;
constexpr int kH = kGoldenHeight;

std::shared_ptr<Scene> ground() {
  auto scene = Scene::create();
  scene->addChild(LayerColor::create({30, 40, 70, 255}));
  return scene;
}

std::shared_ptr<Sprite> card(int w, int h, Vec2 at) {
  auto s = Sprite::createWithTexture(cardPicture(w, h));
  s->setPosition(at);
  return s;
}

// A colour layer turned about its centre at `at`.
std::shared_ptr<LayerColor> turnedLayer(Color4B colour, float w, float h, Vec2 at, float rotation) {
  auto layer = LayerColor::create(colour, w, h);
  layer->setIgnoreAnchorPointForPosition(false);
  layer->setAnchorPoint({0.5f, 0.5f});
  layer->setPosition(at);
  layer->setRotation(rotation);
  return layer;
}

// Left: upright. Middle: turned 30 degrees clockwise at 1.5x. Right: stretched 1.6 x 0.6 and
// flipped, so its white corner is at the top right.
std::shared_ptr<Scene> rotationScale() {
  auto scene = ground();
  scene->addChild(card(30, 20, {25, 60}));
  auto turned = card(30, 20, {75, 60});
  turned->setRotation(30);
  turned->setScale(1.5f);
  scene->addChild(turned);
  auto stretched = card(30, 20, {130, 60});
  stretched->setScale(1.6f, 0.6f);
  stretched->setFlippedX(true);
  scene->addChild(stretched);
  return scene;
}

std::shared_ptr<Scene> opacity() {
  auto scene = ground();
  scene->addChild(LayerColor::create({255, 255, 255, 255}, kW, 40));
  const std::uint8_t opacities[] = {255, 160, 64};
  for (int i = 0; i < 3; ++i) {
    auto s = card(36, 60, {30.0f + 50.0f * i, 50});
    s->setOpacity(opacities[i]);
    scene->addChild(s);
  }
  return scene;
}

std::shared_ptr<Scene> colourLayer() {
  auto scene = ground();
  auto plain = LayerColor::create({240, 200, 40, 255}, 60, 40);
  plain->setPosition(10, 10);
  scene->addChild(plain);
  auto glass = LayerColor::create({255, 255, 255, 128}, 60, 40);
  glass->setPosition(40, 30);
  scene->addChild(glass);
  scene->addChild(turnedLayer({220, 60, 120, 255}, 40, 40, {120, 75}, 45));
  return scene;
}

// Three cards overlapping left to right. a and c share z 0, so c, added later, covers a; b,
// added before c but at z 1, covers c. Card a carries a dot behind it (z -1) at its top-left
// corner, card b one in front (z 1) at its top-right corner.
std::shared_ptr<Scene> zOrder() {
  auto scene = ground();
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
  return scene;
}

// A render texture filled with a card, bitten by an erasing dot (the way the eating station
// bites the baked food), shown over a white stripe that appears through the hole.
std::shared_ptr<Scene> eraseHole() {
  auto scene = ground();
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
  return scene;
}

std::shared_ptr<Scene> renderTextureSprite() {
  auto scene = ground();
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
  return scene;
}

// Level bars: filling from the bottom at 40 %, the juice level (midpoint (1, 0)) at 75 %,
// filling from the top at 60 %, and filling from the bottom at 50 % turned 30 degrees with
// its frame.
std::shared_ptr<Scene> croppedBar() {
  auto scene = ground();
  struct Bar {
    Vec2 midpoint, rate;
    float percentage, rotation;
    Vec2 at;
  } bars[] = {
      {{0.5f, 0}, {0, 1}, 40, 0, {25, 60}},
      {{1, 0}, {0, 1}, 75, 0, {60, 60}},
      {{0.5f, 1}, {0, 1}, 60, 0, {95, 60}},
      {{0.5f, 0}, {0, 1}, 50, 30, {135, 60}},
  };
  for (const Bar& b : bars) {
    scene->addChild(turnedLayer({90, 90, 90, 255}, 24, 84, b.at, b.rotation));
    auto bar = ProgressTimer::create(Sprite::createWithTexture(barPicture(20, 80)));
    bar->setMidpoint(b.midpoint);
    bar->setBarChangeRate(b.rate);
    bar->setPercentage(b.percentage);
    bar->setPosition(b.at);
    bar->setRotation(b.rotation);
    scene->addChild(bar);
  }
  return scene;
}

std::shared_ptr<Scene> clippedScrollView() {
  auto scene = ground();
  auto frame = LayerColor::create({200, 200, 200, 255}, 104, 54);
  frame->setPosition(28, 33);
  scene->addChild(frame);
  auto list = ScrollView::create({100, 50});
  list->setPosition(30, 35);
  list->setContentSize({260, 50});
  for (int i = 0; i < 5; ++i) {
    auto c = Sprite::createWithTexture(cardPicture(40, 40));
    c->setPosition(25.0f + 50.0f * i, 25);
    list->addChild(c);
  }
  list->setContentOffset({-30, 0});
  scene->addChild(list);
  auto above = Sprite::createWithTexture(dotPicture(20));  // drawn after the list: unclipped
  above->setPosition(130, 60);
  scene->addChild(above);
  return scene;
}

// Tinted, additive and multiplied pictures, as particles and the ad kit's overlays use them:
// white dots tinted three ways and laid additively over a card, and a card multiplied over the
// ground.
std::shared_ptr<Scene> tintAndBlends() {
  auto scene = ground();
  scene->addChild(card(60, 50, {45, 60}));
  const Color3B tints[] = {{255, 80, 40}, {60, 255, 120}, {90, 120, 255}};
  for (int i = 0; i < 3; ++i) {
    auto dot = Sprite::createWithTexture(dotPicture(28));
    dot->setColor(tints[i]);
    dot->setBlendFunc(BlendFunc::additive());
    dot->setOpacity(static_cast<std::uint8_t>(255 - 60 * i));
    dot->setPosition(30.0f + 15.0f * i, 50.0f + 10.0f * i);
    scene->addChild(dot);
  }
  auto shade = card(40, 40, {120, 60});
  shade->setBlendFunc({BlendFactor::DstColor, BlendFactor::OneMinusSrcAlpha});
  shade->setRotation(10);
  scene->addChild(shade);
  return scene;
}

}  // namespace

const std::vector<GoldenScene>& goldenScenes() {
  static const std::vector<GoldenScene> scenes = {
      {"rotation_scale", rotationScale},  {"opacity", opacity},
      {"colour_layer", colourLayer},      {"z_order", zOrder},
      {"erase_hole", eraseHole},          {"render_texture_sprite", renderTextureSprite},
      {"cropped_bar", croppedBar},        {"clipped_scroll_view", clippedScrollView},
      {"tint_and_blends", tintAndBlends},
  };
  return scenes;
}

std::shared_ptr<Scene> buildGoldenScene(const std::string& name) {
  for (const GoldenScene& s : goldenScenes())
    if (s.name == name) return s.build();
  return nullptr;
}

}  // namespace eng::testing
