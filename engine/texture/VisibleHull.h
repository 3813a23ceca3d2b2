// Where a picture's visible pixels lie: a convex region bounded in eight fixed directions
// around every pixel that is not fully transparent. A turned picture is composited only
// inside it, so a round picture's empty corners cost nothing.
#pragma once

#include <array>
#include <cstdint>

namespace eng {

struct VisibleHull {
  static constexpr int kDirections = 8;
  // Unit normals at multiples of 22.5 degrees, starting along +x.
  static const std::array<std::array<double, 2>, kDirections>& directions();

  // Bounds of n · (u, v) for direction n over every sampling point (u, v) whose bilinear
  // sample can be other than 0, in the picture's pixel coordinates (pixel (i, j) covers
  // [i, i + 1) x [j, j + 1), rows from the top). Outside them a sample is exactly 0.
  std::array<double, kDirections> low{};
  std::array<double, kDirections> high{};
  bool empty = true;  // no pixel is visible at all

  // Scans `pixels` (width x height, rows `stride` pixels apart) once: each row only from its
  // two ends to its first visible pixel.
  static VisibleHull of(const std::uint32_t* pixels, int width, int height, int stride);
};

}  // namespace eng
