#include "game/app/SceneRegistry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <typeinfo>
#include <utility>

#include "engine/scene/Scene.h"

namespace {

struct Entry {
  SceneFactory factory;
  int launchRank = -1;
};

// Function-local so that registrations from other files' static initialisers find it built.
std::map<std::string, Entry>& registry() {
  static std::map<std::string, Entry> entries;
  return entries;
}

// Which registered class made a live scene. Weak: the map never keeps a scene alive.
std::map<const eng::Scene*, std::pair<std::weak_ptr<eng::Scene>, std::string>>& madeScenes() {
  static std::map<const eng::Scene*, std::pair<std::weak_ptr<eng::Scene>, std::string>> scenes;
  return scenes;
}

}  // namespace

void RegisterGameScene(const std::string& className, SceneFactory factory, int launchRank) {
  registry()[className] = Entry{std::move(factory), launchRank};
}

std::shared_ptr<eng::Scene> CreateGameScene(const std::string& className) {
  const auto it = registry().find(className);
  if (it == registry().end() || !it->second.factory) return nullptr;
  std::shared_ptr<eng::Scene> scene = it->second.factory();
  if (scene) {
    auto& made = madeScenes();
    // Forget scenes that have gone, so the map stays as small as the live scenes.
    for (auto m = made.begin(); m != made.end();) {
      m = m->second.first.expired() ? made.erase(m) : std::next(m);
    }
    made[scene.get()] = {scene, className};
  }
  return scene;
}

std::string FirstGameSceneName() {
  std::string best;
  int bestRank = -1;
  for (const auto& [name, entry] : registry()) {
    if (entry.launchRank > bestRank) {
      best = name;
      bestRank = entry.launchRank;
    }
  }
  return best;
}

std::vector<std::string> RegisteredGameScenes() {
  std::vector<std::string> names;
  for (const auto& [name, entry] : registry()) names.push_back(name);
  return names;
}

namespace {
std::string demangled(const std::type_info& type) {
  int status = 0;
  char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string out = status == 0 && name != nullptr ? name : type.name();
  std::free(name);
  // The class's own name, as it was registered: no namespaces in front.
  if (out.find('<') == std::string::npos) {
    if (const size_t colons = out.rfind("::"); colons != std::string::npos) out.erase(0, colons + 2);
  }
  return out;
}
}  // namespace

std::string GameSceneClassName(const eng::Scene* scene) {
  if (scene == nullptr) return {};
  const auto& made = madeScenes();
  if (const auto it = made.find(scene); it != made.end() && !it->second.first.expired())
    return it->second.second;
  // A scene made by a class's own factory: a plain scene holding that class's layer.
  if (typeid(*scene) != typeid(eng::Scene)) return demangled(typeid(*scene));
  const auto& children = scene->getChildren();
  if (!children.empty()) {
    const eng::Node& layer = *children.front();
    return demangled(typeid(layer));
  }
  return "Scene";
}
