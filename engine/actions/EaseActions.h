// Eased actions: the inner action's progress runs through a closed-form curve (Easing.h).
// They take over the inner action (same duration, same target). Elastic periods are fractions
// of the duration (default 0.3); rates are exponents.
#pragma once

#include <memory>

#include "engine/actions/Action.h"

namespace eng {

// Holds everything the eased actions have in common; a concrete class adds only its curve and,
// where needed, a checked parameter.
class ActionEase : public ActionInterval {
 public:
  explicit ActionEase(std::shared_ptr<FiniteTimeAction> inner);
  void startWithTarget(Node* target) override;
  void update(double progress) override;
  void stop() override;
  void cancel() override;
  // Borrowed pointer, not null even when the ease was created with null. It stays valid only while
  // this ease or another owner holds the action.
  FiniteTimeAction* getInner() const { return inner_.get(); }

 protected:
  // Called by update for progress below 1 only; the end value is set there, not by the curve.
  virtual double ease(double t) const = 0;
  std::shared_ptr<FiniteTimeAction> inner_;
};

class EaseElasticIn : public ActionEase {
 public:
  EaseElasticIn(std::shared_ptr<FiniteTimeAction> inner, float period);
  static std::shared_ptr<EaseElasticIn> create(std::shared_ptr<FiniteTimeAction> inner, float period = 0.3f);

 protected:
  double ease(double t) const override;
  // Positive and finite after construction, since the curves divide by it.
  double period_;
};

// Derives from EaseElasticIn to reuse its constructor and checked period_, and replaces only the
// curve. A dynamic_cast to EaseElasticIn therefore also succeeds on this class.
class EaseElasticOut : public EaseElasticIn {
 public:
  using EaseElasticIn::EaseElasticIn;
  static std::shared_ptr<EaseElasticOut> create(std::shared_ptr<FiniteTimeAction> inner, float period = 0.3f);

 protected:
  double ease(double t) const override;
};

class EaseElasticInOut : public EaseElasticIn {
 public:
  using EaseElasticIn::EaseElasticIn;
  static std::shared_ptr<EaseElasticInOut> create(std::shared_ptr<FiniteTimeAction> inner,
                                                  float period = 0.3f);

 protected:
  double ease(double t) const override;
};

// Has no parameter to check, so the base constructor is enough; the amount of overshoot is the
// constant in Easing.h.
class EaseBackIn : public ActionEase {
 public:
  using ActionEase::ActionEase;
  static std::shared_ptr<EaseBackIn> create(std::shared_ptr<FiniteTimeAction> inner);

 protected:
  double ease(double t) const override;
};

class EaseBackOut : public ActionEase {
 public:
  using ActionEase::ActionEase;
  static std::shared_ptr<EaseBackOut> create(std::shared_ptr<FiniteTimeAction> inner);

 protected:
  double ease(double t) const override;
};

class EaseBackInOut : public ActionEase {
 public:
  using ActionEase::ActionEase;
  static std::shared_ptr<EaseBackInOut> create(std::shared_ptr<FiniteTimeAction> inner);

 protected:
  double ease(double t) const override;
};

class EaseIn : public ActionEase {
 public:
  EaseIn(std::shared_ptr<FiniteTimeAction> inner, float rate);
  static std::shared_ptr<EaseIn> create(std::shared_ptr<FiniteTimeAction> inner, float rate);

 protected:
  double ease(double t) const override;
  // Positive and finite after construction; 1 is linear, and larger values make EaseIn start more
  // slowly.
  double rate_;
};

// Shares the constructor and checked rate_ of EaseIn; only ease differs.
class EaseOut : public EaseIn {
 public:
  using EaseIn::EaseIn;
  static std::shared_ptr<EaseOut> create(std::shared_ptr<FiniteTimeAction> inner, float rate);

 protected:
  double ease(double t) const override;
};

class EaseInOut : public EaseIn {
 public:
  using EaseIn::EaseIn;
  static std::shared_ptr<EaseInOut> create(std::shared_ptr<FiniteTimeAction> inner, float rate);

 protected:
  double ease(double t) const override;
};

}  // namespace eng
