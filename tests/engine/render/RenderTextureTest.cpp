/*
 * Runs render textures through drawing, saving and refusal, plus one frame animation, and judges
 * them by pixels, files on disk and counts of error log lines. Each test draws between a begin and
 * an end, then reads the result from the texture's own pixels or from the PNG it saved, decoded
 * again. The fixture points the file layer at a folder of its own before the test body runs, so
 * saved pictures and the frames loaded by name stay inside it. Counts of log errors depend on
 * which calls came before them, so the order of the calls matters.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "engine/actions/Animate.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/texture/Texture.h"
#include "tests/engine/render/PixelTestUtil.h"
#include "tests/engine/render/TestPictures.h"
#include "tests/support/EngineHarness.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// A fresh writable folder (and asset root) per test, removed afterwards.
class RenderTextureTest : public test::EngineTest {
 protected:
  // The process id and test name keep tests running at the same time out of each other's folders;
  // the removal comes first because an earlier process may have had the same id and left files. A
  // failed assertion here skips the test body.
  void SetUp() override {
    dir = fs::temp_directory_path() / ("render-texture-test-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "assets");
    ASSERT_TRUE(FileUtils::getInstance().setWritablePath((dir / "writable").string()));
    FileUtils::getInstance().setSearchPaths({(dir / "assets").string()});
  }
  void TearDown() override {
    FileUtils::getInstance().reset();
    std::error_code ec;
    // The overload taking an error code reports a failed removal there instead of throwing out of
    // the teardown.
    fs::remove_all(dir, ec);
  }

  std::optional<Image> readPng(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    std::string error;
    return decodePng(bytes, &error);
  }

  fs::path dir;
};

TEST_F(RenderTextureTest, SavesItsPictureAsAPngWithAlphaIntoTheWritableFolder) {
  auto rt = RenderTexture::create(40, 30);
  auto half = LayerColor::create({255, 0, 0, 128}, 20, 30);
  rt->beginWithClear({0, 0, 1, 1});
  rt->draw(*LayerColor::create({0, 0, 0, 255}, 40, 30));
  rt->end();
  // Must wipe the opaque drawing above: the layer covers only columns 0 to 19, so the pixel
  // checked at column 39 shows what the clear left.
  rt->beginWithClear({0, 0, 0, 0});
  rt->draw(*half);
  rt->end();
  ASSERT_TRUE(rt->saveToFile("Plumora_PS.png")) << engine.log().dump();
  const fs::path file = dir / "writable" / "Plumora_PS.png";
  const auto image = readPng(file);
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->width, 40);
  EXPECT_EQ(image->height, 30);
  const std::uint8_t* left = &image->rgba[0];
  const std::uint8_t* right = &image->rgba[39 * 4];
  // Full red at half alpha shows the file holds straight colours; a premultiplied red would read
  // about 128.
  EXPECT_EQ(left[0], 255);
  EXPECT_NEAR(left[3], 128, 1) << "the layer's alpha is kept in the file";
  EXPECT_EQ(right[3], 0) << "the clear to transparent black is kept in the file";

  // Saving again replaces the file whole and leaves nothing else behind.
  rt->beginWithClear({0, 1, 0, 1});
  rt->end();
  ASSERT_TRUE(rt->saveToFile("Plumora_PS.png"));
  EXPECT_EQ(readPng(file)->rgba[1], 255);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "writable"), fs::directory_iterator()), 1);
}

TEST_F(RenderTextureTest, RefusesNamesThatWouldLeaveTheWritableFolder) {
  auto rt = RenderTexture::create(4, 4);
  // The last name goes down one folder and up two, so it still ends above its start.
  for (const char* name : {"../outside.png", "/tmp/absolute.png", "", "a/../../b.png"}) {
    engine.log().clear();
    EXPECT_FALSE(rt->saveToFile(name)) << name;
    EXPECT_GE(engine.log().count(LogLevel::Error), 1u) << "no error line for " << name;
  }
  // This is where the first name would land, as the writable folder is directly under dir.
  EXPECT_FALSE(fs::exists(dir / "outside.png"));
}

TEST_F(RenderTextureTest, DrawsOnlyBetweenBeginAndEnd) {
  auto rt = RenderTexture::create(4, 4);
  auto white = LayerColor::create({255, 255, 255, 255}, 4, 4);
  const std::uint64_t before = rt->getTexture()->version();
  // The draw and the end outside a begin must log one error each and leave the pixels untouched.
  rt->draw(*white);
  rt->end();
  EXPECT_EQ(rt->getTexture()->pixels()[0], 0u);
  EXPECT_EQ(engine.log().count(LogLevel::Error), 2u) << engine.log().dump();
  rt->begin();
  rt->draw(*white);
  rt->end();
  EXPECT_EQ(rt->getTexture()->pixels()[0], 0xffffffffu);
  EXPECT_GT(rt->getTexture()->version(), before);
}

// At content scale 2 (a screen drawing the design enlarged) the texture has twice the pixels of
// its design size, the drawing lands on them at that scale, the sprite showing it keeps the
// design size, and the saved picture is the fine one.
TEST_F(RenderTextureTest, DrawsANodeWhereItStandsInTheWorldAtEitherContentScale) {
  for (const int scale : {1, 2}) {
    SCOPED_TRACE("content scale " + std::to_string(scale));
    engine.director().setContentScaleFactor(static_cast<float>(scale));
    // A dot inside a moved, scaled parent lands in the texture where the screen would show it.
    auto parent = Node::create();
    parent->setPosition(10, 5);
    parent->setScale(2.0f);
    auto child = LayerColor::create({255, 255, 255, 255}, 2, 2);
    child->setPosition(3, 4);  // world (16, 13) .. (20, 17)
    parent->addChild(child);
    auto rt = RenderTexture::create(30, 20);
    EXPECT_EQ(rt->width(), 30);
    EXPECT_EQ(rt->pixelWidth(), 30 * scale);
    EXPECT_EQ(rt->pixelHeight(), 20 * scale);
    rt->begin();
    // Only the child is drawn, yet its parent's move and scale must count: 10 + 2 * 3 = 16 across
    // and 5 + 2 * 4 = 13 up.
    rt->draw(*child);
    rt->end();
    const Texture& t = *rt->getTexture();
    // The pixel over design point (x, y), y up.
    auto at = [&](float x, float yUp) {
      // Rows run down from the top, so y is turned over. At scale 2 the texture is 40 rows high
      // and point (16, 13) reads column 32, row 40 - 1 - 26 = 13.
      return t.pixels()[(t.height() - 1 - static_cast<int>(yUp * scale)) * t.width() +
                        static_cast<int>(x * scale)];
    };
    EXPECT_EQ(at(16, 13), 0xffffffffu);
    EXPECT_EQ(at(19.9f, 16.9f), 0xffffffffu);
    EXPECT_EQ(at(15.9f, 13), 0u);
    EXPECT_EQ(at(20, 16), 0u);
    EXPECT_EQ(Sprite::createWithTexture(rt->getTexture())->getContentSize(), Size(30, 20));
    ASSERT_TRUE(rt->saveToFile("Plumora_PS.png"));
    const auto saved = readPng(dir / "writable" / "Plumora_PS.png");
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->width, 30 * scale);
    EXPECT_EQ(saved->height, 20 * scale);
  }
}

TEST_F(RenderTextureTest, RefusesSizesBeyondWhatAPictureMayHave) {
  auto rt = RenderTexture::create(-1, 10);
  EXPECT_EQ(rt->width(), 0);
  EXPECT_EQ(RenderTexture::create(kMaxImageSide + 1, 1)->width(), 0);
  engine.director().setContentScaleFactor(2);
  // Half the limit plus one fits at scale 1, but doubled it exceeds the limit, whether that is odd
  // or even.
  EXPECT_EQ(RenderTexture::create(kMaxImageSide / 2 + 1, 1)->width(), 0) << "its pixels would pass the limit";
  engine.director().setContentScaleFactor(1);
  // Counted before the calls below, so only the three refused sizes are included.
  EXPECT_EQ(engine.log().count(LogLevel::Error), 3u);
  rt->beginWithClear({1, 1, 1, 1});
  rt->end();
  EXPECT_FALSE(rt->saveToFile("empty.png"));
}

TEST_F(RenderTextureTest, FrameAnimationShowsTheFrameOfTheMoment) {
  // Two one-colour frames on disk, half a second each.
  for (auto [name, colour] : {std::pair{"frame_1.png", 0xffff0000u}, std::pair{"frame_2.png", 0xff0000ffu}}) {
    std::string error;
    ASSERT_TRUE(writePngFile((dir / "assets" / name).string(), testing::solidTexture(8, 8, colour)->toImage(),
                             &error))
        << error;
  }
  engine.setScreen({16, 16}, {16, 16}, ResolutionPolicy::FixedHeight);
  auto scene = Scene::create();
  auto sprite = Sprite::create("frame_1.png");
  sprite->setPosition(8, 8);
  scene->addChild(sprite);
  engine.run(scene);
  sprite->runAction(Animate::create(Animation::create({"frame_1.png", "frame_2.png"}, 0.5f)));
  auto centre = [] {
    const Image frame = testing::renderRunningScene(16, 16);
    const std::uint8_t* p = &frame.rgba[(8 * 16 + 8) * 4];
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  // Samples fall mid-frame, at 0.25 s and then 0.75 s, well away from the switch at 0.5 s.
  engine.advance(0.25);
  EXPECT_EQ(centre(), (std::array<int, 3>{255, 0, 0}));
  engine.advance(0.5);
  EXPECT_EQ(centre(), (std::array<int, 3>{0, 0, 255}));
}

}  // namespace
}  // namespace eng
