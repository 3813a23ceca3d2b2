/*
 * Steps particle systems through time and checks how many particles live, what is logged and which
 * quads a visit hands to a recording renderer. Systems come from plist files or from a still dot
 * with exact life, size and birth rate, so that counts and positions can be worked out by hand.
 * Most tests advance time themselves in steps of 1/60 s and then map the recorded quads into the
 * frame; the last one leaves the stepping to the engine's loop. File search paths and cached
 * textures are shared by the whole process, so the main fixture clears them before each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/particles/ParticleSystem.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/texture/Texture.h"
#include "engine/texture/TextureCache.h"
#include "tests/engine/particles/ParticleTestSupport.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/RecordingRenderer.h"

namespace eng {
namespace {

using test::errorLines;
using test::LogRecorder;

constexpr float kFrame = 1.0f / 60.0f;
const std::string kDir = std::string(TEST_DATA_DIR) + "/particles/";

// The pictures a visit of `node` asks the renderer for, in order.
std::vector<TextureQuad> quadsDrawnBy(Node& node, float opacity = 1.0f) {
  // The recorder lives only for this visit and the quads are copied out. The texture in a quad is
  // a bare pointer, so its owner has to stay alive while the result is used.
  test::RecordingRenderer r;
  node.visit(r, AffineTransform{}, opacity);
  std::vector<TextureQuad> out;
  for (const auto& call : r.calls) {
    if (call.kind == test::RecordingRenderer::Call::Kind::Texture) out.push_back(call.quad);
  }
  return out;
}

// Where the middle of a quad's picture lands in the frame.
Vec2 centreOf(const TextureQuad& q) {
  // toFrame takes points measured in the picture's own size, so half that size is the middle
  // whatever the scale or rotation.
  return q.toFrame.apply({q.source.size.width * 0.5f, q.source.size.height * 0.5f});
}
// How wide the quad is drawn, in frame pixels.
float widthOf(const TextureQuad& q) {
  // Measured as the distance between two mapped corners, so a rotated quad gives its true width
  // and not its extent along x.
  return (q.toFrame.apply({q.source.size.width, 0}) - q.toFrame.apply({0, 0})).length();
}

void run(ParticleSystem& s, float seconds) {
  // Rounded to whole frames, because the float quotient can fall just short: 0.1 s has to give 6
  // steps, not 5.
  const int frames = static_cast<int>(std::lround(seconds / kFrame));
  for (int i = 0; i < frames; ++i) s.update(kFrame);
}

// A still dot: no motion, exact life, 20 points across.
std::shared_ptr<ParticleConfig> dotConfig() {
  // Made afresh on each call, so a test may alter its copy. At 60 births a second one particle
  // appears per frame of 1/60 s, and the limit of 10 is reached after ten frames.
  auto c = std::make_shared<ParticleConfig>();
  c->maxParticles = 10;
  c->lifespan = {1.0f, 0.0f};
  c->emissionRate = 60.0f;
  c->startSize = {20.0f, 0.0f};
  // Start and finish colours are equal, so the tint does not depend on a particle's age.
  c->startColor.base = {1.0f, 0.5f, 0.0f, 0.5f};
  c->finishColor.base = {1.0f, 0.5f, 0.0f, 0.5f};
  c->blend = BlendFunc::additive();
  return c;
}

class ParticleSystemTest : public ::testing::Test {
 protected:
  // One test below replaces the search paths; without the reset they would still apply to the
  // tests after it.
  void SetUp() override {
    FileUtils::getInstance().reset();
    TextureCache::getInstance().removeAllTextures();
  }
  void TearDown() override { TextureCache::getInstance().removeAllTextures(); }
  // Ten pixels wide against a dot size of 20, so drawing the picture at its own size would show as
  // a wrong width.
  std::shared_ptr<Texture> texture_ = std::make_shared<Texture>(10, 10, "dot");
};

TEST_F(ParticleSystemTest, LoadsAFileAndStartsEmittingWhereTheAuthorPutIt) {
  LogRecorder log;
  auto system = ParticleSystem::create(kDir + "gravity_flame.plist");
  ASSERT_FALSE(system->isEmpty()) << log.dump();
  EXPECT_TRUE(errorLines(log).empty()) << log.dump();
  EXPECT_TRUE(system->isActive());
  EXPECT_EQ(system->getPosition(), Vec2(160, 240));
  EXPECT_EQ(system->getBlendFunc(), BlendFunc::additive());
  ASSERT_NE(system->getTexture(), nullptr);
  EXPECT_EQ(system->getTexture()->width(), 16);
  run(*system, 1.0f);
  EXPECT_GT(system->getParticleCount(), 50u);
}

// A station that makes three flames from one damaged file hears of it once, not three times.
TEST_F(ParticleSystemTest, ABrokenFileGivesOneErrorLineAndAnEmptySystemThatStillBehaves) {
  for (const char* file : {"broken_bad_gzip.plist", "broken_not_plist.plist", "broken_truncated.plist",
                           "broken_missing_max_particles.plist", "no_such_file.plist"}) {
    // A new recorder for each file, so the single line expected below belongs to this file's three
    // loads.
    LogRecorder log;
    auto system = ParticleSystem::create(kDir + file);
    ParticleSystem::create(kDir + file);
    ParticleSystem::create(kDir + file);
    ASSERT_NE(system, nullptr) << file;
    EXPECT_TRUE(system->isEmpty()) << file;
    EXPECT_EQ(errorLines(log).size(), 1u) << file << " logged:\n" << log.dump();
    // The whole round of calls must be harmless on an empty system: callers get a usable object,
    // not null, and need no special case for a broken file.
    system->resetSystem();
    system->start();
    run(*system, 0.5f);
    system->stop();
    EXPECT_FALSE(system->isActive()) << file;
    EXPECT_EQ(system->getParticleCount(), 0u) << file;
    EXPECT_TRUE(quadsDrawnBy(*system).empty()) << file;
  }
}

TEST_F(ParticleSystemTest, APictureThatCannotBeFoundGivesOneErrorLineNamingFileAndKey) {
  FileUtils::getInstance().setSearchPaths({kDir + "no_such_folder"});
  // The copy lies in the temporary folder, away from the picture it names, and the only search
  // path points to a folder that does not exist, so the picture cannot turn up by either route.
  const std::string copy = ::testing::TempDir() + "/flame_without_picture.plist";
  {
    auto text = FileUtils::getInstance().getDataFromFile(kDir + "gravity_flame.plist");
    ASSERT_TRUE(text);
    ASSERT_TRUE(FileUtils::getInstance().writeFileAtomically(copy, *text));
  }
  // Starts after the copying, so only lines from the two loads are counted.
  LogRecorder log;
  auto system = ParticleSystem::create(copy);
  ParticleSystem::create(copy);
  EXPECT_TRUE(system->isEmpty());
  ASSERT_EQ(errorLines(log).size(), 1u) << log.dump();
  EXPECT_NE(errorLines(log)[0].find("flame_without_picture.plist: key \"textureFileName\" \"fire_dot.png\""),
            std::string::npos)
      << errorLines(log)[0];
}

TEST_F(ParticleSystemTest, DrawsEveryParticleAsOneTintedPictureWithTheFilesBlend) {
  auto system = ParticleSystem::createWithConfig(dotConfig(), texture_);
  system->setPosition(100, 50);
  // Five frames give five births, and with a life of one second none has died yet.
  run(*system, 5 * kFrame);
  ASSERT_EQ(system->getParticleCount(), 5u);
  const auto quads = quadsDrawnBy(*system, 0.8f);
  ASSERT_EQ(quads.size(), 5u);
  for (const TextureQuad& q : quads) {
    EXPECT_EQ(q.texture, texture_.get());
    // Green 0.5 is 127.5 on the byte scale and must round up to 128.
    EXPECT_EQ(q.tint, (Color3B{255, 128, 0}));
    EXPECT_NEAR(q.opacity, 0.5f * 0.8f, 1e-4f) << "particle alpha times the node's opacity";
    EXPECT_EQ(q.blend, BlendFunc::additive());
    EXPECT_NEAR(centreOf(q).x, 100.0f, 1e-3f);
    EXPECT_NEAR(centreOf(q).y, 50.0f, 1e-3f);
    EXPECT_NEAR(widthOf(q), 20.0f, 1e-3f) << "startParticleSize is the drawn width";
  }
}

// In range key by key, yet together a frame of minutes: 100,000 particles 2,000 units wide,
// all born at once and living for ever.
TEST_F(ParticleSystemTest, AFileWhoseParticlesWouldCoverTooMuchOfTheFrameDrawsWhatFitsAndSaysSoOnce) {
  auto c = dotConfig();
  c->maxParticles = ParticleConfig::kMaxParticlesLimit;
  // A sixtieth of a second at this rate asks for over 16 million births, so the first update fills
  // the system to its limit, and the long life keeps it full.
  c->emissionRate = 1e9f;
  c->lifespan = {1000.0f, 0.0f};
  c->startSize = {2000.0f, 0.0f};
  c->sourceFile = "huge.plist";
  auto system = ParticleSystem::createWithConfig(c, texture_);
  system->update(kFrame);
  ASSERT_EQ(system->getParticleCount(), static_cast<std::size_t>(ParticleConfig::kMaxParticlesLimit));
  test::LogRecorder log;
  for (int frame = 0; frame < 3; ++frame) {
    const auto quads = quadsDrawnBy(*system);
    double covered = 0;
    // The quads are square, so width times width is the area. Each covers 2000 * 2000 = 4 million
    // pixels, so a budget of 32 million has room for about eight of them; at least seven must be
    // drawn.
    for (const TextureQuad& q : quads) covered += static_cast<double>(widthOf(q)) * widthOf(q);
    EXPECT_LE(covered, ParticleSystem::kMaxPixelsPerFrame);
    EXPECT_GE(quads.size(), 7u) << "what fits is drawn";
  }
  ASSERT_EQ(log.lines().size(), 1u) << "said once, not every frame:\n" << log.dump();
  EXPECT_TRUE(
      log.contains("particle file \"huge.plist\": its 100000 particles would cover more than 32 million"))
      << log.dump();

  // The game's own effects are nowhere near it: a frame of confetti draws every particle.
  auto small = ParticleSystem::createWithConfig(dotConfig(), texture_);
  run(*small, 5 * kFrame);
  EXPECT_EQ(quadsDrawnBy(*small).size(), 5u);
}

TEST_F(ParticleSystemTest, AppliesTheNodesScaleRotationAndPosition) {
  auto c = dotConfig();
  c->speed = {100.0f, 0.0f};
  c->angle = {0.0f, 0.0f};
  auto parent = Node::create();
  parent->setPosition(200, 100);
  auto system = ParticleSystem::createWithConfig(c, texture_);
  parent->addChild(system);
  system->setPosition(10, 0);
  system->setScale(0.5f);
  system->setRotation(90.0f);  // clockwise: the emitter's +x points down the screen
  // One update gives birth to one particle, and stopping right after it leaves that one alone to
  // follow.
  system->update(kFrame);
  system->stop();
  run(*system, 0.5f);
  const auto quads = quadsDrawnBy(*parent);
  ASSERT_EQ(quads.size(), 1u);
  // In half a second the particle moves 50 units along the emitter's x axis, which the scale
  // halves to 25 and the rotation turns to point down. With the parent at (200,100) and the system
  // at (10,0) inside it, the dot lands at (210, 75), drawn 20 * 0.5 = 10 wide.
  EXPECT_NEAR(centreOf(quads[0]).x, 210.0f, 1e-2f);
  EXPECT_NEAR(centreOf(quads[0]).y, 100.0f - 0.5f * 50.0f, 1e-2f);
  EXPECT_NEAR(widthOf(quads[0]), 10.0f, 1e-3f);
}

TEST_F(ParticleSystemTest, FreeParticlesStayPutWhenTheNodeMovesAndRelativeOnesFollow) {
  for (ParticlePositionType type : {ParticlePositionType::Free, ParticlePositionType::Relative}) {
    auto system = ParticleSystem::createWithConfig(dotConfig(), texture_);
    system->setPositionType(type);
    system->setPosition(0, 0);
    system->update(kFrame);
    // Stopped before the move; otherwise a second particle would be born at the new place and the
    // single quad would no longer tell the two types apart.
    system->stop();
    system->setPosition(300, 0);
    system->update(kFrame);
    const auto quads = quadsDrawnBy(*system);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_NEAR(centreOf(quads[0]).x, type == ParticlePositionType::Free ? 0.0f : 300.0f, 1e-3f);
  }
}

TEST_F(ParticleSystemTest, RestartKillsTheLivingAndStopLetsThemFinish) {
  auto system = ParticleSystem::createWithConfig(dotConfig(), texture_);
  system->stop();
  run(*system, 0.5f);
  EXPECT_EQ(system->getParticleCount(), 0u) << "created stopped, nothing shows";
  system->restart();
  // Six frames, six births.
  run(*system, 0.1f);
  EXPECT_EQ(system->getParticleCount(), 6u);
  system->restart();
  // Checked before any update: restart has to clear the living at once, not at the next step.
  EXPECT_EQ(system->getParticleCount(), 0u);
  run(*system, 0.05f);
  system->stop();
  EXPECT_EQ(system->getParticleCount(), 3u);
  // As long as a particle's whole life, so the three left over from before the stop have run out.
  run(*system, 1.0f);
  EXPECT_EQ(system->getParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, DrawsNothingWithoutAPicture) {
  // Particles are still born and updated without a texture; only the drawing leaves them out.
  auto system = ParticleSystem::createWithConfig(dotConfig(), nullptr);
  run(*system, 0.2f);
  EXPECT_TRUE(quadsDrawnBy(*system).empty());
}

class ParticleSystemInAScene : public test::EngineTest {};

TEST_F(ParticleSystemInAScene, UpdatesItselfEveryFrameWhileItRunsAndStopsWhenRemoved) {
  auto scene = Scene::create();
  engine.run(scene);
  auto system = ParticleSystem::createWithConfig(dotConfig(), std::make_shared<Texture>(4, 4, "dot"));
  system->stop();
  scene->addChild(system, 20);
  // The test does not call update itself: being in the running scene must be enough to have the
  // system stepped.
  engine.step(10);
  EXPECT_EQ(system->getParticleCount(), 0u) << "created stopped";
  system->restart();
  engine.step(6);
  EXPECT_EQ(system->getParticleCount(), 6u) << "one frame, one particle at 60 per second";
  system->removeFromParent();
  // The local pointer keeps the removed system alive. Had it still been updated, births would have
  // gone on up to the limit of 10.
  engine.step(6);
  EXPECT_EQ(system->getParticleCount(), 6u) << "off the scene nothing moves";
}

}  // namespace
}  // namespace eng
