// Actions made of actions: a sequence (one after another, each starting with the time the one
// before left over), a spawn (all at once, done when the longest is), a repeat (an unsigned
// 32-bit count; 4294967295 is legal and costs nothing up front) and a repeat for ever. They own
// their parts. A repeat runs at most kMaxInstantPasses passes in one step (the rest follow in
// later steps), so a repeat of nothing but call-backs cannot hang a frame; a repeat for ever of
// zero-length content runs once per step.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/actions/Action.h"

namespace eng {

using FiniteActionPtr = std::shared_ptr<FiniteTimeAction>;

inline constexpr int kMaxInstantPasses = 1024;

class Sequence : public FiniteTimeAction {
 public:
  explicit Sequence(std::vector<FiniteActionPtr> actions);
  // Null entries are dropped with an error line; an empty sequence ends at once.
  static std::shared_ptr<Sequence> create(std::initializer_list<FiniteActionPtr> actions);
  static std::shared_ptr<Sequence> create(std::vector<FiniteActionPtr> actions);

  void startWithTarget(Node* target) override;
  void advanceTo(double seconds) override;
  void update(double progress) override;
  void stop() override;
  void cancel() override;

 private:
  bool enterCurrent();
  std::vector<FiniteActionPtr> actions_;
  std::vector<double> starts_;  // start of each part, seconds from the sequence's start
  std::size_t current_ = 0;
  bool currentStarted_ = false;
};

class Spawn : public FiniteTimeAction {
 public:
  explicit Spawn(std::vector<FiniteActionPtr> actions);
  static std::shared_ptr<Spawn> create(std::initializer_list<FiniteActionPtr> actions);
  static std::shared_ptr<Spawn> create(std::vector<FiniteActionPtr> actions);

  void startWithTarget(Node* target) override;
  void advanceTo(double seconds) override;
  void update(double progress) override;
  void stop() override;
  void cancel() override;

 private:
  std::vector<FiniteActionPtr> actions_;
};

class Repeat : public FiniteTimeAction {
 public:
  Repeat(FiniteActionPtr action, std::uint32_t times);
  static std::shared_ptr<Repeat> create(FiniteActionPtr action, std::uint32_t times);

  void startWithTarget(Node* target) override;
  void advanceTo(double seconds) override;
  void update(double progress) override;
  void stop() override;
  void cancel() override;
  std::uint64_t getPassesDone() const { return passes_; }

 private:
  void beginPass();
  FiniteActionPtr inner_;
  std::uint64_t times_;
  std::uint64_t passes_ = 0;
  bool passStarted_ = false;
};

// Never finishes; only a stop ends it. It cannot go into a sequence or be eased.
class RepeatForever : public Action {
 public:
  explicit RepeatForever(FiniteActionPtr action);
  static std::shared_ptr<RepeatForever> create(FiniteActionPtr action);

  void startWithTarget(Node* target) override;
  void advanceTo(double seconds) override;
  void stop() override;
  void cancel() override;

 private:
  FiniteActionPtr inner_;
  double passStart_ = 0.0;
  std::uint64_t passes_ = 0;
  bool passStarted_ = false;
};

}  // namespace eng
