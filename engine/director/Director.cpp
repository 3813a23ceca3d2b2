#include "engine/director/Director.h"

#include <cmath>
#include <utility>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ReleasePool.h"
#include "engine/scene/Scene.h"
#include "engine/texture/TextureCache.h"

namespace eng {
namespace {

// Hands a scene that leaves the stage to the release pool after stopping everything in it, so
// nothing of it runs again even if someone still holds a reference.
void retire(std::shared_ptr<Scene> scene) {
  if (!scene) return;
  if (scene->isRunning()) scene->onExit();
  scene->cleanup();
  ReleaseGuard::release(std::move(scene));
}

}  // namespace

Director& Director::getInstance() {
  // Never destroyed: nodes held in other static objects may outlive any destruction order.
  static Director* instance = new Director();
  return *instance;
}

void Director::reset() { getInstance().clear(); }

void Director::clear() {
  {
    ReleaseGuard guard;
    retire(std::exchange(nextScene_, nullptr));
    retire(std::exchange(runningScene_, nullptr));
  }
  actionManager_.removeAllActions();
  scheduler_.unscheduleAll();
  eventDispatcher_.removeAllEventListeners();
  eventDispatcher_.setEnabled(true);
  {
    std::lock_guard lock(queueMutex_);
    queue_.clear();
  }
  view_.reset();
  animationInterval_ = 1.0 / 60.0;
  animating_ = true;
  contentScaleFactor_ = 1.0f;
  totalTime_ = 0.0;
  totalFrames_ = 0;
}

void Director::runWithScene(std::shared_ptr<Scene> scene) {
  if (!scene) {
    Log::error("director", "runWithScene: the scene is null; nothing runs");
    return;
  }
  if (runningScene_) {
    replaceScene(std::move(scene));
    return;
  }
  ReleaseGuard guard;
  runningScene_ = std::move(scene);
  runningScene_->onEnter();
}

void Director::replaceScene(std::shared_ptr<Scene> scene) {
  if (!scene) {
    Log::error("director", "replaceScene: the scene is null; the running scene stays");
    return;
  }
  if (!runningScene_) {
    runWithScene(std::move(scene));
    return;
  }
  if (scene == runningScene_ || scene == nextScene_) return;
  ReleaseGuard guard;
  retire(std::exchange(nextScene_, std::move(scene)));
}

void Director::swapScenes() {
  if (!nextScene_) return;
  std::shared_ptr<Scene> old = std::exchange(runningScene_, std::move(nextScene_));
  retire(std::move(old));
  runningScene_->onEnter();
}

void Director::setOpenGLView(std::shared_ptr<GLView> view) { view_ = std::move(view); }

void Director::setFrameSize(float width, float height) {
  if (view_) {
    view_->setFrameSize(width, height);
  } else if (std::isfinite(width) && std::isfinite(height) && width > 0.0f && height > 0.0f) {
    view_ = GLView::create({width, height});
  } else {
    Log::printf(LogLevel::Error, "director", "setFrameSize: %g x %g pixels is not a positive size; no view",
                static_cast<double>(width), static_cast<double>(height));
  }
}

Size Director::getWinSize() const { return view_ ? view_->getDesignResolutionSize() : Size(); }
Size Director::getVisibleSize() const { return view_ ? view_->getVisibleSize() : Size(); }
Vec2 Director::getVisibleOrigin() const { return view_ ? view_->getVisibleOrigin() : Vec2(); }
Vec2 Director::convertToGL(Vec2 viewPoint) const { return view_ ? view_->convertToGL(viewPoint) : viewPoint; }
Vec2 Director::convertToView(Vec2 designPoint) const {
  return view_ ? view_->convertToView(designPoint) : designPoint;
}
AffineTransform Director::getDesignToFrameTransform() const {
  return view_ ? view_->getDesignToFrameTransform() : AffineTransform();
}

void Director::setContentScaleFactor(float factor) {
  if (!std::isfinite(factor) || factor <= 0.0f) {
    Log::printf(LogLevel::Error, "director", "setContentScaleFactor: %g is not a positive number; unchanged",
                static_cast<double>(factor));
    return;
  }
  contentScaleFactor_ = factor;
}

void Director::setAnimationInterval(double seconds) {
  if (!std::isfinite(seconds) || seconds <= 0.0) {
    Log::printf(LogLevel::Error, "director", "setAnimationInterval: %g s is not a positive time; unchanged",
                seconds);
    return;
  }
  animationInterval_ = seconds;
}

void Director::postToMainThread(std::function<void()> task) {
  if (!task) return;
  std::lock_guard lock(queueMutex_);
  queue_.push_back(std::move(task));
}

void Director::drainQueue() {
  std::vector<std::function<void()>> tasks;
  {
    std::lock_guard lock(queueMutex_);
    tasks.swap(queue_);
  }
  // Tasks posted while these run wait for the next frame.
  for (auto& task : tasks) task();
}

void Director::mainLoop(float dt) {
  if (!std::isfinite(dt) || dt < 0.0f) {
    Log::printf(LogLevel::Error, "director",
                "mainLoop: time step %g is not a finite, non-negative number; frame skipped",
                static_cast<double>(dt));
    return;
  }
  ReleaseGuard guard;
  drainQueue();
  if (!animating_) return;
  totalTime_ += dt;
  ++totalFrames_;
  // An action that a scheduled call starts in this frame begins counting in the next one, as
  // one started from a touch or from another action's call-back does.
  actionManager_.beginFrame();
  scheduler_.update(dt);
  actionManager_.update(dt);
  swapScenes();
}

void Director::drawScene(Renderer& renderer) {
  // The scene's pictures were being decoded side by side while it was built; they are all
  // there before it is shown.
  TextureCache::getInstance().finishLoading();
  if (!runningScene_) return;
  std::shared_ptr<Scene> scene = runningScene_;
  scene->visit(renderer, getDesignToFrameTransform(), 1.0f);
}

}  // namespace eng
