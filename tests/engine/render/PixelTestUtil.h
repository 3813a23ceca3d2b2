// Small helpers for renderer tests: premultiplied pixels printed as hex, textures of one
// colour or a pattern, and the node-to-frame transform that puts a quad's top-left at a pixel.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/texture/Texture.h"

namespace eng::testing {

inline std::string hex(std::uint32_t argb) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%08x", argb);
  return buf;
}

inline std::uint32_t argb(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return (a << 24) | (r << 16) | (g << 8) | b;
}

inline std::shared_ptr<Texture> solidTexture(int w, int h, std::uint32_t premultipliedArgb) {
  auto t = std::make_shared<Texture>(w, h, "solid");
  for (int i = 0; i < w * h; ++i) t->pixels()[i] = premultipliedArgb;
  return t;
}

// The whole of `t`, mapped by `toFrame`, at `opacity`.
inline TextureQuad quadOf(const std::shared_ptr<Texture>& t, AffineTransform toFrame, float opacity = 1.0f) {
  TextureQuad q;
  q.texture = t.get();
  q.source = Rect(0, 0, static_cast<float>(t->width()), static_cast<float>(t->height()));
  q.toFrame = toFrame;
  q.opacity = opacity;
  return q;
}

// Node space (y up, one unit per source pixel) to frame pixels, with the quad's top-left corner
// at frame pixel (left, top) and the quad `height` source pixels tall.
inline AffineTransform topLeftAt(float left, float top, float height, float scale = 1.0f) {
  return {scale, 0.0f, 0.0f, -scale, left, top + height * scale};
}

inline std::uint32_t pixelAt(SoftwareRenderer& r, int x, int y) {
  return r.frame().pixels()[static_cast<std::size_t>(y) * static_cast<std::size_t>(r.width()) +
                            static_cast<std::size_t>(x)];
}

// Every channel within `tolerance` of the expected premultiplied pixel.
inline ::testing::AssertionResult pixelNear(std::uint32_t actual, std::uint32_t expected, int tolerance) {
  for (int shift = 0; shift < 32; shift += 8) {
    const int a = static_cast<int>((actual >> shift) & 0xff);
    const int e = static_cast<int>((expected >> shift) & 0xff);
    if (std::abs(a - e) > tolerance)
      return ::testing::AssertionFailure()
             << "pixel " << hex(actual) << " differs from " << hex(expected) << " by more than " << tolerance;
  }
  return ::testing::AssertionSuccess();
}

// Pixels of `frame` (cleared to transparent) that break where an opaque picture of w x h source
// pixels, mapped by `toFrame` (node space, y up, one unit a source pixel), must show: a pixel
// whose centre lies over half a source pixel and a little more inside the picture is opaque, one
// as far outside it is untouched, wherever the turn puts the picture's corners. `first` says
// where the first fault is.
inline int coverageFaults(const Texture& frame, const AffineTransform& toFrame, float w, float h,
                          std::string& first) {
  constexpr float kMargin = 0.6f;
  const AffineTransform toNode = toFrame.inverse();
  int faults = 0;
  for (int y = 0; y < frame.height(); ++y) {
    for (int x = 0; x < frame.width(); ++x) {
      const Vec2 p = toNode.apply({x + 0.5f, y + 0.5f});
      const float inside = std::min({p.x, w - p.x, p.y, h - p.y});
      const std::uint32_t alpha = frame.pixels()[y * frame.width() + x] >> 24;
      const bool fault = (inside > kMargin && alpha < 253) || (inside < -kMargin && alpha != 0);
      if (fault && faults++ == 0)
        first = "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") has alpha " +
                std::to_string(alpha) + " at " + std::to_string(inside) + " source pixels inside the picture";
    }
  }
  return faults;
}

// A turn of `degrees` clockwise on screen and a scale about the picture's centre (w x h source
// pixels), which lands on frame pixel `centre`; node y up, frame y down.
inline AffineTransform turnedAbout(float w, float h, float degrees, float scale, Vec2 centre) {
  const float a = degrees * 3.14159265f / 180.0f, cs = std::cos(a) * scale, sn = std::sin(a) * scale;
  // Frame = centre + R(p - c) with y flipped: x' = cs u + sn v', y' = sn u - cs v' for v' = v - h/2.
  return {cs, sn, sn, -cs, centre.x - cs * w / 2 - sn * h / 2, centre.y - sn * w / 2 + cs * h / 2};
}

}  // namespace eng::testing
