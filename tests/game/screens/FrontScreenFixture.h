// A fresh process for the front screens and the ad network, in virtual time: the real launch
// (screen adaptation, first-launch settings, sound switches) on an empty settings store in a
// temporary folder, then the scene a test names (the splash when it names none). Sounds, host
// calls, opened web pages and log lines are recorded; the ad kit is reset to the config a test
// gives. Frames are 1/60 s; touches go in at design-space points through the real input path.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "adkit/AdKit.h"
#include "bridge/HostBridge.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UrlOpener.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "game/ads/AdNetwork.h"
#include "game/app/AppDelegate.h"
#include "game/app/GameGlobals.h"
#include "game/app/NativeBridge.h"
#include "game/app/SceneTable.h"
#include "tests/support/EngineHarness.h"

namespace front_test {

// The host activity as the game sees it: every static call it makes, as "method(args)". Only the
// configured class path answers.
class RecordingHost : public bridge::HostBridge {
 public:
  bool callStaticVoid(std::string_view classPath, std::string_view method, std::string_view /*signature*/,
                      std::span<const bridge::HostArg> args) override {
    if (classPath != AppActivityPath1) return false;
    std::string call = std::string(method) + "(";
    for (size_t i = 0; i < args.size(); ++i) {
      if (i > 0) call += ", ";
      if (const int* n = std::get_if<int>(&args[i]))
        call += std::to_string(*n);
      else
        call += std::get<std::string>(args[i]);
    }
    calls.push_back(call + ")");
    return true;
  }
  std::vector<std::string> calls;
};

class FrontScreenTest : public testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  void SetUp() override {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    std::replace(name.begin(), name.end(), '/', '_');
    dir_ =
        std::filesystem::temp_directory_path() / ("pasta-front-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);

    engine_ = std::make_unique<eng::test::EngineHarness>();
    resetGameGlobalsForTest();
    eng::UserDefault::resetInstance();
    eng::AudioEngine::resetInstance();
    auto audio = std::make_unique<eng::RecordingAudioBackend>();
    audio_ = audio.get();
    audio_->setTimeSource([] { return eng::Director::getInstance().getTotalTime(); });
    eng::AudioEngine::getInstance().setBackend(std::move(audio));
    eng::FileUtils& files = eng::FileUtils::getInstance();
    files.setSearchPaths({ASSETS_DIR});
    files.setWritablePath(dir_.string());
    eng::UserDefault::getInstance().setStorePath((dir_ / "UserDefault.store").string());
    previousHost_ = bridge::setHostBridge(&host_);
    previousUrlHandler_ = eng::UrlOpener::setHandler([this](const std::string& address) {
      urls_.push_back(address);
      return true;
    });
    adkit::AdKit::shared().setErrorSink(
        [this](std::string_view message) { adErrors_.emplace_back(message); });
    setAds(adkit::AdKitConfig{});
  }

  void TearDown() override {
    AdNetwork::resetForTest();
    adkit::AdKit::shared().setErrorSink(nullptr);
    adkit::AdKit::shared().reset(adkit::AdKitConfig{});
    AppDelegate::setStartSceneOverride("");
    destroyAppDelegate();
    engine_.reset();
    eng::UrlOpener::setHandler(previousUrlHandler_);
    bridge::setHostBridge(previousHost_);
    eng::UserDefault::resetInstance();
    eng::AudioEngine::resetInstance();
    eng::FileUtils::getInstance().reset();
    resetGameGlobalsForTest();
    std::filesystem::remove_all(dir_);
    EXPECT_TRUE(adErrors_.empty()) << "the ad kit reported misuse: " << adErrors_.front();
  }

  // How the ad kit fills, e.g. "banner=late:3:100,interstitial=none". Before launch().
  void setAds(const adkit::AdKitConfig& config) {
    adkit::AdKit::shared().reset(config);
    AdNetwork::resetForTest();
  }
  void setAds(const std::string& options) {
    adkit::AdKitConfig config;
    std::string error;
    ASSERT_TRUE(adkit::applyAdKitOptions(options, config, &error)) << error;
    setAds(config);
  }

  // The host loads the library on a `pixels` screen; the launch runs `scene` first ("" for the
  // game's own first scene, the splash).
  void launch(const std::string& scene = "", eng::Size pixels = {1136, 640}) {
    AppDelegate::setStartSceneOverride(scene);
    eng::Director::getInstance().setFrameSize(pixels.width, pixels.height);
    ASSERT_TRUE(appStartHook().applicationDidFinishLaunching());
  }

  void step(int frames = 1) { engine_->step(frames); }
  // Seconds of frames, rounded to whole frames.
  void advance(double seconds) { engine_->advance(seconds); }
  void tap(eng::Vec2 design) { engine_->tap(design); }
  void tapOn(const eng::Node* node) { tap(worldCentre(node)); }
  void backKey() { engine_->key(eng::KeyCode::Back); }

  static eng::Vec2 worldCentre(const eng::Node* node) {
    const eng::Size size = node->getContentSize();
    return node->convertToWorldSpace({size.width / 2, size.height / 2});
  }

  std::string runningScene() const {
    return GameSceneClassName(eng::Director::getInstance().getRunningScene());
  }
  eng::Scene* scene() const { return eng::Director::getInstance().getRunningScene(); }
  template <typename T>
  T* layer() const {
    eng::Scene* s = scene();
    if (s == nullptr || s->getChildren().empty()) return nullptr;
    return dynamic_cast<T*>(s->getChildren().front().get());
  }

  // The first sprite of the running scene showing `file`.
  eng::Sprite* sprite(const std::string& file) const {
    return static_cast<eng::Sprite*>(engine_->findIf([&](const eng::Node& node) {
      const auto* s = dynamic_cast<const eng::Sprite*>(&node);
      return s != nullptr && s->getTextureName() == file;
    }));
  }

  // Frames stepped until the running scene is `name` (at most `maxFrames`), or -1.
  int framesUntilScene(const std::string& name, int maxFrames) {
    for (int i = 1; i <= maxFrames; ++i) {
      step();
      if (runningScene() == name) return i;
    }
    return -1;
  }

  std::vector<std::string> effects() const { return audio_->effectFiles(); }
  std::vector<eng::AudioCall> musicStarts() const { return audio_->callsOf(eng::AudioCall::Op::PlayMusic); }
  float musicVolume() const { return eng::AudioEngine::getInstance().getBackgroundMusicVolume(); }
  float effectsVolume() const { return eng::AudioEngine::getInstance().getEffectsVolume(); }
  bool inputOn() const { return eng::Director::getInstance().getEventDispatcher().isEnabled(); }
  adkit::AdKit& kit() const { return adkit::AdKit::shared(); }
  std::vector<std::string> kitCalls(std::string_view prefix) const {
    std::vector<std::string> out;
    for (const auto& call : kit().calls()) {
      if (call.rfind(prefix, 0) == 0) out.push_back(call);
    }
    return out;
  }

  eng::test::EngineHarness& engine() const { return *engine_; }

  std::filesystem::path dir_;
  std::unique_ptr<eng::test::EngineHarness> engine_;
  eng::RecordingAudioBackend* audio_ = nullptr;
  RecordingHost host_;
  bridge::HostBridge* previousHost_ = nullptr;
  eng::UrlOpener::Handler previousUrlHandler_;
  std::vector<std::string> urls_;
  std::vector<std::string> adErrors_;
};

}  // namespace front_test
