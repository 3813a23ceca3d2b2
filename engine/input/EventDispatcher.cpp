/*
 * Keeps a flat list of listener and node pairs and turns host input into callbacks on them. Touch
 * began and key dispatch take a fresh front-to-back snapshot from the running scene, while later
 * phases of a touch go only to the listeners that claimed it at began. The active touch and its
 * claimers are one shared state and are dropped together. Callbacks may re-enter the dispatcher,
 * so the loops run over local copies and recheck each listener just before calling it.
 */
#include "engine/input/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/ReleasePool.h"
#include "engine/scene/Scene.h"

namespace eng {
namespace {

// Nodes in the order they are drawn: children with z < 0, the node, then the other children.
void collectInDrawOrder(Node* node, std::vector<Node*>& out) {
  const auto& children = node->getChildren();
  std::size_t i = 0;
  // Relies on the children being sorted by z, because this loop stops at the first child with z of
  // 0 or more. For a node P with children A (-1), B (0) and C (2) the order is A, P, B, C.
  for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
    collectInDrawOrder(children[i].get(), out);
  out.push_back(node);
  for (; i < children.size(); ++i) collectInDrawOrder(children[i].get(), out);
}

}  // namespace

EventDispatcher::~EventDispatcher() { removeAllEventListeners(); }

void EventDispatcher::addEventListenerWithSceneGraphPriority(std::shared_ptr<EventListener> listener,
                                                             Node* node) {
  if (!listener) {
    Log::error("input", "addEventListenerWithSceneGraphPriority: the listener is null; nothing registered");
    return;
  }
  if (!node) {
    Log::error("input", "addEventListenerWithSceneGraphPriority: the node is null; nothing registered");
    return;
  }
  if (listener->isRegistered()) {
    Log::error("input",
               "addEventListenerWithSceneGraphPriority: this listener is already registered on a node");
    return;
  }
  // Must come before the push_back, which moves the listener away. The node set here also makes
  // isRegistered() true, which is how a second registration is caught.
  listener->setNode(node);
  node->adjustListenerCount(1);
  // The entry shares ownership of the listener but holds the node as a raw pointer that removal
  // later dereferences, so a node's entries must go before the node is destroyed.
  entries_.push_back({std::move(listener), node});
}

void EventDispatcher::removeEventListener(EventListener* listener) {
  if (!listener) return;
  auto it = std::find_if(entries_.begin(), entries_.end(),
                         [&](const Entry& e) { return e.listener.get() == listener; });
  if (it == entries_.end()) return;
  it->node->adjustListenerCount(-1);
  // Clearing the node is what makes a dispatch loop holding its own copy skip this listener.
  it->listener->setNode(nullptr);
  // Dispatch works on copies of the listener lists, so erasing here never disturbs it.
  std::shared_ptr<EventListener> keep = std::move(it->listener);
  entries_.erase(it);
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
  // Holds the listeners until the loop is over: destroying one also destroys what its callbacks
  // captured, and that could reach entries_ and invalidate the iterator.
  std::vector<std::shared_ptr<EventListener>> removed;
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->node == node) {
      node->adjustListenerCount(-1);
      it->listener->setNode(nullptr);
      removed.push_back(std::move(it->listener));
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

void EventDispatcher::removeAllEventListeners() {
  std::vector<Entry> removed;
  // Emptying the member first means that code reached from the teardown below finds no listeners
  // left.
  removed.swap(entries_);
  for (auto& e : removed) {
    e.node->adjustListenerCount(-1);
    e.listener->setNode(nullptr);
  }
  activeTouch_.reset();
  claimers_.clear();
}

std::size_t EventDispatcher::getListenerCount() const { return entries_.size(); }

void EventDispatcher::setEnabled(bool enabled) {
  enabled_ = enabled;
  // Claimers get no onTouchCancelled here. Later moves and the end of that finger are ignored even
  // if input is enabled again, since no active touch matches them.
  if (!enabled) {
    activeTouch_.reset();
    claimers_.clear();
  }
  if (enabledObserver_) enabledObserver_(enabled);
}

// Groups the listeners by node, then walks the draw order backwards and picks up each group, so a
// node outside the running scene contributes nothing. Listeners on one node keep their
// registration order. The result shares ownership, so a callback may remove a listener while the
// caller iterates.
std::vector<std::shared_ptr<EventListener>> EventDispatcher::listenersInFrontOrder(
    EventListener::Type type) const {
  std::vector<std::shared_ptr<EventListener>> result;
  Scene* scene = Director::getInstance().getRunningScene();
  if (!scene || entries_.empty()) return result;
  std::unordered_map<const Node*, std::vector<std::shared_ptr<EventListener>>> byNode;
  for (const Entry& e : entries_) {
    if (e.listener->getType() == type) byNode[e.node].push_back(e.listener);
  }
  if (byNode.empty()) return result;
  std::vector<Node*> order;
  collectInDrawOrder(scene, order);
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    auto found = byNode.find(*it);
    if (found == byNode.end()) continue;
    for (auto& l : found->second) result.push_back(l);
  }
  return result;
}

void EventDispatcher::touchBegan(int id, Vec2 viewPoint) {
  if (!enabled_) return;
  if (activeTouch_) {
    if (activeTouch_->getId() != id) return;  // a second finger: one touch at a time
    finishTouch(id, activeTouch_->getLocationInView(), /*cancelled=*/true);  // a lost end
  }
  ReleaseGuard keepAlive;
  auto touch = std::make_shared<Touch>(id, viewPoint, Director::getInstance().convertToGL(viewPoint));
  activeTouch_ = touch;
  claimers_.clear();
  std::vector<std::shared_ptr<EventListener>> claimed;
  ++dispatching_;
  for (auto& listener : listenersInFrontOrder(EventListener::Type::TouchOneByOne)) {
    // Checked per listener, because an earlier callback may have removed or disabled this one.
    if (!listener->isRegistered() || !listener->isEnabled()) continue;
    auto* touchListener = static_cast<EventListenerTouchOneByOne*>(listener.get());
    if (!touchListener->onTouchBegan) continue;
    Event event(listener->getNode());
    // A listener that unregisters itself inside its own callback gets no claim, even if it
    // returned true.
    if (touchListener->onTouchBegan(touch.get(), &event) && listener->isRegistered())
      claimed.push_back(listener);
  }
  --dispatching_;
  // Compares pointers, not ids: a touch restarted with the same id is a new object whose claimers
  // must not be overwritten.
  if (activeTouch_ != touch) return;  // input was switched off, or another touch began meanwhile
  if (claimed.empty()) {
    activeTouch_.reset();
    return;
  }
  claimers_ = std::move(claimed);
}

void EventDispatcher::touchMoved(int id, Vec2 viewPoint) {
  if (!enabled_ || !activeTouch_ || activeTouch_->getId() != id) return;
  ReleaseGuard keepAlive;
  std::shared_ptr<Touch> touch = activeTouch_;
  touch->moveTo(viewPoint, Director::getInstance().convertToGL(viewPoint));
  // A callback may end the touch and empty claimers_, so the loop needs its own copy. A disabled
  // claimer is only skipped and hears moves again once enabled.
  const auto listeners = claimers_;
  ++dispatching_;
  for (auto& listener : listeners) {
    if (!listener->isRegistered() || !listener->isEnabled()) continue;
    auto* touchListener = static_cast<EventListenerTouchOneByOne*>(listener.get());
    Event event(listener->getNode());
    if (touchListener->onTouchMoved) touchListener->onTouchMoved(touch.get(), &event);
  }
  --dispatching_;
}

void EventDispatcher::touchEnded(int id, Vec2 viewPoint) {
  if (!enabled_ || !activeTouch_ || activeTouch_->getId() != id) return;
  finishTouch(id, viewPoint, false);
}

void EventDispatcher::touchCancelled(int id, Vec2 viewPoint) {
  if (!enabled_ || !activeTouch_ || activeTouch_->getId() != id) return;
  finishTouch(id, viewPoint, true);
}

void EventDispatcher::cancelActiveTouch() {
  if (!enabled_ || !activeTouch_) return;
  finishTouch(activeTouch_->getId(), activeTouch_->getLocationInView(), true);
}

void EventDispatcher::finishTouch(int /*id*/, Vec2 viewPoint, bool cancelled) {
  ReleaseGuard keepAlive;
  // Both members are emptied before any callback runs, so a handler sees no active touch, may
  // begin a new one and cannot finish this one twice.
  std::shared_ptr<Touch> touch = std::move(activeTouch_);
  std::vector<std::shared_ptr<EventListener>> listeners = std::move(claimers_);
  activeTouch_.reset();
  claimers_.clear();
  touch->moveTo(viewPoint, Director::getInstance().convertToGL(viewPoint));
  ++dispatching_;
  for (auto& listener : listeners) {
    if (!listener->isRegistered() || !listener->isEnabled()) continue;
    auto* touchListener = static_cast<EventListenerTouchOneByOne*>(listener.get());
    Event event(listener->getNode());
    auto& handler = cancelled ? touchListener->onTouchCancelled : touchListener->onTouchEnded;
    if (handler) handler(touch.get(), &event);
  }
  --dispatching_;
}

void EventDispatcher::keyPressed(KeyCode key) { dispatchKey(key, &EventListenerKeyboard::onKeyPressed); }

void EventDispatcher::keyReleased(KeyCode key) { dispatchKey(key, &EventListenerKeyboard::onKeyReleased); }

void EventDispatcher::dispatchKey(KeyCode key, KeyHandler EventListenerKeyboard::*handler) {
  if (!enabled_) return;
  ReleaseGuard keepAlive;
  // The list is built once per key, so a listener added by a callback does not hear the key being
  // delivered.
  for (auto& listener : listenersInFrontOrder(EventListener::Type::Keyboard)) {
    if (!listener->isRegistered() || !listener->isEnabled()) continue;
    const KeyHandler& onKey = static_cast<EventListenerKeyboard*>(listener.get())->*handler;
    Event event(listener->getNode());
    if (onKey) onKey(key, &event);
  }
}

}  // namespace eng
