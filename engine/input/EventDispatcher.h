// Delivers touches and keys to the listeners of the running scene. Owned by the director.
// Listeners are asked in drawing order reversed: the node drawn in front first (higher z, later
// arrival, children before their parent's earlier siblings). One touch at a time: a second
// finger while one is down is ignored. Hosts inject input in view pixels through the touch*/key*
// entry points; a global switch turns all dispatch off (a touch in progress is then forgotten).
// Listeners may be added, removed or have their node removed while an event is delivered.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/input/EventListener.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace eng {

class Node;

class EventDispatcher {
 public:
  EventDispatcher() = default;
  ~EventDispatcher();
  EventDispatcher(const EventDispatcher&) = delete;
  EventDispatcher& operator=(const EventDispatcher&) = delete;

  // Registers `listener` on `node` (it hears events while the node is in the running scene).
  // Null input, or a listener already registered, is refused with an error line.
  void addEventListenerWithSceneGraphPriority(std::shared_ptr<EventListener> listener, Node* node);
  void removeEventListener(EventListener* listener);
  void removeEventListenersForTarget(Node* node);
  void removeAllEventListeners();
  std::size_t getListenerCount() const;

  void setEnabled(bool enabled);
  bool isEnabled() const { return enabled_; }
  // Told of every setEnabled call, after it took effect (hosts trace the switch). Empty by default.
  void setEnabledObserver(std::function<void(bool enabled)> observer) {
    enabledObserver_ = std::move(observer);
  }

  // --- Host entry points (view pixels, origin top-left, y down) --------------------------
  void touchBegan(int id, Vec2 viewPoint);
  void touchMoved(int id, Vec2 viewPoint);
  void touchEnded(int id, Vec2 viewPoint);
  void touchCancelled(int id, Vec2 viewPoint);
  void keyPressed(KeyCode key);
  void keyReleased(KeyCode key);

  bool isTouchActive() const { return activeTouch_ != nullptr; }
  // Ends the touch in progress, if any, as cancelled where it last was: for a host that loses
  // the finger (the window loses the mouse or the focus, the app goes to the background).
  void cancelActiveTouch();

 private:
  struct Entry {
    std::shared_ptr<EventListener> listener;
    Node* node = nullptr;
  };

  // Listeners of `type` whose nodes are in the running scene, front first.
  std::vector<std::shared_ptr<EventListener>> listenersInFrontOrder(EventListener::Type type) const;
  void finishTouch(int id, Vec2 viewPoint, bool cancelled);
  // A key goes to every enabled keyboard listener, front first; `handler` picks press or release.
  using KeyHandler = std::function<void(KeyCode, Event*)>;
  void dispatchKey(KeyCode key, KeyHandler EventListenerKeyboard::*handler);

  std::vector<Entry> entries_;
  std::shared_ptr<Touch> activeTouch_;
  std::vector<std::shared_ptr<EventListener>> claimers_;
  bool enabled_ = true;
  std::function<void(bool)> enabledObserver_;
  int dispatching_ = 0;
};

}  // namespace eng
