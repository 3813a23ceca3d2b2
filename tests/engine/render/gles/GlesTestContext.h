// The OpenGL ES context the GLES tests draw on: Mesa's software GL through EGL, without a
// display, made once for the test program. Tests skip with the reason where EGL cannot give a
// context at all (SKIP_WITHOUT_GLES); the packages scripts/setup installs give one. A context
// the renderer cannot set itself up on is a failure, not a skip.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/RenderTarget.h"
#include "engine/render/gles/GlesDevice.h"
#include "engine/render/gles/HeadlessGlContext.h"

namespace eng::testing {

struct GlesTestContext {
  std::unique_ptr<gles::HeadlessGlContext> context;
  std::shared_ptr<gles::GlesDevice> device;
  std::string failure;

  static GlesTestContext& get() {
    static GlesTestContext shared = [] {
      GlesTestContext c;
      c.context = gles::HeadlessGlContext::create(&c.failure);
      if (c.context) c.device = gles::GlesDevice::create(&c.failure);
      return c;
    }();
    if (shared.context) shared.context->makeCurrent();
    return shared;
  }
};

// Render textures drawn by the GLES device while it lives; software again afterwards.
struct GlesRenderTextures {
  explicit GlesRenderTextures(gles::GlesDevice& device) { device.useForRenderTextures(); }
  ~GlesRenderTextures() { RenderTarget::setFactory({}); }
};

}  // namespace eng::testing

#define SKIP_WITHOUT_GLES()                                                                   \
  do {                                                                                        \
    const auto& gles = ::eng::testing::GlesTestContext::get();                                \
    if (!gles.context)                                                                        \
      GTEST_SKIP() << "no OpenGL ES 2 context through EGL on this machine: " << gles.failure; \
    if (!gles.device) FAIL() << "the GLES renderer cannot set itself up: " << gles.failure;   \
  } while (false)
