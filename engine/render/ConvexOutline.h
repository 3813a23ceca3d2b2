// A small convex polygon in fixed storage, the outline of what one draw command can touch:
// a turned picture's visible part or a turned colour rectangle, in frame pixels.
#pragma once

#include <array>
#include <initializer_list>

#include "engine/base/Geometry.h"

namespace eng {

class ConvexOutline {
 public:
  // A rectangle clipped by the sixteen half-planes of a picture's hull has at most sixteen
  // corners; the rest is room for rounding.
  static constexpr int kMaxPoints = 20;

  ConvexOutline() = default;
  // Corners in order around the polygon; more than kMaxPoints are cut off.
  ConvexOutline(std::initializer_list<Vec2> corners);

  int size() const { return size_; }
  bool empty() const { return size_ < 3; }
  const Vec2& operator[](int i) const { return points_[static_cast<std::size_t>(i)]; }

  // Keeps the part where n · p <= limit (or, should rounding ever overflow the storage, the
  // whole polygon: a polygon that holds too much is always safe to draw through).
  void clip(double nx, double ny, double limit);
  // Maps every corner by the row-major 2 x 3 matrix m: x' = m0 x + m1 y + m2, y' = m3 x + m4 y + m5.
  void transform(const double (&m)[6]);

  // The x extent of the polygon between the lines y = y0 and y = y1; false when it does not
  // reach into that slab.
  bool slabSpan(float y0, float y1, float& lo, float& hi) const;
  double area() const;
  // Its bounding box, as [x0, x1] x [y0, y1].
  void bounds(float& x0, float& y0, float& x1, float& y1) const;

 private:
  std::array<Vec2, kMaxPoints> points_{};
  int size_ = 0;
};

}  // namespace eng
