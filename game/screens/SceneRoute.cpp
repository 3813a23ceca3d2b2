/*
 * Looks a scene up by class name in the registry and gives it to the director, or logs the failure
 * and keeps the running scene.
 */
#include "game/screens/SceneRoute.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "game/app/SceneRegistry.h"

bool ReplaceSceneWith(const std::string& className) {
  eng::Director& director = eng::Director::getInstance();
  std::shared_ptr<eng::Scene> scene = CreateGameScene(className);
  if (!scene) {
    // An empty name means no registered scene is running; the log then says "nothing".
    const std::string running = GameSceneClassName(director.getRunningScene());
    eng::Log::printf(eng::LogLevel::Error, "scene", "no scene '%s' is built into this game; staying on '%s'",
                     className.c_str(), running.empty() ? "nothing" : running.c_str());
    director.getEventDispatcher().setEnabled(true);
    return false;
  }
  director.replaceScene(std::move(scene));
  return true;
}
