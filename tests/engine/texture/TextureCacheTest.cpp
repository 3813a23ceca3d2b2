// Loading pictures by name once, sharing them, and dropping the ones nobody shows.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/director/Director.h"
#include "engine/image/Image.h"
#include "engine/platform/FileUtils.h"
#include "engine/texture/PictureLoader.h"
#include "engine/texture/Texture.h"
#include "engine/texture/TextureCache.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/support/GeometryPrinters.h"

namespace eng {
namespace {

using testing::HasSubstr;
using testing_files::LogRecorder;
using testing_files::TempFolder;

class TextureCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FileUtils::getInstance().setSearchPaths({assets.path()});
    FileUtils::getInstance().setWritablePath(writable.path());
    cache.removeAllTextures();
    writePicture("Bowl.png", 3, 2);
    writePicture("Spoon.png", 1, 1);
  }
  void TearDown() override {
    cache.removeAllTextures();
    FileUtils::getInstance().reset();
  }
  void writePicture(const std::string& name, int w, int h) {
    Image image{w, h, std::vector<std::uint8_t>(static_cast<size_t>(w * h * 4), 200)};
    std::string error;
    ASSERT_TRUE(writePngFile(assets / name, image, &error)) << error;
  }

  TempFolder assets, writable;
  TextureCache& cache = TextureCache::getInstance();
};

TEST_F(TextureCacheTest, LoadsAPictureOnceAndHandsOutTheSameTextureAfterwards) {
  auto bowl = cache.addImage("Bowl.png");
  ASSERT_NE(bowl, nullptr);
  EXPECT_EQ(bowl->width(), 3);
  EXPECT_EQ(bowl->height(), 2);
  EXPECT_EQ(bowl->name(), "Bowl.png");
  EXPECT_EQ(bowl->pixels()[0], 0xc89d9d9du) << "premultiplied when loaded: 200 * 200 / 255 = 157";

  std::filesystem::remove(assets / "Bowl.png");
  EXPECT_EQ(cache.addImage("Bowl.png"), bowl) << "a hit does not touch the disk";
  EXPECT_EQ(cache.getTextureForKey("Bowl.png"), bowl);
  EXPECT_EQ(cache.getTextureForKey("Spoon.png"), nullptr) << "looking up does not load";
  EXPECT_EQ(cache.size(), 1u);
}

TEST_F(TextureCacheTest, LogsOneLineNamingAPictureThatIsMissingBrokenOrRefused) {
  assets.write("Broken.png", "\x89PNG\r\n\x1a\n but then nothing sensible");
  assets.write("Notes.png", "plain text under a picture's name");
  for (const std::string name : {"Missing.png", "Broken.png", "Notes.png", "../Bowl.png"}) {
    LogRecorder log;
    EXPECT_EQ(cache.addImage(name), nullptr) << name;
    ASSERT_EQ(log.lines.size(), 1u) << name;
    EXPECT_THAT(log.lines[0], HasSubstr("\"" + name + "\""));
    EXPECT_THAT(log.lines[0], HasSubstr("error/engine"));
  }
  EXPECT_EQ(cache.size(), 0u) << "failures are not cached";
}

// Pictures are decoded on other threads while the scene is built; one whose start and end look
// whole but whose inside is damaged can only be found out there. It is reported when the scene
// is about to be drawn, and forgotten, so the next scene that asks tries the file again.
TEST_F(TextureCacheTest, ReportsAPictureDamagedInsideBeforeTheSceneIsDrawnAndForgetsIt) {
  writePicture("Pot.png", 40, 30);
  auto bytes = FileUtils::getInstance().getDataFromFile(assets / "Pot.png", nullptr);
  ASSERT_TRUE(bytes);
  for (std::size_t i = 45; i < bytes->size() - 20; ++i) (*bytes)[i] ^= 0x5a;
  assets.write("Pot.png", std::string(bytes->begin(), bytes->end()));

  LogRecorder log;
  auto pot = cache.addImage("Pot.png");
  ASSERT_NE(pot, nullptr);
  EXPECT_EQ(pot->width(), 40) << "the size its header gives, at once";
  cache.finishLoading();
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_THAT(log.lines[0], HasSubstr("\"Pot.png\""));
  EXPECT_EQ(pot->pixels()[0], 0u) << "what could not be decoded shows nothing";
  EXPECT_EQ(cache.getTextureForKey("Pot.png"), nullptr);
  cache.finishLoading();
  EXPECT_EQ(log.lines.size(), 1u) << "reported once";
}

// A large picture's memory is kept when it goes and reused for the next of about its size:
// what that one shows is its own, whole or, when it cannot be decoded, nothing at all.
TEST_F(TextureCacheTest, APictureDecodedIntoTheMemoryOfOneGoneShowsOnlyItsOwnPixels) {
  if (PictureLoader::shared().threads() == 0) GTEST_SKIP() << "one core: pictures are decoded at once";
  auto reused = [&](const std::string& name, const std::uint32_t* before) {
    auto texture = cache.addImage(name);
    cache.finishLoading();
    EXPECT_EQ(texture->pixels(), before) << name << " takes the memory of the picture gone before";
    return texture;
  };
  writePicture("Wall.png", 300, 300);
  auto wall = cache.addImage("Wall.png");
  cache.finishLoading();
  const std::uint32_t* memory = wall->pixels();
  EXPECT_EQ(memory[0], 0xc89d9d9du);
  wall.reset();
  cache.removeAllTextures();
  PictureLoader::waitUntilIdle();

  Image floor{300, 300, std::vector<std::uint8_t>(300 * 300 * 4, 0)};
  for (size_t i = 0; i < floor.rgba.size(); i += 4) floor.rgba[i] = floor.rgba[i + 3] = 255;
  ASSERT_TRUE(writePngFile(assets / "Floor.png", floor, nullptr));
  auto red = reused("Floor.png", memory);
  EXPECT_TRUE(std::all_of(red->pixels(), red->pixels() + 300 * 300,
                          [](std::uint32_t p) { return p == 0xffff0000u; }));
  red.reset();
  cache.removeAllTextures();
  PictureLoader::waitUntilIdle();

  auto bytes = FileUtils::getInstance().getDataFromFile(assets / "Floor.png", nullptr);
  ASSERT_TRUE(bytes);
  for (std::size_t i = 45; i < bytes->size() - 20; ++i) (*bytes)[i] ^= 0x5a;
  assets.write("Damaged.png", std::string(bytes->begin(), bytes->end()));
  LogRecorder log;
  auto damaged = reused("Damaged.png", memory);
  EXPECT_EQ(log.lines.size(), 1u);
  EXPECT_TRUE(
      std::all_of(damaged->pixels(), damaged->pixels() + 300 * 300, [](std::uint32_t p) { return p == 0; }));
}

TEST_F(TextureCacheTest, LoadsTheScreenshotFromTheWritableFolderByItsFullPath) {
  const std::string shot = FileUtils::getInstance().getWritablePath() + "/Plumora_PS.png";
  ASSERT_TRUE(writePngFile(shot, Image{2, 2, std::vector<std::uint8_t>(16, 255)}, nullptr));
  auto photo = cache.addImage(shot);
  ASSERT_NE(photo, nullptr);
  EXPECT_EQ(photo->width(), 2);
}

// A screen that draws the design enlarged gets hd/NAME, twice the pixels at content scale 2, so
// the picture's size in design units is the plain one's. A picture without a twice-size copy is
// the plain one at scale 1, without a word; a name cached before the scale changed is looked up
// again. The photo the game saved comes at the scale it was saved at.
TEST_F(TextureCacheTest, PicksTheTwiceSizePictureOnlyWhileTheContentScaleIsAboveOne) {
  std::filesystem::create_directories(assets / "hd");
  writePicture("hd/Bowl.png", 6, 4);
  const std::string photo = FileUtils::getInstance().getWritablePath() + "/Plumora_PS.png";
  ASSERT_TRUE(writePngFile(photo, Image{8, 6, std::vector<std::uint8_t>(8 * 6 * 4, 255)}, nullptr));
  struct Case {
    float directorScale;
    std::string file;
    int pixelWidth;
    float contentScale;
    Size designSize;
  };
  const Case cases[] = {
      {1, "Bowl.png", 3, 1, {3, 2}}, {2, "Bowl.png", 6, 2, {3, 2}}, {2, "Spoon.png", 1, 1, {1, 1}},
      {1, "Bowl.png", 3, 1, {3, 2}}, {2, photo, 8, 2, {4, 3}},      {1, photo, 8, 1, {8, 6}},
  };
  LogRecorder log;
  for (const Case& c : cases) {
    Director::getInstance().setContentScaleFactor(c.directorScale);
    auto texture = cache.addImage(c.file);
    ASSERT_NE(texture, nullptr) << c.file << " at scale " << c.directorScale;
    EXPECT_EQ(texture->width(), c.pixelWidth) << c.file << " at scale " << c.directorScale;
    EXPECT_EQ(texture->contentScale(), c.contentScale) << c.file << " at scale " << c.directorScale;
    EXPECT_EQ(texture->contentSize(), c.designSize) << c.file << " at scale " << c.directorScale;
    EXPECT_EQ(cache.addImage(c.file), texture) << "cached at the scale it was asked at";
  }
  Director::getInstance().setContentScaleFactor(1);
  EXPECT_EQ(log.lines.size(), 0u) << "a missing twice-size picture is no error";
}

TEST_F(TextureCacheTest, RemovesOnlyThePicturesNobodyElseHolds) {
  auto shown = cache.addImage("Bowl.png");
  cache.addImage("Spoon.png");
  cache.addTexture("render:shot", std::make_shared<Texture>(4, 4, "shot"));
  ASSERT_EQ(cache.size(), 3u);

  cache.removeUnusedTextures();
  EXPECT_EQ(cache.size(), 1u);
  EXPECT_EQ(cache.getTextureForKey("Bowl.png"), shown);

  cache.removeAllTextures();
  EXPECT_EQ(cache.size(), 0u);
  EXPECT_EQ(shown->width(), 3) << "a sprite keeps its picture after the cache lets go";
  EXPECT_NE(cache.addImage("Bowl.png"), shown) << "loaded afresh after removal";
}

}  // namespace
}  // namespace eng
