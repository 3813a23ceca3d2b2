// Timed calls: once after a delay, repeated at an interval (with a count and a first delay),
// and per-frame updates, grouped by an owner (usually a Node) so they can be paused, resumed and
// dropped together. Time comes only from update(dt); nothing here reads a clock. Repeats are
// drift-free: each next call is due one interval after the previous one was due, not after it
// happened. Calls may schedule and unschedule (themselves included) while they run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

// A repeat count meaning "for ever" (the largest 32-bit count).
inline constexpr unsigned kRepeatForever = 0xFFFFFFFFu;

class Scheduler {
 public:
  using Callback = std::function<void(float dt)>;
  // The key under which Node::scheduleUpdate registers its per-frame update.
  static const std::string kUpdateKey;

  Scheduler() = default;
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Calls `callback` every `interval` seconds (0 = every frame), `repeat` more times after the
  // first call (kRepeatForever: for ever); the first call comes `delay` seconds from now, or
  // `interval` seconds from now when `delay` is 0. `dt` is the time since the previous call (since
  // scheduling, for the first). A key already scheduled for `owner` is replaced. A call scheduled
  // from inside a call is first considered in the next update. An empty callback or key, or a
  // negative or non-finite time, is refused with an error line and changes nothing (a key already
  // scheduled stays); returns whether the call was scheduled.
  bool schedule(Callback callback, const void* owner, float interval, unsigned repeat, float delay,
                const std::string& key, bool paused = false);
  void unschedule(const std::string& key, const void* owner);
  void unscheduleAllForTarget(const void* owner);
  void unscheduleAll();
  bool isScheduled(const std::string& key, const void* owner) const;

  // A paused owner's calls keep their remaining time until resumed.
  void pauseTarget(const void* owner);
  void resumeTarget(const void* owner);

  // Advances every live, unpaused call by `dt` seconds and fires what is due, in the order the
  // calls were scheduled. A call that is late by several intervals fires for each (at most
  // kMaxCatchUp times in one update; beyond that it skips ahead).
  void update(float dt);

  std::size_t getTimerCount() const;
  static constexpr int kMaxCatchUp = 16;

 private:
  struct Timer {
    Callback callback;
    const void* owner = nullptr;
    std::string key;
    double interval = 0.0;
    double elapsed = 0.0;         // timer time since scheduling (advances only while unpaused)
    double nextDue = 0.0;         // timer time of the next call
    double lastCall = 0.0;        // timer time of the previous call
    std::uint64_t callsLeft = 0;  // after the next one; ignored when forever
    bool forever = false;
    bool paused = false;
    bool dead = false;
  };

  void compact();
  Timer* find(const std::string& key, const void* owner) const;

  std::vector<std::unique_ptr<Timer>> timers_;
  bool updating_ = false;
  bool needsCompact_ = false;
};

}  // namespace eng
