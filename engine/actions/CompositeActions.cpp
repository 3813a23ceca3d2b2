/*
 * Composites run child actions on one target and translate their own clock into each child's.
 * There are two routes down: advanceTo() passes seconds and marks the composite done when its
 * children are, while update() passes a fraction of the duration and never marks it done. Both
 * need startWithTarget() first, which resets the position. A child may run a call-back that stops
 * the composite itself, so stopped_ is tested between child calls and the method leaves without
 * touching further children.
 */
#include "engine/actions/CompositeActions.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/scheduler/TimeTolerance.h"

namespace eng {
namespace {

// Nulls are removed once at construction, which lets the other methods use children without
// checking.
std::vector<FiniteActionPtr> withoutNulls(std::vector<FiniteActionPtr> actions, const char* what) {
  const auto nulls = std::count(actions.begin(), actions.end(), nullptr);
  if (nulls > 0) {
    Log::printf(LogLevel::Error, "actions", "%s: %d of its %zu actions are null; they are left out", what,
                static_cast<int>(nulls), actions.size());
    actions.erase(std::remove(actions.begin(), actions.end(), nullptr), actions.end());
  }
  return actions;
}

double sumOfDurations(const std::vector<FiniteActionPtr>& actions) {
  double sum = 0.0;
  for (const auto& a : actions) sum += a->getDuration();
  return sum;
}

double longestDuration(const std::vector<FiniteActionPtr>& actions) {
  double longest = 0.0;
  for (const auto& a : actions) longest = std::max(longest, a->getDuration());
  return longest;
}

FiniteActionPtr orEmpty(FiniteActionPtr action, const char* what) {
  if (action) return action;
  Log::printf(LogLevel::Error, "actions", "%s: the action to repeat is null; it repeats nothing", what);
  // An empty sequence has duration 0 and is done on its first advance, so inner_ is never null.
  return Sequence::create({});
}

}  // namespace

// --- Sequence --------------------------------------------------------------------------------

Sequence::Sequence(std::vector<FiniteActionPtr> actions)
    : FiniteTimeAction(0.0), actions_(withoutNulls(std::move(actions), "Sequence")) {
  duration_ = sumOfDurations(actions_);
  double start = 0.0;
  for (const auto& a : actions_) {
    // Parts of 1 s and 2 s get the starts 0 and 1, and the sequence lasts 3 s.
    starts_.push_back(start);
    start += a->getDuration();
  }
}

std::shared_ptr<Sequence> Sequence::create(std::initializer_list<FiniteActionPtr> actions) {
  return std::make_shared<Sequence>(std::vector<FiniteActionPtr>(actions));
}

std::shared_ptr<Sequence> Sequence::create(std::vector<FiniteActionPtr> actions) {
  return std::make_shared<Sequence>(std::move(actions));
}

void Sequence::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  current_ = 0;
  currentStarted_ = false;
}

// Starts the current part only when it is reached, so it sees the target as the earlier parts left
// it. Returns false if the sequence has been stopped, and the caller must then leave.
bool Sequence::enterCurrent() {
  if (!currentStarted_) {
    actions_[current_]->startWithTarget(target_);
    currentStarted_ = true;
  }
  return !stopped_;
}

void Sequence::advanceTo(double seconds) {
  elapsed_ = seconds;
  if (done_) return;
  // One call can finish several parts: with parts of 1 s and 2 s, a call at 1.25 s ends the first
  // and gives the second 0.25 s.
  while (current_ < actions_.size()) {
    if (!enterCurrent()) return;
    FiniteTimeAction* part = actions_[current_].get();
    // Each part's clock is the sequence's clock minus the part's start, so the time a part
    // overshoots its end is exactly what the next one begins with.
    part->advanceTo(std::max(0.0, seconds - starts_[current_]));
    if (stopped_) return;
    if (!part->isDone()) return;
    part->stop();
    ++current_;
    currentStarted_ = false;
  }
  done_ = true;
}

void Sequence::update(double progress) {
  const double t = progress * duration_;
  while (current_ < actions_.size()) {
    if (!enterCurrent()) return;
    FiniteTimeAction* part = actions_[current_].get();
    const double d = part->getDuration();
    const bool last = current_ + 1 == actions_.size();
    // The last part is never closed here, so an overshooting fraction reaches it: with parts of 1
    // s and 2 s, progress 1.1 gives t = 3.3 and the second part gets 1.15. Earlier parts are
    // finished at exactly 1 and are not entered again if t falls back.
    if (!last && t >= starts_[current_] + d - kTimeTolerance) {
      part->update(1.0);
      if (stopped_) return;
      part->stop();
      ++current_;
      currentStarted_ = false;
      continue;
    }
    part->update(d > 0.0 ? (t - starts_[current_]) / d : 1.0);
    return;
  }
}

void Sequence::stop() {
  FiniteTimeAction::stop();
  // Only a started part has anything to tidy up; after the last part current_ is past the end.
  if (current_ < actions_.size() && currentStarted_ && !actions_[current_]->isStopped()) {
    actions_[current_]->stop();
  }
}

void Sequence::cancel() {
  FiniteTimeAction::cancel();
  for (auto& a : actions_) a->cancel();
}

// --- Spawn -----------------------------------------------------------------------------------

Spawn::Spawn(std::vector<FiniteActionPtr> actions)
    : FiniteTimeAction(0.0), actions_(withoutNulls(std::move(actions), "Spawn")) {
  duration_ = longestDuration(actions_);
}

std::shared_ptr<Spawn> Spawn::create(std::initializer_list<FiniteActionPtr> actions) {
  return std::make_shared<Spawn>(std::vector<FiniteActionPtr>(actions));
}

std::shared_ptr<Spawn> Spawn::create(std::vector<FiniteActionPtr> actions) {
  return std::make_shared<Spawn>(std::move(actions));
}

void Spawn::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  for (auto& a : actions_) {
    a->startWithTarget(target);
    // A child that stops the spawn while starting leaves the later children unstarted.
    if (stopped_) return;
  }
}

void Spawn::advanceTo(double seconds) {
  elapsed_ = seconds;
  if (done_) return;
  bool allDone = true;
  for (auto& a : actions_) {
    // Children that finished earlier have already been stopped and must not be advanced again.
    if (a->isDone()) continue;
    a->advanceTo(seconds);
    if (stopped_) return;
    if (a->isDone()) {
      a->stop();
    } else {
      allDone = false;
    }
  }
  done_ = allDone;
}

void Spawn::update(double progress) {
  for (auto& a : actions_) {
    const double d = a->getDuration();
    double p = progress;
    // A shorter child runs at its own speed and then holds its end: 1 s inside a 4 s spawn gets
    // 0.5 at progress 0.125 and 1 from 0.25 on. Children as long as the spawn take the fraction
    // unchanged, overshoot included.
    if (d < duration_ - kTimeTolerance) p = d > 0.0 ? std::min(progress * duration_ / d, 1.0) : 1.0;
    a->update(p);
    if (stopped_) return;
  }
}

void Spawn::stop() {
  FiniteTimeAction::stop();
  for (auto& a : actions_) {
    if (!a->isStopped()) a->stop();
  }
}

void Spawn::cancel() {
  FiniteTimeAction::cancel();
  for (auto& a : actions_) a->cancel();
}

// --- Repeat ----------------------------------------------------------------------------------

Repeat::Repeat(FiniteActionPtr action, std::uint32_t times)
    : FiniteTimeAction(0.0), inner_(orEmpty(std::move(action), "Repeat")), times_(times) {
  duration_ = inner_->getDuration() * static_cast<double>(times_);
}

std::shared_ptr<Repeat> Repeat::create(FiniteActionPtr action, std::uint32_t times) {
  return std::make_shared<Repeat>(std::move(action), times);
}

void Repeat::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  passes_ = 0;
  passStarted_ = false;
}

void Repeat::beginPass() {
  inner_->startWithTarget(target_);
  passStarted_ = true;
}

void Repeat::advanceTo(double seconds) {
  elapsed_ = seconds;
  if (done_) return;
  if (times_ == 0) {
    done_ = true;
    return;
  }
  const double d = inner_->getDuration();
  // Limits how many passes one call may run. If the limit is reached, passes_ keeps the position
  // and the next call goes on from there.
  for (int pass = 0; pass < kMaxInstantPasses; ++pass) {
    // With passes of 0.5 s, a call at 1.25 s finishes two and gives the third 0.25 s.
    if (!passStarted_) beginPass();
    if (stopped_) return;
    // Pass k starts at k·d exactly: no sum of pass lengths, so no drift over many passes.
    inner_->advanceTo(std::max(0.0, seconds - static_cast<double>(passes_) * d));
    if (stopped_) return;
    if (!inner_->isDone()) return;
    inner_->stop();
    passStarted_ = false;
    if (++passes_ >= times_) {
      done_ = true;
      return;
    }
  }
}

void Repeat::update(double progress) {
  if (times_ == 0) return;
  const double d = inner_->getDuration();
  const double t = progress * duration_;
  // The last pass is the default, for progress of 1 or more and for content without duration,
  // where t / d cannot be used.
  std::uint64_t pass = times_ - 1;
  if (d > 0.0 && progress < 1.0) {
    // With 4 passes of 0.5 s, progress 0.6 gives t = 1.2 and pass 2, shown at (1.2 - 1.0) / 0.5 =
    // 0.4. The clamp keeps a negative fraction in pass 0.
    pass = static_cast<std::uint64_t>(std::clamp(std::floor(t / d), 0.0, static_cast<double>(times_ - 1)));
  }
  if (pass != passes_) {
    if (passStarted_) {
      // The pass being left is brought to its end and stopped before another starts. Passes jumped
      // over within one call are not played.
      inner_->update(1.0);
      if (stopped_) return;
      inner_->stop();
    }
    passes_ = pass;
    passStarted_ = false;
  }
  if (!passStarted_) beginPass();
  if (stopped_) return;
  inner_->update(d > 0.0 && progress < 1.0 ? (t - static_cast<double>(pass) * d) / d : 1.0);
}

void Repeat::stop() {
  FiniteTimeAction::stop();
  // Between passes the inner action has already been stopped, so only an open pass is closed.
  if (passStarted_ && !inner_->isStopped()) inner_->stop();
}

void Repeat::cancel() {
  FiniteTimeAction::cancel();
  inner_->cancel();
}

// --- RepeatForever ---------------------------------------------------------------------------

RepeatForever::RepeatForever(FiniteActionPtr action) : inner_(orEmpty(std::move(action), "RepeatForever")) {}

std::shared_ptr<RepeatForever> RepeatForever::create(FiniteActionPtr action) {
  return std::make_shared<RepeatForever>(std::move(action));
}

void RepeatForever::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  passStart_ = 0.0;
  passes_ = 0;
  passStarted_ = false;
}

void RepeatForever::advanceTo(double seconds) {
  // Nothing here sets done_, so the action runs until stop() or cancel().
  elapsed_ = seconds;
  const double d = inner_->getDuration();
  for (int pass = 0; pass < kMaxInstantPasses; ++pass) {
    if (!passStarted_) {
      inner_->startWithTarget(target_);
      passStarted_ = true;
      if (stopped_) return;
    }
    inner_->advanceTo(std::max(0.0, seconds - passStart_));
    if (stopped_) return;
    // An unfinished pass stays open, and the next call continues it from the same passStart_.
    if (!inner_->isDone()) return;
    inner_->stop();
    passStarted_ = false;
    ++passes_;
    if (d <= kTimeTolerance) {
      // Content that takes no time runs once per step, or a frame would never end.
      passStart_ = seconds;
      return;
    }
    // Multiplying the count avoids adding up rounding errors: after three passes of 0.5 s the next
    // starts at 1.5.
    passStart_ = static_cast<double>(passes_) * d;
  }
}

void RepeatForever::stop() {
  Action::stop();
  if (passStarted_ && !inner_->isStopped()) inner_->stop();
}

void RepeatForever::cancel() {
  Action::cancel();
  inner_->cancel();
}

}  // namespace eng
