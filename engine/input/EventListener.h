// Input listeners. A listener is registered on a node (scene-graph priority) and hears events
// only while that node is part of the running scene; it dies with the node. Callbacks are plain
// std::function members; empty ones are skipped.
#pragma once

#include <functional>
#include <memory>

#include "engine/input/KeyCode.h"

namespace eng {

class Node;
class Touch;

// What a callback learns besides the touch or key: the node the listener is registered on.
class Event {
 public:
  explicit Event(Node* currentTarget) : currentTarget_(currentTarget) {}
  Node* getCurrentTarget() const { return currentTarget_; }

 private:
  Node* currentTarget_;
};

class EventListener {
 public:
  enum class Type { TouchOneByOne, Keyboard };

  explicit EventListener(Type type) : type_(type) {}
  virtual ~EventListener() = default;
  EventListener(const EventListener&) = delete;
  EventListener& operator=(const EventListener&) = delete;

  Type getType() const { return type_; }
  // A disabled listener hears nothing (default enabled).
  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const { return enabled_; }

  // The dispatcher's bookkeeping.
  Node* getNode() const { return node_; }
  void setNode(Node* node) { node_ = node; }
  bool isRegistered() const { return node_ != nullptr; }

 private:
  Type type_;
  bool enabled_ = true;
  Node* node_ = nullptr;
};

// One touch at a time. A listener that returns true from onTouchBegan claims the touch and then
// hears its moves and its end (or cancel). Touches are not swallowed: every listener is asked at
// began, front to back, and every one that claims hears the rest.
class EventListenerTouchOneByOne : public EventListener {
 public:
  EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne) {}
  static std::shared_ptr<EventListenerTouchOneByOne> create() {
    return std::make_shared<EventListenerTouchOneByOne>();
  }

  std::function<bool(Touch*, Event*)> onTouchBegan;
  std::function<void(Touch*, Event*)> onTouchMoved;
  std::function<void(Touch*, Event*)> onTouchEnded;
  std::function<void(Touch*, Event*)> onTouchCancelled;
};

class EventListenerKeyboard : public EventListener {
 public:
  EventListenerKeyboard() : EventListener(Type::Keyboard) {}
  static std::shared_ptr<EventListenerKeyboard> create() { return std::make_shared<EventListenerKeyboard>(); }

  std::function<void(KeyCode, Event*)> onKeyPressed;
  std::function<void(KeyCode, Event*)> onKeyReleased;
};

}  // namespace eng
