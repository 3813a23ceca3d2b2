/*
 * Checks how particle property lists become a ParticleConfig and how that config leads to a
 * texture. Good files go through load, which also insists on a log without errors; small
 * variations are built in memory and go through parseText. Broken input must yield no config and a
 * message naming both the source and the key. The texture tests take a loaded config, sometimes
 * with its file name changed, and pass it to loadParticleTexture, with the shared texture cache
 * emptied around each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/particles/ParticleConfig.h"
#include "engine/particles/ParticleTexture.h"
#include "engine/platform/FileUtils.h"
#include "engine/texture/Texture.h"
#include "engine/texture/TextureCache.h"
#include "tests/engine/particles/ParticleTestSupport.h"

namespace eng {
namespace {

using test::errorLines;
using test::kMinimalKeys;
using test::LogRecorder;
using test::plistWith;

const std::string kDir = std::string(TEST_DATA_DIR) + "/particles/";

// The fixed source name gives the tests a known prefix to look for in error messages.
std::optional<ParticleConfig> parseText(const std::string& text, std::string* error) {
  return ParticleConfig::parse(text, "inline.plist", error);
}

// ASSERT macros cannot be used in a function that returns a value, so a failed load is recorded
// with EXPECT and a default config is returned. The calling test then carries on, and its later
// mismatches may be mere consequences of the failed load.
ParticleConfig load(const std::string& file) {
  // The recorder is created before the load so that the lines written during loading are there to
  // check and to dump.
  LogRecorder log;
  auto config = ParticleConfig::loadFile(kDir + file);
  EXPECT_TRUE(config) << file << " did not load:\n" << log.dump();
  EXPECT_TRUE(errorLines(log).empty()) << log.dump();
  return config ? *config : ParticleConfig{};
}

TEST(ParticleConfig, ReadsEveryKeyOfAGravityEmitter) {
  const ParticleConfig c = load("gravity_flame.plist");
  EXPECT_EQ(c.mode, EmitterMode::Gravity);
  EXPECT_EQ(c.maxParticles, 120);
  EXPECT_EQ(c.duration, ParticleConfig::kForever);
  // 120 / 0.8 gives 150 particles per second.
  EXPECT_FLOAT_EQ(c.emissionRate, 120 / 0.8f) << "no emissionRate key: maxParticles / particleLifespan";
  EXPECT_FLOAT_EQ(c.angle.base, 90);
  EXPECT_FLOAT_EQ(c.angle.variance, 12);
  EXPECT_FLOAT_EQ(c.speed.base, 80);
  EXPECT_FLOAT_EQ(c.speed.variance, 20);
  EXPECT_EQ(c.gravity, Vec2(0, 40));
  EXPECT_FLOAT_EQ(c.lifespan.base, 0.8f);
  EXPECT_FLOAT_EQ(c.lifespan.variance, 0.25f);
  EXPECT_FLOAT_EQ(c.startSize.base, 34);
  EXPECT_FLOAT_EQ(c.finishSize.base, 10);
  EXPECT_FLOAT_EQ(c.finishSize.variance, 4);
  EXPECT_FLOAT_EQ(c.startSpin.variance, 30);
  EXPECT_FLOAT_EQ(c.endSpin.base, 90);
  EXPECT_EQ(c.startColor.base, (Color4F{1.0f, 0.55f, 0.12f, 0.9f}));
  EXPECT_EQ(c.startColor.variance, (Color4F{0.0f, 0.1f, 0.05f, 0.1f}));
  EXPECT_EQ(c.finishColor.base, (Color4F{0.9f, 0.15f, 0.0f, 0.0f}));
  EXPECT_EQ(c.sourcePosition, Vec2(160, 240));
  EXPECT_EQ(c.sourcePositionVariance, Vec2(14, 3));
  EXPECT_EQ(c.blend, (BlendFunc{BlendFactor::SrcAlpha, BlendFactor::One}));
  EXPECT_EQ(c.textureFileName, "fire_dot.png");
  EXPECT_FALSE(c.embeddedImage) << "an empty textureImageData falls back to the file name";
  EXPECT_FALSE(c.yFlipped);
  EXPECT_FALSE(c.rotationIsDir);
  EXPECT_EQ(c.sourcePath, kDir + "gravity_flame.plist");
}

TEST(ParticleConfig, ReadsARadiusEmitterWithItsGzippedPngEmbedded) {
  const ParticleConfig c = load("radial_gzip_png.plist");
  EXPECT_EQ(c.mode, EmitterMode::Radius);
  EXPECT_EQ(c.maxParticles, 60);
  EXPECT_FLOAT_EQ(c.startRadius.base, 90);
  EXPECT_FLOAT_EQ(c.endRadius.base, 90);
  EXPECT_FLOAT_EQ(c.rotatePerSecond.base, 120);
  EXPECT_FLOAT_EQ(c.rotatePerSecond.variance, 30);
  // The marker used for an endless duration is also kept in finishSize; parsing does not replace
  // it with the start size.
  EXPECT_EQ(c.finishSize.base, ParticleConfig::kForever);
  EXPECT_EQ(c.blend, BlendFunc::normal());
  // ASSERT, not EXPECT, because the next lines dereference the optional picture.
  ASSERT_TRUE(c.embeddedImage);
  EXPECT_EQ(c.embeddedImage->width, 12);
  EXPECT_EQ(c.embeddedImage->height, 12);
}

// The same decoding path is run over four packings, and one pixel in the middle and one in the
// corner are compared. A wrong channel order or row layout would show in the three different
// colour values.
TEST(ParticleConfig, DecodesEmbeddedPicturesWhateverTheirPackingAndFormat) {
  struct Case {
    const char* file;
    int size;
    std::uint8_t red, green, blue;
  };
  const Case cases[] = {
      {"radial_gzip_png.plist", 12, 255, 230, 120},         // gzip, PNG, base64 wrapped over lines
      {"gravity_zlib_tiff.plist", 10, 120, 200, 255},       // zlib, TIFF
      {"radial_plain_png.plist", 12, 255, 230, 120},        // not packed at all
      {"radial_raw_deflate_png.plist", 12, 255, 230, 120},  // deflate with no header
  };
  for (const Case& k : cases) {
    // load also fails the test on any logged error, so a packing that decodes only after a
    // complaint does not pass.
    const ParticleConfig c = load(k.file);
    ASSERT_TRUE(c.embeddedImage) << k.file;
    const Image& img = *c.embeddedImage;
    ASSERT_EQ(img.width, k.size) << k.file;
    ASSERT_EQ(img.height, k.size) << k.file;
    // Pixels are four bytes each, stored row after row. For size 12 the middle is row 6, column 6:
    // (6 * 12 + 6) * 4 = 312; for size 10 it is (5 * 10 + 5) * 4 = 220.
    const std::size_t centre = (static_cast<std::size_t>(k.size / 2) * k.size + k.size / 2) * 4;
    EXPECT_EQ(img.rgba[centre + 0], k.red) << k.file;
    EXPECT_EQ(img.rgba[centre + 1], k.green) << k.file;
    EXPECT_EQ(img.rgba[centre + 2], k.blue) << k.file;
    EXPECT_GT(img.rgba[centre + 3], 200) << k.file << ": the dot is opaque in the middle";
    // Index 3 is the alpha byte of the very first pixel.
    EXPECT_EQ(img.rgba[3], 0) << k.file << ": and clear in the corner";
  }
  const ParticleConfig sparkle = load("gravity_zlib_tiff.plist");
  EXPECT_FLOAT_EQ(sparkle.emissionRate, 400) << "an emissionRate key wins over maxParticles / lifespan";
  EXPECT_FLOAT_EQ(sparkle.duration, 0.25f);
}

TEST(ParticleConfig, AcceptsNumbersWrittenAsIntegersStringsAndBooleans) {
  const ParticleConfig c = load("written_loosely.plist");
  EXPECT_EQ(c.maxParticles, 42);
  EXPECT_FLOAT_EQ(c.angle.base, 45);
  EXPECT_FLOAT_EQ(c.speed.base, 100);
  EXPECT_FLOAT_EQ(c.emissionRate, 21.5f);
  EXPECT_TRUE(c.rotationIsDir);
  EXPECT_TRUE(c.yFlipped);
}

TEST(ParticleConfig, GivesMissingKeysTheirUsualDefaults) {
  std::string error;
  // The minimal keys must parse by themselves; the refusal cases further down rely on this when
  // they append one bad entry to them.
  auto c = parseText(plistWith(kMinimalKeys), &error);
  ASSERT_TRUE(c) << error;
  EXPECT_EQ(c->mode, EmitterMode::Gravity);
  EXPECT_EQ(c->duration, ParticleConfig::kForever);
  EXPECT_FLOAT_EQ(c->emissionRate, 5.0f);
  EXPECT_EQ(c->startColor.base, (Color4F{1, 1, 1, 1}));
  EXPECT_EQ(c->finishColor.base, (Color4F{1, 1, 1, 1}));
  EXPECT_EQ(c->finishSize.base, ParticleConfig::kForever);
  EXPECT_EQ(c->blend, BlendFunc::normal());
  EXPECT_EQ(c->gravity, Vec2());
  EXPECT_FLOAT_EQ(c->speed.base, 0);
  // parseText passes "inline.plist" as the name for messages, and that name must not end up in
  // sourcePath.
  EXPECT_EQ(c->sourcePath, "") << "parsed from memory";
}

TEST(ParticleConfig, BrokenFilesGiveOneErrorLineNamingTheFileAndTheKey) {
  struct Case {
    const char* file;
    const char* mentions;
  };
  const Case cases[] = {
      {"broken_missing_max_particles.plist", "key \"maxParticles\" is missing"},
      {"broken_no_texture.plist", "key \"textureFileName\" is missing"},
      {"broken_bad_base64.plist", "key \"textureImageData\" is not valid base64"},
      {"broken_bad_gzip.plist", "key \"textureImageData\" cannot be unpacked: gzip data is corrupt"},
      {"broken_truncated_gzip.plist", "gzip data is truncated"},
      {"broken_not_a_picture.plist", "key \"textureImageData\" does not hold a readable PNG or TIFF picture"},
      {"broken_bad_number.plist", "key \"speed\" holds \"fast\", which is not a number"},
      {"broken_not_plist.plist", "not a property list (root element <html>"},
      {"broken_truncated.plist", "not a readable XML property list"},
      {"no_such_file.plist", "cannot be read"},
  };
  // A fresh recorder for each file keeps the count of error lines from adding up over the loop.
  for (const Case& k : cases) {
    LogRecorder log;
    EXPECT_FALSE(ParticleConfig::loadFile(kDir + k.file)) << k.file << " was accepted";
    const auto errors = errorLines(log);
    // Exactly one line is wanted: a second one would mean the same failure is reported at two
    // levels. ASSERT also guards the errors[0] reads below.
    ASSERT_EQ(errors.size(), 1u) << k.file << " logged:\n" << log.dump();
    EXPECT_NE(errors[0].find(k.file), std::string::npos) << "the line names the file: " << errors[0];
    EXPECT_NE(errors[0].find(k.mentions), std::string::npos) << errors[0];
  }
}

TEST(ParticleConfig, RefusesValuesThatCannotDescribeAnEmitter) {
  struct Case {
    std::string body;
    const char* mentions;
  };
  const std::string base(kMinimalKeys);
  // Most bodies are the valid minimal keys plus one faulty entry, so the refusal can be put down
  // to that entry. The maxParticles case spells out its own keys instead. Some appended keys
  // repeat one already in the base, such as textureFileName, and the repeated value must still be
  // checked. 1e39 is a well-formed number but lies beyond the largest float, about 3.4e38, so it
  // is reported as out of range and not as malformed.
  const Case cases[] = {
      {base + "<key>angle</key>", "key \"angle\" has no value"},
      {base + "<key>angle</key><key>speed</key><real>1</real>", "key \"angle\" has no value"},
      {base + "<key>speed</key><array><real>1</real></array>",
       "key \"speed\" should hold a number, not <array>"},
      {base + "<key>speed</key><string>nan</string>", "key \"speed\" holds a number out of range"},
      {base + "<key>speed</key><real>1e39</real>", "key \"speed\" holds a number out of range"},
      {base + "<key>speed</key><real></real>", "key \"speed\" holds \"\", which is not a number"},
      {base + "<key>emitterType</key><integer>3</integer>", "key \"emitterType\" must be 0 (gravity) or 1"},
      {base + "<key>emitterType</key><integer>1</integer>", "key \"maxRadius\" is missing"},
      {"<key>maxParticles</key><integer>1000000000</integer><key>particleLifespan</key><real>1</real>"
       "<key>textureFileName</key><string>a.png</string>",
       "key \"maxParticles\" must be from 0 to 100000"},
      {base + "<key>particleLifespan</key><real>-1</real>", "key \"particleLifespan\" must not be negative"},
      {base + "<key>blendFuncSource</key><integer>32769</integer>",
       "key \"blendFuncSource\" is not a blend factor"},
      {base + "<key>blendFuncDestination</key><real>2.04964e+18</real>",
       "key \"blendFuncDestination\" is not a blend factor"},
      {base + "<key>blendFuncSource</key><integer>-771</integer>",
       "key \"blendFuncSource\" is not a blend factor"},
      {base + "<key>textureFileName</key><integer>4</integer>",
       "key \"textureFileName\" should hold a <string>"},
      {base + "<real>1</real>", "<real> found where a <key> was expected"},
  };
  for (const Case& k : cases) {
    std::string error;
    EXPECT_FALSE(parseText(plistWith(k.body), &error)) << k.body;
    EXPECT_NE(error.find(k.mentions), std::string::npos) << k.body << "\n gave: " << error;
    // rfind with position 0 can match only at the start of the text, so this demands that the
    // message begins with the source name.
    EXPECT_EQ(error.rfind("inline.plist: ", 0), 0u) << error;
  }
  std::string error;
  // Empty input is reported in the same words as unreadable XML, with the given name in front.
  EXPECT_FALSE(ParticleConfig::parse({}, "empty.plist", &error));
  EXPECT_NE(error.find("empty.plist: not a readable XML property list"), std::string::npos) << error;
  // This text is well-formed and has the right root element, so it gets past the earlier checks
  // and fails on the kind of value inside.
  EXPECT_FALSE(parseText("<plist><array/></plist>", &error));
  EXPECT_NE(error.find("does not hold a <dict>"), std::string::npos) << error;
}

// Gives each texture test an empty cache. FileUtils and TextureCache are shared instances that
// outlive a single test, so a picture cached by one test could otherwise satisfy a lookup in the
// next and hide a failed search. TearDown empties the cache again, so that later tests in the same
// program do not inherit these textures.
class ParticleTextureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FileUtils::getInstance().reset();
    TextureCache::getInstance().removeAllTextures();
  }
  void TearDown() override { TextureCache::getInstance().removeAllTextures(); }
};

TEST_F(ParticleTextureTest, FindsThePictureBesideTheFileAndSharesIt) {
  const ParticleConfig c = load("gravity_flame.plist");
  std::string error;
  auto texture = loadParticleTexture(c, &error);
  ASSERT_TRUE(texture) << error;
  EXPECT_EQ(texture->width(), 16);
  // Compares the returned handles, not the pixels: a second copy of the same picture would fail.
  EXPECT_EQ(loadParticleTexture(c, &error), texture) << "the second system shares the cached picture";
}

TEST_F(ParticleTextureTest, ReducesNamesThatClimbOutOfTheFolderToTheirLastPart) {
  // Each name must shrink to "fire_dot.png", which lies beside the plist. The last one shows that
  // backslashes count as separators on every platform, not only on Windows.
  for (const char* name :
       {"/Users/artist/Desktop/fire_dot.png", "../../fire_dot.png", "C:\\art\\fire_dot.png"}) {
    ParticleConfig c = load("gravity_flame.plist");
    c.textureFileName = name;
    std::string error;
    auto texture = loadParticleTexture(c, &error);
    ASSERT_TRUE(texture) << name << ": " << error;
    // A width of 16 is that of the picture beside the plist, the same as in the test above.
    EXPECT_EQ(texture->width(), 16) << name;
  }
}

TEST_F(ParticleTextureTest, ExplainsAMissingPictureNamingTheFileAndTheKey) {
  ParticleConfig c = load("gravity_flame.plist");
  c.textureFileName = "nowhere.png";
  std::string error;
  EXPECT_FALSE(loadParticleTexture(c, &error));
  EXPECT_NE(error.find("gravity_flame.plist: key \"textureFileName\" \"nowhere.png\" is neither beside"),
            std::string::npos)
      << error;
  // The last part of ".." is ".." itself, so cutting the name down leaves no usable file name. It
  // must be refused outright and not reported as a file that was not found.
  c.textureFileName = "..";
  EXPECT_FALSE(loadParticleTexture(c, &error));
  EXPECT_NE(error.find("is refused"), std::string::npos) << error;
}

TEST_F(ParticleTextureTest, UsesTheEmbeddedPictureBeforeTheFileName) {
  const ParticleConfig c = load("radial_gzip_png.plist");
  std::string error;
  auto texture = loadParticleTexture(c, &error);
  ASSERT_TRUE(texture) << error;
  // 12 is the width of the embedded picture, so the result shows which source was used.
  EXPECT_EQ(texture->width(), 12) << "swirl.png does not exist; the embedded picture is used";
}

}  // namespace
}  // namespace eng
