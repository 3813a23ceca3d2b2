// The engine's side of a GL surface a host draws on: what a phone's GL surface view calls from
// its renderer thread (surface created, surface changed, draw frame), each time with that
// surface's context current. It owns the GLES device and the screen's renderer, sends render
// textures through the GPU, and draws the director's running scene into the context's own
// framebuffer.
#pragma once

#include <memory>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/render/gles/GlesDevice.h"
#include "engine/render/gles/GlesRenderer.h"

namespace eng::gles {

class GlSurface {
 public:
  // The surface's context is new (the first time, or after the host lost the old one): makes
  // every GL object on it. False with the reason when the context cannot run the renderer.
  bool onSurfaceCreated(std::string* error);
  // The surface is `width` x `height` pixels; the director's frame size follows.
  void onSurfaceChanged(int width, int height);
  // One frame of `dt` seconds: the director's loop, then the running scene cleared to `clear`
  // and drawn into framebuffer 0. Nothing is drawn before onSurfaceCreated succeeded, or while
  // the director's animation is stopped.
  void onDrawFrame(float dt, Color4F clear = {0, 0, 0, 1});
  // Only the drawing, without the director's loop (a host that runs the loop itself).
  void drawFrame(Color4F clear = {0, 0, 0, 1});

  bool ready() const { return renderer_ != nullptr; }
  GlesRenderer* renderer() { return renderer_.get(); }
  const std::shared_ptr<GlesDevice>& device() const { return device_; }

 private:
  std::shared_ptr<GlesDevice> device_;
  std::unique_ptr<GlesRenderer> renderer_;
  int width_ = 0, height_ = 0;
};

}  // namespace eng::gles
