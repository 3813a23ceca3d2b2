/*
 * Pure functions that keep no state: each result depends on the arguments alone, so steps may be
 * evaluated in any order. The elastic curves return their end points directly, while the others
 * reach them through the formula.
 */
#include "engine/actions/Easing.h"

#include <cmath>
#include <numbers>

namespace eng::easing {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

}  // namespace

double elasticIn(double t, double period) {
  // The formula misses 0 slightly at the start: with period 0.3 it gives about -0.0005 at t = 0.
  if (t <= 0.0 || t >= 1.0) return t;
  // A quarter-period shift puts the sine at -1 when u is 0, so the curve arrives at exactly 1.
  const double s = period / 4.0;
  const double u = t - 1.0;
  return -std::pow(2.0, 10.0 * u) * std::sin((u - s) * kTwoPi / period);
}

double elasticOut(double t, double period) {
  if (t <= 0.0 || t >= 1.0) return t;
  const double s = period / 4.0;
  return std::pow(2.0, -10.0 * t) * std::sin((t - s) * kTwoPi / period) + 1.0;
}

double elasticInOut(double t, double period) {
  if (t <= 0.0 || t >= 1.0) return t;
  const double s = period / 4.0;
  // Maps t to -1..1; both branches give 0.5 at u = 0, so the halves join without a jump.
  const double u = 2.0 * t - 1.0;
  if (u < 0.0) return -0.5 * std::pow(2.0, 10.0 * u) * std::sin((u - s) * kTwoPi / period);
  return 0.5 * std::pow(2.0, -10.0 * u) * std::sin((u - s) * kTwoPi / period) + 1.0;
}

double backIn(double t) {
  const double s = kBackOvershoot;
  // Negative early on: t = 0.5 gives about -0.088, a pull backwards before the move.
  return t * t * ((s + 1.0) * t - s);
}

double backOut(double t) {
  const double s = kBackOvershoot;
  const double u = t - 1.0;
  return u * u * ((s + 1.0) * u + s) + 1.0;
}

double backInOut(double t) {
  const double s = kBackOvershoot * 1.525;
  const double u = 2.0 * t;
  if (u < 1.0) return 0.5 * u * u * ((s + 1.0) * u - s);
  const double v = u - 2.0;
  return 0.5 * (v * v * ((s + 1.0) * v + s) + 2.0);
}

// t^rate.
double powerIn(double t, double rate) { return std::pow(t, rate); }

// t^(1/rate): the mirror image of powerIn about the diagonal.
double powerOut(double t, double rate) { return std::pow(t, 1.0 / rate); }

// powerIn over the first half, its point reflection over the second.
double powerInOut(double t, double rate) {
  const double u = 2.0 * t;
  if (u < 1.0) return 0.5 * std::pow(u, rate);
  return 1.0 - 0.5 * std::pow(2.0 - u, rate);
}

}  // namespace eng::easing
