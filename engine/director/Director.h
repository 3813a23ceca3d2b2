// The process-wide director: the running scene and the hand-over to the next, the view and its
// design resolution, the frame loop and the engine's main-thread queue. It owns the scheduler,
// the action manager and the event dispatcher. The loop is driven by the caller, one mainLoop(dt)
// per frame, from a real clock (desktop) or a virtual one (tests, headless runs); the director
// reads no clock itself. Everything but postToMainThread is main-thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/base/Geometry.h"
#include "engine/director/GLView.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scheduler/Scheduler.h"

namespace eng {

class Renderer;
class Scene;

class Director {
 public:
  static Director& getInstance();
  // Destroys the scenes (with their nodes, actions, schedules and listeners), the view and the
  // queue, and puts every setting back to its default: a fresh engine for the next test or run.
  // Not from inside a call-back of the engine.
  static void reset();

  // --- Scenes -----------------------------------------------------------------------------
  // Runs the first scene at once. With a scene already running it acts as replaceScene.
  void runWithScene(std::shared_ptr<Scene> scene);
  // The scene takes over at the end of the current frame (no transition); the old one is then
  // destroyed with everything in it. The last call in a frame wins. Null is refused.
  void replaceScene(std::shared_ptr<Scene> scene);
  Scene* getRunningScene() const { return runningScene_.get(); }
  // The scene waiting for the end of the frame, if any.
  Scene* getNextScene() const { return nextScene_.get(); }

  // --- View -------------------------------------------------------------------------------
  GLView* getOpenGLView() const { return view_.get(); }
  void setOpenGLView(std::shared_ptr<GLView> view);
  // Screen pixels; creates the view when there is none.
  void setFrameSize(float width, float height);
  // Design units (the frame size while no view exists).
  Size getWinSize() const;
  Size getVisibleSize() const;
  Vec2 getVisibleOrigin() const;
  // View pixels (y down) → design space (y up).
  Vec2 convertToGL(Vec2 viewPoint) const;
  Vec2 convertToView(Vec2 designPoint) const;
  AffineTransform getDesignToFrameTransform() const;
  // Pixels per design unit that pictures are made for (default 1): above 1 the texture cache
  // picks the twice-size pictures and render textures get that many pixels a unit. Sizes in
  // design units, and so every position and hit test, do not change with it. Not positive or
  // not finite is refused with an error line.
  void setContentScaleFactor(float factor);
  float getContentScaleFactor() const { return contentScaleFactor_; }

  // --- Loop -------------------------------------------------------------------------------
  // Seconds per frame the host should aim for (default 1/60). Non-positive values are refused.
  void setAnimationInterval(double seconds);
  double getAnimationInterval() const { return animationInterval_; }
  // While stopped, mainLoop only drains the queue: time stands still and nothing should be drawn.
  void stopAnimation() { animating_ = false; }
  void startAnimation() { animating_ = true; }
  bool isAnimating() const { return animating_; }

  // Callable from any thread; `task` runs on the main thread at the start of the next frame.
  void postToMainThread(std::function<void()> task);
  // One frame of `dt` seconds: drain the queue, the scheduler, the actions, then the scene
  // hand-over and the release of everything removed during the frame.
  void mainLoop(float dt);
  // Draws the running scene into `renderer` (frame pixels).
  void drawScene(Renderer& renderer);

  double getTotalTime() const { return totalTime_; }  // seconds of frames run
  std::uint64_t getTotalFrames() const { return totalFrames_; }

  Scheduler& getScheduler() { return scheduler_; }
  ActionManager& getActionManager() { return actionManager_; }
  EventDispatcher& getEventDispatcher() { return eventDispatcher_; }

 private:
  Director() = default;
  void drainQueue();
  void swapScenes();
  void clear();

  Scheduler scheduler_;
  ActionManager actionManager_;
  EventDispatcher eventDispatcher_;
  std::shared_ptr<GLView> view_;
  std::shared_ptr<Scene> runningScene_;
  std::shared_ptr<Scene> nextScene_;
  double animationInterval_ = 1.0 / 60.0;
  bool animating_ = true;
  float contentScaleFactor_ = 1.0f;
  double totalTime_ = 0.0;
  std::uint64_t totalFrames_ = 0;

  std::mutex queueMutex_;
  std::vector<std::function<void()>> queue_;
};

}  // namespace eng
