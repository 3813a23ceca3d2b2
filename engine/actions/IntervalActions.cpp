/*
 * Turns progress into property values on the target node. The create functions check durations and
 * jump counts, startWithTarget records the node's current state, and update computes the value
 * from that record and the progress. Nothing is accumulated between steps, so a skipped or
 * repeated step does no harm. The start must come before the first update, because it sets both
 * the target and the starting values.
 */
#include "engine/actions/IntervalActions.h"

#include <cmath>

#include "engine/actions/ActionChecks.h"
#include "engine/scene/Node.h"

namespace eng {

std::shared_ptr<DelayTime> DelayTime::create(float seconds) {
  return std::make_shared<DelayTime>(checkedDuration(seconds, "DelayTime"));
}

std::shared_ptr<MoveBy> MoveBy::create(float seconds, Vec2 delta) {
  return std::make_shared<MoveBy>(checkedDuration(seconds, "MoveBy"), delta);
}

void MoveBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getPosition();
}

void MoveBy::update(double p) {
  target_->setPosition(start_.x + static_cast<float>(delta_.x * p),
                       start_.y + static_cast<float>(delta_.y * p));
}

std::shared_ptr<MoveTo> MoveTo::create(float seconds, Vec2 position) {
  return std::make_shared<MoveTo>(checkedDuration(seconds, "MoveTo"), position);
}

void MoveTo::startWithTarget(Node* target) {
  MoveBy::startWithTarget(target);
  // Needs the start_ that MoveBy has just read. It is worked out at every start, so a repeated
  // MoveTo sets off from wherever the node then is.
  delta_ = end_ - start_;
}

void MoveTo::update(double p) {
  // Tests for equality, not >= 1, so an ease that overshoots can carry the node past end_ and
  // back.
  if (p == 1.0) {
    target_->setPosition(end_);  // land exactly, whatever the float sums say
    return;
  }
  MoveBy::update(p);
}

std::shared_ptr<ScaleTo> ScaleTo::create(float seconds, float scale) {
  return std::make_shared<ScaleTo>(checkedDuration(seconds, "ScaleTo"), scale, scale);
}

std::shared_ptr<ScaleTo> ScaleTo::create(float seconds, float scaleX, float scaleY) {
  return std::make_shared<ScaleTo>(checkedDuration(seconds, "ScaleTo"), scaleX, scaleY);
}

void ScaleTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  startX_ = target->getScaleX();
  startY_ = target->getScaleY();
}

void ScaleTo::update(double p) {
  if (p == 1.0) {
    target_->setScale(endX_, endY_);
    return;
  }
  target_->setScale(static_cast<float>(startX_ + (endX_ - startX_) * p),
                    static_cast<float>(startY_ + (endY_ - startY_) * p));
}

std::shared_ptr<ScaleBy> ScaleBy::create(float seconds, float factor) {
  return std::make_shared<ScaleBy>(checkedDuration(seconds, "ScaleBy"), factor, factor);
}

std::shared_ptr<ScaleBy> ScaleBy::create(float seconds, float factorX, float factorY) {
  return std::make_shared<ScaleBy>(checkedDuration(seconds, "ScaleBy"), factorX, factorY);
}

void ScaleBy::startWithTarget(Node* target) {
  ScaleTo::startWithTarget(target);
  // Computed from the factor at each start, so repeats compound: scale 2 with factor 1.5 ends at
  // 3, and the next run at 4.5.
  endX_ = startX_ * factorX_;
  endY_ = startY_ * factorY_;
}

std::shared_ptr<RotateTo> RotateTo::create(float seconds, float degrees) {
  return std::make_shared<RotateTo>(checkedDuration(seconds, "RotateTo"), degrees);
}

void RotateTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getRotation();
  // remainder yields -180..180, which is the short way round: from 350 to 10 the raw difference of
  // -340 becomes 20.
  diff_ = static_cast<float>(std::remainder(static_cast<double>(end_) - start_, 360.0));
}

void RotateTo::update(double p) {
  // The steps may run past a full turn, such as 350 towards 370; the last one writes the requested
  // angle, here 10.
  if (p == 1.0) {
    target_->setRotation(end_);
    return;
  }
  target_->setRotation(static_cast<float>(start_ + diff_ * p));
}

std::shared_ptr<RotateBy> RotateBy::create(float seconds, float degrees) {
  return std::make_shared<RotateBy>(checkedDuration(seconds, "RotateBy"), degrees);
}

void RotateBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getRotation();
}

void RotateBy::update(double p) { target_->setRotation(static_cast<float>(start_ + delta_ * p)); }

std::shared_ptr<FadeTo> FadeTo::create(float seconds, std::uint8_t opacity) {
  return std::make_shared<FadeTo>(checkedDuration(seconds, "FadeTo"), opacity);
}

void FadeTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getOpacity();
}

void FadeTo::update(double p) {
  const double value = start_ + (static_cast<double>(end_) - start_) * p;
  // An overshooting ease can push the value out of the byte range. Fading from 0 to 255 at
  // progress 1.1 gives 280.5, which must be held at 255 before the narrowing cast.
  const double clamped = value < 0.0 ? 0.0 : (value > 255.0 ? 255.0 : value);
  target_->setOpacity(static_cast<std::uint8_t>(std::lround(clamped)));
}

std::shared_ptr<JumpBy> JumpBy::create(float seconds, Vec2 delta, float height, int jumps) {
  return std::make_shared<JumpBy>(checkedDuration(seconds, "JumpBy"), delta, height,
                                  checkedCount(jumps, "JumpBy"));
}

void JumpBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getPosition();
}

void JumpBy::update(double p) {
  // Each hop is the parabola 4h·f·(1 − f) over its share f of the duration.
  const double hops = p * jumps_;
  // The fraction within the current hop: with 2 jumps, progress 0.75 gives hops = 1.5 and f = 0.5,
  // the top of the second hop, where the lift equals height_.
  const double f = hops - std::floor(hops);
  // From progress 1 on there is no lift, so an overshooting ease slides past the end without
  // starting another hop.
  const double lift = (p >= 1.0 || jumps_ == 0) ? 0.0 : 4.0 * height_ * f * (1.0 - f);
  target_->setPosition(start_.x + static_cast<float>(delta_.x * p),
                       start_.y + static_cast<float>(delta_.y * p + lift));
}

std::shared_ptr<JumpTo> JumpTo::create(float seconds, Vec2 position, float height, int jumps) {
  return std::make_shared<JumpTo>(checkedDuration(seconds, "JumpTo"), position, height,
                                  checkedCount(jumps, "JumpTo"));
}

void JumpTo::startWithTarget(Node* target) {
  JumpBy::startWithTarget(target);
  // JumpBy's start must run first, as it supplies start_; update then works as for a relative
  // jump.
  delta_ = end_ - start_;
}

}  // namespace eng
