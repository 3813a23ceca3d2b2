// A render texture's target on the GPU: drawn through a framebuffer object, read back into the
// texture's pixels when the pass ends, so that saving, the software backend and a lost context
// all see the picture.
#pragma once

#include <memory>

#include "engine/render/RenderTarget.h"
#include "engine/render/gles/GlesRenderer.h"

namespace eng::gles {

class GlesRenderTarget final : public RenderTarget {
 public:
  GlesRenderTarget(std::shared_ptr<GlesDevice> device, std::shared_ptr<Texture> pixels)
      : renderer_(std::move(device), std::move(pixels)) {}

  Renderer& renderer() override { return renderer_; }
  void clear(Color4F color) override { renderer_.clear(color); }
  void finish() override { renderer_.readBack(); }

 private:
  GlesRenderer renderer_;
};

}  // namespace eng::gles
