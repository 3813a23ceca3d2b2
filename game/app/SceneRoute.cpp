/*
 * Looks up a way out in the scene table, builds the target scene and hands it to the director.
 * TakeWayOut ends in ReplaceSceneWith, and both switch input dispatch back on when they fail.
 */
#include "game/app/SceneRoute.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"

namespace {

const char* wayName(WayOut way) {
  switch (way) {
    case WayOut::Next:
      return "next";
    case WayOut::Home:
      return "home";
    case WayOut::Back:
      return "back";
  }
  // Reached only by a value outside the enumerators.
  return "?";
}

// The scene that stays when a hand-over cannot be made, for the error line.
std::string runningName() {
  // The name is also empty for a running scene that CreateGameScene did not make.
  const std::string running = GameSceneClassName(eng::Director::getInstance().getRunningScene());
  return running.empty() ? "nothing" : running;
}

}  // namespace

bool ReplaceSceneWith(std::string_view className) {
  eng::Director& director = eng::Director::getInstance();
  std::shared_ptr<eng::Scene> scene = CreateGameScene(className);
  // Null means an unknown name or a factory that returned no scene.
  if (!scene) {
    eng::Log::printf(eng::LogLevel::Error, "scene", "no scene '%.*s' in the scene table; staying on '%s'",
                     static_cast<int>(className.size()), className.data(), runningName().c_str());
    director.getEventDispatcher().setEnabled(true);
    return false;
  }
  director.replaceScene(std::move(scene));
  return true;
}

bool TakeWayOut(std::string_view from, WayOut way, int when) {
  const SceneExit* exit = FindWayOut(from, way, when);
  // Rows where the station goes on itself have an empty target, so they fail here too.
  if (exit == nullptr || exit->to.empty()) {
    eng::Log::printf(eng::LogLevel::Error, "scene",
                     "the scene table has no %s out of '%.*s' for %d; staying on '%s'", wayName(way),
                     static_cast<int>(from.size()), from.data(), when, runningName().c_str());
    eng::Director::getInstance().getEventDispatcher().setEnabled(true);
    return false;
  }
  return ReplaceSceneWith(exit->to);
}
