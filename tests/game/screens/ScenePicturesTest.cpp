// The pictures each scene is said to show from its first frame are the ones it asks for then,
// every one of them, for every dish and drink; and the loading screen has the next scene's
// decoded while it runs, so that scene takes the very pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include "engine/texture/Texture.h"
#include "engine/texture/TextureCache.h"
#include "game/app/GameGlobals.h"
#include "game/app/NativeBridge.h"
#include "game/screens/ScenePictures.h"
#include "tests/game/screens/FrontScreenFixture.h"

namespace front_test {
namespace {

class ScenePicturesTest : public FrontScreenTest {};

// The dish, the dishes unlocked, and the drink and toppings chosen before the scene opens.
struct ShownCase {
  const char* scene;
  int dish;
};

void PrintTo(const ShownCase& c, std::ostream* os) { *os << c.scene << " with dish " << c.dish; }

// A picture a scene asks for but not listed is decoded while the switch waits for it; one listed
// but never asked for (renamed in the scene) is decoded ahead for nothing.
TEST_F(ScenePicturesTest, EachSceneAsksForTheVeryPicturesItIsSaidToShowFromItsFirstFrame) {
  std::vector<ShownCase> cases;
  for (const char* scene : {"MainScreen", "Loding_Screen", "View_1", "View_4", "View_6"})
    cases.push_back({scene, 3});
  for (const char* scene : {"LevelScreen", "View_2", "View_2_1", "View_3", "View_5", "View_7"})
    for (int dish = 1; dish <= 6; ++dish) cases.push_back({scene, dish});
  eng::TextureCache& cache = eng::TextureCache::getInstance();
  std::map<std::string, std::set<std::string>> everAsked, everListed;
  for (const ShownCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c));
    cache.dropDecodedAhead();
    cache.removeAllTextures();
    NativeBridge::SetUserDefaultInt("LevelComplate", c.dish);
    MachineInt = c.dish;
    isIceCream = c.dish % 2 == 0;
    StrowInt = c.dish + 2;         // straws 1..8
    FruteInt = 9 - c.dish;         // fruits 1..8
    IceCreamInt = c.dish % 5 + 1;  // flavours 1..5
    vagChoose = c.dish % 5;        // vegetables 1..4, or none
    MasalaChoose = c.dish % 4;     // sauces 1..3, or none
    std::set<std::string> asked;
    cache.setAskedFor([&](const std::string& picture) { asked.insert(picture); });
    launch(c.scene);
    step(1);
    cache.setAskedFor({});
    ASSERT_EQ(runningScene(), c.scene);
    const std::vector<std::string> listed = PicturesOf(c.scene);
    std::vector<std::string> unlisted;
    for (const std::string& picture : asked)
      if (std::find(listed.begin(), listed.end(), picture) == listed.end()) unlisted.push_back(picture);
    EXPECT_EQ(unlisted, std::vector<std::string>{}) << "asked for, and not listed";
    everAsked[c.scene].insert(asked.begin(), asked.end());
    everListed[c.scene].insert(listed.begin(), listed.end());
  }
  for (const auto& [scene, listed] : everListed) {
    std::vector<std::string> unasked;
    std::set_difference(listed.begin(), listed.end(), everAsked[scene].begin(), everAsked[scene].end(),
                        std::back_inserter(unasked));
    EXPECT_EQ(unasked, std::vector<std::string>{}) << scene << ": listed, and never asked for";
  }
}

TEST_F(ScenePicturesTest, TheLoadingScreenHasTheNextScenesPicturesDecodedAndThatSceneTakesThem) {
  WhichLevel = 1;
  launch("Loding_Screen");
  step(1);
  eng::TextureCache& cache = eng::TextureCache::getInstance();
  cache.finishLoading();  // as its first frame's draw does: the scene's own pictures come first
  std::vector<std::shared_ptr<eng::Texture>> ahead;
  for (const std::string& picture : PicturesOf("LevelScreen")) {
    ahead.push_back(cache.getTextureForKey(picture));
    ASSERT_NE(ahead.back(), nullptr) << picture << " decoded while the loading screen runs";
  }
  advance(5.5);
  ASSERT_EQ(runningScene(), "LevelScreen");
  for (const auto& texture : ahead)
    EXPECT_EQ(cache.getTextureForKey(texture->name()), texture) << texture->name() << " not decoded again";
}

}  // namespace
}  // namespace front_test
