/*
 * Puts the software and the GLES renderer behind one interface, so a caller can draw a frame
 * without knowing which it has. create() picks the class and, for GLES, has a context current
 * before it makes the device, and the device before the renderer. A frame then goes through
 * clear(), drawing with renderer() and flush(), and after that toImage() or present(). While a
 * GLES frame lives, it also decides how render textures are made.
 */
#include "hosts/desktop/FrameRenderer.h"

#include "engine/render/RenderTarget.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/gles/GlesDevice.h"
#include "engine/render/gles/GlesRenderer.h"
#include "engine/render/gles/HeadlessGlContext.h"
#include "engine/texture/Texture.h"
#include "hosts/desktop/PlayerWindow.h"

namespace player {
namespace {

class SoftwareFrame final : public FrameRenderer {
 public:
  SoftwareFrame(int width, int height) : renderer_(width, height) {}
  eng::Renderer& renderer() override { return renderer_; }
  void clear(eng::Color4F color) override { renderer_.clear(color); }
  void flush() override { renderer_.flush(); }
  eng::Image toImage() override { return renderer_.toImage(); }
  void present(PlayerWindow& window) override { window.present(renderer_.frame()); }
  std::string describe() const override { return "software"; }

 private:
  eng::SoftwareRenderer renderer_;
};

// A null context_ means the frame draws into the window's context, so the window has to outlive
// this object.
class GlesFrame final : public FrameRenderer {
 public:
  GlesFrame(std::unique_ptr<eng::gles::HeadlessGlContext> context,
            std::shared_ptr<eng::gles::GlesDevice> device, std::unique_ptr<eng::gles::GlesRenderer> renderer)
      : context_(std::move(context)), device_(std::move(device)), renderer_(std::move(renderer)) {
    device_->useForRenderTextures();
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // glGetString may return null, which std::string must not be built from; the name then reads
    // "gles (unknown GL)".
    name_ = std::string("gles (") + (name ? name : "unknown GL") + ")";
  }
  // The factory is shared by the whole program, so it is cleared before the members go; a render
  // texture made later would otherwise still be sent to this device.
  ~GlesFrame() override { eng::RenderTarget::setFactory({}); }
  eng::Renderer& renderer() override { return *renderer_; }
  void clear(eng::Color4F color) override { renderer_->clear(color); }
  void flush() override {
    renderer_->flush();
    device_->endFrame();
  }
  eng::Image toImage() override { return renderer_->toImage(); }
  // The drawing went straight into the window's framebuffer, so a swap shows it, once flush() has
  // run.
  void present(PlayerWindow& window) override { window.swap(); }
  std::string describe() const override { return name_; }
  const eng::gles::FrameCounts* gpuCounts() const override { return &device_->lastFrame(); }

 private:
  // Declared first, so that the GL objects go while their context is still there.
  std::unique_ptr<eng::gles::HeadlessGlContext> context_;
  std::shared_ptr<eng::gles::GlesDevice> device_;
  std::unique_ptr<eng::gles::GlesRenderer> renderer_;
  std::string name_;
};

}  // namespace

std::unique_ptr<FrameRenderer> FrameRenderer::create(RendererKind kind, int width, int height,
                                                     PlayerWindow* window, std::string* error) {
  if (kind == RendererKind::Software) return std::make_unique<SoftwareFrame>(width, height);
  std::unique_ptr<eng::gles::HeadlessGlContext> context;
  // The device is made on whichever context is current: the window's, or the one made here. If a
  // later step fails, returning null releases this one too.
  if (window == nullptr) {
    context = eng::gles::HeadlessGlContext::create(error);
    if (!context) return nullptr;
  }
  auto device = eng::gles::GlesDevice::create(error);
  if (!device) return nullptr;
  std::unique_ptr<eng::gles::GlesRenderer> renderer;
  if (window != nullptr) {
    renderer = std::make_unique<eng::gles::GlesRenderer>(device, width, height);
  } else {
    // No window: the screen is an offscreen frame.
    auto frame = std::make_shared<eng::Texture>(width, height, "<frame>");
    renderer = std::make_unique<eng::gles::GlesRenderer>(device, std::move(frame));
  }
  return std::make_unique<GlesFrame>(std::move(context), std::move(device), std::move(renderer));
}

}  // namespace player
