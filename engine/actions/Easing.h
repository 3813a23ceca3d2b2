// Closed-form easing curves: progress 0..1 in, eased progress out (0 at 0, 1 at 1; elastic and
// back curves leave 0..1 in between). Periods are fractions of the duration.
#pragma once

namespace eng::easing {

inline constexpr double kBackOvershoot = 1.70158;

double elasticIn(double t, double period);
double elasticOut(double t, double period);
double elasticInOut(double t, double period);
double backIn(double t);
double backOut(double t);
double backInOut(double t);
// Power curves: t^rate, t^(1/rate), and t^rate mirrored about the middle.
double powerIn(double t, double rate);
double powerOut(double t, double rate);
double powerInOut(double t, double rate);

}  // namespace eng::easing
