// Small scenes drawn by the software renderer and compared with reference pictures.
#include <gtest/gtest.h>

#include "engine/render/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/render/GoldenImage.h"
#include "tests/engine/render/GoldenScenes.h"
#include "tests/engine/render/TestPictures.h"
#include "tests/support/EngineHarness.h"

namespace eng {
namespace {

using testing::kGoldenHeight;
using testing::kGoldenWidth;
using testing::matchesGolden;
using testing::renderRunningScene;

// Both sizes are equal, so no scaling comes between a scene's coordinates and the pixels compared.
test::EngineHarness::Options goldenScreen() {
  return {{kGoldenWidth, kGoldenHeight}, {kGoldenWidth, kGoldenHeight}, ResolutionPolicy::FixedHeight};
}

class GoldenScene : public ::testing::TestWithParam<testing::GoldenScene> {};

// The harness must exist before build() runs, because some scenes draw into render textures while
// they are being built.
TEST_P(GoldenScene, DrawsAsItsReferencePicture) {
  test::EngineHarness engine(goldenScreen());
  engine.run(GetParam().build());
  EXPECT_TRUE(matchesGolden(renderRunningScene(kGoldenWidth, kGoldenHeight), GetParam().name));
}

// The scene's name becomes the test's suffix. GoogleTest accepts only letters, digits and
// underscores there and wants no duplicates, which binds the names in goldenScenes() too.
INSTANTIATE_TEST_SUITE_P(Scenes, GoldenScene, ::testing::ValuesIn(testing::goldenScenes()),
                         [](const ::testing::TestParamInfo<testing::GoldenScene>& scene) {
                           return scene.param.name;
                         });

TEST(GoldenSceneDetail, ErasingBlendShowsWhatLiesUnderTheMiddleOfTheBite) {
  test::EngineHarness engine(goldenScreen());
  engine.run(testing::buildGoldenScene("erase_hole"));
  const Image frame = renderRunningScene(kGoldenWidth, kGoldenHeight);
  // The middle of the bite shows the stripe and the dark background, not the card.
  const std::uint8_t* centre =
      &frame.rgba[(static_cast<std::size_t>(kGoldenHeight - 40) * kGoldenWidth + 110) * 4];
  // The dot sits at (110, 40), above the 36-unit stripe, so a clean hole shows the ground, whose
  // red is 30; 60 leaves room for rounding.
  EXPECT_LT(centre[0], 60) << "the card still shows in the middle of the bite";
}

// Time does not advance between the two drawings, so both see the same state and must match byte
// for byte, with no tolerance.
TEST(GoldenSceneDetail, CapturesTheRunningSceneAsTheScreenShowsIt) {
  test::EngineHarness engine(goldenScreen());
  auto scene = testing::buildGoldenScene("rotation_scale");
  engine.run(scene);
  const Image screen = renderRunningScene(kGoldenWidth, kGoldenHeight);
  const auto capture = RenderTexture::captureRunningScene(kGoldenWidth, kGoldenHeight);
  const Image captured = capture->toImage();
  ASSERT_EQ(captured.rgba.size(), screen.rgba.size());
  EXPECT_TRUE(captured.rgba == screen.rgba) << "the capture differs from the frame";
}

}  // namespace
}  // namespace eng
