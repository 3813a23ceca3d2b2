/*
 * Wraps a finite action so that it runs on curved time. Progress reaches ActionEase::update,
 * passes through the virtual ease of the concrete class, and goes on to the inner action's update.
 * Start, stop and cancel go to the base class first and then to the inner action, so both share
 * one target and one lifetime. Constructors replace bad arguments once, which lets the per-step
 * code run without checks.
 */
#include "engine/actions/EaseActions.h"

#include <cmath>

#include "engine/actions/CompositeActions.h"
#include "engine/actions/Easing.h"
#include "engine/base/Log.h"

namespace eng {
namespace {

// Keeps inner_ from ever being null: a missing action becomes an empty sequence, so the other
// methods can dereference it unchecked.
std::shared_ptr<FiniteTimeAction> orEmpty(std::shared_ptr<FiniteTimeAction> inner) {
  if (inner) return inner;
  Log::error("actions", "ease: the action to ease is null; it eases nothing");
  return Sequence::create({});
}

// isfinite turns away NaN and the infinities, the comparison zero and negatives. Both kinds of
// value end up as divisors in the curves, so a zero must not get through. A period of 0, for
// example, is logged and becomes 0.3.
float checkedPositive(float value, float fallback, const char* what) {
  if (std::isfinite(value) && value > 0.0f) return value;
  Log::printf(LogLevel::Error, "actions", "%s: %g must be a positive number; using %g", what,
              static_cast<double>(value), static_cast<double>(fallback));
  return fallback;
}

}  // namespace

// The base is built before inner_, so it starts with 0 and takes the real duration in the body,
// once orEmpty has supplied an action to ask.
ActionEase::ActionEase(std::shared_ptr<FiniteTimeAction> inner)
    : ActionInterval(0.0), inner_(orEmpty(std::move(inner))) {
  duration_ = inner_->getDuration();
}

void ActionEase::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  inner_->startWithTarget(target);
}

// Below 1 the curve may hand on values outside 0..1, and the inner action has to cope with them:
// EaseBackOut at 0.5 gives about 1.088.
void ActionEase::update(double progress) {
  // The curves end exactly on 1, but say so outright so the inner action lands where it should.
  inner_->update(progress >= 1.0 ? 1.0 : ease(progress));
}

void ActionEase::stop() {
  ActionInterval::stop();
  // An inner action that already reports itself stopped is not stopped a second time.
  if (!inner_->isStopped()) inner_->stop();
}

void ActionEase::cancel() {
  ActionInterval::cancel();
  inner_->cancel();
}

EaseElasticIn::EaseElasticIn(std::shared_ptr<FiniteTimeAction> inner, float period)
    : ActionEase(std::move(inner)), period_(checkedPositive(period, 0.3f, "elastic period")) {}

std::shared_ptr<EaseElasticIn> EaseElasticIn::create(std::shared_ptr<FiniteTimeAction> inner, float period) {
  return std::make_shared<EaseElasticIn>(std::move(inner), period);
}
double EaseElasticIn::ease(double t) const { return easing::elasticIn(t, period_); }

std::shared_ptr<EaseElasticOut> EaseElasticOut::create(std::shared_ptr<FiniteTimeAction> inner,
                                                       float period) {
  return std::make_shared<EaseElasticOut>(std::move(inner), period);
}
double EaseElasticOut::ease(double t) const { return easing::elasticOut(t, period_); }

std::shared_ptr<EaseElasticInOut> EaseElasticInOut::create(std::shared_ptr<FiniteTimeAction> inner,
                                                           float period) {
  return std::make_shared<EaseElasticInOut>(std::move(inner), period);
}
double EaseElasticInOut::ease(double t) const { return easing::elasticInOut(t, period_); }

std::shared_ptr<EaseBackIn> EaseBackIn::create(std::shared_ptr<FiniteTimeAction> inner) {
  return std::make_shared<EaseBackIn>(std::move(inner));
}
double EaseBackIn::ease(double t) const { return easing::backIn(t); }

std::shared_ptr<EaseBackOut> EaseBackOut::create(std::shared_ptr<FiniteTimeAction> inner) {
  return std::make_shared<EaseBackOut>(std::move(inner));
}
double EaseBackOut::ease(double t) const { return easing::backOut(t); }

std::shared_ptr<EaseBackInOut> EaseBackInOut::create(std::shared_ptr<FiniteTimeAction> inner) {
  return std::make_shared<EaseBackInOut>(std::move(inner));
}
double EaseBackInOut::ease(double t) const { return easing::backInOut(t); }

// The fallback rate of 1 makes the curve t^1, so a bad rate leaves the inner action running
// evenly.
EaseIn::EaseIn(std::shared_ptr<FiniteTimeAction> inner, float rate)
    : ActionEase(std::move(inner)), rate_(checkedPositive(rate, 1.0f, "ease rate")) {}

std::shared_ptr<EaseIn> EaseIn::create(std::shared_ptr<FiniteTimeAction> inner, float rate) {
  return std::make_shared<EaseIn>(std::move(inner), rate);
}
double EaseIn::ease(double t) const { return easing::powerIn(t, rate_); }

std::shared_ptr<EaseOut> EaseOut::create(std::shared_ptr<FiniteTimeAction> inner, float rate) {
  return std::make_shared<EaseOut>(std::move(inner), rate);
}
// With rate 2, progress 0.25 becomes 0.25^(1/2) = 0.5, so the inner action runs ahead early on.
double EaseOut::ease(double t) const { return easing::powerOut(t, rate_); }

std::shared_ptr<EaseInOut> EaseInOut::create(std::shared_ptr<FiniteTimeAction> inner, float rate) {
  return std::make_shared<EaseInOut>(std::move(inner), rate);
}
double EaseInOut::ease(double t) const { return easing::powerInOut(t, rate_); }

}  // namespace eng
