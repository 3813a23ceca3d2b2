/*
 * Turns elapsed seconds into update() calls: intervals pass a growing fraction, instants run
 * execute() once per start.
 */
#include "engine/actions/Action.h"

#include <algorithm>

#include "engine/scheduler/TimeTolerance.h"

namespace eng {

void Action::startWithTarget(Node* target) {
  target_ = target;
  elapsed_ = 0.0;
  done_ = false;
  stopped_ = false;
}

void ActionInterval::advanceTo(double seconds) {
  elapsed_ = seconds;
  if (done_) return;
  // Testing for zero duration first also keeps the division below from dividing by zero.
  if (duration_ <= 0.0 || seconds >= duration_ - kTimeTolerance) {
    done_ = true;
    update(1.0);
    return;
  }
  update(std::max(0.0, seconds) / duration_);
}

void ActionInstant::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  fired_ = false;
}

void ActionInstant::advanceTo(double seconds) {
  elapsed_ = seconds;
  if (done_) return;
  done_ = true;
  update(1.0);
}

void ActionInstant::update(double /*progress*/) {
  // Composites may call update() many times in one run, so the flag limits execute() to one call
  // until the next start.
  if (fired_) return;
  fired_ = true;
  execute();
}

}  // namespace eng
