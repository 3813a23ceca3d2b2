// The game's scenes in one table: each scene's class name and factory, and where every way out of
// a scene leads (next, home, back). Scenes are made by name and hand over to one another only
// through it; the build refuses a table whose ways out lead to a scene it does not hold.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class Scene;
}
class PanelHost;

using SceneFactory = std::shared_ptr<eng::Scene> (*)();

// The `whichLevel` of a scene that is not a station, and the `when` of a way out that nothing
// chooses between.
inline constexpr int kNotAStation = -1;
inline constexpr int kAlways = -1;

// The `from` of the ways out of every station: its in-play panel, which routes by WhichLevel alone.
inline constexpr std::string_view kInPlayPanel = "SettingPanel";

struct GameScene {
  std::string_view className;
  SceneFactory create;
  int whichLevel;  // what a station sets WhichLevel to when it is made; kNotAStation otherwise
};

enum class WayOut { Next, Home, Back };

struct SceneExit {
  std::string_view from;  // a scene's class name, or kInPlayPanel
  WayOut way;
  // What chooses among the rows of one way: WhichLevel for the panel and the loading screen, the
  // dish (MachineInt) for the level select; kAlways where there is one row.
  int when;
  std::string_view to;  // the scene the way leads to; "" when the station goes on by itself
  // What the panel asks of the station instead of changing the scene; nullptr for a new scene.
  void (PanelHost::*stationGoesOn)() = nullptr;
};

// Every scene of the game, in the table's order.
std::span<const GameScene> GameScenes();
// Every way out of every scene, in the table's order.
std::span<const SceneExit> SceneWaysOut();

// The row for `way` out of `from` chosen by `when` (a row written for kAlways matches any);
// nullptr when the table has none.
const SceneExit* FindWayOut(std::string_view from, WayOut way, int when = kAlways);

// A new instance of the scene `className` (the game's, or one a host added); nullptr for a name
// that is in neither.
std::shared_ptr<eng::Scene> CreateGameScene(std::string_view className);

// The class name the launch runs first.
std::string FirstGameSceneName();

// Every name CreateGameScene knows, in alphabetical order.
std::vector<std::string> GameSceneNames();

// The class name a live scene was made as through CreateGameScene; "" for nullptr and for a scene
// made any other way.
std::string GameSceneClassName(const eng::Scene* scene);

// A scene a host brings of its own (the player tests' probe), made by name like the game's. It
// is not a way out of any scene. False, and nothing added, for a name that is already known.
bool AddHostScene(std::string_view className, SceneFactory create);
