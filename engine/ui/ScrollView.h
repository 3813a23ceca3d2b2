// A horizontal scrolling list: a view of a fixed size through which a wider container of
// content slides left and right. Draws its content clipped to the view; scrolls by dragging
// (its own touch listener, which claims touches that start inside the view and swallows none,
// so the owner's listener hears the same touches) or by code, at once or over a duration.
//
// Units: design units of the scroll view's own node space. The view is the rectangle
// (0, 0, viewSize) of that space, and the node's content size (its bounding box) is the view
// size. The content offset is the container's position: x runs from -(content width - view
// width) (scrolled to the far end) up to 0 (the start); y from -(content height - view height)
// up to 0. Anchor (0, 0) by default.
#pragma once

#include <memory>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

namespace eng {

class EventListenerTouchOneByOne;
class Touch;

class ScrollView : public Node {
 public:
  // Seconds an animated setContentOffset takes.
  static constexpr float kAnimatedScrollSeconds = 0.15f;
  // Tag of the container's scrolling action.
  static constexpr int kScrollActionTag = 0x5c011;

  ScrollView();
  ~ScrollView() override;
  // A view of `viewSize` over an empty container of the same size.
  static std::shared_ptr<ScrollView> create(Size viewSize);
  bool init() override;
  void visit(Renderer& renderer, const AffineTransform& parentToFrame, float parentOpacity) override;

  // Negative or non-finite sizes are refused with an error line. The offset is clamped again.
  void setViewSize(Size size);
  Size getViewSize() const { return viewSize_; }
  // The size of the scrolled content (the container), not of the view: these hide Node's, as
  // the list's owner means the content when it sets a scroll view's content size.
  void setContentSize(Size size) override;
  Size getContentSize() const;

  // The node that holds the content; children added to the scroll view go there too.
  Node* getContainer() const { return container_.get(); }
  void addChild(const std::shared_ptr<Node>& child, int localZOrder = 0, int tag = kInvalidTag) override;
  void addChild(const std::shared_ptr<Node>& child, int localZOrder, const std::string& name) override;

  // Moves the content to `offset`, clamped to the legal range. Stops a running scroll.
  // Animated, it slides there in kAnimatedScrollSeconds.
  void setContentOffset(Vec2 offset, bool animated = false);
  // Slides the content to `offset` (clamped) in `seconds` through the action system; 0 s moves
  // at once. A negative or non-finite duration is refused with an error line.
  void setContentOffsetInDuration(Vec2 offset, float seconds);
  Vec2 getContentOffset() const;
  Vec2 minContainerOffset() const;
  Vec2 maxContainerOffset() const { return {0.0f, 0.0f}; }
  bool isScrolling() const;

  // Whether dragging scrolls (default true).
  void setTouchEnabled(bool enabled);
  bool isTouchEnabled() const { return touchEnabled_; }
  bool isDragging() const { return dragging_; }

  // The drag handling, also callable by an owner that forwards touches itself. Began claims a
  // touch inside the view while touch is enabled and the view is shown; moves then scroll by
  // the horizontal distance the finger travelled in the view's space.
  bool onTouchBegan(Touch* touch);
  void onTouchMoved(Touch* touch);
  void onTouchEnded(Touch* touch);
  void onTouchCancelled(Touch* touch);

 private:
  Vec2 clampOffset(Vec2 offset) const;
  bool isShownInScene() const;

  Size viewSize_;
  std::shared_ptr<Node> container_;
  std::shared_ptr<EventListenerTouchOneByOne> listener_;
  bool touchEnabled_ = true;
  bool dragging_ = false;
};

}  // namespace eng
