// The engine in virtual time, for tests and headless tools: a freshly reset director at a
// chosen screen size and design resolution, stepped frame by frame (1/60 s), with touches and
// keys injected at design-space points through the real input path (design → view pixels →
// dispatcher → design), node look-up in the running scene and a record of the log.
// EngineTest is the GoogleTest fixture around it. Later layers add their recorders by
// registering reset hooks or deriving from the harness.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/input/KeyCode.h"
#include "tests/support/GeometryPrinters.h"
#include "tests/support/LogRecorder.h"

namespace eng {
class Node;
class Renderer;
class Scene;
}  // namespace eng

namespace eng::test {

class EngineHarness {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;  // seconds

  struct Options {
    Size screen{1136, 640};  // pixels
    Size design{1136, 640};  // design units
    ResolutionPolicy policy = ResolutionPolicy::FixedHeight;
  };

  EngineHarness();
  explicit EngineHarness(const Options& options);
  ~EngineHarness();
  EngineHarness(const EngineHarness&) = delete;
  EngineHarness& operator=(const EngineHarness&) = delete;

  // Screen in pixels and the design resolution fitted to it.
  void setScreen(Size pixels, Size design, ResolutionPolicy policy);
  Director& director() { return Director::getInstance(); }

  // Runs `scene` at once when none runs, else replaces it at the end of the next frame.
  void run(std::shared_ptr<Scene> scene);
  Scene* scene() const;

  // Frames of 1/60 s (each drawn into the renderer, when one is set).
  void step(int frames = 1);
  // As many frames as `seconds` holds, rounded to the nearest frame.
  void advance(double seconds);
  static int framesIn(double seconds);
  // Steps until `done` holds or `maxFrames` have passed; returns the frames stepped.
  int stepUntil(const std::function<bool()>& done, int maxFrames = 60 * 60);
  double time() const { return time_; }
  std::uint64_t frames() const { return frames_; }
  void setRenderer(Renderer* renderer) { renderer_ = renderer; }

  // Touches at design-space points (touch id 0 unless given).
  void down(Vec2 design, int id = 0);
  void move(Vec2 design, int id = 0);
  void up(Vec2 design, int id = 0);
  void cancel(Vec2 design, int id = 0);
  // Down and up at one point, `holdFrames` frames apart.
  void tap(Vec2 design, int holdFrames = 0);
  // Down at `from`, one move per frame along the line for `frames` frames, up at `to`.
  void drag(Vec2 from, Vec2 to, int frames);
  void keyPress(KeyCode key);
  void keyRelease(KeyCode key);
  void key(KeyCode key);  // press and release
  Vec2 toView(Vec2 design) const;

  // Depth-first in drawing order through the running scene.
  Node* find(const std::string& name) const;
  Node* findByTag(int tag) const;
  Node* findIf(const std::function<bool(const Node&)>& match) const;
  std::vector<Node*> findAll(const std::function<bool(const Node&)>& match) const;

  LogRecorder& log() { return log_; }
  // Runs when the harness goes, before the engine is reset (recorders, host stand-ins).
  void addResetHook(std::function<void()> hook) { resetHooks_.push_back(std::move(hook)); }

 private:
  static void resetEngine();

  LogRecorder log_;
  double time_ = 0.0;
  std::uint64_t frames_ = 0;
  Renderer* renderer_ = nullptr;
  std::vector<std::function<void()>> resetHooks_;
};

// The fixture: `engine` is a fresh harness at 1136 x 640 for every test.
class EngineTest : public ::testing::Test {
 protected:
  EngineHarness engine;
};

}  // namespace eng::test
