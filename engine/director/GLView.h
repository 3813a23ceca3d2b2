// The view onto the screen: the frame (the screen or window, in pixels, y down) and the design
// resolution the game is authored in (design units, y up), with the policy that fits one to the
// other. Fixed width keeps the design width across the whole screen width and shows as much
// height as the screen's shape gives; fixed height does the same the other way round. With
// either, the visible size is the whole window (the window size) and its origin is (0, 0).
#pragma once

#include <memory>

#include "engine/base/Geometry.h"

namespace eng {

enum class ResolutionPolicy {
  FixedWidth,   // design width fills the frame width; the visible height follows the frame's shape
  FixedHeight,  // design height fills the frame height; the visible width follows the frame's shape
  ExactFit,     // the design size fills the frame, stretched per axis
};

class GLView {
 public:
  // A view of `frameSize` pixels whose design resolution is the frame itself until set.
  explicit GLView(Size frameSize = {1136, 640});
  static std::shared_ptr<GLView> create(Size frameSize = {1136, 640});

  // Pixels. Non-positive or non-finite sizes are refused with an error line.
  void setFrameSize(float width, float height);
  Size getFrameSize() const { return frameSize_; }

  // Design units. Non-positive or non-finite sizes are refused with an error line.
  void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
  // The design resolution as the policy widened or heightened it (the window size).
  Size getDesignResolutionSize() const { return winSize_; }
  ResolutionPolicy getResolutionPolicy() const { return policy_; }
  Size getVisibleSize() const { return winSize_; }
  Vec2 getVisibleOrigin() const { return {0.0f, 0.0f}; }
  // Frame pixels per design unit.
  float getScaleX() const { return scaleX_; }
  float getScaleY() const { return scaleY_; }

  // A point of the view (pixels, origin top-left, y down) in design space (origin bottom-left).
  Vec2 convertToGL(Vec2 viewPoint) const;
  // The inverse: design space to view pixels.
  Vec2 convertToView(Vec2 designPoint) const;
  // Design space → frame pixels, for drawing.
  AffineTransform getDesignToFrameTransform() const;

 private:
  void update();

  Size frameSize_;
  Size designSize_;
  Size winSize_;
  ResolutionPolicy policy_ = ResolutionPolicy::ExactFit;
  float scaleX_ = 1.0f;
  float scaleY_ = 1.0f;
};

}  // namespace eng
