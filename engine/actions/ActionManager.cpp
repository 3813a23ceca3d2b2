/*
 * Keeps one element per target, with its list of actions, and a map from target to element for
 * lookup. A new action is started and given a zero-length step at once, then update() advances it
 * by the frame time until it is done or stopped. Removal only marks actions; compact() is the one
 * place that takes them out of the lists, and it waits until no update is running. That delay is
 * what keeps the indexes used in update() valid while call-backs change the lists.
 */
#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/scene/ReleasePool.h"

namespace eng {

ActionManager::~ActionManager() {
  // The targets may be going away too, so actions are cancelled rather than stopped and leave them
  // alone.
  for (auto& element : elements_) {
    for (auto& action : element->actions) action->cancel();
  }
}

ActionManager::Element* ActionManager::find(const Node* target) const {
  auto it = byTarget_.find(target);
  return it == byTarget_.end() ? nullptr : it->second;
}

Action* ActionManager::addAction(std::shared_ptr<Action> action, Node* target, bool paused) {
  if (!action) {
    Log::error("actions", "runAction: the action is null; nothing runs");
    return nullptr;
  }
  if (!target) {
    Log::error("actions", "runAction: the target node is null; nothing runs");
    return nullptr;
  }
  if (action->isAttached()) {
    Log::error("actions", "runAction: this action already runs on a node; create a new one for each node");
    return nullptr;
  }
  Element* element = find(target);
  if (!element) {
    // Each element is allocated on its own, so the pointers in the map stay valid when elements_
    // grows.
    elements_.push_back(std::make_unique<Element>());
    element = elements_.back().get();
    element->target = target;
    // The paused argument counts only for a target's first action; later ones follow the state the
    // element already has.
    element->paused = paused;
    byTarget_[target] = element;
  }
  Action* raw = action.get();
  raw->setAttached(true);
  // An action added inside an open frame or a running update carries that serial and is skipped by
  // it. Serial 0 matches no update, because the counter is raised before its first use, so an
  // action added at other times is stepped by the next update.
  raw->setAddedInUpdate(updating_ || frameOpen_ ? updateSerial_ : 0);
  raw->startWithTarget(target);
  element->actions.push_back(std::move(action));
  if (!element->paused) beginAction(raw);
  return raw;
}

void ActionManager::beginAction(Action* action) {
  // Zero-duration steps at the head (show, place, a call-back) act now, not a frame later.
  ReleaseGuard keepAlive;
  action->setBegun();
  action->step(0.0);
  // An action that finished by itself still needs stop() for its tidying up; one stopped by its
  // own call-back has already had it.
  if (action->isDone() && !action->isStopped()) action->stop();
  if (action->isDone() || action->isStopped()) {
    needsCompact_ = true;
    if (!updating_) compact();
  }
}

void ActionManager::removeAction(Action* action) {
  if (!action || !action->isAttached()) return;
  if (Node* target = action->getTarget()) {
    if (Element* element = find(target)) {
      // The pointer comparison finds the action in its target's list; one that is already done or
      // stopped is not stopped a second time.
      for (auto& a : element->actions) {
        if (a.get() == action && !a->isStopped() && !a->isDone()) a->stop();
      }
    }
  }
  needsCompact_ = true;
  if (!updating_) compact();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
  Element* element = find(target);
  if (!element) return;
  for (auto& a : element->actions) {
    if (a->getTag() == tag && !a->isStopped() && !a->isDone()) {
      a->stop();
      // Only the first live action with this tag is stopped; others sharing the tag keep running.
      break;
    }
  }
  needsCompact_ = true;
  if (!updating_) compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
  Element* element = find(target);
  if (!element) return;
  // Indexing, not iterators: stopping an action may run another onto this target.
  for (std::size_t i = 0; i < element->actions.size(); ++i) {
    Action* a = element->actions[i].get();
    if (!a->isStopped() && !a->isDone()) a->stop();
  }
  needsCompact_ = true;
  if (!updating_) compact();
}

void ActionManager::cancelAllActionsFromTarget(Node* target) {
  Element* element = find(target);
  if (!element) return;
  for (auto& a : element->actions) a->cancel();
  // The null target ends any loop now stepping this element and marks it for compact(). Dropping
  // the map entry at once means a later action on the same address gets a fresh element.
  element->target = nullptr;
  byTarget_.erase(target);
  needsCompact_ = true;
  if (!updating_) compact();
}

void ActionManager::removeAllActions() {
  for (auto& element : elements_) {
    // Cancels instead of stopping, so nothing is restored on the targets.
    for (auto& a : element->actions) a->cancel();
    element->target = nullptr;
  }
  byTarget_.clear();
  needsCompact_ = true;
  if (!updating_) compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
  Element* element = find(target);
  if (!element) return nullptr;
  for (auto& a : element->actions) {
    if (a->getTag() == tag && !a->isStopped() && !a->isDone()) return a.get();
  }
  return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
  Element* element = find(target);
  if (!element) return 0;
  return static_cast<std::size_t>(
      std::count_if(element->actions.begin(), element->actions.end(),
                    [](const auto& a) { return !a->isStopped() && !a->isDone(); }));
}

std::size_t ActionManager::getTargetCount() const { return byTarget_.size(); }

void ActionManager::pauseTarget(Node* target) {
  if (Element* element = find(target)) element->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
  Element* element = find(target);
  if (!element || !element->paused) return;
  element->paused = false;
  // The target is tested on each turn because a first step may run a call-back that destroys the
  // node.
  for (std::size_t i = 0; i < element->actions.size() && element->target; ++i) {
    Action* a = element->actions[i].get();
    if (!a->hasBegun() && !a->isStopped()) beginAction(a);
  }
}

void ActionManager::beginFrame() {
  // With beginFrame() giving serial 5, actions added before this frame's update carry 5 and are
  // passed over by it; the following frame has serial 6 and steps them.
  ++updateSerial_;
  frameOpen_ = true;
}

void ActionManager::update(float dt) {
  // Written as a negated comparison so that NaN is rejected along with negative steps.
  if (!(dt >= 0.0f)) {
    Log::printf(LogLevel::Error, "actions", "update: time step %g is negative or not a number; ignored",
                static_cast<double>(dt));
    return;
  }
  ReleaseGuard keepAlive;
  const bool wasUpdating = updating_;
  updating_ = true;
  // A frame opened by beginFrame() already has its serial; an update without one takes a new
  // number.
  const std::uint64_t serial = frameOpen_ ? updateSerial_ : ++updateSerial_;
  frameOpen_ = false;
  // Sizes are read afresh each turn: call-backs may add elements and actions (which wait for the
  // next update), but nothing is erased until compact().
  for (std::size_t i = 0; i < elements_.size(); ++i) {
    Element* element = elements_[i].get();
    if (element->paused) continue;
    for (std::size_t k = 0; k < element->actions.size() && element->target; ++k) {
      Action* a = element->actions[k].get();
      if (a->isStopped() || a->isDone() || a->getAddedInUpdate() == serial) continue;
      if (!a->hasBegun()) a->setBegun();
      a->step(dt);
      if (a->isDone() && !a->isStopped()) {
        a->stop();
        // The action stays in the list, since erasing it here would shift the indexes of both
        // loops.
        needsCompact_ = true;
      } else if (a->isStopped()) {
        needsCompact_ = true;
      }
      // The action just stepped may have paused its own target, and the remaining actions must
      // then keep their state.
      if (element->paused) break;
    }
  }
  // A nested update restores the outer flag and leaves compacting to the outer call, whose loops
  // are still using the lists.
  updating_ = wasUpdating;
  if (!updating_) compact();
}

void ActionManager::compact() {
  if (!needsCompact_) return;
  // Cleared before any work, so a removal made by a destructor below can ask for another pass and
  // have it run.
  needsCompact_ = false;
  // Finished actions are moved out before they are destroyed: their destructors (a call-back's
  // captures) may release nodes, which come back here to drop their own actions.
  std::vector<std::shared_ptr<Action>> finished;
  std::vector<std::unique_ptr<Element>> emptied;
  for (auto& element : elements_) {
    auto& actions = element->actions;
    // The partition is stable because the list order is the order of stepping.
    auto it = std::stable_partition(actions.begin(), actions.end(),
                                    [](const auto& a) { return !a->isStopped() && !a->isDone(); });
    for (auto moved = it; moved != actions.end(); ++moved) {
      (*moved)->setAttached(false);
      finished.push_back(std::move(*moved));
    }
    actions.erase(it, actions.end());
  }
  auto it = std::stable_partition(elements_.begin(), elements_.end(),
                                  [](const auto& e) { return e->target && !e->actions.empty(); });
  for (auto moved = it; moved != elements_.end(); ++moved) {
    // An element with a null target has already left the map, so only live targets are erased
    // here.
    if ((*moved)->target) byTarget_.erase((*moved)->target);
    emptied.push_back(std::move(*moved));
  }
  elements_.erase(it, elements_.end());
  emptied.clear();
  // Destroyed last, when the lists and the map are consistent again and can be changed by nested
  // calls.
  finished.clear();
}

}  // namespace eng
