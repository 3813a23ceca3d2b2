// The base of every timed action. An action runs on one target node and is told, each frame,
// how long it has been running (advanceTo, seconds, never decreasing); it works out its state
// from that time alone, so sequences and repeats hand exact left-over time to what follows and
// never drift. A finite action of duration d ends in the first step whose time reaches d (within
// kTimeTolerance). Actions are created through each class's static create() and owned through
// std::shared_ptr by the ActionManager (top level) or by the composite that contains them.
#pragma once

#include <cstdint>
#include <memory>

namespace eng {

class Node;

class Action {
 public:
  static constexpr int kInvalidTag = -1;

  Action() = default;
  virtual ~Action() = default;
  Action(const Action&) = delete;
  Action& operator=(const Action&) = delete;

  Node* getTarget() const { return target_; }
  int getTag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }
  bool isDone() const { return done_; }
  // Stopped by the node or the manager before it finished.
  bool isStopped() const { return stopped_; }
  // Seconds since the action started.
  double getElapsed() const { return elapsed_; }

  // --- Driven by the ActionManager and by composites --------------------------------------
  virtual void startWithTarget(Node* target);
  // One frame step of `dt` seconds.
  void step(double dt) { advanceTo(elapsed_ + dt); }
  // Brings the action to `seconds` since its start.
  virtual void advanceTo(double seconds) = 0;
  // Ends the action while its target is alive (when it finished or was stopped); actions that
  // leave something behind on the target (a restored frame) do it here.
  virtual void stop() { stopped_ = true; }
  // Ends the action because its target is going away: it must not touch the target again.
  virtual void cancel() { stopped_ = true; }

  // Set by the manager while it holds the action, so one action cannot run on two nodes.
  bool isAttached() const { return attached_; }
  void setAttached(bool attached) { attached_ = attached; }
  // Which manager update the action was added in (it is first stepped in the next one).
  std::uint64_t getAddedInUpdate() const { return addedInUpdate_; }
  void setAddedInUpdate(std::uint64_t serial) { addedInUpdate_ = serial; }
  bool hasBegun() const { return begun_; }
  void setBegun() { begun_ = true; }

 protected:
  Node* target_ = nullptr;
  double elapsed_ = 0.0;
  bool done_ = false;
  bool stopped_ = false;

 private:
  int tag_ = kInvalidTag;
  bool attached_ = false;
  bool begun_ = false;
  std::uint64_t addedInUpdate_ = 0;
};

// An action with a known duration (seconds), which can go into sequences, spawns and repeats
// and be eased. update(progress) shows the state at a fraction of the duration; easings pass
// fractions outside 0..1 (overshoot) and leaves extrapolate them.
class FiniteTimeAction : public Action {
 public:
  double getDuration() const { return duration_; }
  virtual void update(double progress) = 0;

 protected:
  explicit FiniteTimeAction(double duration) : duration_(duration > 0.0 ? duration : 0.0) {}
  double duration_;
};

// A leaf action spread over its duration: at time t it shows update(t / duration) and at the end
// update(1). A duration of 0 takes effect at once.
class ActionInterval : public FiniteTimeAction {
 public:
  void advanceTo(double seconds) override;

 protected:
  explicit ActionInterval(double duration) : FiniteTimeAction(duration) {}
};

// A zero-duration action that does its one thing when it is reached.
class ActionInstant : public FiniteTimeAction {
 public:
  void startWithTarget(Node* target) override;
  void advanceTo(double seconds) override;
  void update(double progress) override;

 protected:
  ActionInstant() : FiniteTimeAction(0.0) {}
  virtual void execute() = 0;

 private:
  bool fired_ = false;
};

}  // namespace eng
