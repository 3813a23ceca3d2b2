// Loading pictures by name once, sharing them, and dropping the ones nobody shows.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <fstream>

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
    cache.setPixelLimit(TextureCache::kDefaultPixelLimit);
    cache.dropDecodedAhead();
    cache.removeAllTextures();
    FileUtils::getInstance().reset();
  }
  void writePicture(const std::string& name, int w, int h) {
    Image image{w, h, std::vector<std::uint8_t>(static_cast<size_t>(w * h * 4), 200)};
    std::string error;
    ASSERT_TRUE(writePngFile(assets / name, image, &error)) << error;
  }
  // A picture whose start and end look whole but whose inside is damaged: only its decode on a
  // loader thread finds it out.
  void writePictureDamagedInside(const std::string& name, int w, int h) {
    writePicture(name, w, h);
    auto bytes = FileUtils::getInstance().getDataFromFile(assets / name, nullptr);
    ASSERT_TRUE(bytes);
    for (std::size_t i = 45; i < bytes->size() - 20; ++i) (*bytes)[i] ^= 0x5a;
    assets.write(name, std::string(bytes->begin(), bytes->end()));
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

  // With the file gone another read could only fail, so getting the same pointer back means it
  // came from the cache's own entry.
  std::filesystem::remove(assets / "Bowl.png");
  EXPECT_EQ(cache.addImage("Bowl.png"), bowl) << "a hit does not touch the disk";
  EXPECT_EQ(cache.getTextureForKey("Bowl.png"), bowl);
  EXPECT_EQ(cache.getTextureForKey("Spoon.png"), nullptr) << "looking up does not load";
  EXPECT_EQ(cache.size(), 1u);
}

TEST_F(TextureCacheTest, LogsOneLineNamingAPictureThatIsMissingBrokenOrRefused) {
  // Broken.png starts with the eight signature bytes of a real PNG and has no valid chunk after
  // them, while Notes.png lacks even the signature, so the two fail at different points.
  assets.write("Broken.png", "\x89PNG\r\n\x1a\n but then nothing sensible");
  assets.write("Notes.png", "plain text under a picture's name");
  for (const std::string name : {"Missing.png", "Broken.png", "Notes.png", "../Bowl.png"}) {
    // A new recorder for each name, so the count of one line belongs to that name alone.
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
  writePictureDamagedInside("Pot.png", 40, 30);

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
  // Loads a picture and waits for its decoding before comparing addresses. The old address is only
  // compared, never read through, since the texture that owned it is gone by then.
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
  // Both holders must let go, the test's own pointer and the cache's, before the picture is really
  // gone. The wait then makes sure that no loader thread is still busy when the next picture asks
  // for memory.
  wall.reset();
  cache.removeAllTextures();
  PictureLoader::waitUntilIdle();

  Image floor{300, 300, std::vector<std::uint8_t>(300 * 300 * 4, 0)};
  // Only red and alpha are set, which gives opaque red, 0xffff0000. That differs from the wall's
  // 0xc89d9d9d, so a single pixel left over from the wall would fail the check on all 90000.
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
  // The header stays whole, so the picture still claims 300 x 300 and takes the same block. That
  // block last held opaque red, so pixels that were neither decoded nor cleared would show up as
  // non-zero.
  for (std::size_t i = 45; i < bytes->size() - 20; ++i) (*bytes)[i] ^= 0x5a;
  assets.write("Damaged.png", std::string(bytes->begin(), bytes->end()));
  LogRecorder log;
  auto damaged = reused("Damaged.png", memory);
  EXPECT_EQ(log.lines.size(), 1u);
  EXPECT_TRUE(
      std::all_of(damaged->pixels(), damaged->pixels() + 300 * 300, [](std::uint32_t p) { return p == 0; }));
}

TEST_F(TextureCacheTest, LoadsTheScreenshotFromTheWritableFolderByItsFullPath) {
  // The assets folder is the only search path, so this picture is reached through its full path
  // and not by a search.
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
  // The loader lets go of a picture a moment after it says it is decoded; a picture it still
  // holds is kept until the next call, which is no fault, but this test counts exactly.
  PictureLoader::waitUntilIdle();

  cache.removeUnusedTextures();
  EXPECT_EQ(cache.size(), 1u);
  EXPECT_EQ(cache.getTextureForKey("Bowl.png"), shown);

  cache.removeAllTextures();
  EXPECT_EQ(cache.size(), 0u);
  EXPECT_EQ(shown->width(), 3) << "a sprite keeps its picture after the cache lets go";
}

// A station empties the cache as it is left while its sprites still show their pictures, and
// the next station asks for the same backdrop: that is the picture shown, not a second decode
// of it beside the first. What nobody shows any more, a name asked for at the other scale, and
// the photo the game writes anew under the same full path are read afresh.
TEST_F(TextureCacheTest, APictureStillShownAfterTheCacheLetItGoIsSharedAgainAndOnlyThat) {
  std::filesystem::create_directories(assets / "hd");
  writePicture("hd/Bowl.png", 6, 4);
  const std::string photo = FileUtils::getInstance().getWritablePath() + "/Plumora_PS.png";
  ASSERT_TRUE(writePngFile(photo, Image{2, 2, std::vector<std::uint8_t>(16, 255)}, nullptr));
  auto bowl = cache.addImage("Bowl.png");
  auto spoon = cache.addImage("Spoon.png");
  auto shot = cache.addImage(photo);
  ASSERT_TRUE(bowl && spoon && shot);
  spoon.reset();
  cache.removeAllTextures();
  EXPECT_EQ(cache.size(), 0u);

  writePicture("Bowl.png", 5, 5);
  writePicture("Spoon.png", 5, 5);
  ASSERT_TRUE(writePngFile(photo, Image{5, 5, std::vector<std::uint8_t>(100, 255)}, nullptr));
  EXPECT_EQ(cache.addImage("Bowl.png"), bowl) << "still shown: shared again";
  EXPECT_EQ(cache.getTextureForKey("Bowl.png"), bowl) << "and cached again";
  EXPECT_EQ(cache.addImage("Spoon.png")->width(), 5) << "shown by nobody: read afresh";
  EXPECT_EQ(cache.addImage(photo)->width(), 5) << "the writable folder's picture: read afresh";

  cache.removeAllTextures();
  Director::getInstance().setContentScaleFactor(2);
  EXPECT_EQ(cache.addImage("Bowl.png")->width(), 6) << "at the other scale: the twice-size picture";
  Director::getInstance().setContentScaleFactor(1);
}

// The next scene's pictures are decoded while this one runs: this scene's frames do not wait for
// them, emptying the cache as a station is left keeps them, the next scene gets those very
// pictures (one missing or damaged inside said once, as it asks), and a second call lets go of the
// first one's pictures that no scene asked for.
TEST_F(TextureCacheTest, PicturesDecodedAheadAreKeptForTheSceneThatAsksAndReportedThen) {
  writePicture("Kitchen.png", 64, 48);
  writePictureDamagedInside("Pot.png", 40, 30);

  LogRecorder log;
  cache.decodeAhead({"Kitchen.png", "Pot.png", "Missing.png"});
  cache.finishLoading();
  cache.removeAllTextures();  // the station being left
  EXPECT_EQ(log.lines.size(), 0u) << "no scene asked for the missing or the damaged one yet";
  const Texture* kitchen = cache.getTextureForKey("Kitchen.png").get();
  EXPECT_EQ(kitchen, nullptr) << "the cache itself was emptied";

  std::filesystem::remove(assets / "Kitchen.png");
  auto asked = cache.addImage("Kitchen.png");
  ASSERT_NE(asked, nullptr) << "the picture decoded ahead, not the file read again";
  EXPECT_EQ(asked->pixels()[0], 0xc89d9d9du);
  auto pot = cache.addImage("Pot.png");
  EXPECT_EQ(cache.addImage("Missing.png"), nullptr);
  cache.finishLoading();
  ASSERT_EQ(log.lines.size(), 2u) << "each said once, as the scene asks";
  EXPECT_THAT(log.lines[0], HasSubstr("Missing.png"));
  EXPECT_THAT(log.lines[1], HasSubstr("\"Pot.png\""));

  writePicture("Wall.png", 10, 10);
  cache.decodeAhead({"Wall.png"});
  std::weak_ptr<Texture> wall = cache.getTextureForKey("Wall.png");
  cache.dropDecodedAhead();
  cache.removeAllTextures();
  PictureLoader::waitUntilIdle();  // the loader holds it until it is decoded
  EXPECT_TRUE(wall.expired()) << "let go once no scene asked for it";
}

// The pictures the cache holds are bounded in pixels, whatever each file's own size: a file of a
// few kilobytes can ask for a quarter of a gigabyte. The picture that would pass the bound is
// refused in one line naming it; what only the cache still holds is let go first to make room.
TEST_F(TextureCacheTest, RefusesThePictureThatWouldTakeThePicturesHeldPastTheLimitAndNamesIt) {
  writePicture("Table.png", 30, 30);
  writePicture("Wall.png", 10, 10);
  cache.setPixelLimit(1000);
  auto bowl = cache.addImage("Bowl.png");  // 6 pixels
  auto table = cache.addImage("Table.png");
  ASSERT_NE(table, nullptr) << "906 pixels in all fit";
  {
    LogRecorder log;
    EXPECT_EQ(cache.addImage("Wall.png"), nullptr);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_THAT(log.lines[0], HasSubstr("\"Wall.png\""));
    EXPECT_THAT(log.lines[0], HasSubstr("10 x 10"));
    EXPECT_THAT(log.lines[0], HasSubstr("1000"));
    EXPECT_EQ(cache.getTextureForKey("Wall.png"), nullptr);
  }
  table.reset();
  cache.finishLoading();
  EXPECT_NE(cache.addImage("Wall.png"), nullptr) << "the table only the cache held made room";
  EXPECT_EQ(cache.getTextureForKey("Table.png"), nullptr);
  EXPECT_EQ(cache.getTextureForKey("Bowl.png"), bowl) << "a picture in use stays";
}

double addressSpaceBytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmSize:", 0) == 0) return std::stod(line.substr(7)) * 1024.0;
  return 0.0;
}

// A machine short of memory (here an address-space cap, as `ulimit -v` sets) fails the decode of
// a large picture on a loader thread: that is one error line naming it, the picture shows
// nothing, and the process carries on.
TEST_F(TextureCacheTest, APictureThereIsNoMemoryForIsReportedAndThePlayerCarriesOn) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers' runtimes reserve memory of their own and stop at a cap";
#endif
#ifdef TEST_PROGRAM_EMULATOR
  GTEST_SKIP() << "under a user-mode emulator the address-space cap is the emulator's own";
#endif
  writePicture("Huge.png", 3000, 3000);  // 36 MB decoded
  PictureLoader::shared();               // its threads started before the cap
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_AS, &saved), 0);
  rlimit capped = saved;
  capped.rlim_cur = static_cast<rlim_t>(addressSpaceBytes()) + (8u << 20);
  ASSERT_EQ(setrlimit(RLIMIT_AS, &capped), 0);
  LogRecorder log;
  auto huge = cache.addImage("Huge.png");
  cache.finishLoading();
  setrlimit(RLIMIT_AS, &saved);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_THAT(log.lines[0], HasSubstr("\"Huge.png\""));
  EXPECT_THAT(log.lines[0], HasSubstr("not enough memory"));
  EXPECT_EQ(cache.getTextureForKey("Huge.png"), nullptr);
  if (huge) {
    EXPECT_EQ(huge->width() * huge->height(), 0) << "it shows nothing";
  }
  EXPECT_NE(cache.addImage("Bowl.png"), nullptr);
}

}  // namespace
}  // namespace eng
