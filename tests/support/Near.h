// The approximate check every test uses for positions, sizes and boxes: within `tolerance` on
// each axis. The result says both values, the tolerance and the difference, so a failing
// EXPECT_TRUE(near(...)) (or EXPECT_FALSE) reads "(556, 250) is not within 0.01 of (556, 246):
// off by (0, 4)" instead of "false".
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/Geometry.h"
#include "tests/support/GeometryPrinters.h"

namespace eng::test {

inline constexpr float kNearTolerance = 0.01f;

namespace near_detail {
inline bool within(float a, float b, float tolerance) { return std::fabs(a - b) <= tolerance; }

template <typename T, typename Diff>
::testing::AssertionResult verdict(bool close, const T& actual, const T& expected, float tolerance,
                                   const Diff& off) {
  ::testing::AssertionResult result = close ? ::testing::AssertionSuccess() : ::testing::AssertionFailure();
  return result << actual << (close ? " is" : " is not") << " within " << print_detail::Number{tolerance}
                << " of " << expected << ": off by " << off;
}
}  // namespace near_detail

inline ::testing::AssertionResult near(Vec2 actual, Vec2 expected, float tolerance = kNearTolerance) {
  const bool close = near_detail::within(actual.x, expected.x, tolerance) &&
                     near_detail::within(actual.y, expected.y, tolerance);
  return near_detail::verdict(close, actual, expected, tolerance, actual - expected);
}

inline ::testing::AssertionResult near(Size actual, Size expected, float tolerance = kNearTolerance) {
  const bool close = near_detail::within(actual.width, expected.width, tolerance) &&
                     near_detail::within(actual.height, expected.height, tolerance);
  return near_detail::verdict(close, actual, expected, tolerance,
                              Size(actual.width - expected.width, actual.height - expected.height));
}

inline ::testing::AssertionResult near(const Rect& actual, const Rect& expected,
                                       float tolerance = kNearTolerance) {
  const bool close =
      near(actual.origin, expected.origin, tolerance) && near(actual.size, expected.size, tolerance);
  const Size sizeOff(actual.size.width - expected.size.width, actual.size.height - expected.size.height);
  return near_detail::verdict(close, actual, expected, tolerance,
                              Rect(actual.origin - expected.origin, sizeOff));
}

}  // namespace eng::test
