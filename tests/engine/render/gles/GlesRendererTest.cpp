// The GLES backend's own duties: GPU copies of pictures kept in step with their pixels, bad
// input refused as the software backend refuses it, and the frame call a host's GL surface
// makes, drawing into the context's framebuffer 0 and surviving a lost context.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/RenderTexture.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/gles/GlSurface.h"
#include "engine/render/gles/GlesRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/texture/Texture.h"
#include "tests/engine/render/GoldenImage.h"
#include "tests/engine/render/GoldenScenes.h"
#include "tests/engine/render/PixelTestUtil.h"
#include "tests/engine/render/TestPictures.h"
#include "tests/engine/render/gles/GlesTestContext.h"
#include "tests/support/EngineHarness.h"

namespace eng {
namespace {

using testing::GlesTestContext;
using testing::kGoldenHeight;
using testing::kGoldenWidth;

std::uint32_t pixelAt(const Texture& t, int x, int y) { return t.pixels()[y * t.width() + x]; }

// A w x h picture of one premultiplied colour.
std::shared_ptr<Texture> plain(int w, int h, std::uint32_t argb) {
  auto t = std::make_shared<Texture>(w, h, "plain");
  std::fill(t->pixels(), t->pixels() + w * h, argb);
  return t;
}

TextureQuad quadOf(const Texture& t, float x, float y) {
  TextureQuad q;
  q.texture = &t;
  q.source = {0, 0, static_cast<float>(t.width()), static_cast<float>(t.height())};
  // Node space (y up) onto frame pixels (y down), the picture's bottom-left corner at (x, y + h).
  q.toFrame = {1, 0, 0, -1, x, y + static_cast<float>(t.height())};
  return q;
}

class GlesRendererTest : public ::testing::Test {
 protected:
  void SetUp() override { SKIP_WITHOUT_GLES(); }
  test::EngineHarness engine{
      {{kGoldenWidth, kGoldenHeight}, {kGoldenWidth, kGoldenHeight}, ResolutionPolicy::FixedHeight}};
};

TEST_F(GlesRendererTest, ShowsAPictureAnewOnceItsPixelsChange) {
  auto frame = std::make_shared<Texture>(8, 8, "<frame>");
  gles::GlesRenderer renderer(GlesTestContext::get().device, frame);
  auto picture = plain(4, 4, 0xffff0000u);
  renderer.drawTexture(quadOf(*picture, 0, 0));
  renderer.readBack();
  EXPECT_EQ(pixelAt(*frame, 1, 1), 0xffff0000u);
  std::fill(picture->pixels(), picture->pixels() + 16, 0xff0000ffu);
  picture->markChanged();
  renderer.drawTexture(quadOf(*picture, 0, 0));
  renderer.readBack();
  EXPECT_EQ(pixelAt(*frame, 1, 1), 0xff0000ffu) << "the GPU copy of the picture went stale";
}

TEST_F(GlesRendererTest, SnapsAnUnturnedPicturesEdgesToTheSoftwareRenderersPixels) {
  // Scaled 1.1 in height, the top edge lands at 10.4999999 in double: row 10 is inside for
  // the software backend, and must be for the GPU too (a float of it would round to 10.5).
  auto picture = plain(8, 5, 0xffffffffu);
  TextureQuad q = quadOf(*picture, 0, 0);
  q.toFrame = {1, 0, 0, -1.1f, 0, 16};
  SoftwareRenderer software(8, 20);
  software.drawTexture(q);
  auto frame = std::make_shared<Texture>(8, 20, "<frame>");
  gles::GlesRenderer renderer(GlesTestContext::get().device, frame);
  renderer.clear({0, 0, 0, 0});
  renderer.drawTexture(q);
  renderer.readBack();
  for (int y : {9, 10, 15, 16})
    EXPECT_EQ(pixelAt(*frame, 3, y), pixelAt(software.frame(), 3, y)) << "row " << y;
}

// Small pictures share an atlas page: one after another with the same blend they go out in one
// draw call, and each, enlarged so that the filter reaches its edges, shows its own pixels only,
// never its neighbours' in the page. A large picture has a texture of its own.
TEST_F(GlesRendererTest, SmallPicturesShareOneDrawCallAndEachShowsOnlyItsOwnPixels) {
  gles::GlesDevice& device = *GlesTestContext::get().device;
  auto frame = std::make_shared<Texture>(64, 32, "<frame>");
  gles::GlesRenderer renderer(GlesTestContext::get().device, frame);
  const std::uint32_t colours[] = {0xffff0000u, 0xff00ff00u, 0xff0000ffu};
  std::vector<std::shared_ptr<Texture>> pictures;
  for (std::uint32_t c : colours) pictures.push_back(plain(3, 3, c));
  renderer.clear({0, 0, 0, 0});
  device.endFrame();
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    TextureQuad q = quadOf(*pictures[i], 0, 0);
    q.toFrame = {5, 0, 0, -5, static_cast<float>(i) * 20.0f, 16};  // 15 x 15 pixels
    renderer.drawTexture(q);
  }
  renderer.flush();
  device.endFrame();
  EXPECT_EQ(device.lastFrame().drawCalls, 1);
  renderer.readBack();
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    for (int x : {0, 7, 14})
      for (int y : {1, 8, 15})
        EXPECT_EQ(pixelAt(*frame, static_cast<int>(i) * 20 + x, y), colours[i])
            << "picture " << i << " at " << x << ", " << y;
  }
  auto large = plain(gles::GlesTextures::kMaxPiece + 1, 4, 0xffffffffu);
  renderer.drawTexture(quadOf(*large, 0, 0));
  renderer.drawTexture(quadOf(*pictures[0], 0, 20));
  renderer.flush();
  device.endFrame();
  EXPECT_EQ(device.lastFrame().drawCalls, 2) << "the large picture is not in the page";
}

// A turned picture's quad reaches past the box it had unturned, and is drawn whole there.
TEST_F(GlesRendererTest, DrawsATurnedPictureWhollyBeyondItsUnturnedBox) {
  constexpr float kW = 90, kH = 14;
  auto bar = plain(static_cast<int>(kW), static_cast<int>(kH), 0xff8a5a2bu);
  auto frame = std::make_shared<Texture>(200, 160, "<frame>");
  gles::GlesRenderer renderer(GlesTestContext::get().device, frame);
  for (float degrees : {8.0f, 52.0f, 141.0f, 333.0f}) {
    TextureQuad q = quadOf(*bar, 0, 0);
    q.toFrame = testing::turnedAbout(kW, kH, degrees, 1.3f, {100, 80});
    renderer.clear({0, 0, 0, 0});
    renderer.drawTexture(q);
    renderer.readBack();
    std::string first;
    EXPECT_EQ(testing::coverageFaults(*frame, q.toFrame, kW, kH, first), 0)
        << "turned " << degrees << " degrees: " << first;
  }
}

TEST_F(GlesRendererTest, KeepsARenderTexturesPixelsAndItsGpuCopyInStep) {
  testing::GlesRenderTextures onGpu(*GlesTestContext::get().device);
  auto rt = RenderTexture::create(20, 20);
  auto red = Sprite::createWithTexture(plain(20, 20, 0xffff0000u));
  red->setPosition(10, 10);
  rt->beginWithClear({0, 0, 0, 0});
  rt->draw(*red);
  rt->end();
  // Read back at the end of the pass: the pixels hold the drawing (what saving writes).
  const auto& pixels = rt->getTexture();
  EXPECT_EQ(pixelAt(*pixels, 5, 5), 0xffff0000u);
  // Pixels written on the CPU between passes are where the next pass starts from.
  pixels->pixels()[0] = 0xff00ff00u;
  pixels->markChanged();
  auto blue = Sprite::createWithTexture(plain(10, 10, 0xff0000ffu));
  blue->setPosition(15, 15);  // the top-right quarter, in design space
  rt->begin();
  rt->draw(*blue);
  rt->end();
  EXPECT_EQ(pixelAt(*pixels, 0, 0), 0xff00ff00u);
  EXPECT_EQ(pixelAt(*pixels, 15, 5), 0xff0000ffu);
  EXPECT_EQ(pixelAt(*pixels, 5, 15), 0xffff0000u);
}

TEST_F(GlesRendererTest, RefusesBadInputAndDrawsNothingForIt) {
  auto frame = std::make_shared<Texture>(16, 16, "<frame>");
  gles::GlesRenderer renderer(GlesTestContext::get().device, frame);
  renderer.clear({0.2f, 0.4f, 0.6f, 1.0f});
  renderer.readBack();
  const std::vector<std::uint32_t> before(frame->pixels(), frame->pixels() + 256);
  auto picture = plain(4, 4, 0xffffffffu);
  const float nan = std::nanf("");
  struct Case {
    const char* what;
    std::function<void()> call;
  } cases[] = {
      {"a colour that is not a number",
       [&] {
         renderer.clear({nan, 0, 0, 1});
       }},
      {"a pop without a push, twice", [&] { renderer.popClip(), renderer.popClip(); }},
      {"the frame drawn into itself", [&] { renderer.drawTexture(quadOf(*frame, 0, 0)); }},
      {"a transform that is not a number",
       [&] {
         auto q = quadOf(*picture, 0, 0);
         q.toFrame.a = nan;
         renderer.drawTexture(q);
       }},
      {"opacity 0",
       [&] {
         auto q = quadOf(*picture, 0, 0);
         q.opacity = 0;
         renderer.drawTexture(q);
       }},
      {"a source outside the picture",
       [&] {
         auto q = quadOf(*picture, 0, 0);
         q.source = {10, 10, 4, 4};
         renderer.drawTexture(q);
       }},
      {"an empty clip",
       [&] {
         renderer.pushClip({{4, 4}, {0, 0}});
         renderer.drawTexture(quadOf(*picture, 0, 0));
         renderer.fillRect({{0, 0}, {16, 16}}, {}, {1, 1, 1, 1});
         renderer.popClip();
       }},
  };
  for (const Case& c : cases) {
    engine.log().clear();
    c.call();
    renderer.readBack();
    EXPECT_TRUE(std::equal(before.begin(), before.end(), frame->pixels())) << c.what << " changed the frame";
  }
  engine.log().clear();
  renderer.popClip();
  renderer.drawTexture(quadOf(*frame, 0, 0));
  EXPECT_EQ(engine.log().count(LogLevel::Error), 0u) << "said more than once: " << engine.log().dump();
  // A render texture of no pixels has no framebuffer to make and draws nothing, quietly.
  testing::GlesRenderTextures onGpu(*GlesTestContext::get().device);
  auto empty = RenderTexture::create(0, 0);
  empty->beginWithClear({1, 1, 1, 1});
  empty->draw(*Sprite::createWithTexture(picture));
  empty->end();
  EXPECT_EQ(empty->toImage().rgba.size(), 0u);
}

// What a phone's GL surface view does: its context made, the surface sized, then a frame each
// vsync, into the context's own framebuffer (here a pbuffer standing in for the window).
TEST_F(GlesRendererTest, AHostsGlSurfaceDrawsTheRunningSceneIntoItsFramebufferAndSurvivesALostContext) {
  std::string failure;
  auto surfaceContext = gles::HeadlessGlContext::create(&failure, kGoldenWidth, kGoldenHeight);
  if (!surfaceContext) GTEST_SKIP() << "no pbuffer surface through EGL: " << failure;
  engine.run(testing::buildGoldenScene("clipped_scroll_view"));
  const Image software = testing::renderRunningScene(kGoldenWidth, kGoldenHeight);

  gles::GlSurface surface;
  ASSERT_TRUE(surface.onSurfaceCreated(&failure)) << failure;
  surface.onSurfaceChanged(kGoldenWidth, kGoldenHeight);
  const auto framesBefore = Director::getInstance().getTotalFrames();
  surface.onDrawFrame(1.0f / 60.0f);
  EXPECT_EQ(Director::getInstance().getTotalFrames(), framesBefore + 1) << "the frame call runs the loop";
  EXPECT_TRUE(testing::matchesPicture(surface.renderer()->toImage(), software, "gles_surface",
                                      "the software renderer's drawing of the scene",
                                      testing::kGpuTolerance));

  // A render texture drawn on the GPU before the context goes keeps its picture afterwards.
  auto baked = RenderTexture::create(kGoldenWidth, kGoldenHeight);
  baked->beginWithClear({0, 0, 0, 0});
  baked->drawRunningScene();
  baked->end();
  ASSERT_TRUE(surface.onSurfaceCreated(&failure)) << failure;  // the host made a new context
  auto shown = Sprite::createWithTexture(baked->getTexture());
  shown->setPosition(kGoldenWidth / 2.0f, kGoldenHeight / 2.0f);
  auto scene = Scene::create();
  scene->addChild(shown);
  engine.run(scene);
  engine.step();
  surface.drawFrame();
  EXPECT_TRUE(testing::matchesPicture(surface.renderer()->toImage(), software, "gles_surface_after_loss",
                                      "the software renderer's drawing of the scene",
                                      testing::kGpuTolerance));
}

}  // namespace
}  // namespace eng
