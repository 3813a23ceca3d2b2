// Particle flights drawn after some seconds and compared with their reference pixel for pixel:
// a phone must show the very particles the desktop shows. Hundreds of small float steps decide
// when a particle is born and dies, so one step rounded differently (arm64 compilers fuse a
// multiply and an add unless told not to) moves, adds or drops whole particles.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/texture/TextureCache.h"
#include "tests/engine/render/GoldenImage.h"

namespace eng {
namespace {

struct Flight {
  const char* file;  // in tests/data/particles/
  int frames;        // of 1/60 s
  const char* golden;
};
void PrintTo(const Flight& f, std::ostream* out) { *out << f.file << " for " << f.frames << " frames"; }

class ParticleGolden : public ::testing::TestWithParam<Flight> {
 protected:
  void SetUp() override {
    FileUtils::getInstance().reset();
    TextureCache::getInstance().removeAllTextures();
  }
  void TearDown() override { TextureCache::getInstance().removeAllTextures(); }
};

TEST_P(ParticleGolden, LandsOnTheSamePixelsOnEveryProcessor) {
  constexpr int kW = 240, kH = 240;
  Random::shared().seed(1);
  auto system = ParticleSystem::create(std::string(TEST_DATA_DIR) + "/particles/" + GetParam().file);
  ASSERT_FALSE(system->isEmpty());
  system->setPosition(kW * 0.5f, kH * 0.5f);
  for (int i = 0; i < GetParam().frames; ++i) system->update(1.0f / 60.0f);

  SoftwareRenderer renderer(kW, kH);
  renderer.clear({0.0f, 0.0f, 0.0f, 0.0f});
  system->visit(renderer, AffineTransform{1.0f, 0.0f, 0.0f, -1.0f, 0.0f, kH}, 1.0f);
  renderer.flush();
  EXPECT_TRUE(
      testing::matchesGolden(renderer.toImage(), GetParam().golden, {.channel = 0, .pixelShare = 0.0}));
}

INSTANTIATE_TEST_SUITE_P(Flights, ParticleGolden,
                         ::testing::Values(Flight{"gravity_flame.plist", 60, "particles_gravity_1s"},
                                           Flight{"radial_gzip_png.plist", 120, "particles_radial_2s"}),
                         [](const ::testing::TestParamInfo<Flight>& flight) {
                           return std::string(flight.param.golden);
                         });

}  // namespace
}  // namespace eng
