#include "engine/texture/VisibleHull.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng {

const std::array<std::array<double, 2>, VisibleHull::kDirections>& VisibleHull::directions() {
  static const auto table = [] {
    std::array<std::array<double, 2>, kDirections> t{};
    for (std::size_t k = 0; k < kDirections; ++k) {
      const double a = std::acos(-1.0) * static_cast<double>(k) / kDirections;
      t[k] = {std::cos(a), std::sin(a)};
    }
    return t;
  }();
  return table;
}

VisibleHull VisibleHull::of(const std::uint32_t* pixels, int width, int height, int stride) {
  VisibleHull hull;
  hull.low.fill(std::numeric_limits<double>::max());
  hull.high.fill(std::numeric_limits<double>::lowest());
  const auto& dirs = directions();
  // A projection is linear, so over one row it is extreme at the row's first or last visible
  // pixel: those two centres per row are all the hull needs.
  auto take = [&](int i, int j) {
    const double cu = i + 0.5, cv = j + 0.5;
    for (std::size_t k = 0; k < kDirections; ++k) {
      const double p = dirs[k][0] * cu + dirs[k][1] * cv;
      hull.low[k] = std::min(hull.low[k], p);
      hull.high[k] = std::max(hull.high[k], p);
    }
  };
  for (int j = 0; pixels && j < height; ++j) {
    const std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(j) * stride;
    int first = 0;
    while (first < width && row[first] == 0) ++first;
    if (first == width) continue;
    int last = width - 1;
    while (row[last] == 0) --last;
    take(first, j);
    take(last, j);
    hull.empty = false;
  }
  if (hull.empty) return hull;
  // A bilinear sample at (u, v) blends the pixels whose centres lie less than one pixel away
  // on each axis, so it can be non-zero up to |nu| + |nv| beyond a visible centre along n.
  for (std::size_t k = 0; k < kDirections; ++k) {
    const double reach = std::fabs(dirs[k][0]) + std::fabs(dirs[k][1]);
    hull.low[k] -= reach;
    hull.high[k] += reach;
  }
  return hull;
}

}  // namespace eng
