#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/SoftwareRenderer.h"
#include "tests/engine/render/PixelTestUtil.h"

namespace eng {
namespace {

using testing::argb;
using testing::hex;
using testing::pixelAt;
using testing::pixelNear;
using testing::quadOf;
using testing::solidTexture;
using testing::topLeftAt;

constexpr std::uint32_t kBlack = 0xff000000u;
constexpr std::uint32_t kRed = 0xffff0000u;
constexpr std::uint32_t kGreen = 0xff00ff00u;
constexpr std::uint32_t kBlue = 0xff0000ffu;
constexpr std::uint32_t kWhite = 0xffffffffu;

// A 4 x 2 picture whose every pixel is different: row 0 is red, green, blue, white; row 1 the
// same at half intensity (opaque).
std::shared_ptr<Texture> patternTexture() {
  auto t = std::make_shared<Texture>(4, 2, "pattern");
  const std::uint32_t row0[4] = {kRed, kGreen, kBlue, kWhite};
  const std::uint32_t row1[4] = {0xff800000u, 0xff008000u, 0xff000080u, 0xff808080u};
  for (int x = 0; x < 4; ++x) {
    t->pixels()[x] = row0[x];
    t->pixels()[4 + x] = row1[x];
  }
  return t;
}

class LogCapture {
 public:
  LogCapture() {
    old_ =
        Log::setSink([this](LogLevel, std::string_view, std::string_view text) { lines.emplace_back(text); });
  }
  ~LogCapture() { Log::setSink(old_); }
  std::vector<std::string> lines;

 private:
  Log::Sink old_;
};

TEST(SoftwareRenderer, StartsTransparentAndClearsToAStraightAlphaColour) {
  SoftwareRenderer r(8, 4);
  EXPECT_EQ(hex(pixelAt(r, 7, 3)), hex(0));
  r.clear({1.0f, 0.0f, 0.0f, 0.5f});
  EXPECT_TRUE(pixelNear(pixelAt(r, 0, 0), argb(128, 128, 0, 0), 1));
  const Image img = r.toImage();
  ASSERT_EQ(img.width, 8);
  EXPECT_EQ(img.rgba[0], 255);  // straight again
  EXPECT_EQ(img.rgba[3], 128);
}

TEST(SoftwareRenderer, DrawsAPictureOneToOneWithItsTopRowAtTheTop) {
  SoftwareRenderer r(10, 6);
  auto t = patternTexture();
  r.drawTexture(quadOf(t, topLeftAt(3, 2, 2)));
  EXPECT_EQ(hex(pixelAt(r, 3, 2)), hex(kRed));
  EXPECT_EQ(hex(pixelAt(r, 6, 2)), hex(kWhite));
  EXPECT_EQ(hex(pixelAt(r, 3, 3)), hex(0xff800000u));
  EXPECT_EQ(hex(pixelAt(r, 2, 2)), hex(0));
  EXPECT_EQ(hex(pixelAt(r, 7, 2)), hex(0));
  EXPECT_EQ(hex(pixelAt(r, 3, 4)), hex(0));
}

TEST(SoftwareRenderer, FlipsMirrorThePictureInsideItsQuad) {
  struct Case {
    bool flipX, flipY;
    std::uint32_t topLeft, bottomRight;
  } cases[] = {
      {false, false, kRed, 0xff808080u},
      {true, false, kWhite, 0xff800000u},
      {false, true, 0xff800000u, kWhite},
      {true, true, 0xff808080u, kRed},
  };
  auto t = patternTexture();
  for (const Case& c : cases) {
    SoftwareRenderer r(4, 2);
    TextureQuad q = quadOf(t, topLeftAt(0, 0, 2));
    q.flipX = c.flipX;
    q.flipY = c.flipY;
    r.drawTexture(q);
    EXPECT_EQ(hex(pixelAt(r, 0, 0)), hex(c.topLeft)) << "flipX " << c.flipX << " flipY " << c.flipY;
    EXPECT_EQ(hex(pixelAt(r, 3, 1)), hex(c.bottomRight)) << "flipX " << c.flipX << " flipY " << c.flipY;
  }
}

TEST(SoftwareRenderer, TurnsAPictureAQuarterClockwiseOnScreen) {
  // Rotating node space by -90 degrees (y up) turns the picture clockwise on screen: its top
  // row ends up in the right-hand column, read top to bottom.
  SoftwareRenderer r(2, 4);
  auto t = patternTexture();
  // node (x, y) -> frame (y, x): node x runs down the frame, node y (up) runs right.
  r.drawTexture(quadOf(t, AffineTransform{0, 1, 1, 0, 0, 0}));
  EXPECT_EQ(hex(pixelAt(r, 1, 0)), hex(kRed));
  EXPECT_EQ(hex(pixelAt(r, 1, 3)), hex(kWhite));
  EXPECT_EQ(hex(pixelAt(r, 0, 0)), hex(0xff800000u));
}

TEST(SoftwareRenderer, ComposesBlendFunctionsOnPremultipliedPictures) {
  struct Case {
    const char* name;
    BlendFunc blend;
    float opacity;
    std::uint32_t source, under, expected;
  } cases[] = {
      {"normal", BlendFunc::normal(), 1.0f, argb(128, 0, 128, 0), kRed, argb(255, 127, 128, 0)},
      {"straight-alpha normal is normal",
       {BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha},
       1.0f,
       argb(128, 0, 128, 0),
       kRed,
       argb(255, 127, 128, 0)},
      {"opacity as a mask", BlendFunc::normal(), 0.5f, kGreen, kRed, argb(255, 127, 128, 0)},
      {"additive", BlendFunc::additive(), 1.0f, argb(128, 0, 128, 0), argb(255, 100, 100, 0),
       argb(255, 100, 228, 0)},
      {"additive saturates", BlendFunc::additive(), 1.0f, kWhite, argb(255, 100, 0, 0), kWhite},
      {"erase punches out by source alpha", BlendFunc::erase(), 1.0f, argb(191, 0, 0, 0), kRed,
       argb(64, 64, 0, 0)},
      {"erase with an opaque dot leaves nothing", BlendFunc::erase(), 1.0f, kWhite, kBlue, 0},
      {"(zero, one) leaves the frame alone",
       {BlendFactor::Zero, BlendFactor::One},
       1.0f,
       kWhite,
       kBlue,
       kBlue},
      {"(one, zero) replaces",
       {BlendFactor::One, BlendFactor::Zero},
       1.0f,
       argb(128, 0, 0, 128),
       kRed,
       argb(128, 0, 0, 128)},
  };
  for (const Case& c : cases) {
    SoftwareRenderer r(2, 2);
    auto under = solidTexture(2, 2, c.under);  // alive until the frame is flushed
    r.drawTexture(quadOf(under, topLeftAt(0, 0, 2)));
    auto source = solidTexture(2, 2, c.source);
    TextureQuad q = quadOf(source, topLeftAt(0, 0, 2));
    q.blend = c.blend;
    q.opacity = c.opacity;
    r.drawTexture(q);
    EXPECT_TRUE(pixelNear(pixelAt(r, 1, 1), c.expected, 1)) << c.name;
  }
}

TEST(SoftwareRenderer, MultipliesByTheTintWithoutDarkeningWhatShowsThrough) {
  struct Case {
    const char* name;
    BlendFunc blend;
    float opacity;
    std::uint32_t under, expected;
  } cases[] = {
      {"opaque tint", BlendFunc::normal(), 1.0f, kBlue, argb(255, 255, 128, 0)},
      {"half opacity keeps half the blue", BlendFunc::normal(), 0.5f, kBlue, argb(255, 128, 64, 128)},
      {"additive tint", BlendFunc::additive(), 1.0f, argb(255, 0, 0, 100), argb(255, 255, 128, 100)},
  };
  for (const Case& c : cases) {
    SoftwareRenderer r(2, 2);
    auto under = solidTexture(2, 2, c.under);  // alive until the frame is flushed
    r.drawTexture(quadOf(under, topLeftAt(0, 0, 2)));
    auto white = solidTexture(2, 2, kWhite);
    TextureQuad q = quadOf(white, topLeftAt(0, 0, 2));
    q.tint = {255, 128, 0};
    q.blend = c.blend;
    q.opacity = c.opacity;
    r.drawTexture(q);
    EXPECT_TRUE(pixelNear(pixelAt(r, 0, 0), c.expected, 2)) << c.name;
  }
}

// A band keeps a bounded number of tint masks and drops them all when a new one would pass the
// bound, in the middle of a frame if it must: fades and particles bring new tints every frame.
TEST(SoftwareRenderer, TintsEveryPictureRightWhenAFrameBringsMoreTintsThanABandKeeps) {
  constexpr int kW = 100, kH = 60;  // a tint of its own for each of the 6000 pixels
  auto tintAt = [](int x, int y) {
    return Color3B{static_cast<std::uint8_t>(x * 2), static_cast<std::uint8_t>(y * 4),
                   static_cast<std::uint8_t>((x + y) % 256)};
  };
  SoftwareRenderer r(kW, kH, 1);
  auto white = solidTexture(1, 1, kWhite);
  for (int frame = 0; frame < 2; ++frame) {
    SCOPED_TRACE(frame);
    r.clear({0, 0, 0, 1});
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        TextureQuad q = quadOf(white, topLeftAt(static_cast<float>(x), static_cast<float>(y), 1));
        q.tint = tintAt(x, y);
        r.drawTexture(q);
      }
    }
    r.flush();
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        const Color3B t = tintAt(x, y);
        ASSERT_TRUE(pixelNear(pixelAt(r, x, y), argb(255, t.r, t.g, t.b), 1)) << "at " << x << "," << y;
      }
    }
  }
}

TEST(SoftwareRenderer, SamplesOnlyTheSourceRectangleWhenMagnified) {
  // Left half red, right half green; showing only the left half at 4x must not bleed green.
  auto t = std::make_shared<Texture>(4, 2, "halves");
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) t->pixels()[y * 4 + x] = x < 2 ? kRed : kGreen;
  SoftwareRenderer r(12, 12);
  TextureQuad q;
  q.texture = t.get();
  q.source = Rect(0, 0, 2, 2);
  q.toFrame = topLeftAt(2, 2, 2, 4.0f);
  r.drawTexture(q);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x)
      ASSERT_EQ((pixelAt(r, x, y) >> 8) & 0xff, 0u)
          << "green at " << x << "," << y << ": " << hex(pixelAt(r, x, y));
  EXPECT_EQ(hex(pixelAt(r, 5, 5)), hex(kRed));
}

TEST(SoftwareRenderer, FiltersAScaledPictureSmoothly) {
  // Black and white texels side by side at 8x: the middle of the edge is grey, the texel
  // centres keep their colours, and the unturned quad's own edges stay sharp.
  auto t = std::make_shared<Texture>(2, 1, "edge");
  t->pixels()[0] = kBlack;
  t->pixels()[1] = kWhite;
  SoftwareRenderer r(16, 8);
  r.drawTexture(quadOf(t, topLeftAt(0, 0, 1, 8.0f)));
  EXPECT_EQ(hex(pixelAt(r, 0, 0)), hex(kBlack));
  EXPECT_EQ(hex(pixelAt(r, 15, 7)), hex(kWhite));
  EXPECT_EQ(hex(pixelAt(r, 3, 4)), hex(kBlack));
  EXPECT_EQ(hex(pixelAt(r, 12, 4)), hex(kWhite));
  const std::uint32_t mid = pixelAt(r, 8, 4) & 0xff;
  EXPECT_GT(mid, 64u);
  EXPECT_LT(mid, 192u);
}

TEST(SoftwareRenderer, FillsAxisAlignedAndTransformedRectangles) {
  SoftwareRenderer r(20, 20);
  r.fillRect(Rect(2, 3, 5, 4), AffineTransform::identity(), {0, 0, 1, 1});
  EXPECT_EQ(hex(pixelAt(r, 2, 3)), hex(kBlue));
  EXPECT_EQ(hex(pixelAt(r, 6, 6)), hex(kBlue));
  EXPECT_EQ(hex(pixelAt(r, 7, 6)), hex(0));
  EXPECT_EQ(hex(pixelAt(r, 6, 7)), hex(0));
  r.fillRect(Rect(2, 3, 5, 4), AffineTransform::identity(), {1, 0, 0, 0.5f});
  EXPECT_TRUE(pixelNear(pixelAt(r, 4, 4), argb(255, 128, 0, 127), 1));

  // A 10 x 10 square turned 45 degrees about (15, 15): the centre is covered, the corner of
  // its bounding box is not.
  SoftwareRenderer d(30, 30);
  const float c = std::cos(0.785398f), s = std::sin(0.785398f);
  const AffineTransform turn{c, s, -s, c, 15 - 5 * c + 5 * s, 15 - 5 * s - 5 * c};
  d.fillRect(Rect(0, 0, 10, 10), turn, {1, 1, 1, 1});
  EXPECT_EQ(hex(pixelAt(d, 15, 15)), hex(kWhite));
  EXPECT_EQ(hex(pixelAt(d, 9, 9)), hex(0));
  const std::uint32_t edge = pixelAt(d, 15, 21) >> 24;  // near the lower tip at y 22.07
  EXPECT_GT(edge, 0u);
  EXPECT_LT(edge, 255u);
}

TEST(SoftwareRenderer, ClipsToTheIntersectionOfPushedRectangles) {
  SoftwareRenderer r(10, 10);
  auto white = solidTexture(10, 10, kWhite);
  r.pushClip(Rect(2, 2, 6, 6));
  r.pushClip(Rect(4, 0, 10, 10));
  EXPECT_EQ(r.clipDepth(), 2);
  r.drawTexture(quadOf(white, topLeftAt(0, 0, 10)));
  r.popClip();
  r.fillRect(Rect(0, 0, 10, 10), AffineTransform::identity(), {1, 0, 0, 1});
  r.popClip();
  EXPECT_EQ(r.clipDepth(), 0);
  EXPECT_EQ(hex(pixelAt(r, 5, 5)), hex(kRed));
  EXPECT_EQ(hex(pixelAt(r, 3, 3)), hex(kRed));
  EXPECT_EQ(hex(pixelAt(r, 1, 1)), hex(0));
  EXPECT_EQ(hex(pixelAt(r, 8, 5)), hex(0));
  r.drawTexture(quadOf(white, topLeftAt(0, 0, 10)));  // no clip left
  EXPECT_EQ(hex(pixelAt(r, 0, 0)), hex(kWhite));
}

TEST(SoftwareRenderer, IgnoresInputThatCannotBeDrawnAndLeavesTheFrameAlone) {
  LogCapture log;
  SoftwareRenderer r(4, 4);
  r.clear({0, 0, 1, 1});
  auto t = solidTexture(4, 4, kWhite);
  const float nan = std::nanf("");
  std::vector<TextureQuad> bad;
  bad.push_back(TextureQuad{});                                 // no texture
  bad.push_back(quadOf(t, AffineTransform{0, 0, 0, 0, 1, 1}));  // scale 0
  bad.push_back(quadOf(t, AffineTransform{nan, 0, 0, 1, 0, 0}));
  bad.push_back(quadOf(t, topLeftAt(1e30f, -1e30f, 4)));  // far away
  TextureQuad transparent = quadOf(t, topLeftAt(0, 0, 4));
  transparent.opacity = 0.0f;
  bad.push_back(transparent);
  TextureQuad noSource = quadOf(t, topLeftAt(0, 0, 4));
  noSource.source = Rect(10, 10, 4, 4);  // outside the texture
  bad.push_back(noSource);
  for (const TextureQuad& q : bad) r.drawTexture(q);
  r.fillRect(Rect(0, 0, 4, 4), AffineTransform::identity(), {1, 0, 0, nan});
  r.popClip();
  r.popClip();
  for (int i = 0; i < 16; ++i) ASSERT_EQ(hex(r.frame().pixels()[i]), hex(kBlue)) << "pixel " << i;
  EXPECT_EQ(log.lines.size(), 1u) << "one line for the unbalanced popClip, not one per call";

  r.setThreadCount(0);
  r.setThreadCount(SoftwareRenderer::kMaxThreads + 1);
  EXPECT_EQ(r.threadCount(), 1);
  EXPECT_EQ(log.lines.size(), 3u);
}

TEST(SoftwareRenderer, RefusesToDrawItsOwnTargetIntoItself) {
  LogCapture log;
  SoftwareRenderer r(4, 4);
  r.clear({0, 1, 0, 1});
  auto target = r.frameTexture();
  r.drawTexture(quadOf(target, topLeftAt(1, 1, 4)));
  EXPECT_EQ(hex(pixelAt(r, 3, 3)), hex(kGreen));
  EXPECT_EQ(log.lines.size(), 1u);
}

TEST(SoftwareRenderer, DrawsIntoATextureItIsGiven) {
  auto target = std::make_shared<Texture>(3, 3, "target");
  const std::uint64_t before = target->version();
  SoftwareRenderer r(target);
  r.fillRect(Rect(0, 0, 3, 3), AffineTransform::identity(), {1, 1, 1, 1});
  r.flush();
  EXPECT_EQ(hex(target->pixels()[4]), hex(kWhite));
  EXPECT_GT(target->version(), before) << "whoever wraps the texture must see it changed";
}

// The band mode must draw exactly what one thread draws, whatever crosses the band edges, and so
// must a frame drawn straight into a host's buffer.
TEST(SoftwareRenderer, DrawsTheSameFrameOnEightThreadsAsOnOneAndStraightIntoAHostsBuffer) {
  std::mt19937 rng(7);
  auto pic = std::make_shared<Texture>(37, 23, "noise");
  for (int i = 0; i < 37 * 23; ++i) {
    const std::uint32_t a = rng() & 0xff;
    pic->pixels()[i] = argb(a, (rng() & 0xff) * a / 255, (rng() & 0xff) * a / 255, (rng() & 0xff) * a / 255);
  }
  std::uniform_real_distribution<float> pos(-40.0f, 200.0f), angle(0.0f, 6.283f), scale(0.3f, 3.0f);
  std::vector<TextureQuad> quads;
  for (int i = 0; i < 60; ++i) {
    const float a = angle(rng), k = scale(rng);
    TextureQuad q = quadOf(
        pic, {k * std::cos(a), k * std::sin(a), -k * std::sin(a), k * std::cos(a), pos(rng), pos(rng)});
    q.opacity = (i % 4 == 0) ? 0.6f : 1.0f;
    q.blend = (i % 5 == 0) ? BlendFunc::additive() : (i % 7 == 0 ? BlendFunc::erase() : BlendFunc::normal());
    if (i % 3 == 0) q.tint = {200, 100, 50};
    quads.push_back(q);
  }
  auto drawAll = [&](SoftwareRenderer& r) {
    r.clear({0.2f, 0.3f, 0.4f, 1.0f});
    r.pushClip(Rect(10, 15, 150, 120));
    for (std::size_t i = 0; i < quads.size(); ++i) {
      r.drawTexture(quads[i]);
      if (i == 30) r.popClip();
      if (i % 10 == 0) r.fillRect(Rect(0, 0, 30, 20), quads[i].toFrame, {1.0f, 0.5f, 0.0f, 0.5f});
    }
  };
  SoftwareRenderer one(173, 161, 1), eight(173, 161, 8);
  drawAll(one);
  drawAll(eight);
  const Texture& a = one.frame();
  const Texture& b = eight.frame();
  for (int i = 0; i < 173 * 161; ++i)
    ASSERT_EQ(hex(a.pixels()[i]), hex(b.pixels()[i])) << "at " << i % 173 << "," << i / 173;

  // The host's buffer moves between frames (a pinned Java array may); the renderer's own picture
  // keeps its last frame.
  for (int threads : {1, 8}) {
    SCOPED_TRACE(threads);
    SoftwareRenderer r(173, 161, threads);
    std::vector<std::uint32_t> first(173 * 161), second(173 * 161);
    r.setExternalPixels(first.data());
    drawAll(r);
    r.flush();
    r.setExternalPixels(second.data());
    drawAll(r);
    r.setExternalPixels(nullptr);
    for (int i = 0; i < 173 * 161; ++i) {
      ASSERT_EQ(hex(first[i]), hex(a.pixels()[i])) << "at " << i % 173 << "," << i / 173;
      ASSERT_EQ(hex(second[i]), hex(a.pixels()[i])) << "at " << i % 173 << "," << i / 173;
    }
    EXPECT_EQ(r.frame().pixels()[0], 0u) << "its own picture was never drawn";
  }
}

// A turned or large picture is only composited where its visible pixels can reach. To see that this
// trims nothing that shows, the same round picture is drawn once as it is and once with one
// barely visible pixel in its far corner, which stretches its hull over the whole picture.
// The frames may differ by one step of a channel: pixman steps its sampling position from
// where each span starts, and the marked pixel's own trace is that faint.
TEST(SoftwareRenderer, TrimsATurnedPictureToItsVisiblePixelsWithoutChangingAPixel) {
  constexpr int kSide = 40;
  auto roundPicture = [&](bool marked) {
    // A hard-edged disc, whose outermost pixels are opaque, in the right half of an atlas
    // whose left half is solid.
    auto t = std::make_shared<Texture>(2 * kSide, kSide, marked ? "marked" : "round");
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < 2 * kSide; ++x) {
        const bool inside = std::hypot(x - kSide + 0.5f - 21.0f, y + 0.5f - 18.0f) < 14.0f;
        t->pixels()[y * 2 * kSide + x] = x < kSide ? 0xff3050a0u : inside ? argb(255, 230, 128, 64) : 0u;
      }
    }
    if (marked) t->pixels()[(kSide - 1) * 2 * kSide + 2 * kSide - 1] = argb(1, 0, 0, 0);
    return t;
  };
  const auto plain = roundPicture(false), marked = roundPicture(true);
  struct Case {
    float degrees, scale;
    BlendFunc blend;
    Color3B tint;
    float opacity;
  };
  const Case cases[] = {
      {17.0f, 1.0f, BlendFunc::normal(), {255, 255, 255}, 1.0f},
      {45.0f, 2.7f, BlendFunc::normal(), {255, 255, 255}, 0.6f},
      {120.0f, 0.45f, BlendFunc::additive(), {255, 255, 255}, 1.0f},
      {200.0f, 1.6f, BlendFunc::erase(), {255, 255, 255}, 1.0f},
      {301.0f, 1.3f, BlendFunc::normal(), {90, 200, 255}, 0.8f},
      {359.5f, 3.5f, BlendFunc::additive(), {255, 128, 0}, 0.7f},
      {179.5f, 4.0f, BlendFunc::normal(), {255, 255, 255}, 1.0f},
      // Unturned and large: cut to its hull too, with the sharp edges of an unturned picture.
      {0.0f, 2.5f, BlendFunc::normal(), {255, 255, 255}, 0.9f},
      {90.0f, 3.0f, BlendFunc::additive(), {100, 255, 60}, 1.0f},
  };
  for (const Case& c : cases) {
    const float a = c.degrees * 3.14159265f / 180.0f, k = c.scale;
    const float cs = std::cos(a) * k, sn = std::sin(a) * k;
    // Turns about the blob's centre, which lands at frame pixel (80, 70).
    const AffineTransform toFrame{
        cs, sn, -sn, cs, 80.0f - 20.0f * cs + 20.0f * sn, 70.0f - 20.0f * sn - 20.0f * cs};
    auto draw = [&](const std::shared_ptr<Texture>& pic) {
      SoftwareRenderer r(160, 140);
      r.clear({0.2f, 0.6f, 0.4f, 0.9f});
      TextureQuad q = quadOf(pic, toFrame);
      q.source = Rect(kSide, 0, kSide, kSide);
      q.blend = c.blend;
      q.tint = c.tint;
      q.opacity = c.opacity;
      r.drawTexture(q);
      const Texture& f = r.frame();
      return std::vector<std::uint32_t>(f.pixels(), f.pixels() + 160 * 140);
    };
    const auto trimmed = draw(plain), whole = draw(marked);
    int differing = 0;
    for (std::size_t i = 0; i < trimmed.size(); ++i) differing += !pixelNear(trimmed[i], whole[i], 2);
    EXPECT_EQ(differing, 0) << "turned " << c.degrees << " degrees at scale " << c.scale;
  }
}

// A turned picture reaches beyond the box it had unturned; nothing of it may be cut there: not on
// one thread, not where bands or the strips of its outline cut it, not when only the regions a
// turn changed are redrawn. An opaque bar, as long and thin as a knife, shows every corner.
TEST(SoftwareRenderer, DrawsATurnedPictureWhollyBeyondItsUnturnedBox) {
  constexpr float kW = 90, kH = 14;
  const auto bar = solidTexture(static_cast<int>(kW), static_cast<int>(kH), 0xff8a5a2bu);
  struct Mode {
    const char* name;
    int threads;
    bool changedOnly;
  };
  for (const Mode& mode :
       {Mode{"one thread", 1, false}, Mode{"bands", 4, false}, Mode{"changed regions", 3, true}}) {
    for (float degrees : {8.0f, 30.0f, 52.0f, 97.0f, 141.0f, 200.0f, 333.0f}) {
      SoftwareRenderer r(200, 160, mode.threads);
      r.setRedrawChangedOnly(mode.changedOnly);
      const AffineTransform toFrame = testing::turnedAbout(kW, kH, degrees, 1.3f, {100, 80});
      // The frame before shows the bar a little less turned, so that only the turn is redrawn.
      for (float shown : {degrees - 6.0f, degrees}) {
        r.clear({0, 0, 0, 0});
        r.drawTexture(quadOf(bar, testing::turnedAbout(kW, kH, shown, 1.3f, {100, 80})));
        r.flush();
      }
      std::string first;
      EXPECT_EQ(testing::coverageFaults(r.frame(), toFrame, kW, kH, first), 0)
          << mode.name << ", turned " << degrees << " degrees: " << first;
    }
  }
}

// The picture's visible pixels are worked out again once it says it changed, and a picture
// that replaces what lies under it (one, zero) still writes its transparent pixels.
TEST(SoftwareRenderer, FollowsAPictureThatChangesAndLetsAReplacingPictureClearItsWholeQuad) {
  auto pic = std::make_shared<Texture>(8, 8, "changing");
  const AffineTransform turned{0.8f, 0.6f, -0.6f, 0.8f, 10.0f, 5.0f};  // 37 degrees
  auto centreAfterDrawing = [&](BlendFunc blend) {
    SoftwareRenderer r(24, 24);
    r.clear({1, 1, 1, 1});
    TextureQuad q = quadOf(pic, turned);
    q.blend = blend;
    r.drawTexture(q);
    const Vec2 c = turned.apply({4.0f, 4.0f});
    return pixelAt(r, static_cast<int>(c.x), static_cast<int>(c.y));
  };
  EXPECT_EQ(hex(centreAfterDrawing(BlendFunc::normal())), hex(kWhite))
      << "a transparent picture shows nothing";
  EXPECT_EQ(hex(centreAfterDrawing({BlendFactor::One, BlendFactor::Zero})), hex(0u));
  for (int i = 0; i < 64; ++i) pic->pixels()[i] = kBlue;
  pic->markChanged();
  EXPECT_EQ(hex(centreAfterDrawing(BlendFunc::normal())), hex(kBlue));
}

}  // namespace
}  // namespace eng
