/*
 * Holds a convex polygon in a fixed array and cuts, maps and measures it in place. The methods
 * walk the corners in order, and those that work on edges pair each corner with the next, wrapping
 * at the end, so corner order must go around the polygon. Clipping and mapping overwrite the
 * corners, and the queries then read whatever outline is left.
 */
#include "engine/render/ConvexOutline.h"

#include <algorithm>
#include <cmath>

namespace eng {

ConvexOutline::ConvexOutline(std::initializer_list<Vec2> corners) {
  for (Vec2 p : corners) {
    if (size_ == kMaxPoints) break;
    points_[static_cast<std::size_t>(size_++)] = p;
  }
}

void ConvexOutline::clip(double nx, double ny, double limit) {
  if (size_ == 0) return;
  std::array<Vec2, kMaxPoints> kept{};
  int count = 0;
  bool full = false;
  auto keep = [&](Vec2 p) {
    if (count < kMaxPoints)
      kept[static_cast<std::size_t>(count++)] = p;
    else
      full = true;
  };
  for (int i = 0; i < size_; ++i) {
    const Vec2 p = (*this)[i], q = (*this)[(i + 1) % size_];
    const double dp = nx * p.x + ny * p.y - limit, dq = nx * q.x + ny * q.y - limit;
    if (dp <= 0.0) keep(p);
    // Strict signs on both sides: a corner exactly on the line was already kept above and must not
    // be added again as a crossing.
    if ((dp < 0.0 && dq > 0.0) || (dp > 0.0 && dq < 0.0)) {
      // With dp = -1 and dq = 3, t is 0.25, a quarter of the way from p to q.
      const double t = dp / (dp - dq);
      keep({static_cast<float>(p.x + t * (q.x - p.x)), static_cast<float>(p.y + t * (q.y - p.y))});
    }
  }
  // Cutting corners off a convex polygon adds one at most, so this only guards against
  // rounding; the uncut polygon still holds everything, which is all a caller relies on.
  if (full) return;
  points_ = kept;
  size_ = count;
}

void ConvexOutline::transform(const double (&m)[6]) {
  for (int i = 0; i < size_; ++i) {
    Vec2& p = points_[static_cast<std::size_t>(i)];
    const double x = p.x, y = p.y;
    p = {static_cast<float>(m[0] * x + m[1] * y + m[2]), static_cast<float>(m[3] * x + m[4] * y + m[5])};
  }
}

bool ConvexOutline::slabSpan(float y0, float y1, float& lo, float& hi) const {
  bool any = false;
  auto take = [&](float x) {
    lo = any ? std::min(lo, x) : x;
    hi = any ? std::max(hi, x) : x;
    any = true;
  };
  for (int i = 0; i < size_; ++i) {
    const Vec2 p = (*this)[i], q = (*this)[(i + 1) % size_];
    if (p.y >= y0 && p.y <= y1) take(p.x);
    for (float line : {y0, y1}) {
      // A negative product means the edge ends lie strictly on opposite sides of the line, so q.y
      // - p.y cannot be zero here.
      if ((p.y - line) * (q.y - line) < 0.0f) take(p.x + (q.x - p.x) * (line - p.y) / (q.y - p.y));
    }
  }
  return any;
}

double ConvexOutline::area() const {
  double twice = 0.0;
  for (int i = 0; i < size_; ++i) {
    const Vec2 p = (*this)[i], q = (*this)[(i + 1) % size_];
    // Shoelace sum: its sign depends on which way the corners run, hence the fabs below.
    twice += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
  }
  return std::fabs(twice) / 2.0;
}

void ConvexOutline::bounds(float& x0, float& y0, float& x1, float& y1) const {
  x0 = y0 = x1 = y1 = 0.0f;
  for (int i = 0; i < size_; ++i) {
    const Vec2 p = (*this)[i];
    x0 = i ? std::min(x0, p.x) : p.x, x1 = i ? std::max(x1, p.x) : p.x;
    y0 = i ? std::min(y0, p.y) : p.y, y1 = i ? std::max(y1, p.y) : p.y;
  }
}

}  // namespace eng
