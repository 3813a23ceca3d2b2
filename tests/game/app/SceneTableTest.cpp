// The scene table: every scene it holds is made by its name, every way out of it leads to a scene
// that is made, and a name or a way the table does not hold is one clear error line that leaves
// the running scene where it is.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "game/app/GameGlobals.h"
#include "game/app/SceneRoute.h"
#include "game/app/SceneTable.h"
#include "game/stations/View_1.h"
#include "tests/game/stations/StationFixture.h"

namespace {

// Checks the scene table from both sides: it walks the table's own rows and exits and builds what
// they name, then asks for things the table lacks. The first two tests make scenes without running
// them, while the miss test opens a real station so that there is a running scene to keep.
// WhichLevel is shared state here, because building a station writes it.
class SceneTableTest : public station_test::StationFixture {
 protected:
  eng::Scene* running() const { return eng::Director::getInstance().getRunningScene(); }
};

TEST_F(SceneTableTest, EverySceneIsMadeByItsNameAndEveryStationSetsItsOwnLevel) {
  std::set<std::string> names;
  for (const GameScene& row : GameScenes()) {
    const std::string name(row.className);
    SCOPED_TRACE(name);
    names.insert(name);
    // Reset before each scene is made, so a station that fails to write WhichLevel cannot pass on
    // the number left by the row before it.
    WhichLevel = -100;
    const auto scene = CreateGameScene(name);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(GameSceneClassName(scene.get()), name);
    // The panel routes by WhichLevel alone, so a station that set another number would be left
    // for the wrong scene.
    if (row.whichLevel != kNotAStation) {
      EXPECT_EQ(WhichLevel, row.whichLevel);
    }
  }
  const std::vector<std::string> listed = GameSceneNames();
  // Both sides are sets, so this compares which names are listed, not their order or how often
  // each appears.
  EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()), names);
  EXPECT_TRUE(names.contains(FirstGameSceneName()));
}

TEST_F(SceneTableTest, EveryWayOutLeadsToASceneThatIsMadeOrAsksTheStationToGoOn) {
  for (const SceneExit& exit : SceneWaysOut()) {
    SCOPED_TRACE(std::string(exit.from) + " -> " + std::string(exit.to) + " for " +
                 std::to_string(exit.when));
    // Compares addresses, not contents: a lookup with this row's own from, way and when must
    // return this very row. A second row with the same key would be hidden behind the first and
    // fail here.
    EXPECT_EQ(FindWayOut(exit.from, exit.way, exit.when), &exit) << "an earlier row answers the same choice";
    // An empty target is allowed only when the row carries a call for the station to go on with;
    // there is no scene to build, so the rest is skipped.
    if (exit.to.empty()) {
      EXPECT_NE(exit.stationGoesOn, nullptr);
      continue;
    }
    const auto scene = CreateGameScene(exit.to);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(GameSceneClassName(scene.get()), exit.to);
  }
}

TEST_F(SceneTableTest, ANameOrAWayTheTableDoesNotHoldIsOneLineAndTheSceneStays) {
  ASSERT_NE(openStation<View_1>(), nullptr);
  eng::Scene* before = running();
  struct Miss {
    const char* what;
    bool (*handOver)();
    const char* line;
  };
  const Miss misses[] = {
      {"a scene", [] { return ReplaceSceneWith("View_9"); },
       "no scene 'View_9' in the scene table; staying on 'View_1'"},
      {"a way", [] { return TakeWayOut("MainScreen", WayOut::Back); },
       "the scene table has no back out of 'MainScreen' for -1; staying on 'View_1'"},
      {"a choice", [] { return TakeWayOut("LevelScreen", WayOut::Next, 7); },
       "the scene table has no next out of 'LevelScreen' for 7; staying on 'View_1'"},
      {"a way to no scene", [] { return TakeWayOut(kInPlayPanel, WayOut::Next, 6); },
       "the scene table has no next out of 'SettingPanel' for 6; staying on 'View_1'"},
  };
  for (const Miss& miss : misses) {
    SCOPED_TRACE(miss.what);
    // Input is off before each hand-over, so finding it on afterwards shows that the refused
    // hand-over switched it back on.
    eng::Director::getInstance().getEventDispatcher().setEnabled(false);
    const std::size_t lines = engine_->log().count(miss.line);
    EXPECT_FALSE(miss.handOver());
    EXPECT_EQ(engine_->log().count(miss.line), lines + 1) << engine_->log().dump();
    EXPECT_TRUE(inputOn()) << "the scene that asked stays usable";
    // A scene change that was wrongly queued would take effect in this frame, and the pointer
    // comparison after it would notice.
    engine_->step();
    EXPECT_EQ(running(), before);
  }
  EXPECT_EQ(CreateGameScene("View_9"), nullptr);
  EXPECT_EQ(CreateGameScene(""), nullptr);
}

TEST_F(SceneTableTest, AHostSceneCannotTakeAGameScenesName) {
  // A working factory, so the name alone can be the reason for the refusals in the loop. The null
  // factory is tried separately, under a name no game scene has.
  const SceneFactory empty = [] { return eng::Scene::create(); };
  for (const char* name : {"View_1", "SplashScreen", ""}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(AddHostScene(name, empty));
  }
  EXPECT_FALSE(AddHostScene("SomeProbe", nullptr));
  EXPECT_EQ(GameSceneNames().size(), GameScenes().size());
}

}  // namespace
