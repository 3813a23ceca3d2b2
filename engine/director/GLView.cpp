/*
 * Fits a design-space rectangle onto a pixel frame and converts points between the two. The
 * constructor and both setters store their input and then call update(), which derives the scales
 * and winSize_ that all three conversions read. A refused size returns before anything is stored,
 * so the previous mapping stays whole.
 */
#include "engine/director/GLView.h"

#include <cmath>

#include "engine/base/Log.h"

namespace eng {
namespace {

// Infinity passes the > 0 tests, so finiteness is checked as well; NaN fails either way.
bool validSize(float w, float h) { return std::isfinite(w) && std::isfinite(h) && w > 0.0f && h > 0.0f; }

}  // namespace

GLView::GLView(Size frameSize) : frameSize_(frameSize), designSize_(frameSize) {
  if (!validSize(frameSize.width, frameSize.height)) {
    Log::printf(LogLevel::Error, "director", "GLView: frame size %g x %g is not positive; using 1136 x 640",
                static_cast<double>(frameSize.width), static_cast<double>(frameSize.height));
    frameSize_ = designSize_ = {1136, 640};
  }
  update();
}

std::shared_ptr<GLView> GLView::create(Size frameSize) { return std::make_shared<GLView>(frameSize); }

void GLView::setFrameSize(float width, float height) {
  if (!validSize(width, height)) {
    Log::printf(LogLevel::Error, "director", "setFrameSize: %g x %g pixels is not a positive size; unchanged",
                static_cast<double>(width), static_cast<double>(height));
    return;
  }
  frameSize_ = {width, height};
  update();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
  if (!validSize(width, height)) {
    Log::printf(LogLevel::Error, "director",
                "setDesignResolutionSize: %g x %g design units is not a positive size; unchanged",
                static_cast<double>(width), static_cast<double>(height));
    return;
  }
  designSize_ = {width, height};
  policy_ = policy;
  update();
}

// With a 1136 x 640 frame and a 568 x 400 design, FixedWidth gives scale 2 and a 568 x 320 window,
// while FixedHeight gives scale 1.6 and 710 x 400.
void GLView::update() {
  switch (policy_) {
    case ResolutionPolicy::FixedWidth:
      scaleX_ = scaleY_ = frameSize_.width / designSize_.width;
      winSize_ = {designSize_.width, frameSize_.height / scaleY_};
      break;
    case ResolutionPolicy::FixedHeight:
      scaleX_ = scaleY_ = frameSize_.height / designSize_.height;
      winSize_ = {frameSize_.width / scaleX_, designSize_.height};
      break;
    case ResolutionPolicy::ExactFit:
      scaleX_ = frameSize_.width / designSize_.width;
      scaleY_ = frameSize_.height / designSize_.height;
      winSize_ = designSize_;
      break;
  }
}

Vec2 GLView::convertToGL(Vec2 viewPoint) const {
  return {viewPoint.x / scaleX_, winSize_.height - viewPoint.y / scaleY_};
}

Vec2 GLView::convertToView(Vec2 designPoint) const {
  return {designPoint.x * scaleX_, (winSize_.height - designPoint.y) * scaleY_};
}

AffineTransform GLView::getDesignToFrameTransform() const {
  // The negative y scale and the offset make the same flip as convertToView: with a window 320
  // units high at scale 2, y = 0 lands on pixel row 640 and y = 320 on row 0.
  return {scaleX_, 0.0f, 0.0f, -scaleY_, 0.0f, winSize_.height * scaleY_};
}

}  // namespace eng
