// Zero-duration actions: they act once, at the moment a step reaches them (at once when they
// are run on their own). CallFunc's function may remove its node, stop its actions or replace
// the scene; the action that called it stops cleanly afterwards.
#pragma once

#include <functional>
#include <memory>

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace eng {

class Show : public ActionInstant {
 public:
  static std::shared_ptr<Show> create() { return std::make_shared<Show>(); }

 protected:
  void execute() override;
};

class Hide : public ActionInstant {
 public:
  static std::shared_ptr<Hide> create() { return std::make_shared<Hide>(); }

 protected:
  void execute() override;
};

// Removes the target from its parent (with cleanup by default: its actions, schedules and
// listeners stop too).
class RemoveSelf : public ActionInstant {
 public:
  explicit RemoveSelf(bool cleanup) : cleanup_(cleanup) {}
  static std::shared_ptr<RemoveSelf> create(bool cleanup = true) {
    return std::make_shared<RemoveSelf>(cleanup);
  }

 protected:
  void execute() override;

 private:
  bool cleanup_;
};

// Puts the target at a position (parent's units).
class Place : public ActionInstant {
 public:
  explicit Place(Vec2 position) : position_(position) {}
  static std::shared_ptr<Place> create(Vec2 position) { return std::make_shared<Place>(position); }

 protected:
  void execute() override;

 private:
  Vec2 position_;
};

class CallFunc : public ActionInstant {
 public:
  explicit CallFunc(std::function<void()> function) : function_(std::move(function)) {}
  // An empty function is allowed and does nothing.
  static std::shared_ptr<CallFunc> create(std::function<void()> function) {
    return std::make_shared<CallFunc>(std::move(function));
  }

 protected:
  void execute() override;

 private:
  std::function<void()> function_;
};

}  // namespace eng
