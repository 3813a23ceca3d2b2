// The large pictures each scene is said to show are the ones it shows, and the loading screen
// has the next scene's decoded while it runs, so that scene takes the very pictures.
#include <gtest/gtest.h>

#include <string>

#include "engine/texture/Texture.h"
#include "engine/texture/TextureCache.h"
#include "game/screens/ScenePictures.h"
#include "tests/game/screens/FrontScreenFixture.h"

namespace front_test {
namespace {

class ScenePicturesTest : public FrontScreenTest {};

// A picture renamed in a scene but not here would be decoded ahead for nothing, and the switch
// would wait for the new one again.
TEST_F(ScenePicturesTest, EveryListedPictureIsOneItsSceneShowsFromItsFirstFrame) {
  for (const char* name : {"MainScreen", "Loding_Screen", "LevelScreen", "View_1", "View_2", "View_2_1",
                           "View_3", "View_4", "View_5", "View_6", "View_7"}) {
    SCOPED_TRACE(name);
    eng::TextureCache& cache = eng::TextureCache::getInstance();
    cache.dropDecodedAhead();
    cache.removeAllTextures();
    launch(name);
    step(1);
    ASSERT_EQ(runningScene(), name);
    cache.dropDecodedAhead();  // what the scene itself decodes ahead for the one after it
    ASSERT_FALSE(LargePicturesOf(name).empty());
    for (const std::string& picture : LargePicturesOf(name))
      EXPECT_NE(cache.getTextureForKey(picture), nullptr) << picture;
  }
}

TEST_F(ScenePicturesTest, TheLoadingScreenHasTheNextScenesPicturesDecodedAndThatSceneTakesThem) {
  WhichLevel = 1;
  launch("Loding_Screen");
  step(1);
  eng::TextureCache& cache = eng::TextureCache::getInstance();
  cache.finishLoading();  // as its first frame's draw does: the scene's own pictures come first
  std::vector<std::shared_ptr<eng::Texture>> ahead;
  for (const std::string& picture : LargePicturesOf("LevelScreen")) {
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
