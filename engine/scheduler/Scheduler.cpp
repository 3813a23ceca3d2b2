/*
 * Runs timed callbacks from a list kept in scheduling order, each with a clock of its own that
 * update() moves on. Removal takes two steps: unscheduling only marks an entry dead, and compact()
 * takes the marked ones out and destroys them. While update() walks the list, updating_ holds
 * compaction back, so a callback can add or drop timers without shifting entries under the loop.
 * Outside an update, unscheduling compacts at once.
 */
#include "engine/scheduler/Scheduler.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/ReleasePool.h"
#include "engine/scheduler/TimeTolerance.h"

namespace eng {

const std::string Scheduler::kUpdateKey = "update";

// Dead entries are passed over, so a key dropped during an update is free at once, though its
// entry is still listed.
Scheduler::Timer* Scheduler::find(const std::string& key, const void* owner) const {
  for (const auto& timer : timers_) {
    if (!timer->dead && timer->owner == owner && timer->key == key) return timer.get();
  }
  return nullptr;
}

bool Scheduler::schedule(Callback callback, const void* owner, float interval, unsigned repeat, float delay,
                         const std::string& key, bool paused) {
  if (!callback) {
    Log::error("scheduler", "schedule \"" + key + "\": the callback is empty; nothing scheduled");
    return false;
  }
  if (key.empty()) {
    Log::error("scheduler", "schedule: the key is empty; nothing scheduled");
    return false;
  }
  if (!std::isfinite(interval) || !std::isfinite(delay) || interval < 0.0f || delay < 0.0f) {
    Log::printf(
        LogLevel::Error, "scheduler",
        "schedule \"%s\": interval %g and delay %g must be finite and not negative; nothing scheduled",
        key.c_str(), static_cast<double>(interval), static_cast<double>(delay));
    return false;
  }
  unschedule(key, owner);
  auto timer = std::make_unique<Timer>();
  timer->callback = std::move(callback);
  timer->owner = owner;
  timer->key = key;
  timer->interval = interval;
  timer->nextDue = delay > 0.0f ? static_cast<double>(delay) : static_cast<double>(interval);
  timer->forever = repeat == kRepeatForever;
  // Counts the calls after the first: repeat 2 gives three calls, with callsLeft at 2, 1 and then
  // 0, where update() takes the call as the last.
  timer->callsLeft = repeat;
  timer->paused = paused;
  timers_.push_back(std::move(timer));
  return true;
}

void Scheduler::unschedule(const std::string& key, const void* owner) {
  if (Timer* timer = find(key, owner)) {
    timer->dead = true;
    needsCompact_ = true;
  }
  if (!updating_) compact();
}

void Scheduler::unscheduleAllForTarget(const void* owner) {
  for (auto& timer : timers_) {
    if (timer->owner == owner && !timer->dead) {
      timer->dead = true;
      needsCompact_ = true;
    }
  }
  if (!updating_) compact();
}

void Scheduler::unscheduleAll() {
  for (auto& timer : timers_) timer->dead = true;
  needsCompact_ = true;
  if (!updating_) compact();
}

bool Scheduler::isScheduled(const std::string& key, const void* owner) const {
  return find(key, owner) != nullptr;
}

void Scheduler::pauseTarget(const void* owner) {
  for (auto& timer : timers_) {
    if (timer->owner == owner) timer->paused = true;
  }
}

void Scheduler::resumeTarget(const void* owner) {
  for (auto& timer : timers_) {
    if (timer->owner == owner) timer->paused = false;
  }
}

std::size_t Scheduler::getTimerCount() const {
  return static_cast<std::size_t>(
      std::count_if(timers_.begin(), timers_.end(), [](const auto& t) { return !t->dead; }));
}

void Scheduler::compact() {
  if (!needsCompact_) return;
  // Cleared before anything is destroyed: a destructor that unschedules sets it again and gets a
  // compaction of its own.
  needsCompact_ = false;
  // Erasing runs the callbacks' destructors, which may release nodes that unschedule on their
  // way out; they find this vector consistent because the dead entries are moved out first.
  std::vector<std::unique_ptr<Timer>> dead;
  // Stable, because update() fires in list order.
  auto it = std::stable_partition(timers_.begin(), timers_.end(), [](const auto& t) { return !t->dead; });
  std::move(it, timers_.end(), std::back_inserter(dead));
  timers_.erase(it, timers_.end());
}

void Scheduler::update(float dt) {
  if (!(dt >= 0.0f) || !std::isfinite(dt)) {
    Log::printf(LogLevel::Error, "scheduler",
                "update: time step %g is not a finite, non-negative number; ignored",
                static_cast<double>(dt));
    return;
  }
  ReleaseGuard keepAlive;
  // An update() called from a callback must not compact on its way out, since the outer loop still
  // indexes the list; restoring the old value leaves that to the outer one.
  const bool wasUpdating = updating_;
  updating_ = true;
  const std::size_t count = timers_.size();  // calls scheduled from inside wait for the next update
  for (std::size_t i = 0; i < count; ++i) {
    // Scheduling from a callback can move the vector's storage but not the Timer itself, so this
    // pointer holds through the call.
    Timer* timer = timers_[i].get();
    if (timer->dead || timer->paused) continue;
    timer->elapsed += dt;
    int fired = 0;
    while (!timer->dead && !timer->paused && timer->elapsed >= timer->nextDue - kTimeTolerance) {
      const bool last = !timer->forever && timer->callsLeft == 0;
      if (last) {
        timer->dead = true;
        needsCompact_ = true;
      }
      // After a long step the first call gets the whole gap and the catch-up calls 0: interval 0.1
      // and a first step of 0.35 fire three times, with 0.35, 0 and 0, and leave nextDue at 0.4.
      const float sinceLast = static_cast<float>(timer->elapsed - timer->lastCall);
      timer->lastCall = timer->elapsed;
      if (!timer->forever && !last) --timer->callsLeft;
      timer->nextDue += timer->interval;
      // The timer entry stays in place until compact(), so the callback may unschedule itself.
      timer->callback(sinceLast);
      // An interval of 0 leaves the timer due for good, so the loop has to be left by hand.
      if (timer->interval <= 0.0) {
        timer->nextDue = timer->elapsed;  // per-frame calls come once per update
        break;
      }
      // With interval 0.001 and a first step of 0.05, sixteen calls bring nextDue to 0.017, still
      // behind, so it moves to 0.051. Skipped calls are not taken off callsLeft.
      if (++fired >= kMaxCatchUp) {
        // Hopelessly behind (an interval far below the frame time): skip ahead instead of
        // firing a burst.
        if (timer->elapsed >= timer->nextDue - kTimeTolerance)
          timer->nextDue = timer->elapsed + timer->interval;
        break;
      }
    }
  }
  updating_ = wasUpdating;
  if (!updating_) compact();
}

}  // namespace eng
