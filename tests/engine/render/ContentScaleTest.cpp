// Pictures at two content scales: a twice-size picture keeps its sprite's size, box and hit
// test in design units, and draws as the plain picture does, with twice the pixels behind it,
// through the software renderer (one thread and bands) and the GLES one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/render/SoftwareRenderer.h"
#include "engine/render/gles/GlesRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/texture/Texture.h"
#include "engine/ui/ProgressTimer.h"
#include "tests/engine/render/GoldenImage.h"
#include "tests/engine/render/TestPictures.h"
#include "tests/engine/render/gles/GlesTestContext.h"
#include "tests/support/EngineHarness.h"

namespace eng {
namespace {

constexpr int kUnitsWide = 60, kUnitsHigh = 40;

// The same picture at `scale` pixels a design unit: each pixel shows the colour at its centre
// of one drawing in design units (an opaque gradient card, a disc and a dark corner on it with
// edges soft over a few units), so the plain and the twice-size copies differ only in how finely
// they sample it and a sprite of either must look the same.
std::shared_ptr<Texture> paintedAt(int scale) {
  auto t = std::make_shared<Texture>(kUnitsWide * scale, kUnitsHigh * scale, "painted");
  t->setContentScale(static_cast<float>(scale));
  auto ramp = [](float d) { return std::clamp(d / 3.0f, 0.0f, 1.0f); };
  for (int j = 0; j < t->height(); ++j) {
    for (int i = 0; i < t->width(); ++i) {
      const float u = (i + 0.5f) / scale, v = (j + 0.5f) / scale;
      const float disc = ramp(16.0f - std::hypot(u - 38.0f, v - 18.0f));
      const float corner = ramp(std::min(15.0f - u, 12.0f - v));
      auto mix = [](float a, float b, float k) { return a + (b - a) * k; };
      const float r = mix(mix(230.0f - 150.0f * u / kUnitsWide, 40.0f, corner), 255.0f, disc);
      const float g = mix(mix(60.0f, 40.0f, corner), 230.0f, disc);
      const float b = mix(mix(60.0f + 150.0f * v / kUnitsHigh, 90.0f, corner), 0.0f, disc);
      t->pixels()[j * t->width() + i] =
          testing::premultiplied(255, static_cast<int>(r), static_cast<int>(g), static_cast<int>(b));
    }
  }
  return t;
}

// Pixels of `actual` whose premultiplied channels differ from `expected`'s by more than
// `tolerance` (straight colours of nearly transparent pixels say nothing of what shows).
::testing::AssertionResult agreeWithin(const Image& actual, const Image& expected, int tolerance,
                                       double share) {
  if (actual.width != expected.width || actual.height != expected.height)
    return ::testing::AssertionFailure() << "the frames differ in size";
  const std::size_t count = actual.rgba.size() / 4;
  std::size_t beyond = 0, worstAt = 0;
  int worst = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* p = &actual.rgba[i * 4];
    const std::uint8_t* q = &expected.rgba[i * 4];
    int d = std::abs(p[3] - q[3]);
    for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(p[c] * p[3] / 255 - q[c] * q[3] / 255));
    beyond += d > tolerance;
    if (d > worst) worst = d, worstAt = i;
  }
  if (static_cast<double>(beyond) <= share * static_cast<double>(count)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << beyond << " of " << count << " pixels differ by more than " << tolerance << ", the worst by "
         << worst << " at (" << worstAt % actual.width << ", " << worstAt / actual.width << ")";
}

// A screen drawing the design 1.6 times enlarged: a picture of either scale is resampled.
const test::EngineHarness::Options kScreen{{320, 192}, {200, 120}, ResolutionPolicy::FixedHeight};

// Sprites showing the picture unturned and scaled, turned and mirrored, a part of it (as a
// sprite-sheet frame), and a bar cropped to 40 % of its height.
std::shared_ptr<Scene> sceneOf(const std::shared_ptr<Texture>& picture) {
  auto scene = Scene::create();
  auto whole = Sprite::createWithTexture(picture);
  whole->setPosition(45, 80);
  whole->setScale(1.3f, 1.1f);
  scene->addChild(whole);
  auto turned = Sprite::createWithTexture(picture);
  turned->setPosition(140, 78);
  turned->setRotation(33.0f);
  turned->setFlippedX(true);
  scene->addChild(turned);
  auto part = Sprite::createWithTexture(picture);
  part->setTextureRect({30, 5, 25, 30});
  part->setPosition(175, 25);
  scene->addChild(part);
  auto bar = ProgressTimer::create(Sprite::createWithTexture(picture));
  bar->setMidpoint({0.5f, 0.0f});
  bar->setBarChangeRate({0.0f, 1.0f});
  bar->setPercentage(40.0f);
  bar->setPosition(70, 25);
  scene->addChild(bar);
  return scene;
}

TEST(ContentScale, ATwiceSizePicturesSpriteHasThePlainOnesSizeBoxAndHits) {
  test::EngineHarness engine(kScreen);
  const auto plain = paintedAt(1), twice = paintedAt(2);
  EXPECT_EQ(twice->contentSize(), plain->contentSize());
  for (const auto& picture : {plain, twice}) {
    auto sprite = Sprite::createWithTexture(picture);
    sprite->setPosition(100, 50);
    sprite->setScale(1.5f, 0.5f);
    sprite->setRotation(90.0f);
    const float scale = picture->contentScale();
    EXPECT_EQ(sprite->getContentSize(), Size(kUnitsWide, kUnitsHigh)) << "at scale " << scale;
    const Rect box = sprite->getBoundingBox();
    EXPECT_NEAR(box.size.width, 20.0f, 1e-4) << "at scale " << scale;
    EXPECT_NEAR(box.size.height, 90.0f, 1e-4) << "at scale " << scale;
    EXPECT_NEAR(box.minX(), 90.0f, 1e-4) << "at scale " << scale;
    EXPECT_TRUE(box.containsPoint({109, 94})) << "at scale " << scale;
    EXPECT_FALSE(box.containsPoint({111, 50})) << "at scale " << scale;
    sprite->setTextureRect({30, 5, 25, 30});  // in design units at either scale
    EXPECT_EQ(sprite->getContentSize(), Size(25, 30)) << "at scale " << scale;
  }
}

TEST(ContentScale, ATwiceSizePictureDrawsAsThePlainOneOnOneThreadAndOnBands) {
  Image plainFrame;
  {
    test::EngineHarness engine(kScreen);
    engine.run(sceneOf(paintedAt(1)));
    plainFrame = testing::renderRunningScene(320, 192);
  }
  for (int threads : {1, 4}) {
    test::EngineHarness engine(kScreen);
    engine.run(sceneOf(paintedAt(2)));
    const Image frame = testing::renderRunningScene(320, 192, threads);
    // The two resamplings agree but on the edges of the disc and of the dark corner, where the
    // finer picture is sharper.
    EXPECT_TRUE(agreeWithin(frame, plainFrame, 8, 0.01)) << threads << " threads";
  }
}

TEST(ContentScale, ATwiceSizePictureDrawsOnTheGpuAsTheSoftwareRendererDrawsThePlainOne) {
  SKIP_WITHOUT_GLES();
  Image plainFrame, gpuFrame;
  {
    test::EngineHarness engine(kScreen);
    engine.run(sceneOf(paintedAt(1)));
    plainFrame = testing::renderRunningScene(320, 192);
  }
  {
    test::EngineHarness engine(kScreen);
    engine.run(sceneOf(paintedAt(2)));
    auto target = std::make_shared<Texture>(320, 192, "<frame>");
    gles::GlesRenderer renderer(testing::GlesTestContext::get().device, target);
    renderer.clear({0, 0, 0, 0});
    Director::getInstance().drawScene(renderer);
    gpuFrame = renderer.toImage();
  }
  EXPECT_TRUE(agreeWithin(gpuFrame, plainFrame, 8, 0.01));
}

}  // namespace
}  // namespace eng
