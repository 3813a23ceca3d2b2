/*
 * Scrolls by moving one container node behind a clip the size of the view. Children and content
 * size are passed on to that container, while the node's own size stays the view size. Offsets
 * from drags, jumps, slides and resizes are all clamped before they reach the container. A slide
 * is a single tagged action: isScrolling() looks for that tag, and a new offset stops the old
 * slide first. init() has to create the container before children or offsets can be used.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/render/Renderer.h"

namespace eng {

namespace {
constexpr const char* kTag = "ui";

bool finiteSize(Size s) { return std::isfinite(s.width) && std::isfinite(s.height); }
}  // namespace

ScrollView::ScrollView() = default;

// The listener goes with the node (Node's destructor unregisters it).
ScrollView::~ScrollView() = default;

std::shared_ptr<ScrollView> ScrollView::create(Size viewSize) {
  auto view = makeNode<ScrollView>();
  if (view) view->setViewSize(viewSize);
  return view;
}

bool ScrollView::init() {
  setAnchorPoint({0.0f, 0.0f});
  container_ = Node::create();
  container_->setAnchorPoint({0.0f, 0.0f});
  // Node's version is named outright because the override would add the container to itself.
  Node::addChild(container_, 0);

  listener_ = EventListenerTouchOneByOne::create();
  listener_->onTouchBegan = [this](Touch* t, Event*) { return onTouchBegan(t); };
  listener_->onTouchMoved = [this](Touch* t, Event*) { onTouchMoved(t); };
  listener_->onTouchEnded = [this](Touch* t, Event*) { onTouchEnded(t); };
  listener_->onTouchCancelled = [this](Touch* t, Event*) { onTouchCancelled(t); };
  Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener_, this);
  return true;
}

// Clips everything the view draws, whatever visits it (the screen or a render texture).
void ScrollView::visit(Renderer& renderer, const AffineTransform& parentToFrame, float parentOpacity) {
  if (!isVisible()) return;
  const AffineTransform toFrame = parentToFrame.after(getNodeToParentTransform());
  renderer.pushClip(toFrame.applyToRect(Rect(0.0f, 0.0f, viewSize_.width, viewSize_.height)));
  // Opacity 0..255 becomes a factor that multiplies the parent's: 51 under a parent at 0.5 gives
  // 0.2 * 0.5 = 0.1.
  visitChildren(renderer, toFrame, parentOpacity * (static_cast<float>(getOpacity()) / 255.0f));
  renderer.popClip();
}

void ScrollView::setViewSize(Size size) {
  if (!finiteSize(size) || size.width < 0.0f || size.height < 0.0f) {
    Log::printf(LogLevel::Error, kTag, "ScrollView::setViewSize: %g x %g is not a size; unchanged",
                size.width, size.height);
    return;
  }
  viewSize_ = size;
  // Sets this node's own size; the override would resize the container instead.
  Node::setContentSize(size);
  if (container_) container_->setPosition(clampOffset(container_->getPosition()));
}

void ScrollView::setContentSize(Size size) {
  if (!container_) return;  // during construction
  if (!finiteSize(size) || size.width < 0.0f || size.height < 0.0f) {
    Log::printf(LogLevel::Error, kTag, "ScrollView::setContentSize: %g x %g is not a size; unchanged",
                size.width, size.height);
    return;
  }
  container_->setContentSize(size);
  container_->setPosition(clampOffset(container_->getPosition()));
}

Size ScrollView::getContentSize() const { return container_ ? container_->getContentSize() : Size(); }

void ScrollView::addChild(const std::shared_ptr<Node>& child, int localZOrder, int tag) {
  container_->addChild(child, localZOrder, tag);
}

void ScrollView::addChild(const std::shared_ptr<Node>& child, int localZOrder, const std::string& name) {
  container_->addChild(child, localZOrder, name);
}

Vec2 ScrollView::minContainerOffset() const {
  const Size c = getContentSize();
  // A view 300 wide over content 1000 wide gives -700. Content only 200 wide gives min(0, 100) =
  // 0, so it stays put, and the lower bound never passes the upper bound of 0 that clampOffset()
  // uses.
  return {std::min(0.0f, viewSize_.width - c.width), std::min(0.0f, viewSize_.height - c.height)};
}

Vec2 ScrollView::clampOffset(Vec2 offset) const {
  const Vec2 lo = minContainerOffset();
  // std::clamp would let NaN through, so a non-finite component goes back to the start, 0; that
  // includes negative infinity, which does not mean the far end.
  if (!std::isfinite(offset.x)) offset.x = 0.0f;
  if (!std::isfinite(offset.y)) offset.y = 0.0f;
  return {std::clamp(offset.x, lo.x, 0.0f), std::clamp(offset.y, lo.y, 0.0f)};
}

void ScrollView::setContentOffset(Vec2 offset, bool animated) {
  if (animated) {
    setContentOffsetInDuration(offset, kAnimatedScrollSeconds);
    return;
  }
  // A slide still running would carry the container away from the offset set here.
  container_->stopActionByTag(kScrollActionTag);
  container_->setPosition(clampOffset(offset));
}

void ScrollView::setContentOffsetInDuration(Vec2 offset, float seconds) {
  if (!std::isfinite(seconds) || seconds < 0.0f) {
    Log::printf(LogLevel::Error, kTag,
                "ScrollView::setContentOffsetInDuration: %g s is not a duration; unchanged", seconds);
    return;
  }
  container_->stopActionByTag(kScrollActionTag);
  auto move = MoveTo::create(seconds, clampOffset(offset));
  move->setTag(kScrollActionTag);
  container_->runAction(move);
}

Vec2 ScrollView::getContentOffset() const { return container_->getPosition(); }

bool ScrollView::isScrolling() const { return container_->getActionByTag(kScrollActionTag) != nullptr; }

void ScrollView::setTouchEnabled(bool enabled) {
  touchEnabled_ = enabled;
  // Ends a drag in progress, so enabling touch again does not let the same finger carry on without
  // a new onTouchBegan().
  if (!enabled) dragging_ = false;
}

bool ScrollView::isShownInScene() const {
  if (!isRunning()) return false;
  // A node's own flag says nothing about its ancestors, so one hidden parent is enough to refuse
  // the touch.
  for (const Node* n = this; n; n = n->getParent())
    if (!n->isVisible()) return false;
  return true;
}

bool ScrollView::onTouchBegan(Touch* touch) {
  if (!touch || !touchEnabled_ || !isShownInScene()) return false;
  const Vec2 p = convertToNodeSpace(touch->getLocation());
  if (!Rect(0.0f, 0.0f, viewSize_.width, viewSize_.height).containsPoint(p)) return false;
  // A running slide is not stopped here but by the first horizontal move, through
  // setContentOffset().
  dragging_ = true;
  return true;
}

void ScrollView::onTouchMoved(Touch* touch) {
  if (!touch || !dragging_ || !touchEnabled_) return;
  // Both points are converted before subtracting, so the view's own scale is allowed for: at scale
  // 2, a finger travelling 20 units moves the content 10.
  const float dx =
      convertToNodeSpace(touch->getLocation()).x - convertToNodeSpace(touch->getPreviousLocation()).x;
  if (dx == 0.0f || !std::isfinite(dx)) return;
  // At offset -690 with a minimum of -700, a move of -30 asks for -720 and is clamped to -700.
  setContentOffset(getContentOffset() + Vec2(dx, 0.0f));
}

// Lifting the finger starts no further slide.
void ScrollView::onTouchEnded(Touch*) { dragging_ = false; }

void ScrollView::onTouchCancelled(Touch*) { dragging_ = false; }

}  // namespace eng
