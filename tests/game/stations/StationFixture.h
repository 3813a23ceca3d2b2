// A station (or the bare panel) in virtual time on a chosen screen: the screen globals adapted as
// the launch does, a fresh engine at that screen, a settings store in a temporary folder, every
// sound recorded with its time, and the asset pack on the search path. Pictures the pack does not
// have on disk yet are stood in for by blank pictures of the manifest's size, so hit tests see
// the sizes the game is designed around either way.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "engine/texture/Texture.h"
#include "engine/texture/TextureCache.h"
#include "game/app/GameGlobals.h"
#include "game/app/SceneTable.h"
#include "game/stations/Station.h"
#include "tests/support/EngineHarness.h"

namespace station_test {

// The five praise voices, any of which follows a finished tool.
inline const std::set<std::string> kPraise = {"amzing.mp3", "GOOD_JOB.mp3", "owsome.mp3", "perfect.mp3",
                                              "Well_Done.mp3"};

class StationFixture : public testing::Test {
 protected:
  void SetUp() override {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    dir_ =
        std::filesystem::temp_directory_path() / ("pasta-station-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    startOn({1136, 640});
  }

  void TearDown() override {
    engine_.reset();
    eng::UserDefault::resetInstance();
    eng::AudioEngine::resetInstance();
    eng::FileUtils::getInstance().reset();
    resetGameGlobalsForTest();
    std::filesystem::remove_all(dir_);
  }

  // A fresh engine on a screen of `pixels`, adapted as the launch adapts it.
  void startOn(eng::Size pixels) {
    engine_.reset();
    resetGameGlobalsForTest();
    const DesignFit fit = AdaptScreenToPixels(pixels);
    eng::test::EngineHarness::Options options;
    options.screen = pixels;
    options.design = kDesignSize;
    options.policy =
        fit == DesignFit::FixedWidth ? eng::ResolutionPolicy::FixedWidth : eng::ResolutionPolicy::FixedHeight;
    engine_ = std::make_unique<eng::test::EngineHarness>(options);

    eng::UserDefault::resetInstance();
    eng::UserDefault::getInstance().setStorePath((dir_ / "UserDefault.store").string());
    eng::AudioEngine::resetInstance();
    auto audio = std::make_unique<eng::RecordingAudioBackend>();
    audio_ = audio.get();
    audio_->setTimeSource([this] { return engine_ ? engine_->time() : 0.0; });
    eng::AudioEngine::getInstance().setBackend(std::move(audio));
    audio_->clear();
    eng::FileUtils& files = eng::FileUtils::getInstance();
    files.setSearchPaths({ASSETS_DIR});
    files.setWritablePath(dir_.string());
    standInForMissingPictures();
    eng::Random::shared().seed(1);
  }

  // Runs `scene` and steps one frame so that it is the running scene.
  void run(std::shared_ptr<eng::Scene> scene) {
    engine_->run(std::move(scene));
    engine_->step();
  }

  // Runs the station `S`, made by name from the scene table as the game makes it, and returns its
  // layer (null when the scene holds none, or the table has no row for S).
  template <typename S>
  S* openStation() {
    for (const GameScene& scene : GameScenes()) {
      if (scene.create != &S::createScene) continue;
      run(CreateGameScene(scene.className));
      return layer<S>();
    }
    ADD_FAILURE() << "the scene table has no row whose factory is this station's createScene";
    return nullptr;
  }

  template <typename T>
  T* layer() const {
    eng::Scene* s = eng::Director::getInstance().getRunningScene();
    if (s == nullptr || s->getChildren().empty()) return nullptr;
    return dynamic_cast<T*>(s->getChildren().front().get());
  }

  // Steps to `seconds` after the scene started (the harness counts from its creation).
  void stepTo(double seconds) {
    const int frames = eng::test::EngineHarness::framesIn(seconds) - static_cast<int>(engine_->frames());
    if (frames > 0) engine_->step(frames);
  }
  void advance(double seconds) { engine_->advance(seconds); }
  double now() const { return engine_->time(); }

  // Effects started from `since` on (seconds), by file.
  std::vector<std::string> effectsSince(double since) const {
    std::vector<std::string> out;
    for (const auto& call : audio_->callsOf(eng::AudioCall::Op::PlayEffect)) {
      if (call.time >= since - 1e-9) out.push_back(call.file);
    }
    return out;
  }
  std::vector<std::string> effects() const { return audio_->effectFiles(); }
  // Times at which `file` started.
  std::vector<double> startsOf(const std::string& file) const {
    std::vector<double> out;
    for (const auto& call : audio_->callsOf(eng::AudioCall::Op::PlayEffect)) {
      if (call.file == file) out.push_back(call.time);
    }
    return out;
  }
  std::string audioLog() const {
    std::ostringstream out;
    for (const auto& call : audio_->calls()) out << call.describe() << "\n";
    return out.str();
  }

  bool inputOn() const { return eng::Director::getInstance().getEventDispatcher().isEnabled(); }

  // The centre of a node, in design space, where a child would touch it.
  // The first sprite of the running scene that `match` accepts, or the one showing `file`.
  eng::Sprite* spriteIf(const std::function<bool(const eng::Sprite&)>& match) const {
    return static_cast<eng::Sprite*>(engine_->findIf([&](const eng::Node& node) {
      const auto* s = dynamic_cast<const eng::Sprite*>(&node);
      return s != nullptr && match(*s);
    }));
  }
  eng::Sprite* sprite(const std::string& file) const {
    return spriteIf([&](const eng::Sprite& s) { return s.getTextureName() == file; });
  }
  // The moving hand at z order `z`: the drag hint and the drop marker show the same picture.
  eng::Sprite* handAt(int z) const {
    return spriteIf([z](const eng::Sprite& s) {
      return s.getTextureName() == "head_move.png" && s.getLocalZOrder() == z;
    });
  }

  // Moves the finger from `from` towards `to` over `frames` frames, one move a frame, until
  // `station` drops what it carries; returns the time of the drop.
  double moveUntilDropped(const Station& station, eng::Vec2 from, eng::Vec2 to, int frames) {
    for (int i = 1; i <= frames; ++i) {
      const float f = static_cast<float>(i) / static_cast<float>(frames);
      engine_->move({from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f});
      if (station.dragMode() == 0) return now();
      engine_->step();
    }
    ADD_FAILURE() << "no drop on the way to " << to.x << ", " << to.y;
    return now();
  }
  // Drags `item` from its centre onto `target` and lets go as soon as it drops.
  double dropOn(const Station& station, eng::Node* item, eng::Vec2 target) {
    const eng::Vec2 from = centreOf(item);
    engine_->down(from);
    const double drop = moveUntilDropped(station, from, target, 12);
    engine_->up(target);
    return drop;
  }
  void tapOn(eng::Node* item) { engine_->tap(centreOf(item)); }

  static eng::Vec2 centreOf(const eng::Node* node) {
    const eng::Size size = node->getContentSize();
    return node->convertToWorldSpace({size.width / 2, size.height / 2});
  }

  std::filesystem::path dir_;
  std::unique_ptr<eng::test::EngineHarness> engine_;
  eng::RecordingAudioBackend* audio_ = nullptr;

 private:
  void standInForMissingPictures() {
    std::ifstream manifest(std::string(ASSETS_DIR) + "/manifest.txt");
    ASSERT_TRUE(manifest) << ASSETS_DIR << "/manifest.txt: cannot be read";
    const eng::FileUtils& files = eng::FileUtils::getInstance();
    std::string line;
    while (std::getline(manifest, line)) {
      if (line.empty() || line[0] == '#') continue;
      std::istringstream columns(line);
      std::string file, kind, size;
      std::getline(columns, file, '\t');
      std::getline(columns, kind, '\t');
      std::getline(columns, size, '\t');
      if (kind != "picture" && kind != "texture") continue;
      if (files.isFileExist(files.fullPathForFilename(file))) continue;
      int w = 0, h = 0;
      if (std::sscanf(size.c_str(), "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0) continue;
      eng::TextureCache::getInstance().addTexture(file, std::make_shared<eng::Texture>(w, h, file));
    }
  }
};

}  // namespace station_test
