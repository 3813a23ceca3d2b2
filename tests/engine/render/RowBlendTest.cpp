// Our one-pass OVER and ADD through a tint and an opacity against pixman's composites of the
// same samples, as the bands composed them before: plain OVER or ADD through an opacity mask for
// a white tint, and for a coloured one the colour added through the picture as a
// component-alpha mask (after OUT_REVERSE for OVER). To the bit, from the vector version and the
// plain one, over rows of every length the vector steps leave a tail of.
#include <gtest/gtest.h>
#include <pixman.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/render/RowBlend.h"

namespace eng {
namespace {

// Premultiplied noise with opaque, translucent and fully transparent pixels.
std::vector<std::uint32_t> noise(int n, std::uint32_t seed) {
  std::vector<std::uint32_t> v(static_cast<std::size_t>(n));
  std::mt19937 rng(seed);
  for (std::uint32_t& px : v) {
    const std::uint32_t kind = rng() % 4;
    const std::uint32_t a = kind == 0 ? 0u : kind == 1 ? 255u : rng() % 256;
    auto c = [&] { return (rng() % 256) * a / 255; };
    px = (a << 24) | (c() << 16) | (c() << 8) | c();
  }
  return v;
}

pixman_image_t* rowImage(std::vector<std::uint32_t>& row) {
  const int n = static_cast<int>(row.size());
  return pixman_image_create_bits(PIXMAN_a8r8g8b8, n, 1, row.data(), n * 4);
}

// What the band drew with pixman for `op` of `samples` onto `frame` through the tint and opacity.
void pixmanBlend(CompositeOp op, std::vector<std::uint32_t> samples, Color3B tint, std::uint8_t alpha,
                 std::vector<std::uint32_t>& frame) {
  const int n = static_cast<int>(frame.size());
  pixman_image_t* from = rowImage(samples);
  pixman_image_t* to = rowImage(frame);
  const pixman_op_t pop = op == CompositeOp::Over ? PIXMAN_OP_OVER : PIXMAN_OP_ADD;
  const pixman_color_t opacity{0, 0, 0, static_cast<std::uint16_t>(alpha * 257)};
  pixman_image_t* plain = alpha == 255 ? nullptr : pixman_image_create_solid_fill(&opacity);
  if (tint == Color3B{255, 255, 255}) {
    pixman_image_composite32(pop, from, plain, to, 0, 0, 0, 0, 0, 0, n, 1);
  } else {
    if (op == CompositeOp::Over)
      pixman_image_composite32(PIXMAN_OP_OUT_REVERSE, from, plain, to, 0, 0, 0, 0, 0, 0, n, 1);
    const pixman_color_t colour{tintedChannel16(tint.r, alpha), tintedChannel16(tint.g, alpha),
                                tintedChannel16(tint.b, alpha), static_cast<std::uint16_t>(alpha * 257)};
    pixman_image_t* mask = pixman_image_create_solid_fill(&colour);
    pixman_image_set_component_alpha(mask, 1);
    pixman_image_set_component_alpha(from, 1);
    pixman_image_composite32(PIXMAN_OP_ADD, mask, from, to, 0, 0, 0, 0, 0, 0, n, 1);
    pixman_image_unref(mask);
  }
  if (plain) pixman_image_unref(plain);
  pixman_image_unref(to);
  pixman_image_unref(from);
}

TEST(RowBlend, LaysSamplesOnAsPixmanDoesToTheBit) {
  const Color3B tints[] = {{255, 255, 255}, {255, 128, 0}, {0, 0, 0}, {17, 250, 99}};
  const std::uint8_t alphas[] = {255, 160, 1};
  const int lengths[] = {1, 3, 4, 7, 8, 9, 16, 61};
  using Blend = void (*)(CompositeOp, const std::uint32_t*, int, std::uint32_t, std::uint32_t*);
  std::uint32_t seed = 1;
  for (const CompositeOp op : {CompositeOp::Over, CompositeOp::Add}) {
    for (const Color3B tint : tints) {
      for (const std::uint8_t alpha : alphas) {
        for (const int n : lengths) {
          SCOPED_TRACE(std::string(op == CompositeOp::Over ? "OVER" : "ADD") + ", tint " +
                       std::to_string(tint.r) + "," + std::to_string(tint.g) + "," + std::to_string(tint.b) +
                       ", opacity " + std::to_string(alpha) + ", " + std::to_string(n) + " pixels");
          const std::vector<std::uint32_t> samples = noise(n, seed++), under = noise(n, seed++);
          std::vector<std::uint32_t> expected = under;
          pixmanBlend(op, samples, tint, alpha, expected);
          for (auto [name, blend] : {std::pair<const char*, Blend>{"vector", blendRow},
                                     std::pair<const char*, Blend>{"plain", blendRowPlain}}) {
            std::vector<std::uint32_t> ours = under;
            blend(op, samples.data(), n, blendFactors(tint, alpha), ours.data());
            for (int i = 0; i < n; ++i) {
              ASSERT_EQ(ours[static_cast<std::size_t>(i)], expected[static_cast<std::size_t>(i)])
                  << name << ", pixel " << i << " of sample " << std::hex
                  << samples[static_cast<std::size_t>(i)] << " onto " << under[static_cast<std::size_t>(i)];
            }
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace eng
