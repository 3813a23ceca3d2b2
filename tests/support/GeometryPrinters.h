// How test failures show the engine's plain value types: "(556, 246)", "1136 x 640",
// "[(0, 0), 20 x 10]", colours by channel, transforms by coefficient, instead of byte dumps.
// GoogleTest finds these stream operators by argument-dependent lookup, so they live in the
// engine's namespace; EngineHarness.h includes this header, so every test on the harness has them.
#pragma once

#include <ostream>

#include "engine/base/Geometry.h"

namespace eng {

namespace print_detail {
// Seven significant digits: a float's own precision, so two values that differ print differently.
struct Number {
  float value;
};
inline std::ostream& operator<<(std::ostream& out, Number n) {
  const auto flags = out.flags();
  const auto precision = out.precision(7);
  out.unsetf(std::ios::floatfield);
  out << n.value;
  out.flags(flags);
  out.precision(precision);
  return out;
}
}  // namespace print_detail

inline std::ostream& operator<<(std::ostream& out, Vec2 v) {
  using print_detail::Number;
  return out << "(" << Number{v.x} << ", " << Number{v.y} << ")";
}
inline std::ostream& operator<<(std::ostream& out, Size s) {
  using print_detail::Number;
  return out << Number{s.width} << " x " << Number{s.height};
}
inline std::ostream& operator<<(std::ostream& out, const Rect& r) {
  return out << "[" << r.origin << ", " << r.size << "]";
}
inline std::ostream& operator<<(std::ostream& out, Color3B c) {
  return out << "rgb(" << int{c.r} << ", " << int{c.g} << ", " << int{c.b} << ")";
}
inline std::ostream& operator<<(std::ostream& out, Color4B c) {
  return out << "rgba(" << int{c.r} << ", " << int{c.g} << ", " << int{c.b} << ", " << int{c.a} << ")";
}
inline std::ostream& operator<<(std::ostream& out, Color4F c) {
  using print_detail::Number;
  return out << "rgba(" << Number{c.r} << ", " << Number{c.g} << ", " << Number{c.b} << ", " << Number{c.a}
             << ")";
}
inline std::ostream& operator<<(std::ostream& out, const AffineTransform& t) {
  using print_detail::Number;
  return out << "[a " << Number{t.a} << " b " << Number{t.b} << " c " << Number{t.c} << " d " << Number{t.d}
             << " tx " << Number{t.tx} << " ty " << Number{t.ty} << "]";
}
}  // namespace eng
