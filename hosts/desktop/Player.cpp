#include "hosts/desktop/Player.h"

#include <SDL.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "bridge/HostBridge.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/image/Image.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/storage/UserDefault.h"
#include "engine/texture/Texture.h"
#include "game/app/AppDelegate.h"
#include "game/app/DeploymentSettings.h"
#include "game/app/GameGlobals.h"
#include "game/app/NativeBridge.h"
#include "game/app/SceneRegistry.h"
#include "hosts/desktop/DesktopHost.h"
#include "hosts/desktop/MixerAudioBackend.h"
#include "hosts/desktop/PlayerAds.h"
#include "hosts/desktop/PlayerScript.h"
#include "hosts/desktop/PlayerWindow.h"
#include "hosts/desktop/ScriptTimeline.h"
#include "hosts/desktop/Trace.h"
#include "hosts/desktop/TracingAudioBackend.h"

#ifndef PLAYER_DEFAULT_ASSETS
#define PLAYER_DEFAULT_ASSETS "assets"
#endif

namespace player {
namespace fs = std::filesystem;

namespace {

constexpr const char* kStoreFile = "UserDefault.store";

Json sizeJson(eng::Size s) { return Json::pair(s.width, s.height); }

void traceLaunch(Trace& trace, const PlayerOptions& o) {
  trace.emit("launch", {{"screen", Json::pair(static_cast<float>(o.width), static_cast<float>(o.height))},
                        {"screenSize", sizeJson(screenSize)},
                        {"CurscreenSize", sizeJson(CurscreenSize)},
                        {"deviceResolutionSize", sizeJson(deviceResolutionSize)},
                        {"ViewResolutionSize", sizeJson(ViewResolutionSize)},
                        {"designResolutionScale", Json::num(designResolutionScale)},
                        {"deviceResolutionScale", Json::num(deviceResolutionScale)},
                        {"GameLayerPositionX", Json::num(GameLayerPositionX)},
                        {"GameLayerPositionY", Json::num(GameLayerPositionY)},
                        {"LongdeviceScaleXDiff", Json::num(LongdeviceScaleXDiff)},
                        {"LongdeviceScaleYDiff", Json::num(LongdeviceScaleYDiff)},
                        {"isiPhoneX", Json::boolean(isiPhoneX)},
                        {"FitScale", Json::num(FitScale())},
                        {"ParticleScale", Json::num(ParticleScale())}});
}

// Everything the engine and the game hold, let go in order when the run ends, whatever way it ends.
struct EngineSession {
  ~EngineSession() {
    eng::Director::getInstance().getEventDispatcher().setEnabledObserver({});
    destroyAppDelegate();
    eng::Director::reset();
    bridge::setHostBridge(nullptr);
    eng::UrlOpener::setHandler({});
    eng::UserDefault::getInstance().setObserver({});
    eng::AudioEngine::resetInstance();
    eng::Log::setSink({});
  }
};

struct SdlSession {
  bool started = false;
  ~SdlSession() {
    if (started) SDL_Quit();
  }
};

class Run {
 public:
  Run(const PlayerOptions& o, FrameObserver observer) : o_(o), observer_(std::move(observer)) {}

  int run() {
    // --- Input first: a bad script or deployment changes nothing and runs nothing.
    std::vector<ScriptCommand> commands;
    if (!o_.script.empty()) {
      std::string error;
      auto parsed = LoadScript(o_.script, &error);
      if (!parsed) return fail(2, error);
      commands = std::move(*parsed);
    }
    timeline_.emplace(commands);

    {
      std::string error;
      auto settings = o_.deployment.empty()
                          ? ParseBuiltInDeployment(SecretSources::process(), &error)
                          : LoadDeploymentSettings(o_.deployment, SecretSources::process(), &error);
      if (!settings) return fail(2, error);
      if (settings->appLovinKeyIsDevelopment) {
        std::printf("[player] no AppLovin key given: the fake development key is in use\n");
      }
      SetDeployment(std::move(*settings));
    }

    if (!o_.start.empty() && !CreateGameScene(o_.start)) {
      std::string names;
      for (const auto& n : RegisteredGameScenes()) names += " " + n;
      return fail(2, "--start " + o_.start + ": no scene of that name (registered:" +
                         (names.empty() ? std::string(" none") : names) + ")");
    }

    std::error_code ec;
    fs::create_directories(o_.dataDir, ec);
    if (ec) return fail(1, o_.dataDir + ": cannot make the data folder: " + ec.message());

    if (!o_.trace.empty()) {
      std::string error;
      if (!trace_.open(o_.trace, &error)) return fail(1, error);
    }
    trace_.setClock([this] { return gameTime_; });

#if defined(__GLIBC__)
    // Pictures come and go by the megabyte at every change of scene, decoded on several threads.
    // glibc would raise its mmap threshold after the first is freed and keep the later ones in
    // per-thread heaps it does not give back; a fixed threshold returns each one to the system.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    EngineSession engineSession;
    eng::Log::setSink([this](eng::LogLevel level, std::string_view tag, std::string_view text) {
      trace_.emit("log", {{"tag", Json::str(tag)},
                          {"level", Json::str(eng::logLevelName(level))},
                          {"text", Json::str(text)}});
      std::fprintf(stderr, "%s/%.*s: %.*s\n", eng::logLevelName(level), static_cast<int>(tag.size()),
                   tag.data(), static_cast<int>(text.size()), text.data());
    });

    // --- The platform the game runs on.
    auto& files = eng::FileUtils::getInstance();
    files.setSearchPaths({o_.assets.empty() ? std::string(PLAYER_DEFAULT_ASSETS) : o_.assets});
    if (!files.setWritablePath(o_.dataDir))
      return fail(1, o_.dataDir + ": cannot use it as the writable folder");

    auto& store = eng::UserDefault::getInstance();
    store.setObserver([this](const std::string& key, eng::SettingType type, const std::string& value) {
      trace_.emit("setting", {{"key", Json::str(key)},
                              {"type", Json::str(eng::settingTypeName(type))},
                              {"value", Json::str(value)}});
    });
    store.setStorePath(files.getWritablePath() + "/" + kStoreFile);

    eng::UrlOpener::setHandler([this](const std::string& address) {
      trace_.emit("url", {{"address", Json::str(address)}});
      std::printf("[host] web page: %s\n", address.c_str());
      std::fflush(stdout);
      return true;
    });

    if (o_.seed) eng::Random::shared().seed(*o_.seed);

    SdlSession sdl;
    std::unique_ptr<eng::AudioBackend> speakers;
    if (!o_.headless) {
      if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) != 0) {
        return fail(1, std::string("cannot start SDL: ") + SDL_GetError() + " (no display? try --headless)");
      }
      sdl.started = true;
      std::string error;
      window_ = PlayerWindow::open(o_.width, o_.height, &error);
      if (!window_) return fail(1, error + " (no display? try --headless)");
      speakers = MixerAudioBackend::open(&error);
      if (!speakers) std::fprintf(stderr, "[player] %s: playing without sound\n", error.c_str());
    }
    if (!speakers) speakers = std::make_unique<eng::SilentAudioBackend>();
    eng::AudioEngine::getInstance().setBackend(
        std::make_unique<TracingAudioBackend>(std::move(speakers), trace_));

    DesktopHost host(AppActivityPath1, o_.outDir, trace_, [this](const std::string& question) {
      if (!window_) {
        std::printf("[host] (headless: nobody to confirm, the game plays on)\n");
        return false;
      }
      return window_->confirm(question);
    });
    bridge::setHostBridge(&host);

    PlayerAds::start(o_.ads, o_.headless, o_.adCloseGiven);

    // --- Start as a device does: the library loads, then the surface comes up.
    eng::Director& director = eng::Director::getInstance();
    director.setFrameSize(static_cast<float>(o_.width), static_cast<float>(o_.height));
    AppDelegate::setStartSceneOverride(o_.start);
    appStartHook().applicationDidFinishLaunching();
    traceLaunch(trace_, o_);
    lastInputOn_ = director.getEventDispatcher().isEnabled();
    // Every flip of the input switch, even an off and on again within one frame (a scene that
    // hands over switches input off and the next one switches it on as it is built).
    director.getEventDispatcher().setEnabledObserver([this](bool on) {
      if (on == lastInputOn_) return;
      lastInputOn_ = on;
      trace_.emit("input", {{"on", Json::boolean(on)}});
    });

    renderer_ = std::make_unique<eng::SoftwareRenderer>(o_.width, o_.height);
    if (window_) {
      // A window draws every frame: on all the cores it is worth, and only where it changed.
      renderer_->setThreadCount(eng::SoftwareRenderer::machineThreads());
      renderer_->setRedrawChangedOnly(true);
    }
    const int status = o_.headless ? runHeadless(host) : runWindow(host);
    trace_.emit("end", {{"frames", Json::integer(static_cast<long long>(frames_))}});
    return status;
  }

 private:
  int fail(int status, const std::string& message) {
    std::fprintf(stderr, "play: %s\n", message.c_str());
    return status;
  }

  eng::Vec2 designToView(float x, float y) const {
    return eng::Director::getInstance().convertToView(DesignPoint(x, y));
  }

  // Script events due before this frame; false when a screenshot could not be written.
  bool injectScript() {
    auto& input = eng::Director::getInstance().getEventDispatcher();
    for (const TimedInput& e : timeline_->due(frames_)) {
      switch (e.kind) {
        case TimedInput::Kind::Down:
          if (!ads_.touchDown(designToView(e.x, e.y), o_.height)) input.touchBegan(0, designToView(e.x, e.y));
          break;
        case TimedInput::Kind::Move:
          if (!ads_.swallows()) input.touchMoved(0, designToView(e.x, e.y));
          break;
        case TimedInput::Kind::Up:
          if (!ads_.touchUp()) input.touchEnded(0, designToView(e.x, e.y));
          break;
        case TimedInput::Kind::KeyBack:
          input.keyPressed(eng::KeyCode::Back);
          input.keyReleased(eng::KeyCode::Back);
          break;
        case TimedInput::Kind::Screenshot:
          if (!screenshot(e)) return false;
          break;
      }
      noticeChanges();
    }
    return true;
  }

  void draw() { draw(*renderer_); }
  void draw(eng::SoftwareRenderer& renderer) {
    renderer.clear({0, 0, 0, 1});
    eng::Director::getInstance().drawScene(renderer);
    PlayerAds::draw(renderer, o_.width, o_.height);
    renderer.flush();
  }

  bool screenshot(const TimedInput& e) {
    std::error_code ec;
    fs::create_directories(o_.screenshotDir, ec);
    draw();
    std::vector<std::uint8_t> png;
    std::string error;
    const fs::path path = fs::path(o_.screenshotDir) / e.name;
    if (!eng::encodePng(renderer_->toImage(), png, &error) ||
        !eng::FileUtils::getInstance().writeFileAtomically(path.string(), png, &error)) {
      std::fprintf(stderr, "play: %s:%d: screenshot %s: %s\n", o_.script.c_str(), e.line, path.c_str(),
                   error.c_str());
      return false;
    }
    return true;
  }

  // Scene hand-overs, as the trace tells them.
  void noticeChanges() {
    eng::Director& director = eng::Director::getInstance();
    eng::Scene* scene = director.getRunningScene();
    if (scene != lastScene_) {
      lastScene_ = scene;
      trace_.emit("scene", {{"name", Json::str(GameSceneClassName(scene))}});
    }
  }

  void frame(float dt) {
    eng::Director::getInstance().mainLoop(dt);
    ++frames_;
    noticeChanges();
  }

  bool timeIsUp() const { return o_.seconds && gameTime_ + 1e-9 >= *o_.seconds; }

  int runHeadless(const DesktopHost& host) {
    noticeChanges();
    const bool scripted = !o_.script.empty();
    using Clock = std::chrono::steady_clock;
    auto threadSeconds = [] {
      timespec t{};
      clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
      return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    };
    while (true) {
      const Clock::time_point start = Clock::now();
      const double startCpu = observer_ ? threadSeconds() : 0.0;
      if (!injectScript()) return 1;
      if (timeIsUp() || host.quitRequested()) break;
      // Without --seconds a headless run ends with its script (or at once, without one).
      if (!o_.seconds && (!scripted || frames_ >= timeline_->endFrame())) break;
      // What happens inside a frame happens at the time the frame runs up to.
      gameTime_ = static_cast<double>(frames_ + 1) * ScriptTimeline::kFrameSeconds;
      frame(static_cast<float>(ScriptTimeline::kFrameSeconds));
      if (observer_) {
        const double spent = std::chrono::duration<double>(Clock::now() - start).count();
        observer_({frames_, GameSceneClassName(eng::Director::getInstance().getRunningScene()), spent,
                   threadSeconds() - startCpu, [this](eng::SoftwareRenderer& renderer) { draw(renderer); }});
      }
    }
    return 0;
  }

  int runWindow(const DesktopHost& host) {
    auto& input = eng::Director::getInstance().getEventDispatcher();
    bool closed = false;
    PlayerWindow::Input handlers;
    // A click on an ad is the ad's: the game under it never hears that touch.
    handlers.touchDown = [&](eng::Vec2 p) {
      if (!ads_.touchDown(p, o_.height)) input.touchBegan(0, p);
    };
    handlers.touchMove = [&](eng::Vec2 p) {
      if (!ads_.swallows()) input.touchMoved(0, p);
    };
    handlers.touchUp = [&](eng::Vec2 p) {
      if (!ads_.touchUp()) input.touchEnded(0, p);
    };
    handlers.back = [&] {
      input.keyPressed(eng::KeyCode::Back);
      input.keyReleased(eng::KeyCode::Back);
    };
    handlers.close = [&] { closed = true; };

    noticeChanges();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    while (!closed && !host.quitRequested() && !timeIsUp()) {
      window_->pollEvents(handlers);
      noticeChanges();
      if (!injectScript()) return 1;
      const Uint64 now = SDL_GetPerformanceCounter();
      // A long stall (a dialog, a debugger) counts as one short frame, not a jump in game time.
      const double dt = std::min(static_cast<double>(now - last) / frequency, 0.1);
      last = now;
      gameTime_ += dt;
      frame(static_cast<float>(dt));
      draw();
      window_->present(renderer_->frame(), renderer_->frameChanged());
      // Aim for 60 frames a second of real time.
      const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / frequency;
      const double rest = ScriptTimeline::kFrameSeconds - spent;
      if (rest > 0.001) SDL_Delay(static_cast<Uint32>(rest * 1000.0));
    }
    return 0;
  }

  const PlayerOptions& o_;
  FrameObserver observer_;
  Trace trace_;
  std::optional<ScriptTimeline> timeline_;
  std::unique_ptr<PlayerWindow> window_;
  std::unique_ptr<eng::SoftwareRenderer> renderer_;
  std::uint64_t frames_ = 0;
  double gameTime_ = 0.0;
  eng::Scene* lastScene_ = nullptr;
  bool lastInputOn_ = true;
  PlayerAds ads_;
};

}  // namespace

int RunPlayer(const PlayerOptions& options) { return Run(options, {}).run(); }

int RunPlayer(const PlayerOptions& options, FrameObserver observer) {
  return Run(options, std::move(observer)).run();
}

}  // namespace player
