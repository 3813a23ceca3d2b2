#include "game/app/SceneTable.h"

#include <algorithm>
#include <map>
#include <utility>

#include "engine/scene/Scene.h"
#include "game/panel/PanelHost.h"
#include "game/screens/LevelScreen.h"
#include "game/screens/Loding_Screen.h"
#include "game/screens/MainScreen.h"
#include "game/screens/SplashScreen.h"
#include "game/stations/View_1.h"
#include "game/stations/View_2.h"
#include "game/stations/View_2_1.h"
#include "game/stations/View_3.h"
#include "game/stations/View_4.h"
#include "game/stations/View_5.h"
#include "game/stations/View_6.h"
#include "game/stations/View_7.h"

namespace {

constexpr std::string_view kFirstScene = "SplashScreen";

// clang-format off
constexpr GameScene kScenes[] = {
    // class name      factory                      WhichLevel
    {"SplashScreen",   &SplashScreen::createScene,  kNotAStation},
    {"MainScreen",     &MainScreen::createScene,    kNotAStation},
    {"LevelScreen",    &LevelScreen::createScene,   kNotAStation},
    {"Loding_Screen",  &Loding_Screen::createScene, kNotAStation},
    {"View_1",         &View_1::createScene,        1},  // dough
    {"View_2",         &View_2::createScene,        2},  // shape machine
    {"View_2_1",       &View_2_1::createScene,      2},  // slicing
    {"View_3",         &View_3::createScene,        3},  // boiling
    {"View_4",         &View_4::createScene,        4},  // chopping and sauce
    {"View_5",         &View_5::createScene,        5},  // plating
    {"View_6",         &View_6::createScene,        6},  // drink or ice cream
    {"View_7",         &View_7::createScene,        7},  // eating and photo
};

constexpr SceneExit kWaysOut[] = {
    // from            way            when     to               the station goes on instead
    {"SplashScreen",   WayOut::Next,  kAlways, "MainScreen"},                                // 6.1 s in
    {"MainScreen",     WayOut::Next,  kAlways, "View_1"},                                    // play
    // The level select by the dish picked: slicing for dishes 2 and 5, the machine for the rest.
    {"LevelScreen",    WayOut::Next,  1,       "View_2"},
    {"LevelScreen",    WayOut::Next,  2,       "View_2_1"},
    {"LevelScreen",    WayOut::Next,  3,       "View_2"},
    {"LevelScreen",    WayOut::Next,  4,       "View_2"},
    {"LevelScreen",    WayOut::Next,  5,       "View_2_1"},
    {"LevelScreen",    WayOut::Next,  6,       "View_2"},
    {"LevelScreen",    WayOut::Home,  kAlways, "MainScreen"},
    {"LevelScreen",    WayOut::Back,  kAlways, "MainScreen"},
    // The loading screen by WhichLevel, 5.5 s in; home for a number no station leaves it with.
    {"Loding_Screen",  WayOut::Next,  0,       "MainScreen"},
    {"Loding_Screen",  WayOut::Next,  1,       "LevelScreen"},
    {"Loding_Screen",  WayOut::Next,  3,       "View_4"},
    {"Loding_Screen",  WayOut::Next,  6,       "View_7"},
    {"Loding_Screen",  WayOut::Home,  kAlways, "MainScreen"},                                // any other WhichLevel
    // Every station's panel by WhichLevel, which the station set when it was made.
    {kInPlayPanel,     WayOut::Next,  1,       "Loding_Screen"},                             // View_1
    {kInPlayPanel,     WayOut::Next,  2,       "View_3"},                                    // View_2(_1)
    {kInPlayPanel,     WayOut::Next,  3,       "Loding_Screen"},                             // View_3
    {kInPlayPanel,     WayOut::Next,  4,       "View_5"},                                    // View_4
    {kInPlayPanel,     WayOut::Next,  5,       "View_6"},                                    // View_5
    {kInPlayPanel,     WayOut::Next,  6,       "",              &PanelHost::PopupCreate},    // View_6
    {kInPlayPanel,     WayOut::Next,  7,       "",              &PanelHost::AfterView},      // View_7
    {kInPlayPanel,     WayOut::Home,  kAlways, "Loding_Screen"},                             // WhichLevel 0
    // The drink station's finished-drink popup, its done button.
    {"View_6",         WayOut::Next,  kAlways, "Loding_Screen"},
};
// clang-format on

constexpr const GameScene* findScene(std::string_view className) {
  for (const GameScene& scene : kScenes) {
    if (scene.className == className) return &scene;
  }
  return nullptr;
}

constexpr const SceneExit* findWay(std::string_view from, WayOut way, int when) {
  for (const SceneExit& exit : kWaysOut) {
    if (exit.from == from && exit.way == way && (exit.when == when || exit.when == kAlways)) return &exit;
  }
  return nullptr;
}

constexpr bool namesAreUnique() {
  for (const GameScene& a : kScenes) {
    for (const GameScene& b : kScenes) {
      if (&a != &b && a.className == b.className) return false;
    }
  }
  return true;
}

// Every way out starts at a scene of the table (or the panel) and either leads to one or asks the
// station to go on.
constexpr bool everyWayOutLeadsToAScene() {
  for (const SceneExit& exit : kWaysOut) {
    if (exit.from != kInPlayPanel && findScene(exit.from) == nullptr) return false;
    if (exit.to.empty() ? exit.stationGoesOn == nullptr : findScene(exit.to) == nullptr) return false;
    if (!exit.to.empty() && exit.stationGoesOn != nullptr) return false;
  }
  return true;
}

// Rows of one way out of one scene answer different choices, and a kAlways row stands alone.
constexpr bool noTwoRowsAnswerTheSameChoice() {
  for (const SceneExit& exit : kWaysOut) {
    for (const SceneExit& other : kWaysOut) {
      if (&exit == &other || exit.from != other.from || exit.way != other.way) continue;
      if (exit.when == other.when || exit.when == kAlways) return false;
    }
  }
  return true;
}

// The panel has a next for the number of every station, and only for those, and a home.
constexpr bool thePanelLeadsOnFromEveryStation() {
  for (const SceneExit& exit : kWaysOut) {
    if (exit.from != kInPlayPanel || exit.way != WayOut::Next) continue;
    if (std::none_of(std::begin(kScenes), std::end(kScenes),
                     [&](const GameScene& scene) { return scene.whichLevel == exit.when; }))
      return false;
  }
  for (const GameScene& scene : kScenes) {
    if (scene.whichLevel != kNotAStation && findWay(kInPlayPanel, WayOut::Next, scene.whichLevel) == nullptr)
      return false;
  }
  return findWay(kInPlayPanel, WayOut::Home, kAlways) != nullptr;
}

static_assert(namesAreUnique(), "two scenes of the table share a class name");
static_assert(findScene(kFirstScene) != nullptr, "the first scene is not in the table");
static_assert(everyWayOutLeadsToAScene(), "a way out of the table starts or ends at no scene of it");
static_assert(noTwoRowsAnswerTheSameChoice(), "two rows of the table answer the same way out");
static_assert(thePanelLeadsOnFromEveryStation(), "the panel's ways out and the stations' numbers differ");

struct HostScene {
  std::string className;
  SceneFactory create;
};

std::vector<HostScene>& hostScenes() {
  static std::vector<HostScene> scenes;
  return scenes;
}

SceneFactory factoryFor(std::string_view className) {
  if (const GameScene* scene = findScene(className)) return scene->create;
  for (const HostScene& scene : hostScenes()) {
    if (scene.className == className) return scene.create;
  }
  return nullptr;
}

// Which name made a live scene. Weak: the map never keeps a scene alive.
std::map<const eng::Scene*, std::pair<std::weak_ptr<eng::Scene>, std::string>>& madeScenes() {
  static std::map<const eng::Scene*, std::pair<std::weak_ptr<eng::Scene>, std::string>> scenes;
  return scenes;
}

}  // namespace

std::span<const GameScene> GameScenes() { return kScenes; }

std::span<const SceneExit> SceneWaysOut() { return kWaysOut; }

const SceneExit* FindWayOut(std::string_view from, WayOut way, int when) { return findWay(from, way, when); }

std::shared_ptr<eng::Scene> CreateGameScene(std::string_view className) {
  const SceneFactory create = factoryFor(className);
  if (create == nullptr) return nullptr;
  std::shared_ptr<eng::Scene> scene = create();
  if (scene) {
    auto& made = madeScenes();
    // Forget scenes that have gone, so the map stays as small as the live scenes.
    for (auto m = made.begin(); m != made.end();) {
      m = m->second.first.expired() ? made.erase(m) : std::next(m);
    }
    made[scene.get()] = {scene, std::string(className)};
  }
  return scene;
}

std::string FirstGameSceneName() { return std::string(kFirstScene); }

std::vector<std::string> GameSceneNames() {
  std::vector<std::string> names;
  for (const GameScene& scene : kScenes) names.emplace_back(scene.className);
  for (const HostScene& scene : hostScenes()) names.push_back(scene.className);
  std::sort(names.begin(), names.end());
  return names;
}

std::string GameSceneClassName(const eng::Scene* scene) {
  if (scene == nullptr) return {};
  const auto& made = madeScenes();
  if (const auto it = made.find(scene); it != made.end() && !it->second.first.expired())
    return it->second.second;
  return {};
}

bool AddHostScene(std::string_view className, SceneFactory create) {
  if (className.empty() || create == nullptr || factoryFor(className) != nullptr) return false;
  hostScenes().push_back({std::string(className), create});
  return true;
}
