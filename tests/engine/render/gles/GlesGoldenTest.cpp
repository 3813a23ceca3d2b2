// The GLES backend held to the software one: every golden scene drawn by both, render textures
// included (each backend drawing its own), compared pixel by pixel within the GPU tolerance.
#include <gtest/gtest.h>

#include "engine/render/RenderTexture.h"
#include "engine/render/gles/GlesRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/texture/Texture.h"
#include "tests/engine/render/GoldenImage.h"
#include "tests/engine/render/GoldenScenes.h"
#include "tests/engine/render/TestPictures.h"
#include "tests/engine/render/gles/GlesTestContext.h"
#include "tests/support/EngineHarness.h"

namespace eng {
namespace {

using testing::GlesTestContext;
using testing::kGoldenHeight;
using testing::kGoldenWidth;

test::EngineHarness::Options goldenScreen() {
  return {{kGoldenWidth, kGoldenHeight}, {kGoldenWidth, kGoldenHeight}, ResolutionPolicy::FixedHeight};
}

// The running scene drawn by the GLES backend into an offscreen frame, read back.
Image renderWithGles(int width, int height) {
  auto frame = std::make_shared<Texture>(width, height, "<frame>");
  gles::GlesRenderer renderer(GlesTestContext::get().device, frame);
  renderer.clear({0, 0, 0, 0});
  Director::getInstance().drawScene(renderer);
  return renderer.toImage();
}

class GlesGolden : public ::testing::TestWithParam<testing::GoldenScene> {};

TEST_P(GlesGolden, DrawsTheSceneAsTheSoftwareRendererDoes) {
  SKIP_WITHOUT_GLES();
  Image software, gpu;
  {
    test::EngineHarness engine(goldenScreen());
    engine.run(GetParam().build());
    software = testing::renderRunningScene(kGoldenWidth, kGoldenHeight);
  }
  {
    test::EngineHarness engine(goldenScreen());
    testing::GlesRenderTextures onGpu(*GlesTestContext::get().device);
    engine.run(GetParam().build());
    gpu = renderWithGles(kGoldenWidth, kGoldenHeight);
  }
  EXPECT_TRUE(testing::matchesPicture(gpu, software, "gles_" + GetParam().name,
                                      "the software renderer's drawing of the scene",
                                      testing::kGpuTolerance));
}

INSTANTIATE_TEST_SUITE_P(Scenes, GlesGolden, ::testing::ValuesIn(testing::goldenScenes()),
                         [](const ::testing::TestParamInfo<testing::GoldenScene>& scene) {
                           return scene.param.name;
                         });

}  // namespace
}  // namespace eng
