/*
 * Keeps a tree of nodes, works out their transforms and draws them back to front. Parents own
 * children through shared pointers while the parent link is raw, so removal and destruction both
 * clear it. Setters store a value and mark the cached matrix or the child order stale; the next
 * reader rebuilds it. Actions and scheduled calls live in the director's managers, which are
 * paused and resumed as onExit and onEnter pass through the tree.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/ReleasePool.h"
#include "engine/scene/Scene.h"

namespace eng {
namespace {

// One counter serves the children of every parent, so a later insertion or change of z gets the
// larger number.
std::uint64_t nextArrival() {
  static std::uint64_t counter = 0;
  return ++counter;
}

std::string describe(const Node* node) {
  if (!node->getName().empty()) return "\"" + node->getName() + "\"";
  if (node->getTag() != Node::kInvalidTag) return "tag " + std::to_string(node->getTag());
  return "unnamed node";
}

}  // namespace

Node::Node() = default;

Node::~Node() {
  // Children go with their parent; they must not point back at it while they are destroyed.
  for (auto& child : children_) child->parent_ = nullptr;
  // hasActions_ and hasSchedules_ are never reset: true means the node has used that manager at
  // some time, not that something is pending. Nodes that never did skip the call.
  Director& director = Director::getInstance();
  if (hasActions_) director.getActionManager().cancelAllActionsFromTarget(this);
  if (hasSchedules_) director.getScheduler().unscheduleAllForTarget(this);
  if (listenerCount_ > 0) director.getEventDispatcher().removeEventListenersForTarget(this);
}

std::shared_ptr<Node> Node::create() { return makeNode<Node>(); }

// --- Tree ------------------------------------------------------------------------------------

bool Node::refusesChild(const Node* child) const {
  if (!child) {
    Log::error("scene", "addChild: the child is null; nothing added to " + describe(this));
    return true;
  }
  if (child->parent_) {
    Log::error("scene", "addChild: " + describe(child) + " already has a parent; remove it first");
    return true;
  }
  // Starting at this node also catches adding a node to itself. With an ancestor accepted, the
  // parent chain would become a loop and walks such as getScene() would never end.
  for (const Node* n = this; n; n = n->parent_) {
    if (n == child) {
      Log::error("scene", "addChild: " + describe(child) + " is this node or one of its ancestors");
      return true;
    }
  }
  return false;
}

void Node::addChild(const std::shared_ptr<Node>& child, int localZOrder, int tag) {
  // Checked before the tag is written, so a refused child keeps its old one. Passing kInvalidTag
  // leaves a tag set earlier in place.
  if (refusesChild(child.get())) return;
  if (tag != kInvalidTag) child->tag_ = tag;
  insertChild(child, localZOrder);
}

void Node::addChild(const std::shared_ptr<Node>& child, int localZOrder, const std::string& name) {
  if (refusesChild(child.get())) return;
  child->name_ = name;
  insertChild(child, localZOrder);
}

void Node::insertChild(const std::shared_ptr<Node>& child, int z) {
  child->parent_ = this;
  child->localZOrder_ = z;
  child->orderOfArrival_ = nextArrival();
  children_.push_back(child);
  childrenDirty_ = true;
  // Parent, z and list entry are set first, because onEnter may run game code that looks at the
  // tree. Under a node that is not running, the child waits for that node's own onEnter.
  if (running_) child->onEnter();
}

void Node::detachChild(std::size_t index, bool doCleanup) {
  // This copy keeps the child alive through its call-backs and the erase. Erasing leaves the
  // others in order, so childrenDirty_ needs no change.
  std::shared_ptr<Node> child = children_[index];
  if (child->running_) child->onExit();
  if (doCleanup) child->cleanup();
  child->parent_ = nullptr;
  children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
  ReleaseGuard::release(std::move(child));
}

void Node::removeChild(Node* child, bool doCleanup) {
  if (!child) return;
  for (std::size_t i = 0; i < children_.size(); ++i) {
    if (children_[i].get() == child) {
      detachChild(i, doCleanup);
      return;
    }
  }
}

void Node::removeChildByTag(int tag, bool doCleanup) {
  if (Node* child = getChildByTag(tag)) removeChild(child, doCleanup);
}

void Node::removeFromParent(bool doCleanup) {
  if (parent_) parent_->removeChild(this, doCleanup);
}

void Node::removeAllChildren(bool doCleanup) {
  // onExit and cleanup may run game code; take the children out first so it sees a settled tree.
  std::vector<std::shared_ptr<Node>> removed;
  // The children still name this node as parent but are no longer in its list, so one that calls
  // removeFromParent() in its onExit finds no match and is not removed twice.
  removed.swap(children_);
  childrenDirty_ = false;
  for (auto& child : removed) {
    if (child->running_) child->onExit();
    if (doCleanup) child->cleanup();
    child->parent_ = nullptr;
    ReleaseGuard::release(std::move(child));
  }
}

void Node::sortChildren() const {
  if (!childrenDirty_) return;
  // Children with (z 0, arrival 5), (z -1, arrival 9) and (z 0, arrival 7) end up in the order 9,
  // 5, 7.
  std::stable_sort(children_.begin(), children_.end(), [](const auto& a, const auto& b) {
    if (a->localZOrder_ != b->localZOrder_) return a->localZOrder_ < b->localZOrder_;
    return a->orderOfArrival_ < b->orderOfArrival_;
  });
  childrenDirty_ = false;
}

const std::vector<std::shared_ptr<Node>>& Node::getChildren() const {
  sortChildren();
  return children_;
}

Node* Node::getChildByTag(int tag) const {
  // Untagged children hold kInvalidTag themselves, so without this test a search for it would
  // return one of them.
  if (tag == kInvalidTag) return nullptr;
  for (const auto& child : getChildren()) {
    if (child->tag_ == tag) return child.get();
  }
  return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
  if (name.empty()) return nullptr;
  for (const auto& child : getChildren()) {
    if (child->name_ == name) return child.get();
  }
  return nullptr;
}

Scene* Node::getScene() {
  Node* root = this;
  while (root->parent_) root = root->parent_;
  return dynamic_cast<Scene*>(root);
}

void Node::setLocalZOrder(int z) {
  // Setting the same z must not renew the arrival number, or the node would jump in front of its
  // equals.
  if (z == localZOrder_) return;
  localZOrder_ = z;
  orderOfArrival_ = nextArrival();
  if (parent_) parent_->childrenDirty_ = true;
}

// --- Transform -------------------------------------------------------------------------------

void Node::setPosition(Vec2 position) {
  position_ = position;
  markTransformDirty();
}

void Node::setAnchorPoint(Vec2 anchor) {
  anchorPoint_ = anchor;
  markTransformDirty();
}

Vec2 Node::getAnchorPointInPoints() const {
  return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
  ignoreAnchorForPosition_ = ignore;
  markTransformDirty();
}

void Node::setContentSize(Size size) {
  // The negated tests also catch NaN, for which these comparisons are false; a plain test for less
  // than zero would let it through.
  if (!(size.width >= 0.0f) || !(size.height >= 0.0f)) {
    Log::printf(LogLevel::Error, "scene",
                "setContentSize: %g x %g on %s is negative or not a number; unchanged",
                static_cast<double>(size.width), static_cast<double>(size.height), describe(this).c_str());
    return;
  }
  contentSize_ = size;
  markTransformDirty();
}

void Node::setScale(float scale) { setScale(scale, scale); }

void Node::setScale(float scaleX, float scaleY) {
  scaleX_ = scaleX;
  scaleY_ = scaleY;
  markTransformDirty();
}

void Node::setScaleX(float scaleX) { setScale(scaleX, scaleY_); }
void Node::setScaleY(float scaleY) { setScale(scaleX_, scaleY); }

void Node::setRotation(float degrees) {
  rotation_ = degrees;
  markTransformDirty();
}

const AffineTransform& Node::getNodeToParentTransform() const {
  if (!transformDirty_) return transform_;
  // parent point = position + R·S·(p − anchor), R turning clockwise for positive degrees.
  const double radians = static_cast<double>(rotation_) * std::numbers::pi / 180.0;
  float cosR = 1.0f, sinR = 0.0f;
  if (rotation_ != 0.0f) {
    cosR = static_cast<float>(std::cos(radians));
    sinR = static_cast<float>(std::sin(radians));
  }
  AffineTransform t;
  // For 90 degrees and scale 1 this gives a = 0, b = -1, c = 1, d = 0, so (1, 0) maps to (0, -1):
  // right turns to down.
  t.a = cosR * scaleX_;
  t.b = -sinR * scaleX_;
  t.c = sinR * scaleY_;
  t.d = cosR * scaleY_;
  const Vec2 anchor = getAnchorPointInPoints();
  Vec2 origin = position_;
  if (ignoreAnchorForPosition_) origin += anchor;
  // Chosen so that the anchor lands on origin. With position (100, 50), size 40 x 20, anchor (0.5,
  // 0.5), scale 2 and no rotation, the anchor is (20, 10), so tx = 100 - 40 = 60 and ty = 50 - 20
  // = 30.
  t.tx = origin.x - (t.a * anchor.x + t.c * anchor.y);
  t.ty = origin.y - (t.b * anchor.x + t.d * anchor.y);
  transform_ = t;
  transformDirty_ = false;
  return transform_;
}

AffineTransform Node::getNodeToWorldTransform() const {
  AffineTransform t = getNodeToParentTransform();
  for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform().after(t);
  return t;
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }

Rect Node::getBoundingBox() const {
  return getNodeToParentTransform().applyToRect(Rect(0.0f, 0.0f, contentSize_.width, contentSize_.height));
}

std::uint8_t Node::getDisplayedOpacity() const {
  double value = opacity_;
  // Stops at the first parent that does not cascade, so a cascading grandparent above it has no
  // effect, as in visitChildren(). Own 128 under a cascading 128 gives 128 * 128 / 255 = 64.25,
  // rounded to 64 only at the end.
  for (const Node* p = parent_; p && p->cascadeOpacity_; p = p->parent_) value = value * p->opacity_ / 255.0;
  return static_cast<std::uint8_t>(std::lround(value));
}

// --- Actions ---------------------------------------------------------------------------------

Action* Node::runAction(std::shared_ptr<Action> action) {
  Action* raw = Director::getInstance().getActionManager().addAction(std::move(action), this, !running_);
  if (raw) hasActions_ = true;
  return raw;
}

void Node::stopAllActions() {
  if (hasActions_) Director::getInstance().getActionManager().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
  // The target is read from the action itself, so the pointer must still be valid. An action on
  // another node is left alone.
  if (action && action->getTarget() == this) Director::getInstance().getActionManager().removeAction(action);
}

void Node::stopActionByTag(int tag) {
  if (hasActions_) Director::getInstance().getActionManager().removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
  return hasActions_ ? Director::getInstance().getActionManager().getActionByTag(tag, this) : nullptr;
}

std::size_t Node::getNumberOfRunningActions() const {
  return hasActions_ ? Director::getInstance().getActionManager().getNumberOfRunningActionsInTarget(this) : 0;
}

// --- Scheduling ------------------------------------------------------------------------------

void Node::schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
  if (Director::getInstance().getScheduler().schedule(std::move(callback), this, interval, repeat, delay, key,
                                                      !running_))
    hasSchedules_ = true;
}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
  schedule(std::move(callback), interval, kRepeatForever, 0.0f, key);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
  schedule(std::move(callback), 0.0f, 0, delay, key);
}

bool Node::isScheduled(const std::string& key) const {
  return hasSchedules_ && Director::getInstance().getScheduler().isScheduled(key, this);
}

void Node::unschedule(const std::string& key) {
  if (hasSchedules_) Director::getInstance().getScheduler().unschedule(key, this);
}

void Node::unscheduleAllCallbacks() {
  if (hasSchedules_) Director::getInstance().getScheduler().unscheduleAllForTarget(this);
}

void Node::scheduleUpdate() {
  // The lambda holds a raw this; the destructor's unscheduling keeps it from running on a dead
  // node. The fixed key makes a second scheduleUpdate() replace the first.
  schedule([this](float dt) { update(dt); }, 0.0f, kRepeatForever, 0.0f, Scheduler::kUpdateKey);
}

void Node::unscheduleUpdate() { unschedule(Scheduler::kUpdateKey); }

// --- Life cycle ------------------------------------------------------------------------------

void Node::onEnter() {
  // Set before the loop, so a child added by a sibling's onEnter enters at once in insertChild();
  // the running_ test below then keeps it from entering twice.
  running_ = true;
  Director& director = Director::getInstance();
  if (hasSchedules_) director.getScheduler().resumeTarget(this);
  if (hasActions_) director.getActionManager().resumeTarget(this);
  // By index: a child's onEnter may add or remove siblings.
  for (std::size_t i = 0; i < children_.size(); ++i) {
    std::shared_ptr<Node> child = children_[i];
    if (!child->running_ && child->parent_ == this) child->onEnter();
  }
}

// Children leave first and running_ drops last, so this node still counts as running during their
// onExit. The managers are paused, not emptied, so a node removed without cleanup can carry on
// when it is added again.
void Node::onExit() {
  for (std::size_t i = 0; i < children_.size(); ++i) {
    std::shared_ptr<Node> child = children_[i];
    if (child->running_) child->onExit();
  }
  Director& director = Director::getInstance();
  if (hasSchedules_) director.getScheduler().pauseTarget(this);
  if (hasActions_) director.getActionManager().pauseTarget(this);
  running_ = false;
}

void Node::cleanup() {
  Director& director = Director::getInstance();
  if (hasActions_) director.getActionManager().removeAllActionsFromTarget(this);
  if (hasSchedules_) director.getScheduler().unscheduleAllForTarget(this);
  if (listenerCount_ > 0) director.getEventDispatcher().removeEventListenersForTarget(this);
  for (std::size_t i = 0; i < children_.size(); ++i) {
    std::shared_ptr<Node> child = children_[i];
    child->cleanup();
  }
}

// --- Drawing ---------------------------------------------------------------------------------

void Node::visit(Renderer& renderer, const AffineTransform& parentToFrame, float parentOpacity) {
  if (!visible_) return;
  visitChildren(renderer, parentToFrame.after(getNodeToParentTransform()),
                parentOpacity * (static_cast<float>(opacity_) / 255.0f));
}

void Node::visitChildren(Renderer& renderer, const AffineTransform& toFrame, float displayed) {
  // Without cascading, children start again from full opacity, whatever the ancestors passed down.
  const float passedDown = cascadeOpacity_ ? displayed : 1.0f;
  sortChildren();
  std::size_t i = 0;
  // Needs the sort above, since it stops at the first z that is not negative. The second loop goes
  // on from the same i: with z -1, 0 and 2, the child at -1 is drawn, then this node, then 0 and
  // 2.
  for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i) {
    children_[i]->visit(renderer, toFrame, passedDown);
  }
  draw(renderer, toFrame, displayed);
  for (; i < children_.size(); ++i) children_[i]->visit(renderer, toFrame, passedDown);
}

void Node::draw(Renderer&, const AffineTransform&, float) {}

}  // namespace eng
