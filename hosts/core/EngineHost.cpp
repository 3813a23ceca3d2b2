#include "hosts/core/EngineHost.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/image/Image.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/gles/GlSurface.h"
#include "engine/storage/UserDefault.h"
#include "engine/texture/Texture.h"
#include "game/app/AppDelegate.h"

namespace hostcore {
namespace {
constexpr const char* kTag = "host";
// Caps only the automatic choice of thread count; a count set through setRenderThreads() is not
// held to it.
constexpr int kMostThreads = 8;

// One picture of the game, whichever renderer draws it.
template <class FrameRenderer>
void drawPicture(FrameRenderer& renderer, const EngineHost& host) {
  // Opaque black first, so whatever the scene leaves uncovered does not show the previous frame.
  // The flush has to come last because drawContent() does not flush.
  renderer.clear({0, 0, 0, 1});
  host.drawContent(renderer);
  renderer.flush();
}
}  // namespace

void EngineHost::drawContent(eng::Renderer& renderer) const {
  eng::Director::getInstance().drawScene(renderer);
  // What the host shows over the scene (the stand-in's ads).
  if (overlay_) overlay_(renderer, width_, height_);
}

EngineHost& EngineHost::instance() {
  // Never destroyed: an app's threads (a JVM's) may still call in while the process exits.
  static EngineHost* host = new EngineHost();
  return *host;
}

EngineHost::Turn::Turn(EngineHost& host) : host_(host) { host_.beginTurn(); }

EngineHost::Turn::~Turn() { host_.endTurn(); }

void EngineHost::beginTurn() {
  std::unique_lock lock(turnMutex_);
  const std::thread::id me = std::this_thread::get_id();
  if (turnOwner_ != me) turnFree_.wait(lock, [this] { return turnDepth_ == 0; });
  turnOwner_ = me;
  ++turnDepth_;
}

bool EngineHost::beginTurnWithin(std::chrono::milliseconds wait) {
  std::unique_lock lock(turnMutex_);
  const std::thread::id me = std::this_thread::get_id();
  // The system clock's wait is the one every thread checker follows.
  if (turnOwner_ != me && !turnFree_.wait_until(lock, std::chrono::system_clock::now() + wait,
                                                [this] { return turnDepth_ == 0; }))
    return false;
  turnOwner_ = me;
  ++turnDepth_;
  return true;
}

void EngineHost::endTurn() {
  std::unique_lock lock(turnMutex_);
  // A finish asked for while this turn ran (from a frame's own call, or by a thread that gave
  // up waiting) takes effect now that nothing of the engine is on the stack; the turn is still
  // this thread's meanwhile.
  if (turnDepth_ == 1 && finishAsked_.load() && !tornDown_) {
    lock.unlock();
    tearDown();
    lock.lock();
  }
  if (--turnDepth_ == 0) {
    turnOwner_ = {};
    lock.unlock();
    turnFree_.notify_all();
  }
}

bool EngineHost::accepting(const char* what) const {
  switch (state_.load()) {
    case State::NoSurface:
      eng::Log::printf(eng::LogLevel::Warn, kTag, "%s before the surface was created: ignored", what);
      return false;
    case State::Finished:
      eng::Log::printf(eng::LogLevel::Warn, kTag, "%s after the library was finished: ignored", what);
      return false;
    case State::Running:
      break;
  }
  return true;
}

void EngineHost::runOnEngine(std::function<void()> task) {
  if (onEngineThread()) {
    Turn turn(*this);
    // Still the engine's thread once the turn is ours: a surface call on another thread may
    // have taken the engine over meanwhile.
    if (onEngineThread()) {
      task();
      return;
    }
  }
  eng::Director::getInstance().postToMainThread(std::move(task));
}

void EngineHost::setRenderThreads(int threads) {
  // Kept as well as applied, because a size change destroys the renderer and the next one starts
  // from this number.
  threads_ = threads;
  if (renderer_) renderer_->setThreadCount(std::clamp(threads, 1, eng::SoftwareRenderer::kMaxThreads));
}

void EngineHost::setRedrawChangedOnly(bool on) {
  changedOnly_ = on;
  if (renderer_) renderer_->setRedrawChangedOnly(on);
}

// With no software renderer there is no earlier picture to compare with, so the answer is
// "changed".
bool EngineHost::frameChanged() const { return !renderer_ || renderer_->frameChanged(); }

eng::SoftwareRenderer& EngineHost::softwareRenderer() {
  if (!renderer_) {
    int threads = threads_;
    // Zero or less means choose by machine: 4 hardware threads give 4, 12 give 8.
    if (threads <= 0) threads = std::min(eng::SoftwareRenderer::machineThreads(), kMostThreads);
    renderer_ = std::make_unique<eng::SoftwareRenderer>(width_, height_, threads);
    renderer_->setRedrawChangedOnly(changedOnly_);
  }
  return *renderer_;
}

bool EngineHost::acceptsSurface(int width, int height) const {
  if (state_.load() == State::Finished) {
    eng::Log::error(kTag, "surface created after the library was finished: ignored");
    return false;
  }
  if (width <= 0 || height <= 0) {
    eng::Log::printf(eng::LogLevel::Error, kTag, "surface created with %d x %d pixels: not a screen, ignored",
                     width, height);
    return false;
  }
  // The frame is one picture: the renderer draws nothing into a larger one.
  if (!eng::fitsImageLimits(width, height)) {
    eng::Log::printf(
        eng::LogLevel::Error, kTag,
        "surface created with %d x %d pixels: larger than a frame can be (%d px a side, %zu MiB), "
        "ignored",
        width, height, eng::kMaxImageSide, eng::kMaxImageBytes >> 20);
    return false;
  }
  return true;
}

bool EngineHost::surfaceCreated(int width, int height, const std::function<void()>& beforeLaunch) {
  Turn turn(*this);
  return surfaceCreatedInTurn(width, height, beforeLaunch);
}

bool EngineHost::surfaceCreatedInTurn(int width, int height, const std::function<void()>& beforeLaunch) {
  if (!acceptsSurface(width, height)) return false;
  eng::Director& director = eng::Director::getInstance();
  // The thread that draws is the engine's, also when a new surface comes up on a new thread.
  engineThread_.store(std::this_thread::get_id());
  if (state_.load() == State::Running) {
    if (width != width_ || height != height_) {
      eng::Log::printf(
          eng::LogLevel::Info, kTag,
          "surface now %d x %d pixels (was %d x %d): the game keeps its layout, the view is rescaled", width,
          height, width_, height_);
      width_ = width;
      height_ = height;
      director.setFrameSize(static_cast<float>(width), static_cast<float>(height));
      renderer_.reset();
      if (gl_) gl_->onSurfaceChanged(width, height);
    }
    return true;
  }
  // A finish asked for on another thread since the check above wins: no launch then.
  State expected = State::NoSurface;
  if (!state_.compare_exchange_strong(expected, State::Running)) {
    eng::Log::error(kTag, "surface created after the library was finished: ignored");
    return false;
  }
  width_ = width;
  height_ = height;
  if (beforeLaunch) beforeLaunch();
  director.setFrameSize(static_cast<float>(width), static_cast<float>(height));
  AppDelegate* app = currentAppDelegate();
  if (app == nullptr) app = &appStartHook();
  app->applicationDidFinishLaunching();
  return true;
}

bool EngineHost::advance(float seconds) {
  Turn turn(*this);
  if (!accepting("frame")) return false;
  if (!onEngineThread()) {
    eng::Log::error(kTag, "frame on another thread than the surface's: ignored");
    return false;
  }
  eng::Director& director = eng::Director::getInstance();
  if (frameHooks_.before) frameHooks_.before(seconds);
  director.mainLoop(seconds);
  if (frameHooks_.after) frameHooks_.after();
  return director.isAnimating();
}

const eng::Texture& EngineHost::draw() {
  Turn turn(*this);
  eng::SoftwareRenderer& renderer = softwareRenderer();
  renderer.setExternalPixels(nullptr);
  drawPicture(renderer, *this);
  return renderer.frame();
}

bool EngineHost::drawInto(std::uint32_t* pixels, int width, int height) {
  Turn turn(*this);
  if (!accepting("frame")) return false;
  if (width != width_ || height != height_ || pixels == nullptr) {
    eng::Log::printf(eng::LogLevel::Error, kTag,
                     "frame into a %d x %d buffer, but the surface is %d x %d pixels: nothing drawn", width,
                     height, width_, height_);
    return false;
  }
  // Straight into the host's buffer: the picture is never copied. The renderer keeps pointing
  // there, since a host hands the same buffer frame after frame.
  eng::SoftwareRenderer& renderer = softwareRenderer();
  renderer.setExternalPixels(pixels);
  drawPicture(renderer, *this);
  return true;
}

bool EngineHost::glSurfaceCreated(int width, int height, const std::function<void()>& beforeLaunch) {
  Turn turn(*this);
  if (!acceptsSurface(width, height)) return false;
  // The GL objects first, so that render textures the launch makes draw on the GPU too.
  if (!gl_) gl_ = std::make_unique<eng::gles::GlSurface>();
  glMissingLogged_ = false;
  gl_->onSurfaceChanged(width, height);
  std::string why;
  const bool onGl = gl_->onSurfaceCreated(&why);
  if (!onGl) {
    eng::Log::printf(eng::LogLevel::Warn, kTag, "GL surface not drawn on (%s): frames go into a pixel buffer",
                     why.c_str());
  }
  return surfaceCreatedInTurn(width, height, beforeLaunch) && onGl;
}

bool EngineHost::glSurfaceChanged(int width, int height) {
  Turn turn(*this);
  if (!accepting("GL surface changed")) return false;
  if (!onEngineThread()) {
    eng::Log::error(kTag, "GL surface changed on another thread than the surface's: ignored");
    return false;
  }
  return surfaceCreatedInTurn(width, height, {});
}

bool EngineHost::hasGlSurface() const { return gl_ && gl_->ready(); }

bool EngineHost::glFrame(float seconds) {
  Turn turn(*this);
  const bool changed = advance(seconds);
  // advance() has said why when the call cannot draw at all.
  if (state_.load() != State::Running || !onEngineThread()) return false;
  if (!hasGlSurface()) {
    if (!glMissingLogged_)
      eng::Log::error(kTag, "GL frame without a GL surface the renderer runs on: nothing drawn");
    glMissingLogged_ = true;
    return changed;
  }
  drawPicture(*gl_->renderer(), *this);
  gl_->device()->endFrame();
  return changed;
}

void EngineHost::dropGlSurface() {
  if (!gl_) return;
  gl_.reset();
  // Render textures made from now on draw in software again.
  eng::RenderTarget::setFactory({});
}

bool EngineHost::frame(float seconds, std::uint32_t* pixels, int width, int height) {
  Turn turn(*this);
  return advance(seconds) && drawInto(pixels, width, height) && frameChanged();
}

void EngineHost::finish() {
  if (finishAsked_.exchange(true)) {
    eng::Log::error(kTag, "finish after the library was finished: ignored");
    return;
  }
  // Refused from now on, also by the rest of a frame that is running on another thread.
  state_.store(State::Finished);
  if (!beginTurnWithin(kFinishWait)) {
    eng::Log::printf(
        eng::LogLevel::Warn, kTag,
        "finish while a frame has run for over %lld ms: the library lets go when that frame returns",
        static_cast<long long>(kFinishWait.count()));
    return;
  }
  // Ends the library as the turn ends, also inside a frame of this thread's (a call the game
  // made comes back here): then when that frame's turn ends.
  endTurn();
}

void EngineHost::tearDown() {
  tornDown_ = true;
  state_.store(State::Finished);
  renderer_.reset();
  eng::UserDefault::getInstance().flushIfUnsaved();
  destroyAppDelegate();
  eng::Director::reset();
  eng::AudioEngine::resetInstance();
  // Last: the scenes' render textures hold GL objects of the device.
  dropGlSurface();
}

void EngineHost::reset() {
  Turn turn(*this);
  finishAsked_.store(false);
  tornDown_ = false;
  renderer_.reset();
  dropGlSurface();
  glMissingLogged_ = false;
  state_.store(State::NoSurface);
  engineThread_.store(std::thread::id{});
  width_ = height_ = threads_ = 0;
  paused_ = false;
  touchFilter_ = {};
  overlay_ = {};
  lifecycle_ = {};
  frameHooks_ = {};
}

void EngineHost::deliverTouch(TouchPhase phase, int id, eng::Vec2 hostPixels) {
  // The view is the surface's size, so host pixels are view pixels.
  if (touchFilter_ && touchFilter_(phase, hostPixels)) return;
  eng::EventDispatcher& input = eng::Director::getInstance().getEventDispatcher();
  switch (phase) {
    case TouchPhase::Began:
      input.touchBegan(id, hostPixels);
      break;
    case TouchPhase::Moved:
      input.touchMoved(id, hostPixels);
      break;
    case TouchPhase::Ended:
      input.touchEnded(id, hostPixels);
      break;
    case TouchPhase::Cancelled:
      input.touchCancelled(id, hostPixels);
      break;
  }
}

void EngineHost::touch(TouchPhase phase, int id, float x, float y) {
  // Indexed by the phase's value, so the order must match TouchPhase: Cancelled is 3, "touch
  // cancelled".
  static constexpr const char* kNames[] = {"touch began", "touch moved", "touch ended", "touch cancelled"};
  if (!accepting(kNames[static_cast<int>(phase)])) return;
  runOnEngine([this, phase, id, x, y] {
    if (state_.load() == State::Running) deliverTouch(phase, id, {x, y});
  });
}

void EngineHost::backKey() {
  if (!accepting("back key")) return;
  runOnEngine([this] {
    if (state_.load() != State::Running) return;
    eng::EventDispatcher& input = eng::Director::getInstance().getEventDispatcher();
    // Press and release go out in one task, so no frame runs with the key held.
    input.keyPressed(eng::KeyCode::Back);
    input.keyReleased(eng::KeyCode::Back);
  });
}

void EngineHost::enterBackground() {
  if (state_.load() != State::Running || paused_) return;
  paused_ = true;
  // A finger on the glass when the app goes away never comes up: the game hears it cancelled.
  eng::Director::getInstance().getEventDispatcher().cancelActiveTouch();
  if (AppDelegate* app = currentAppDelegate()) app->applicationDidEnterBackground();
  // An app in the background may be killed without a word: a save that failed earlier is tried again now.
  eng::UserDefault::getInstance().flushIfUnsaved();
  if (lifecycle_) lifecycle_(true);
}

void EngineHost::enterForeground() {
  // A resume with no pause before it does nothing, so a host may send one at start-up without the
  // game hearing a false return.
  if (state_.load() != State::Running || !paused_) return;
  paused_ = false;
  if (AppDelegate* app = currentAppDelegate()) app->applicationWillEnterForeground();
  if (lifecycle_) lifecycle_(false);
}

void EngineHost::pause() {
  if (!accepting("pause")) return;
  runOnEngine([this] { enterBackground(); });
}

void EngineHost::resume() {
  if (!accepting("resume")) return;
  runOnEngine([this] { enterForeground(); });
}

}  // namespace hostcore
