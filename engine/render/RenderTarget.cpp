/*
 * Supplies the target that draws straight into a texture's pixels, and picks between it and an
 * installed factory. Drawing goes through the renderer; finish() flushes it before marking the
 * texture changed.
 */
#include "engine/render/RenderTarget.h"

#include "engine/render/SoftwareRenderer.h"
#include "engine/texture/Texture.h"

namespace eng {
namespace {

class SoftwareTarget final : public RenderTarget {
 public:
  // texture_ is declared first and so takes its copy before the pointer is moved from.
  explicit SoftwareTarget(std::shared_ptr<Texture> pixels) : texture_(pixels), renderer_(std::move(pixels)) {}

  Renderer& renderer() override { return renderer_; }
  void clear(Color4F color) override { renderer_.clear(color); }
  void finish() override {
    renderer_.flush();
    texture_->markChanged();
  }

 private:
  std::shared_ptr<Texture> texture_;
  SoftwareRenderer renderer_;
};

RenderTarget::Factory& installed() {
  static RenderTarget::Factory factory;
  return factory;
}

}  // namespace

std::unique_ptr<RenderTarget> RenderTarget::createSoftware(std::shared_ptr<Texture> pixels) {
  return std::make_unique<SoftwareTarget>(std::move(pixels));
}

std::unique_ptr<RenderTarget> RenderTarget::create(std::shared_ptr<Texture> pixels) {
  if (installed()) {
    // Passed as a copy, so `pixels` is still there for the fallback below.
    if (auto target = installed()(pixels)) return target;
  }
  return createSoftware(std::move(pixels));
}

void RenderTarget::setFactory(Factory factory) { installed() = std::move(factory); }

}  // namespace eng
