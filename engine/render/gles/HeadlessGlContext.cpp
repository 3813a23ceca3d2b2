/*
 * Builds an EGL display, config, context and, where needed, a pbuffer in that order, and leaves
 * the context current on the calling thread. Each step depends on the handles of the one before,
 * and the first failure returns null with a reason. The half-built object already owns its handles
 * by then, so its destructor cleans up after a failure as after normal use.
 */
#include "engine/render/gles/HeadlessGlContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <cstdio>
#include <cstring>

namespace eng::gles {
namespace {

// Matches whole words in a space-separated list: a name that is merely the start of a longer one
// is passed over, because the character after it must be a space or the end. A null list, which
// EGL returns when the query itself fails, counts as having nothing.
bool hasExtension(const char* list, const char* name) {
  if (list == nullptr) return false;
  const std::size_t n = std::strlen(name);
  for (const char* p = std::strstr(list, name); p != nullptr; p = std::strstr(p + n, name)) {
    if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
  }
  return false;
}

// Returns a display already initialised, or EGL_NO_DISPLAY. The flag is set just for the Mesa
// platform; a failure on that path falls through to the default display.
EGLDisplay openDisplay(bool& surfaceless) {
  surfaceless = false;
  const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay != nullptr) {
      // The surfaceless platform takes no native display: EGL_DEFAULT_DISPLAY, a null pointer
      // (spelt nullptr, since some EGL headers make the default display an int).
      EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, nullptr, nullptr);
      if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr)) {
        surfaceless = true;
        return d;
      }
    }
  }
  EGLDisplay d = eglGetDisplay(EGL_DEFAULT_DISPLAY);
  if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr)) return d;
  return EGL_NO_DISPLAY;
}

}  // namespace

std::unique_ptr<HeadlessGlContext> HeadlessGlContext::create(std::string* error, int width, int height) {
  // Reads the EGL error before the caller's return destroys the context object, whose own EGL
  // calls would replace it. A failed config, for instance, may end in "(EGL error 0x3005)".
  auto fail = [&](const std::string& why) {
    if (error)
      *error = why + " (EGL error 0x" + [] {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%04x", static_cast<unsigned>(eglGetError()));
        return std::string(hex);
      }() + ")";
    return nullptr;
  };
  // Both sides must be positive; 640 x 0 counts as no size given.
  const bool pbuffer = width > 0 && height > 0;
  bool surfaceless = false;
  EGLDisplay display = openDisplay(surfaceless);
  if (display == EGL_NO_DISPLAY) return fail("no EGL display, neither surfaceless nor the default one");
  std::unique_ptr<HeadlessGlContext> c(new HeadlessGlContext());
  c->display_ = display;
  // eglCreateContext makes a context of whichever API is bound on this thread, so this has to come
  // first.
  if (!eglBindAPI(EGL_OPENGL_ES_API)) return fail("EGL has no OpenGL ES");
  // The game's context attributes: 8 bits a channel, depth 24, stencil 8, no multisampling.
  const EGLint attributes[] = {EGL_RENDERABLE_TYPE,
                               EGL_OPENGL_ES2_BIT,
                               EGL_SURFACE_TYPE,
                               surfaceless && !pbuffer ? 0 : EGL_PBUFFER_BIT,
                               EGL_RED_SIZE,
                               8,
                               EGL_GREEN_SIZE,
                               8,
                               EGL_BLUE_SIZE,
                               8,
                               EGL_ALPHA_SIZE,
                               8,
                               EGL_DEPTH_SIZE,
                               24,
                               EGL_STENCIL_SIZE,
                               8,
                               EGL_SAMPLES,
                               0,
                               EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  // eglChooseConfig also succeeds when nothing matches, with a count of 0, so both are tested.
  if (!eglChooseConfig(display, attributes, &config, 1, &count) || count < 1) {
    // Some surfaceless drivers list no config with depth and stencil; the renderer needs neither.
    const EGLint plain[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_SURFACE_TYPE,
                            surfaceless && !pbuffer ? 0 : EGL_PBUFFER_BIT, EGL_NONE};
    if (!eglChooseConfig(display, plain, &config, 1, &count) || count < 1)
      return fail("no EGL config for OpenGL ES 2");
  }
  // Without the version attribute EGL would create an ES 1 context.
  const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
  c->context_ = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
  if (c->context_ == EGL_NO_CONTEXT) return fail("no OpenGL ES 2 context");
  const char* extensions = eglQueryString(display, EGL_EXTENSIONS);
  // A context can be current without a surface only where the display has this extension;
  // elsewhere a 1 x 1 pbuffer fills the place. When none is made, surface_ stays null, which is
  // EGL_NO_SURFACE.
  if (pbuffer || !hasExtension(extensions, "EGL_KHR_surfaceless_context")) {
    const EGLint size[] = {EGL_WIDTH, pbuffer ? width : 1, EGL_HEIGHT, pbuffer ? height : 1, EGL_NONE};
    c->surface_ = eglCreatePbufferSurface(display, config, size);
    if (c->surface_ == EGL_NO_SURFACE) return fail("no pbuffer surface");
  }
  if (!c->makeCurrent()) return fail("cannot make the OpenGL ES context current");
  return c;
}

HeadlessGlContext::~HeadlessGlContext() {
  if (display_ == nullptr) return;
  // Something still current is destroyed only once it is released, so this comes before the two
  // destroy calls. It releases whatever context the calling thread has current, so another one in
  // use there must be made current again.
  eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (surface_ != nullptr) eglDestroySurface(display_, surface_);
  if (context_ != nullptr) eglDestroyContext(display_, context_);
  // The display stays initialised: EGL hands every caller the same one, and another context
  // (a second test, a render texture's owner) may still be on it.
}

bool HeadlessGlContext::makeCurrent() {
  // The one surface serves for both drawing and reading. Call this again before any GL work if
  // another context has been current on the thread since.
  return eglMakeCurrent(display_, surface_, surface_, context_) == EGL_TRUE;
}

std::string HeadlessGlContext::rendererName() const {
  // glGetString gives null when no context is current, and a std::string must not be built from
  // null.
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return name ? name : "";
}

}  // namespace eng::gles
