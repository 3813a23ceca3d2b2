// Every asset of the manifest loads through the engine as the game loads it: pictures at their
// listed pixel size, particle files into non-empty systems, sounds present on the asset path,
// all without a single error line.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/particles/ParticleSystem.h"
#include "engine/platform/FileUtils.h"
#include "engine/texture/Texture.h"
#include "engine/texture/TextureCache.h"
#include "tests/support/LogRecorder.h"

namespace {

// Holds the asset pack to its manifest by passing each listed file to the engine class that
// handles its kind. The tab-separated rows become Entry records; one test counts the kinds so that
// an empty list cannot pass, and the other loads the entries. A recorder listens during the
// loading, so an error logged by a load that seemed to succeed still fails the test at the end.
struct Entry {
  int line = 0;
  std::string file, kind, size;
};

// A file that cannot be opened gives an empty list, not an error. Skipped lines still count, so
// the stored number matches the one an editor shows. A row with too few tabs leaves its remaining
// fields empty.
std::vector<Entry> readManifest(const std::string& path) {
  std::vector<Entry> entries;
  std::ifstream in(path);
  std::string text;
  for (int line = 1; std::getline(in, text); ++line) {
    if (text.empty() || text[0] == '#') continue;
    std::istringstream fields(text);
    Entry e;
    e.line = line;
    std::getline(fields, e.file, '\t');
    std::getline(fields, e.kind, '\t');
    std::getline(fields, e.size, '\t');
    entries.push_back(e);
  }
  return entries;
}

class AssetPack : public testing::Test {
 protected:
  void SetUp() override { eng::FileUtils::getInstance().setSearchPaths({ASSETS_DIR}); }
  void TearDown() override {
    // The cache and the file utilities are shared by the whole process, so later tests would
    // otherwise see these textures and this search path.
    eng::TextureCache::getInstance().removeAllTextures();
    eng::FileUtils::getInstance().reset();
  }
};

TEST(AssetManifest, ListsPicturesParticlesAndSounds) {
  const auto entries = readManifest(std::string(ASSETS_DIR) + "/manifest.txt");
  int pictures = 0, particles = 0, sounds = 0;
  for (const Entry& e : entries) {
    // Each comparison adds 0 or 1. A "texture" row adds to none of the three counts, although the
    // load test treats it like a picture.
    pictures += e.kind == "picture";
    particles += e.kind == "particle";
    sounds += e.kind == "sound";
  }
  EXPECT_GT(pictures, 0);
  EXPECT_GT(particles, 0);
  EXPECT_GT(sounds, 0);
}

TEST_F(AssetPack, EveryManifestEntryLoadsThroughTheEngineWithoutAnError) {
  eng::test::LogRecorder log;
  const auto entries = readManifest(std::string(ASSETS_DIR) + "/manifest.txt");
  for (const Entry& e : entries) {
    const std::string where = "manifest.txt:" + std::to_string(e.line) + " " + e.file;
    if (e.kind == "picture" || e.kind == "texture") {
      auto texture = eng::TextureCache::getInstance().addImage(e.file);
      // This stops the test because the next line dereferences the texture; a wrong size is only
      // noted and the loop goes on.
      ASSERT_NE(texture, nullptr) << where;
      // Sizes are compared as text, so the manifest must write them as width, a small x and height
      // without spaces, such as 64x32.
      EXPECT_EQ(std::to_string(texture->width()) + "x" + std::to_string(texture->height()), e.size) << where;
    } else if (e.kind == "particle") {
      auto system = eng::ParticleSystem::create(e.file);
      EXPECT_FALSE(system->isEmpty()) << where;
    } else if (e.kind == "sound") {
      EXPECT_TRUE(eng::FileUtils::getInstance().isFileExist(e.file)) << where;
    }
  }
  EXPECT_EQ(log.count(eng::LogLevel::Error), 0u) << log.dump();
}

}  // namespace
