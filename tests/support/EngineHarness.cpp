/*
 * Drives the engine's shared director in fixed steps, with no real clock, so a test gives the same
 * frames each time. Input goes from design points through `toView` to the event dispatcher, while
 * look-ups walk the tree of the running scene. The director and the texture cache are global, so
 * the engine is reset both before and after a harness's life, and two harnesses must not overlap.
 */
#include "tests/support/EngineHarness.h"

#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/texture/TextureCache.h"

namespace eng::test {
namespace {

// Visits a node before its children. With `firstOnly` the walk ends at the first match.
void collect(Node* node, const std::function<bool(const Node&)>& match, std::vector<Node*>& out,
             bool firstOnly) {
  // Returning from a match only leaves one level; this check stops the siblings still waiting in
  // the callers' loops.
  if (firstOnly && !out.empty()) return;
  if (match(*node)) {
    out.push_back(node);
    if (firstOnly) return;
  }
  for (const auto& child : node->getChildren()) collect(child.get(), match, out, firstOnly);
}

}  // namespace

EngineHarness::EngineHarness() : EngineHarness(Options{}) {}

EngineHarness::EngineHarness(const Options& options) {
  // The reset comes first, as it would discard a screen size set before it.
  resetEngine();
  setScreen(options.screen, options.design, options.policy);
}

EngineHarness::~EngineHarness() {
  // The newest hook runs first, while the engine's objects still exist.
  for (auto it = resetHooks_.rbegin(); it != resetHooks_.rend(); ++it) (*it)();
  resetEngine();
}

void EngineHarness::resetEngine() {
  Director::reset();
  TextureCache::getInstance().removeAllTextures();
}

void EngineHarness::setScreen(Size pixels, Size design, ResolutionPolicy policy) {
  Director& d = director();
  d.setFrameSize(pixels.width, pixels.height);
  d.getOpenGLView()->setDesignResolutionSize(design.width, design.height, policy);
}

void EngineHarness::run(std::shared_ptr<Scene> scene) { director().runWithScene(std::move(scene)); }

Scene* EngineHarness::scene() const { return Director::getInstance().getRunningScene(); }

void EngineHarness::step(int count) {
  for (int i = 0; i < count; ++i) {
    director().mainLoop(kFrame);
    time_ += kFrame;
    ++frames_;
    // Drawn after the update, so the picture shows the state this frame produced.
    if (renderer_) director().drawScene(*renderer_);
  }
}

// For example, 0.1 s gives 6 frames, while 0.008 s is 0.48 of a frame and gives none.
int EngineHarness::framesIn(double seconds) { return static_cast<int>(std::lround(seconds * 60.0)); }

void EngineHarness::advance(double seconds) { step(framesIn(seconds)); }

int EngineHarness::stepUntil(const std::function<bool()>& done, int maxFrames) {
  int stepped = 0;
  // Tested before each step, so a condition that already holds returns 0. A result of `maxFrames`
  // does not tell whether it was met on the last frame.
  while (stepped < maxFrames && !done()) {
    step();
    ++stepped;
  }
  return stepped;
}

Vec2 EngineHarness::toView(Vec2 design) const { return Director::getInstance().convertToView(design); }

void EngineHarness::down(Vec2 design, int id) {
  director().getEventDispatcher().touchBegan(id, toView(design));
}
void EngineHarness::move(Vec2 design, int id) {
  director().getEventDispatcher().touchMoved(id, toView(design));
}
void EngineHarness::up(Vec2 design, int id) {
  director().getEventDispatcher().touchEnded(id, toView(design));
}
void EngineHarness::cancel(Vec2 design, int id) {
  director().getEventDispatcher().touchCancelled(id, toView(design));
}

void EngineHarness::tap(Vec2 design, int holdFrames) {
  down(design);
  step(holdFrames);
  up(design);
}

void EngineHarness::drag(Vec2 from, Vec2 to, int count) {
  down(from);
  for (int i = 1; i <= count; ++i) {
    // Reaches exactly 1 on the last move, so that move lands on `to`. With 4 frames the moves are
    // at 0.25, 0.5, 0.75 and 1; a count of 0 gives only down and up.
    const float f = static_cast<float>(i) / static_cast<float>(count);
    step();
    move(from + (to - from) * f);
  }
  up(to);
}

void EngineHarness::keyPress(KeyCode key) { director().getEventDispatcher().keyPressed(key); }
void EngineHarness::keyRelease(KeyCode key) { director().getEventDispatcher().keyReleased(key); }
void EngineHarness::key(KeyCode key) {
  keyPress(key);
  keyRelease(key);
}

Node* EngineHarness::find(const std::string& name) const {
  return findIf([&](const Node& n) { return n.getName() == name; });
}

Node* EngineHarness::findByTag(int tag) const {
  return findIf([&](const Node& n) { return n.getTag() == tag; });
}

Node* EngineHarness::findIf(const std::function<bool(const Node&)>& match) const {
  std::vector<Node*> out;
  if (Scene* s = scene()) collect(s, match, out, true);
  return out.empty() ? nullptr : out.front();
}

std::vector<Node*> EngineHarness::findAll(const std::function<bool(const Node&)>& match) const {
  std::vector<Node*> out;
  if (Scene* s = scene()) collect(s, match, out, false);
  return out;
}

}  // namespace eng::test
