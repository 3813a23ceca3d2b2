// The scene graph's element: a node with children, a transform, visibility and opacity, and
// the hooks through which actions, scheduled calls and input listeners are attached to it.
// Ownership: a parent owns its children (std::shared_ptr); the parent pointer is raw. Game code
// keeps raw pointers to the nodes its layer owns. Actions, schedules and listeners of a node run
// only while the node is part of the running scene (between onEnter and onExit) and die with it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scheduler/Scheduler.h"

namespace eng {

class Action;
class Renderer;
class Scene;

class Node : public std::enable_shared_from_this<Node> {
 public:
  static constexpr int kInvalidTag = -1;

  Node();
  virtual ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  static std::shared_ptr<Node> create();
  // Set-up hook of the create() pattern; a subclass builds itself here and reports success.
  virtual bool init() { return true; }

  // --- Tree -------------------------------------------------------------------------------
  // Adds `child` in front of siblings of the same z (ties are drawn and hit in arrival order).
  // A child that already has a parent, null, or an ancestor of this node is refused with an
  // error line and nothing changes.
  // Virtual, so that a node holding its children elsewhere (a scroll view's container) gets them
  // however it is reached.
  virtual void addChild(const std::shared_ptr<Node>& child, int localZOrder = 0, int tag = kInvalidTag);
  virtual void addChild(const std::shared_ptr<Node>& child, int localZOrder, const std::string& name);
  // With cleanup the child's actions, scheduled calls and listeners stop (for its whole subtree).
  // The child itself is released at the end of the frame's current call-back at the earliest, so
  // a node may remove itself from inside its own action call-back, touch handler or schedule.
  void removeChild(Node* child, bool cleanup = true);
  void removeChildByTag(int tag, bool cleanup = true);
  void removeFromParent(bool cleanup = true);
  void removeAllChildren(bool cleanup = true);

  // Sorted by local z-order, then by arrival.
  const std::vector<std::shared_ptr<Node>>& getChildren() const;
  std::size_t getChildrenCount() const { return children_.size(); }
  Node* getChildByTag(int tag) const;
  Node* getChildByName(const std::string& name) const;
  Node* getParent() const { return parent_; }
  // The scene this node belongs to, or nullptr while it is detached.
  Scene* getScene();

  int getLocalZOrder() const { return localZOrder_; }
  // A change of z puts the node in front of the siblings that already have the new z.
  void setLocalZOrder(int z);
  int getTag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }
  const std::string& getName() const { return name_; }
  void setName(const std::string& name) { name_ = name; }

  // --- Transform (node space: origin bottom-left of the content rect, y up, unscaled) -------
  // Position of the anchor point in the parent's node space, in the parent's units.
  void setPosition(Vec2 position);
  void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
  void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
  void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
  Vec2 getPosition() const { return position_; }
  float getPositionX() const { return position_.x; }
  float getPositionY() const { return position_.y; }

  // Fractions of the content size, (0, 0) bottom-left; the pivot of scale and rotation.
  void setAnchorPoint(Vec2 anchor);
  Vec2 getAnchorPoint() const { return anchorPoint_; }
  Vec2 getAnchorPointInPoints() const;
  // When set, the position names the bottom-left corner and the anchor is only the pivot.
  void setIgnoreAnchorPointForPosition(bool ignore);
  bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorForPosition_; }

  virtual void setContentSize(Size size);
  Size getContentSize() const { return contentSize_; }

  void setScale(float scale);
  void setScale(float scaleX, float scaleY);
  void setScaleX(float scaleX);
  void setScaleY(float scaleY);
  // The x scale (the uniform scale when both axes agree).
  float getScale() const { return scaleX_; }
  float getScaleX() const { return scaleX_; }
  float getScaleY() const { return scaleY_; }

  // Degrees; positive turns clockwise on screen (with y up).
  void setRotation(float degrees);
  float getRotation() const { return rotation_; }

  void setVisible(bool visible) { visible_ = visible; }
  bool isVisible() const { return visible_; }

  // 0..255 (default 255). Children see it only where cascading is enabled (default off).
  virtual void setOpacity(std::uint8_t opacity) { opacity_ = opacity; }
  std::uint8_t getOpacity() const { return opacity_; }
  // The opacity this node is drawn with: its own times what cascading parents pass down.
  std::uint8_t getDisplayedOpacity() const;
  void setCascadeOpacityEnabled(bool enabled) { cascadeOpacity_ = enabled; }
  bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }

  // Node space → parent's node space.
  const AffineTransform& getNodeToParentTransform() const;
  // Node space → world (the design space the running scene's parent would see).
  AffineTransform getNodeToWorldTransform() const;
  AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
  Vec2 convertToNodeSpace(Vec2 worldPoint) const;
  Vec2 convertToWorldSpace(Vec2 nodePoint) const;
  // The axis-aligned box of the transformed content rect, in the parent's node space. It is
  // empty at scale 0 and exists for hidden nodes too.
  Rect getBoundingBox() const;

  // --- Actions ----------------------------------------------------------------------------
  // Runs `action` on this node (paused until the node enters the running scene). Zero-duration
  // steps at the head of the action take effect at once. Returns the action, valid while it runs;
  // nullptr (with an error line) when `action` is null or already runs somewhere.
  Action* runAction(std::shared_ptr<Action> action);
  void stopAllActions();
  void stopAction(Action* action);
  void stopActionByTag(int tag);
  Action* getActionByTag(int tag) const;
  // Actions started on this node that have not finished or been stopped.
  std::size_t getNumberOfRunningActions() const;

  // --- Scheduling (seconds) ---------------------------------------------------------------
  // Calls `callback` every `interval` (0 = every frame), `repeat` times after the first call
  // (kRepeatForever for ever), the first call after `delay` (or after `interval` when delay is 0).
  // Each call gets the time since the previous call. Scheduling an existing key replaces it.
  void schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                const std::string& key);
  void schedule(std::function<void(float)> callback, float interval, const std::string& key);
  void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
  bool isScheduled(const std::string& key) const;
  void unschedule(const std::string& key);
  // Every scheduled call of this node, the per-frame update included.
  void unscheduleAllCallbacks();
  // Calls update(dt) every frame while the node runs.
  void scheduleUpdate();
  void unscheduleUpdate();
  virtual void update(float /*dt*/) {}

  // --- Life cycle -------------------------------------------------------------------------
  // Called when the node joins / leaves the running scene; overrides must call the base.
  virtual void onEnter();
  virtual void onExit();
  bool isRunning() const { return running_; }
  // Stops actions, scheduled calls and listeners of this node and its subtree.
  void cleanup();

  // --- Drawing ----------------------------------------------------------------------------
  // Draws children with z < 0, then this node, then the rest; skips invisible subtrees.
  // `parentToFrame` maps the parent's node space to frame pixels; `parentOpacity` is 0..1.
  // Nodes that clip or redirect their children (a scroll view) override it and call visitChildren.
  virtual void visit(Renderer& renderer, const AffineTransform& parentToFrame, float parentOpacity);
  // What the node itself shows; `displayedOpacity` is 0..1. The plain node shows nothing.
  virtual void draw(Renderer& renderer, const AffineTransform& nodeToFrame, float displayedOpacity);
  // The part of visit() after the visibility test: children and self, with this node's own
  // transform `nodeToFrame` and opacity `displayedOpacity` (0..1) already worked out.
  void visitChildren(Renderer& renderer, const AffineTransform& nodeToFrame, float displayedOpacity);

  // Bookkeeping for the event dispatcher (listeners registered on this node).
  void adjustListenerCount(int delta) { listenerCount_ += delta; }
  int getListenerCount() const { return listenerCount_; }

 private:
  // Logs why and returns true when `child` cannot be added here; changes nothing either way.
  bool refusesChild(const Node* child) const;
  void insertChild(const std::shared_ptr<Node>& child, int z);
  void detachChild(std::size_t index, bool cleanup);
  void sortChildren() const;
  void markTransformDirty() { transformDirty_ = true; }

  Node* parent_ = nullptr;
  mutable std::vector<std::shared_ptr<Node>> children_;
  mutable bool childrenDirty_ = false;
  int localZOrder_ = 0;
  std::uint64_t orderOfArrival_ = 0;
  int tag_ = kInvalidTag;
  std::string name_;

  Vec2 position_;
  Vec2 anchorPoint_;
  bool ignoreAnchorForPosition_ = false;
  Size contentSize_;
  float scaleX_ = 1.0f;
  float scaleY_ = 1.0f;
  float rotation_ = 0.0f;
  mutable AffineTransform transform_;
  mutable bool transformDirty_ = true;

  bool visible_ = true;
  std::uint8_t opacity_ = 255;
  bool cascadeOpacity_ = false;
  bool running_ = false;
  int listenerCount_ = 0;
  bool hasActions_ = false;
  bool hasSchedules_ = false;
};

// The create() pattern for classes with a public default constructor and a virtual init():
// returns nullptr when init() reports failure.
template <typename T, typename... Args>
std::shared_ptr<T> makeNode(Args&&... args) {
  auto node = std::make_shared<T>(std::forward<Args>(args)...);
  if (!node->init()) return nullptr;
  return node;
}

}  // namespace eng
