// Our one-pass OVER and ADD through a tint and an opacity against pixman's composites of the
// same samples, as the bands composed them before: plain OVER or ADD through an opacity mask for
// a white tint, and for a coloured one the colour added through the picture as a
// component-alpha mask (after OUT_REVERSE for OVER). To the bit, from the vector version and the
// plain one, over rows of every length the vector steps leave a tail of. And in a band, a wide
// turned picture laid on that way, whole or inside changed rectangles, is pixman's own
// transformed composite.
#include <gtest/gtest.h>
#include <pixman.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/render/BandCompositor.h"
#include "engine/render/RowBlend.h"
#include "engine/texture/Texture.h"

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
  // Negative: that many opaque samples (an opaque picture's inside, which OVER may simply copy).
  const int lengths[] = {1, 3, 4, 7, 8, 9, 16, 61, -13};
  using Blend = void (*)(CompositeOp, const std::uint32_t*, int, std::uint32_t, std::uint32_t*);
  std::uint32_t seed = 1;
  for (const CompositeOp op : {CompositeOp::Over, CompositeOp::Add}) {
    for (const Color3B tint : tints) {
      for (const std::uint8_t alpha : alphas) {
        for (const int length : lengths) {
          const int n = std::abs(length);
          SCOPED_TRACE(std::string(op == CompositeOp::Over ? "OVER" : "ADD") + ", tint " +
                       std::to_string(tint.r) + "," + std::to_string(tint.g) + "," + std::to_string(tint.b) +
                       ", opacity " + std::to_string(alpha) + ", " + std::to_string(length) + " pixels");
          std::vector<std::uint32_t> samples = noise(n, seed++);
          const std::vector<std::uint32_t> under = noise(n, seed++);
          if (length < 0)
            for (std::uint32_t& p : samples) p |= 0xff000000u;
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

// A picture wider than the blend's run of samples on the stack, turned a little, over a band
// that starts below the frame's top; pixman draws the same with its transformed picture as the
// mask (ADD) or the source (OVER), through its general path.
TEST(RowBlend, ATurnedPictureLaidOnInABandIsPixmansTransformedComposite) {
  constexpr int kW = 720, kH = 60, kBandY0 = 10, kBandY1 = 52;
  constexpr int kPicW = 230, kPicH = 14;
  struct Case {
    const char* name;
    CompositeOp op;
    Color3B tint;
    std::uint8_t alpha;
    bool limited;  // inside two changed rectangles only
  } cases[] = {
      {"tinted, added", CompositeOp::Add, {255, 140, 20}, 200, false},
      {"tinted, laid over", CompositeOp::Over, {90, 200, 255}, 255, false},
      {"faded, laid over, in changed rectangles", CompositeOp::Over, {255, 255, 255}, 120, true},
      {"added, in changed rectangles", CompositeOp::Add, {255, 255, 255}, 255, true},
  };
  Texture picture(kPicW, kPicH, "wide");
  const std::vector<std::uint32_t> pixels = noise(kPicW * kPicH, 7);
  std::copy(pixels.begin(), pixels.end(), picture.pixels());
  // Frame pixel (relative to the box's corner) to picture pixel: three times as wide, turned 2.5
  // degrees.
  const double a = 2.5 * 3.14159265358979 / 180.0, k = 1.0 / 3.0;
  const double inverse[6] = {std::cos(a) * k, std::sin(a) * k, 1.2, -std::sin(a) * k, std::cos(a) * k, 5.3};
  const std::vector<PixelBox> changed = {{40, 12, 300, 30}, {520, 25, 710, 60}};
  std::uint32_t seed = 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DrawCommand cmd;
    cmd.op = c.op;
    cmd.box = {5, 8, 5 + 700, 8 + 48};
    cmd.texture = &picture;
    cmd.srcW = kPicW, cmd.srcH = kPicH;
    cmd.anchorX = cmd.box.x0, cmd.anchorY = cmd.box.y0;
    std::copy(std::begin(inverse), std::end(inverse), cmd.inverse);
    cmd.alpha = c.alpha;
    cmd.tint = c.tint;

    const std::vector<std::uint32_t> under = noise(kW * kH, seed++);
    std::vector<std::uint32_t> ours = under, expected = under;
    {
      BandCompositor band;
      band.setTarget(ours.data(), kW, kH, kW * 4, kBandY0, kBandY1);
      if (c.limited) band.limitTo(changed);
      band.execute(cmd);
    }

    // pixman on the band's rows, clipped as the band clips.
    pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, kW, kBandY1 - kBandY0,
                                                   expected.data() + kBandY0 * kW, kW * 4);
    if (c.limited) {
      std::vector<pixman_box32_t> boxes;
      for (const PixelBox& r : changed) boxes.push_back({r.x0, r.y0 - kBandY0, r.x1, r.y1 - kBandY0});
      pixman_region32_t region;
      pixman_region32_init_rects(&region, boxes.data(), static_cast<int>(boxes.size()));
      pixman_image_set_clip_region32(dst, &region);
      pixman_region32_fini(&region);
    }
    pixman_image_t* src =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, kPicW, kPicH, picture.pixels(), kPicW * 4);
    pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_f_transform f{};
    f.m[0][0] = inverse[0], f.m[0][1] = inverse[1], f.m[0][2] = inverse[2];
    f.m[1][0] = inverse[3], f.m[1][1] = inverse[4], f.m[1][2] = inverse[5];
    f.m[2][2] = 1.0;
    pixman_transform_t t;
    ASSERT_TRUE(pixman_transform_from_pixman_f_transform(&t, &f));
    pixman_image_set_transform(src, &t);
    const int x = cmd.box.x0, y = std::max(cmd.box.y0, kBandY0);
    const int w = cmd.box.width(), h = std::min(cmd.box.y1, kBandY1) - y;
    const int sx = 0, sy = y - cmd.box.y0;  // where the band's part of the box starts in it
    const pixman_color_t opacity{0, 0, 0, static_cast<std::uint16_t>(c.alpha * 257)};
    pixman_image_t* plain = pixman_image_create_solid_fill(&opacity);
    const pixman_color_t colour{tintedChannel16(c.tint.r, c.alpha), tintedChannel16(c.tint.g, c.alpha),
                                tintedChannel16(c.tint.b, c.alpha),
                                static_cast<std::uint16_t>(c.alpha * 257)};
    pixman_image_t* tint = pixman_image_create_solid_fill(&colour);
    if (c.op == CompositeOp::Over)
      pixman_image_composite32(PIXMAN_OP_OUT_REVERSE, src, plain, dst, sx, sy, 0, 0, x, y - kBandY0, w, h);
    pixman_image_set_component_alpha(src, 1);
    pixman_image_composite32(PIXMAN_OP_ADD, tint, src, dst, 0, 0, sx, sy, x, y - kBandY0, w, h);
    for (pixman_image_t* i : {tint, plain, src, dst}) pixman_image_unref(i);

    int differing = 0, changedPixels = 0;
    for (std::size_t i = 0; i < ours.size(); ++i) {
      differing += ours[i] != expected[i];
      changedPixels += ours[i] != under[i];
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(changedPixels, 1000);  // the picture was drawn at all
  }
}

}  // namespace
}  // namespace eng
