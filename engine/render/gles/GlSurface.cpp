/*
 * Ties a host's surface callbacks to the director: the device and renderer are made or renewed
 * first, and each frame then runs clear, scene, flush and end of frame in that order.
 */
#include "engine/render/gles/GlSurface.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"

namespace eng::gles {

bool GlSurface::onSurfaceCreated(std::string* error) {
  std::string why;
  if (device_) {
    // A second call means a new context: the old names died with the old one.
    if (!device_->contextLost(&why)) device_.reset();
  } else {
    device_ = GlesDevice::create(&why);
  }
  if (!device_) {
    // Dropping the renderer makes drawFrame() return early; with device_ empty too, the next call
    // tries a fresh create.
    renderer_.reset();
    Log::printf(LogLevel::Error, "render", "GL surface: %s; nothing is drawn", why.c_str());
    if (error) *error = why;
    return false;
  }
  device_->useForRenderTextures();
  renderer_ = std::make_unique<GlesRenderer>(device_, width_, height_);
  return true;
}

void GlSurface::onSurfaceChanged(int width, int height) {
  width_ = width;
  height_ = height;
  // Without a renderer the size still waits in the members for onSurfaceCreated().
  if (renderer_) renderer_->setSurfaceSize(width, height);
  if (width > 0 && height > 0)
    Director::getInstance().setFrameSize(static_cast<float>(width), static_cast<float>(height));
}

void GlSurface::onDrawFrame(float dt, Color4F clear) {
  Director& director = Director::getInstance();
  director.mainLoop(dt);
  // Asked after the loop, so a stop made during it already skips this frame.
  if (director.isAnimating()) drawFrame(clear);
}

void GlSurface::drawFrame(Color4F clear) {
  if (!renderer_) return;
  renderer_->clear(clear);
  Director::getInstance().drawScene(*renderer_);
  renderer_->flush();
  device_->endFrame();
}

}  // namespace eng::gles
