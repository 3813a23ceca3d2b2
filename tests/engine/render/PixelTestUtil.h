// Small helpers for renderer tests: premultiplied pixels printed as hex, textures of one
// colour or a pattern, and the node-to-frame transform that puts a quad's top-left at a pixel.
#pragma once

#include <gtest/gtest.h>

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

}  // namespace eng::testing
