// Our fetch of turned pictures against pixman's own: over a table of turns, scales, offsets
// that put the picture across the edges of the frame, and pictures with translucent and
// transparent pixels, the samples must be pixman's to the bit, from the vector version and the
// plain one alike; and a turned picture laid OVER from those samples must give what pixman's
// transformed composite gives, at every opacity.
#include <gtest/gtest.h>
#include <pixman.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/render/AffineBilinear.h"

namespace eng {
namespace {

constexpr int kFrameW = 61, kFrameH = 47;

struct Picture {
  int width, height;
  std::vector<std::uint32_t> pixels;
};

// Premultiplied noise with opaque, translucent and fully transparent pixels.
Picture noisePicture(int w, int h, std::uint32_t seed) {
  Picture p{w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w) * static_cast<std::size_t>(h))};
  std::mt19937 rng(seed);
  for (std::uint32_t& px : p.pixels) {
    const std::uint32_t kind = rng() % 4;
    const std::uint32_t a = kind == 0 ? 0u : kind == 1 ? 255u : rng() % 256;
    auto c = [&] { return (rng() % 256) * a / 255; };
    px = (a << 24) | (c() << 16) | (c() << 8) | c();
  }
  return p;
}

struct Case {
  const char* name;
  double degrees, scale;  // frame pixels per picture pixel
  double shiftX, shiftY;  // where the picture's centre lands, from the frame's centre
  int pictureW, pictureH;
};

const Case kCases[] = {
    {"a slight turn", 7.0, 1.0, 0.0, 0.0, 37, 23},
    {"a third of a right angle, enlarged", 30.0, 2.7, 0.3, -0.6, 19, 15},
    {"diagonal, shrunk", 45.0, 0.4, 0.0, 0.0, 120, 90},
    {"just past a right angle", 90.5, 1.3, 0.25, 0.75, 31, 17},
    {"upside down and a little", 193.0, 1.0, 0.0, 0.0, 40, 40},
    {"across the left and top edges", 333.0, 1.6, -30.0, -25.0, 33, 29},
    {"across the right and bottom edges", 61.0, 1.1, 28.0, 22.0, 33, 29},
    {"mostly outside", 120.0, 0.8, 55.0, 0.0, 25, 25},
    {"a sliver of a picture", 17.0, 3.0, 0.0, 0.0, 2, 1},
};

// Frame pixel to picture pixel, as the renderer hands it to pixman.
pixman_transform_t frameToPicture(const Case& c) {
  const double a = c.degrees * 3.14159265358979 / 180.0, cs = std::cos(a) / c.scale,
               sn = std::sin(a) / c.scale;
  const double fx = kFrameW / 2.0 + c.shiftX, fy = kFrameH / 2.0 + c.shiftY;
  pixman_f_transform f{};
  f.m[0][0] = cs, f.m[0][1] = sn, f.m[0][2] = c.pictureW / 2.0 - cs * fx - sn * fy;
  f.m[1][0] = -sn, f.m[1][1] = cs, f.m[1][2] = c.pictureH / 2.0 + sn * fx - cs * fy;
  f.m[2][2] = 1.0;
  pixman_transform_t t;
  EXPECT_TRUE(pixman_transform_from_pixman_f_transform(&t, &f));
  return t;
}

pixman_image_t* sourceImage(Picture& p, const pixman_transform_t& t) {
  pixman_image_t* img =
      pixman_image_create_bits(PIXMAN_a8r8g8b8, p.width, p.height, p.pixels.data(), p.width * 4);
  pixman_image_set_filter(img, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  pixman_image_set_repeat(img, PIXMAN_REPEAT_NONE);
  pixman_image_set_transform(img, &t);
  return img;
}

// `op` of `from` (through `mask`, when given) onto `pixels`, a frame of kFrameW x kFrameH.
void composite(pixman_op_t op, pixman_image_t* from, pixman_image_t* mask,
               std::vector<std::uint32_t>& pixels) {
  pixman_image_t* dst =
      pixman_image_create_bits(PIXMAN_a8r8g8b8, kFrameW, kFrameH, pixels.data(), kFrameW * 4);
  pixman_image_composite32(op, from, mask, dst, 0, 0, 0, 0, 0, 0, kFrameW, kFrameH);
  pixman_image_unref(dst);
}

using Fetch = void (*)(const BilinearSource&, std::int32_t, std::int32_t, std::int32_t, std::int32_t, int,
                       std::uint32_t*);

// The frame sampled row by row through `fetch`, each row from pixman's own mapping of its
// first pixel's centre.
std::vector<std::uint32_t> fetched(Fetch fetch, const Picture& p, const pixman_transform_t& t) {
  std::vector<std::uint32_t> out(static_cast<std::size_t>(kFrameW) * kFrameH);
  const BilinearSource source{p.pixels.data(), p.width, p.height, p.width};
  for (int y = 0; y < kFrameH; ++y) {
    pixman_vector_t v{{pixman_fixed_1 / 2, pixman_int_to_fixed(y) + pixman_fixed_1 / 2, pixman_fixed_1}};
    EXPECT_TRUE(pixman_transform_point_3d(&t, &v));
    fetch(source, v.vector[0], v.vector[1], t.matrix[0][0], t.matrix[1][0], kFrameW,
          out.data() + static_cast<std::ptrdiff_t>(y) * kFrameW);
  }
  return out;
}

std::string firstDifference(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) {
      char text[96];
      std::snprintf(text, sizeof text, "pixel (%d, %d): %08x, pixman %08x", static_cast<int>(i % kFrameW),
                    static_cast<int>(i / kFrameW), a[i], b[i]);
      return text;
    }
  }
  return {};
}

TEST(AffineBilinear, SamplesAsPixmanDoesToTheBit) {
  std::uint32_t seed = 1;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Picture p = noisePicture(c.pictureW, c.pictureH, seed++);
    const pixman_transform_t t = frameToPicture(c);
    std::vector<std::uint32_t> expected(static_cast<std::size_t>(kFrameW) * kFrameH, 0xdeadbeefu);
    pixman_image_t* src = sourceImage(p, t);
    composite(PIXMAN_OP_SRC, src, nullptr, expected);
    pixman_image_unref(src);
    for (auto [name, fetch] : {std::pair<const char*, Fetch>{"vector", fetchAffineBilinear},
                               std::pair<const char*, Fetch>{"plain", fetchAffineBilinearPlain}}) {
      const std::vector<std::uint32_t> ours = fetched(fetch, p, t);
      EXPECT_EQ(firstDifference(ours, expected), "") << name;
    }
  }
}

TEST(AffineBilinear, ATurnedPictureLaidOverFromItsSamplesIsPixmansComposite) {
  std::uint32_t seed = 100;
  for (const Case& c : kCases) {
    for (const int alpha : {255, 160, 1}) {
      SCOPED_TRACE(std::string(c.name) + ", opacity " + std::to_string(alpha));
      Picture p = noisePicture(c.pictureW, c.pictureH, seed++);
      const Picture under = noisePicture(kFrameW, kFrameH, seed++);
      const pixman_transform_t t = frameToPicture(c);
      const pixman_color_t opacity{0, 0, 0, static_cast<std::uint16_t>(alpha * 257)};
      pixman_image_t* mask = alpha == 255 ? nullptr : pixman_image_create_solid_fill(&opacity);

      std::vector<std::uint32_t> expected = under.pixels;
      pixman_image_t* src = sourceImage(p, t);
      composite(PIXMAN_OP_OVER, src, mask, expected);
      pixman_image_unref(src);

      std::vector<std::uint32_t> samples = fetched(fetchAffineBilinear, p, t);
      std::vector<std::uint32_t> ours = under.pixels;
      pixman_image_t* from =
          pixman_image_create_bits(PIXMAN_a8r8g8b8, kFrameW, kFrameH, samples.data(), kFrameW * 4);
      composite(PIXMAN_OP_OVER, from, mask, ours);
      pixman_image_unref(from);
      if (mask) pixman_image_unref(mask);
      EXPECT_EQ(firstDifference(ours, expected), "");
    }
  }
}

}  // namespace
}  // namespace eng
