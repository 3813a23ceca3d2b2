// An OpenGL ES 2 context without a display, through EGL (Mesa's surfaceless platform, or a
// small pbuffer on the default display): what tests, benchmarks and the headless player draw
// with. Made current on the creating thread; renderers draw into framebuffer objects on it.
#pragma once

#include <memory>
#include <string>

namespace eng::gles {

class HeadlessGlContext {
 public:
  // Null with the reason (one line) when EGL gives no ES 2 context on this machine. With a
  // size, the context draws by default into a pbuffer of that many pixels (its framebuffer 0,
  // standing in for a host's window surface); without, it may have no framebuffer 0 at all.
  static std::unique_ptr<HeadlessGlContext> create(std::string* error, int width = 0, int height = 0);
  ~HeadlessGlContext();
  HeadlessGlContext(const HeadlessGlContext&) = delete;
  HeadlessGlContext& operator=(const HeadlessGlContext&) = delete;

  bool makeCurrent();
  // The GL renderer's name, e.g. "llvmpipe (LLVM 15.0.6, 256 bits)".
  std::string rendererName() const;

 private:
  HeadlessGlContext() = default;
  void* display_ = nullptr;
  void* surface_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace eng::gles
