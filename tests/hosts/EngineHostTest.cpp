// The engine host every host drives: what it does with calls that come too early, too late, from
// another thread, or with a surface of another size.
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/director/Director.h"
#include "engine/input/EventListener.h"
#include "engine/render/Renderer.h"
#include "engine/render/gles/HeadlessGlContext.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "game/app/AppDelegate.h"
#include "hosts/core/EngineHost.h"
#include "tests/support/LogRecorder.h"

namespace {
using hostcore::EngineHost;
using hostcore::TouchPhase;

class EngineHostTest : public testing::Test {
 protected:
  void SetUp() override { host_.reset(); }
  void TearDown() override {
    if (host_.state() == EngineHost::State::Running) host_.finish();
    host_.reset();
    eng::Director::reset();
  }
  EngineHost& host_ = EngineHost::instance();
};

TEST_F(EngineHostTest, CallsBeforeTheSurfaceOrAfterFinishAreOneLogLineEachAndChangeNothing) {
  std::vector<std::uint32_t> pixels(64 * 64, 0x12345678u);
  const std::pair<const char*, std::function<void()>> calls[] = {
      {"touch began", [&] { host_.touch(TouchPhase::Began, 0, 1, 1); }},
      {"touch cancelled", [&] { host_.touch(TouchPhase::Cancelled, 0, 1, 1); }},
      {"back key", [&] { host_.backKey(); }},
      {"pause", [&] { host_.pause(); }},
      {"resume", [&] { host_.resume(); }},
      {"frame", [&] { EXPECT_FALSE(host_.frame(1.0f / 60.0f, pixels.data(), 64, 64)); }},
  };
  for (const char* when : {"before the surface was created", "after the library was finished"}) {
    if (std::string(when).starts_with("after")) {
      ASSERT_TRUE(host_.surfaceCreated(64, 64));
      host_.finish();
    }
    for (const auto& [name, call] : calls) {
      SCOPED_TRACE(std::string(name) + " " + when);
      eng::test::LogRecorder log;
      call();
      EXPECT_EQ(log.count(std::string(name) + " " + when + ": ignored"), 1u) << log.dump();
      EXPECT_EQ(log.lines().size(), 1u) << log.dump();
    }
  }
  EXPECT_EQ(pixels.front(), 0x12345678u) << "nothing was drawn";
}

TEST_F(EngineHostTest, PauseFromAnotherThreadWaitsForTheEnginesNextFrame) {
  ASSERT_TRUE(host_.surfaceCreated(64, 64));
  std::thread ui([this] { host_.pause(); });
  ui.join();
  EXPECT_FALSE(host_.isPaused()) << "nothing happens off the engine's thread";
  EXPECT_FALSE(host_.advance(1.0f / 60.0f)) << "the frame that takes the pause stands still";
  EXPECT_TRUE(host_.isPaused());
  std::thread back([this] { host_.resume(); });
  back.join();
  EXPECT_TRUE(host_.advance(1.0f / 60.0f));
  EXPECT_FALSE(host_.isPaused());
}

TEST_F(EngineHostTest, GoingToTheBackgroundCancelsTheFingerThatIsDown) {
  ASSERT_TRUE(host_.surfaceCreated(64, 64));
  host_.advance(1.0f / 60.0f);
  int cancelled = 0;
  auto listener = eng::EventListenerTouchOneByOne::create();
  listener->onTouchBegan = [](eng::Touch*, eng::Event*) { return true; };
  listener->onTouchCancelled = [&](eng::Touch*, eng::Event*) { ++cancelled; };
  eng::EventDispatcher& input = eng::Director::getInstance().getEventDispatcher();
  input.addEventListenerWithSceneGraphPriority(listener, eng::Director::getInstance().getRunningScene());
  host_.touch(TouchPhase::Began, 0, 10, 10);
  ASSERT_TRUE(input.isTouchActive());
  host_.pause();
  EXPECT_EQ(cancelled, 1);
  EXPECT_FALSE(input.isTouchActive());
}

TEST_F(EngineHostTest, ASurfaceMadeAgainKeepsTheLaunchAndDrawsAtItsNewSize) {
  ASSERT_TRUE(host_.surfaceCreated(1136, 640));
  host_.advance(1.0f / 60.0f);
  const AppDelegate* app = currentAppDelegate();
  const eng::Scene* scene = eng::Director::getInstance().getRunningScene();
  ASSERT_NE(scene, nullptr);

  ASSERT_TRUE(host_.surfaceCreated(568, 320));
  EXPECT_EQ(currentAppDelegate(), app);
  EXPECT_EQ(eng::Director::getInstance().getRunningScene(), scene) << "no second launch";
  std::vector<std::uint32_t> small(568 * 320), old(1136 * 640, 7u);
  EXPECT_TRUE(host_.frame(1.0f / 60.0f, small.data(), 568, 320));
  EXPECT_EQ(small.front() >> 24, 0xffu) << "the picture is opaque";
  eng::test::LogRecorder log;
  EXPECT_FALSE(host_.frame(1.0f / 60.0f, old.data(), 1136, 640));
  EXPECT_TRUE(log.contains("frame into a 1136 x 640 buffer, but the surface is 568 x 320 pixels"))
      << log.dump();
  EXPECT_EQ(old.front(), 7u);
}

TEST_F(EngineHostTest, ASurfaceTooLargeForAFrameIsRefusedWithOneLineAndNoFrameClaimsToHaveDrawn) {
  struct Size {
    int width, height;
  };
  // Over a side, over the bytes of a frame, and both at the most an int holds.
  const Size sizes[] = {{16385, 16}, {16, 16385}, {8193, 8192}, {2147483647, 2147483647}};
  std::vector<std::uint32_t> pixels(64 * 64, 0x12345678u);
  for (const bool launched : {false, true}) {
    if (launched) {
      ASSERT_TRUE(host_.surfaceCreated(64, 64));
    }
    for (const Size& size : sizes) {
      SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height) +
                   (launched ? " on a running game" : " as the first call"));
      eng::test::LogRecorder log;
      EXPECT_FALSE(host_.surfaceCreated(size.width, size.height));
      EXPECT_EQ(log.lines().size(), 1u) << log.dump();
      EXPECT_TRUE(log.contains("larger than a frame can be")) << log.dump();
      EXPECT_EQ(host_.state(), launched ? EngineHost::State::Running : EngineHost::State::NoSurface);
      EXPECT_EQ(host_.width(), launched ? 64 : 0);
    }
  }
  std::fill(pixels.begin(), pixels.end(), 0x12345678u);
  host_.frame(1.0f / 60.0f, pixels.data(), 64, 64);
  EXPECT_EQ(pixels.front() >> 24, 0xffu) << "the game draws on at the size it had";
}

// The first surface call coming from many threads at once: one launch, the host's folders
// taken once, and every call returns.
TEST_F(EngineHostTest, SurfacesCreatedOnManyThreadsAtOnceLaunchOnce) {
  std::atomic<int> launches{0};
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i) {
    threads.emplace_back([&] {
      while (!go.load()) std::this_thread::yield();
      EXPECT_TRUE(host_.surfaceCreated(64, 64, [&] { launches.fetch_add(1); }));
    });
  }
  go.store(true);
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(launches.load(), 1);
  ASSERT_TRUE(host_.surfaceCreated(64, 64));
  EXPECT_TRUE(host_.advance(1.0f / 60.0f)) << "this thread took the engine over and runs it";
}

// Finish from another thread waits for the frame that is running: the frame below stays inside
// the engine until finish has been asked for, then looks whether finish has already returned.
TEST_F(EngineHostTest, FinishFromAnotherThreadWaitsForTheRunningFrameAndEndsAfterIt) {
  ASSERT_TRUE(host_.surfaceCreated(64, 64));
  std::atomic<bool> asked{false}, returned{false}, frameDone{false};
  bool returnedDuringFrame = false;
  std::thread finisher;
  host_.setFrameHooks({[&](float) {
                         if (asked.load()) return;  // only the first frame waits
                         finisher = std::thread([&] {
                           asked.store(true);
                           host_.finish();
                           returned.store(true);
                         });
                         while (!asked.load()) std::this_thread::yield();
                         // Long enough for a finish that does not wait to be done, and well inside
                         // the finish's own bound however loaded the machine is.
                         const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
                         while (!returned.load() && std::chrono::steady_clock::now() < until)
                           std::this_thread::yield();
                         returnedDuringFrame = returned.load();
                       },
                       [&] { frameDone.store(true); }});
  std::vector<std::uint32_t> pixels(64 * 64);
  host_.frame(1.0f / 60.0f, pixels.data(), 64, 64);
  EXPECT_FALSE(returnedDuringFrame) << "finish returned while the frame ran";
  finisher.join();
  EXPECT_TRUE(frameDone.load());
  EXPECT_EQ(host_.state(), EngineHost::State::Finished);
  EXPECT_EQ(currentAppDelegate(), nullptr) << "the game let go";
  eng::test::LogRecorder log;
  EXPECT_FALSE(host_.frame(1.0f / 60.0f, pixels.data(), 64, 64));
  EXPECT_TRUE(log.contains("frame after the library was finished")) << log.dump();
}

// A finish the frame itself asks for (a call of the game's that comes back to the host) ends
// the library once the frame has returned, not under it.
TEST_F(EngineHostTest, FinishAskedForInsideAFrameTakesEffectWhenTheFrameReturns) {
  ASSERT_TRUE(host_.surfaceCreated(64, 64));
  bool delegateDuringFrame = false;
  host_.setFrameHooks(
      {[&](float) { host_.finish(); }, [&] { delegateDuringFrame = currentAppDelegate() != nullptr; }});
  std::vector<std::uint32_t> pixels(64 * 64);
  EXPECT_FALSE(host_.frame(1.0f / 60.0f, pixels.data(), 64, 64)) << "nothing is drawn after finish";
  EXPECT_TRUE(delegateDuringFrame) << "the game was still there for the rest of its frame";
  EXPECT_EQ(currentAppDelegate(), nullptr);
  EXPECT_EQ(host_.state(), EngineHost::State::Finished);
}

// What the host shows over the game (the stand-in's ads) is on a GL surface too; and where the
// context cannot run the GL renderer (here: no context at all), the pixel buffer still works.
TEST_F(EngineHostTest, AGlSurfaceShowsTheHostsOverlayAndWithoutAUsableContextFramesGoIntoThePixelBuffer) {
  const eng::Color4F green{0, 1, 0, 1};
  host_.setOverlay([&](eng::Renderer& renderer, int width, int height) {
    renderer.fillRect(eng::Rect(0, 0, static_cast<float>(width), static_cast<float>(height)),
                      eng::AffineTransform::identity(), green);
  });
  std::thread noContext([&] {
    eng::test::LogRecorder log;
    EXPECT_FALSE(host_.glSurfaceCreated(64, 64));
    EXPECT_TRUE(log.contains("frames go into a pixel buffer")) << log.dump();
    EXPECT_EQ(host_.state(), EngineHost::State::Running) << "the game launched all the same";
    std::vector<std::uint32_t> pixels(64 * 64);
    EXPECT_TRUE(host_.frame(1.0f / 60.0f, pixels.data(), 64, 64));
    EXPECT_EQ(pixels[64 * 32 + 32], 0xff00ff00u);
  });
  noContext.join();

  std::string why;
  auto context = eng::gles::HeadlessGlContext::create(&why, 64, 64);
  if (!context) GTEST_SKIP() << "no GL context through EGL: " << why;
  ASSERT_TRUE(host_.glSurfaceCreated(64, 64)) << "the same surface, now with a context";
  EXPECT_TRUE(host_.glFrame(1.0f / 60.0f));
  std::uint8_t rgba[4] = {};
  glReadPixels(32, 32, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  EXPECT_EQ((std::vector<int>{rgba[0], rgba[1], rgba[2], rgba[3]}), (std::vector<int>{0, 255, 0, 255}));
  host_.finish();  // with the context current: the GL objects go with it
}

}  // namespace

TEST_F(EngineHostTest, AFrameSaysWhetherThePictureChangedSoAHostCanSkipPresentingIt) {
  ASSERT_TRUE(host_.surfaceCreated(64, 64));
  std::vector<std::uint32_t> pixels(64 * 64, 0);
  // A still scene: one colour layer that nothing moves.
  auto scene = eng::Scene::create();
  auto layer = eng::LayerColor::create({200, 40, 40, 255});
  scene->addChild(layer);
  eng::Director::getInstance().replaceScene(scene);
  EXPECT_TRUE(host_.frame(1.0f / 60.0f, pixels.data(), 64, 64)) << "the new scene comes in";
  EXPECT_FALSE(host_.frame(1.0f / 60.0f, pixels.data(), 64, 64)) << "nothing moved";
  const std::uint32_t red = pixels[32 * 64 + 48];

  // Half the view to the right: the left half shows what lies under the layer.
  layer->setPosition({eng::Director::getInstance().getVisibleSize().width / 2, 0});
  EXPECT_TRUE(host_.frame(1.0f / 60.0f, pixels.data(), 64, 64)) << "the layer moved";
  EXPECT_EQ(pixels[32 * 64 + 48], red);
  EXPECT_NE(pixels[32 * 64 + 5], red) << "the half the layer left is drawn";

  // Another buffer of the host's holds nothing of the last frame: it is drawn whole.
  std::vector<std::uint32_t> other(64 * 64, 0);
  host_.frame(1.0f / 60.0f, other.data(), 64, 64);
  EXPECT_EQ(other, pixels);
  // Nor need the same buffer: a JVM may hand over a fresh copy of its array at one address.
  // A small change in the bottom-left corner, into the same buffer scribbled over.
  host_.frame(1.0f / 60.0f, pixels.data(), 64, 64);
  scene->addChild(eng::LayerColor::create({40, 40, 220, 255}, 60, 60));
  std::fill(pixels.begin(), pixels.end(), 0x12345678u);
  EXPECT_TRUE(host_.frame(1.0f / 60.0f, pixels.data(), 64, 64));
  EXPECT_NE(pixels[63 * 64 + 1], red) << "the new corner";
  EXPECT_EQ(pixels[10 * 64 + 60], red) << "and what did not change is drawn too";
}
