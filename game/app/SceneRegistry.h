// Scenes by class name: every screen and station registers its factory here, so that the
// launch finds its first scene and the player's --start opens any scene by name.
// Registration happens during static initialisation (REGISTER_GAME_SCENE); lookups on the main
// thread afterwards.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {
class Scene;
}

using SceneFactory = std::function<std::shared_ptr<eng::Scene>()>;

// Registers `factory` under `className`. `launchRank` >= 0 makes the scene a candidate for the
// first scene of the launch: the highest rank wins (the splash screen outranks everything that
// stands in for it). A second registration of the same name replaces the first.
void RegisterGameScene(const std::string& className, SceneFactory factory, int launchRank = -1);

// A new instance of the scene registered as `className`; nullptr for an unknown name.
std::shared_ptr<eng::Scene> CreateGameScene(const std::string& className);

// The class name the launch runs first: the highest launch rank (ties: the first name in
// alphabetical order), or "" when no scene asked to be first.
std::string FirstGameSceneName();

// Every registered class name, in alphabetical order.
std::vector<std::string> RegisteredGameScenes();

// The class name of a scene: the name it was registered under, else the class of the layer it
// holds (or of the scene itself, when that is a class of its own); "" for nullptr.
std::string GameSceneClassName(const eng::Scene* scene);

// Registers a scene class at start-up, e.g. REGISTER_GAME_SCENE(Splash, 100, Splash::createScene).
#define REGISTER_GAME_SCENE(ClassName, launchRank, factory)                                        \
  namespace {                                                                                      \
  const bool kRegistered_##ClassName = (RegisterGameScene(#ClassName, factory, launchRank), true); \
  }
