// The player's screen renderer, as --renderer chose it: the software one (the default), or the
// GLES one, drawing into the window's GL context or, headless, into an offscreen frame on a
// GL context without a display. With GLES, render textures are drawn on the GPU too.
#pragma once

#include <memory>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/image/Image.h"
#include "hosts/player/RendererKind.h"

namespace eng {
class Renderer;
}
namespace eng::gles {
struct FrameCounts;
}

namespace player {

class PlayerWindow;

class FrameRenderer {
 public:
  // With a window, GLES draws into the window's GL context, which must be current. Null with
  // the reason when GLES cannot be had.
  static std::unique_ptr<FrameRenderer> create(RendererKind kind, int width, int height, PlayerWindow* window,
                                               std::string* error);
  virtual ~FrameRenderer() = default;

  virtual eng::Renderer& renderer() = 0;
  virtual void clear(eng::Color4F color) = 0;
  // The frame is drawn.
  virtual void flush() = 0;
  // What the frame shows, straight alpha.
  virtual eng::Image toImage() = 0;
  // Shows the frame in the window.
  virtual void present(PlayerWindow& window) = 0;
  // One line for the start of the run, naming the renderer.
  virtual std::string describe() const = 0;
  // The GPU's draw calls and uploads of the last frame flushed; null for the software renderer.
  virtual const eng::gles::FrameCounts* gpuCounts() const { return nullptr; }
};

}  // namespace player
