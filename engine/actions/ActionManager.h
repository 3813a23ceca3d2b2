// Runs the actions of every node: the director steps it once per frame. Actions of one node
// are stepped in the order they were run, nodes in the order they got their first action. An
// action run while the manager is stepping (from a call-back) starts counting in the next frame;
// actions stopped meanwhile are dropped after the step, so call-backs may stop, run, remove and
// replace freely. Owns the actions it runs; a node's actions go when the node goes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace eng {

class Action;
class Node;

class ActionManager {
 public:
  ActionManager() = default;
  ~ActionManager();
  ActionManager(const ActionManager&) = delete;
  ActionManager& operator=(const ActionManager&) = delete;

  // Starts `action` on `target`. Unless `paused`, zero-duration steps at its head act at once.
  // Null input, or an action already running somewhere, is refused with an error line.
  Action* addAction(std::shared_ptr<Action> action, Node* target, bool paused);
  // Stops one action (it tidies up on its target first).
  void removeAction(Action* action);
  void removeActionByTag(int tag, Node* target);
  void removeAllActionsFromTarget(Node* target);
  // The target is being destroyed: its actions end without touching it.
  void cancelAllActionsFromTarget(Node* target);
  void removeAllActions();

  Action* getActionByTag(int tag, const Node* target) const;
  std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
  std::size_t getTargetCount() const;

  // A paused target's actions keep their state until resumed; on resume, actions that were run
  // while paused take their first (zero-length) step.
  void pauseTarget(Node* target);
  void resumeTarget(Node* target);

  // Opens the frame: actions run from now until this frame's update() wait for the next frame.
  void beginFrame();
  void update(float dt);

 private:
  struct Element {
    Node* target = nullptr;  // null once the target is gone
    std::vector<std::shared_ptr<Action>> actions;
    bool paused = false;
  };

  Element* find(const Node* target) const;
  void beginAction(Action* action);
  void compact();

  std::vector<std::unique_ptr<Element>> elements_;
  std::unordered_map<const Node*, Element*> byTarget_;
  std::uint64_t updateSerial_ = 0;
  bool updating_ = false;
  bool frameOpen_ = false;
  bool needsCompact_ = false;
};

}  // namespace eng
