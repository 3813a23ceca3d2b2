#include "hosts/player/PlayerSession.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "bridge/HostBridge.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/Excerpt.h"
#include "engine/base/Log.h"
#include "engine/base/PlatformLog.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/image/Image.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UrlOpener.h"
#include "engine/scene/Scene.h"
#include "engine/storage/UserDefault.h"
#include "engine/texture/Texture.h"
#include "engine/texture/TextureCache.h"
#include "game/ads/AdNetwork.h"
#include "game/app/AppDelegate.h"
#include "game/app/DeploymentSettings.h"
#include "game/app/GameGlobals.h"
#include "game/app/NativeBridge.h"
#include "game/app/SceneTable.h"
#include "hosts/core/EngineHost.h"
#include "hosts/player/PlayerScript.h"
#include "hosts/player/RunSummary.h"
#include "hosts/player/ShownPictures.h"
#include "hosts/player/TracingAudioBackend.h"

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
                        {"ParticleScale", Json::num(ParticleScale())},
                        {"contentScale", Json::num(eng::Director::getInstance().getContentScaleFactor())}});
}

hostcore::TouchPhase phaseOf(HostInput::Kind kind) {
  return kind == HostInput::Kind::Down   ? hostcore::TouchPhase::Began
         : kind == HostInput::Kind::Move ? hostcore::TouchPhase::Moved
                                         : hostcore::TouchPhase::Ended;
}

}  // namespace

PlayerSession::PlayerSession(const PlayerOptions& options) : o_(options) {}

// Everything the engine and the game hold, let go in order when the run ends, whatever way it ends.
PlayerSession::~PlayerSession() {
  if (!opened_) return;
  eng::Director::getInstance().getEventDispatcher().setEnabledObserver({});
  hostcore::EngineHost::instance().reset();
  destroyAppDelegate();
  eng::Director::reset();
  // The pictures the last scene left in the cache go with it: a later run starts with none.
  eng::TextureCache::getInstance().dropDecodedAhead();
  eng::TextureCache::getInstance().removeAllTextures();
  bridge::setHostBridge(nullptr);
  eng::UrlOpener::setHandler({});
  eng::UserDefault::getInstance().setObserver({});
  eng::AudioEngine::resetInstance();
  eng::Log::setSink({});
}

int PlayerSession::fail(int status, const std::string& message) {
  std::fprintf(stderr, "play: %s\n", eng::printable(message).c_str());
  return status;
}

int PlayerSession::open(const DeviceOpener& openDevices) {
  // --- Input first: a bad script or deployment changes nothing and runs nothing.
  std::vector<ScriptCommand> commands;
  bool developmentKey = false;  // said once the run is sure to go on
  if (!o_.script.empty()) {
    std::string error;
    auto parsed = LoadScript(o_.script, &error);
    if (!parsed) return fail(2, error);
    if (error = CheckScriptWork(*parsed, o_.script, o_.width, o_.height); !error.empty())
      return fail(2, error);
    commands = std::move(*parsed);
  }
  timeline_.emplace(commands);

  {
    std::string error;
    auto settings = o_.deployment.empty()
                        ? ParseBuiltInDeployment(SecretSources::process(), &error)
                        : LoadDeploymentSettings(o_.deployment, SecretSources::process(), &error);
    if (!settings) return fail(2, error);
    developmentKey = settings->appLovinKeyIsDevelopment;
    SetDeployment(std::move(*settings));
  }

  // By name only: building the scene now, before the asset folders are set, would report every
  // picture of it missing.
  const std::vector<std::string> scenes = GameSceneNames();
  if (!o_.start.empty() && std::find(scenes.begin(), scenes.end(), o_.start) == scenes.end()) {
    std::string names;
    for (const auto& n : scenes) names += " " + n;
    return fail(2, "--start " + eng::excerpt(o_.start) + ": no scene of that name (scenes:" +
                       (names.empty() ? std::string(" none") : names) + ")");
  }

  if (std::string why; !eng::FileUtils::makeFolders(o_.dataDir, &why))
    return fail(1, "the data folder " + o_.dataDir + " cannot be made: " + why);

  if (!o_.trace.empty()) {
    std::string error;
    if (!trace_.open(o_.trace, &error)) return fail(1, error);
  }
  trace_.setClock([this] { return gameTime_; });

  if (!o_.video.empty()) {
    VideoSettings video{.path = o_.video,
                        .width = o_.width,
                        .height = o_.height,
                        .framesPerSecond = o_.videoRate,
                        .shrink = o_.videoShrink,
                        .preset = o_.videoPreset,
                        // a few cores: the encoder wants the others
                        .threads = 4};
    std::string error;
    video_ = VideoWriter::open(video, &error);
    if (!video_) return fail(1, error);
  }

  opened_ = true;
  eng::Log::setSink([this](eng::LogLevel level, std::string_view tag, std::string_view text) {
    trace_.emit(
        "log",
        {{"tag", Json::str(tag)}, {"level", Json::str(eng::logLevelName(level))}, {"text", Json::str(text)}});
    // The trace keeps every line; the terminal only what is worth a person's eye.
    if (level == eng::LogLevel::Debug && !o_.verbose) return;
    eng::writePlatformLog(level, tag, text);
  });

  // --- The platform the game runs on.
  auto& files = eng::FileUtils::getInstance();
  files.setSearchPaths({assetFolder()});
  if (!files.setWritablePath(o_.dataDir))
    return fail(1, o_.dataDir + ": cannot use it as the writable folder");

  auto& store = eng::UserDefault::getInstance();
  store.setObserver([this](const std::string& key, eng::SettingType type, const std::string& value) {
    trace_.emit("setting", {{"key", Json::str(key)},
                            {"type", Json::str(eng::settingTypeName(type))},
                            {"value", Json::str(value)}});
  });
  // An autoplay run of its own folder starts as a first launch: only the store the player wrote
  // there goes.
  if (o_.autoplay && !o_.dataGiven) {
    std::error_code ignored;  // no store yet is a first launch too
    fs::remove(files.getWritablePath() + "/" + kStoreFile, ignored);
  }
  store.setStorePath(files.getWritablePath() + "/" + kStoreFile);

  eng::UrlOpener::setHandler([this](const std::string& address) {
    trace_.emit("url", {{"address", Json::str(address)}});
    std::printf("[host] web page: %s\n", address.c_str());
    std::fflush(stdout);
    return true;
  });

  if (o_.seed) eng::Random::shared().seed(*o_.seed);

  std::unique_ptr<eng::AudioBackend> speakers;
  if (openDevices) {
    if (const int status = openDevices(speakers); status != 0) return status;
  }
  if (!speakers) speakers = std::make_unique<eng::SilentAudioBackend>();
  if (developmentKey) std::printf("[player] no AppLovin key given: the fake development key is in use\n");
  eng::AudioEngine::getInstance().setBackend(
      std::make_unique<TracingAudioBackend>(std::move(speakers), trace_));

  PlayerAds::start(o_.ads, o_.headless, o_.adCloseGiven);
  AppDelegate::setStartSceneOverride(o_.start);

  // Background and foreground, whether a script, the window or the host asked for them.
  hostcore::EngineHost& host = hostcore::EngineHost::instance();
  host.setLifecycleObserver(
      [this](bool background) { trace_.emit(background ? "background" : "foreground", {}); });
  return 0;
}

std::string PlayerSession::assetFolder() const {
  return o_.assets.empty() ? std::string(PLAYER_DEFAULT_ASSETS) : o_.assets;
}

void PlayerSession::launched() {
  traceLaunch(trace_, o_);
  eng::EventDispatcher& input = eng::Director::getInstance().getEventDispatcher();
  lastInputOn_ = input.isEnabled();
  // Every flip of the input switch, even an off and on again within one frame (a scene that
  // hands over switches input off and the next one switches it on as it is built).
  input.setEnabledObserver([this](bool on) {
    if (on == lastInputOn_) return;
    lastInputOn_ = on;
    trace_.emit("input", {{"on", Json::boolean(on)}});
  });

  // A click on an ad is the ad's: the game under it never hears that touch.
  hostcore::EngineHost& host = hostcore::EngineHost::instance();
  host.setTouchFilter([this](hostcore::TouchPhase phase, eng::Vec2 p) {
    switch (phase) {
      case hostcore::TouchPhase::Began:
        return ads_.touchDown(p, o_.height);
      case hostcore::TouchPhase::Moved:
        return ads_.swallows();
      case hostcore::TouchPhase::Ended:
      case hostcore::TouchPhase::Cancelled:
        return ads_.touchUp();
    }
    return false;
  });
  host.setFrameHooks({[this](float seconds) {
                        // What happens inside a frame happens at the time the frame runs up to.
                        gameTime_ = o_.headless
                                        ? static_cast<double>(frames_ + 1) * ScriptTimeline::kFrameSeconds
                                        : gameTime_ + seconds;
                      },
                      [this] { afterFrame(); }});
  host.setOverlay(
      [](eng::Renderer& renderer, int width, int height) { PlayerAds::draw(renderer, width, height); });
  if (o_.autoplay) startAutoplay();
  // A scene opened directly skips the splash, which asks the host for its ads and starts the kit
  // and the banner; by the time a child reaches any other scene, both have happened.
  if (o_.adsStarted && !o_.start.empty() && o_.start != "SplashScreen") {
    AdNetwork::AndroidAllAdLoad();
    AdNetwork::initAdKit();
    AdNetwork::loadAdKit();
  }
  noticeChanges();
}

void PlayerSession::startAutoplay() {
  // The autoplay's pictures are the screen picture a script's screenshot takes, whichever
  // renderer draws it and in every host.
  auto shot = [this](const std::string& name) -> std::string {
    if (!o_.screenshotDirGiven) return {};
    HostInput in;
    in.kind = HostInput::Kind::Screenshot;
    in.name = name + ".png";
    return screenshot(in) ? (fs::path(o_.screenshotDir) / in.name).string() : std::string();
  };
  auto toScreen = [](eng::Vec2 world) { return eng::Director::getInstance().convertToView(world); };
  auto emit = [this](std::string_view ev, const std::vector<Field>& fields) { trace_.emit(ev, fields); };
  autoplay_.emplace(Autoplay::Settings{.dishes = o_.dishes}, emit, shot, toScreen);
}

bool PlayerSession::autoplayOver() const {
  return autoplay_ && autoplay_->state() != Autoplay::State::Playing;
}

// An autoplay run with no --seconds of its own plays at most as long as a script may: a thousand
// dishes would otherwise play for minutes and fill the disk with photos.
bool PlayerSession::autoplayOutOfTime() const {
  return autoplay_ && !o_.seconds && !autoplayOver() && gameTime_ + 1e-9 >= kMaxScriptSeconds;
}

PlayerSession::Step PlayerSession::beforeFrame() {
  Step step;
  const eng::Director& director = eng::Director::getInstance();
  for (const TimedInput& e : timeline_->due(frames_)) {
    HostInput in;
    in.line = e.line;
    in.name = e.name;
    switch (e.kind) {
      case TimedInput::Kind::Down:
      case TimedInput::Kind::Move:
      case TimedInput::Kind::Up: {
        // Script points are design points, placed on this screen as the game places its own.
        const eng::Vec2 p = director.convertToView(DesignPoint(e.x, e.y));
        in.kind = e.kind == TimedInput::Kind::Down   ? HostInput::Kind::Down
                  : e.kind == TimedInput::Kind::Move ? HostInput::Kind::Move
                                                     : HostInput::Kind::Up;
        in.x = p.x;
        in.y = p.y;
        break;
      }
      case TimedInput::Kind::KeyBack:
        in.kind = HostInput::Kind::KeyBack;
        break;
      case TimedInput::Kind::Background:
        in.kind = HostInput::Kind::Background;
        break;
      case TimedInput::Kind::Foreground:
        in.kind = HostInput::Kind::Foreground;
        break;
      case TimedInput::Kind::Screenshot:
        in.kind = HostInput::Kind::Screenshot;
        break;
      case TimedInput::Kind::Shown:
        in.kind = HostInput::Kind::Shown;
        break;
    }
    step.input.push_back(std::move(in));
  }
  if (autoplay_ && !autoplayOver()) {
    eng::Scene* scene = director.getRunningScene();
    for (const AutoTouch& t : autoplay_->tick(scene, GameSceneClassName(scene), gameTime_)) {
      const eng::Vec2 p = director.convertToView(t.at);
      HostInput in;
      in.kind = t.kind == AutoTouch::Kind::Down   ? HostInput::Kind::Down
                : t.kind == AutoTouch::Kind::Move ? HostInput::Kind::Move
                                                  : HostInput::Kind::Up;
      in.x = p.x;
      in.y = p.y;
      step.input.push_back(std::move(in));
    }
  }
  const bool timeUp = o_.seconds && gameTime_ + 1e-9 >= *o_.seconds;
  // Without --seconds a headless run ends with its script (or at once, without one); an autoplay
  // run ends when it has played its dishes or is stuck.
  const bool scriptOver =
      o_.headless && !o_.seconds && !autoplay_ && (o_.script.empty() || frames_ >= timeline_->endFrame());
  step.goOn =
      !timeUp && !autoplayOutOfTime() && !quitRequested_ && !scriptOver && !autoplayOver() && !videoFailed_;
  return step;
}

void PlayerSession::afterFrame() {
  ++frames_;
  noticeChanges();
  recordVideo();
}

// The engine's 0xAARRGGBB words are B, G, R, A in memory on the machines the player runs on.
static_assert(std::endian::native == std::endian::little);

void PlayerSession::recordVideo() {
  if (!video_ || videoFailed_) return;
  // The video's frame k shows the game at k / rate seconds: a frame that ran past several of
  // them (a window's stall) is shown for each, one that ran past none waits for the next.
  const double due = std::floor(gameTime_ * o_.videoRate + 1e-6);
  if (static_cast<double>(video_->frames()) >= due) return;
  bool ok = true;
  if (screenPicture_) {
    // Another renderer's picture: R, G, B, A bytes, taken as words.
    const eng::Image image = screenPicture_();
    videoWords_.resize(image.rgba.size() / 4);
    std::memcpy(videoWords_.data(), image.rgba.data(), videoWords_.size() * 4);
    ok = image.width == o_.width && image.height == o_.height &&
         video_->write(videoWords_.data(), static_cast<std::size_t>(image.width), PixelOrder::Rgba);
  } else {
    hostcore::EngineHost& host = hostcore::EngineHost::instance();
    const eng::Texture& picture = host.draw();
    // A screen that did not change (a sixth of the frames in a whole game) is not turned into the
    // video's picture again.
    ok = picture.width() == o_.width && picture.height() == o_.height &&
         (!host.frameChanged() && video_->frames() > 0
              ? video_->repeat()
              : video_->write(picture.pixels(), static_cast<std::size_t>(picture.stride()) / 4,
                              PixelOrder::Bgra));
  }
  while (ok && static_cast<double>(video_->frames()) < due) ok = video_->repeat();
  // The run ends before the next frame; close() says why.
  if (!ok) videoFailed_ = true;
}

void PlayerSession::noticeChanges() {
  eng::Scene* scene = eng::Director::getInstance().getRunningScene();
  if (scene != lastScene_) {
    lastScene_ = scene;
    std::string name = GameSceneClassName(scene);
    trace_.emit("scene", {{"name", Json::str(name)}});
    if (!name.empty()) scenes_.push_back(std::move(name));
  }
}

bool PlayerSession::screenshot(const HostInput& input, const std::uint32_t* pixels) {
  eng::Texture picture(o_.width, o_.height);
  std::copy(pixels, pixels + static_cast<std::size_t>(o_.width) * static_cast<std::size_t>(o_.height),
            picture.pixels());
  return writeScreenshot(input, picture.toImage());
}

bool PlayerSession::screenshot(const HostInput& input) {
  if (screenPicture_) return writeScreenshot(input, screenPicture_());
  return writeScreenshot(input, hostcore::EngineHost::instance().draw().toImage());
}

bool PlayerSession::writeScreenshot(const HostInput& input, const eng::Image& picture) {
  const fs::path path = fs::path(o_.screenshotDir) / input.name;
  // A screenshot of the autoplay's has no script line.
  const char* source = input.line > 0 ? o_.script.c_str() : "autoplay";
  if (std::string why; !eng::FileUtils::makeFolders(o_.screenshotDir, &why)) {
    std::fprintf(stderr, "play: %s:%d: screenshot %s: the screenshot folder cannot be made: %s\n", source,
                 input.line, path.c_str(), why.c_str());
    return false;
  }
  std::vector<std::uint8_t> png;
  std::string error;
  if (!eng::encodePng(picture, png, &error) ||
      !eng::FileUtils::getInstance().writeFileAtomically(path.string(), png, &error)) {
    std::fprintf(stderr, "play: %s:%d: screenshot %s: %s\n", source, input.line, path.c_str(), error.c_str());
    return false;
  }
  ++screenshots_;
  return true;
}

void PlayerSession::traceShown() {
  trace_.emit("shown", {{"pictures", ShownPicturesJson(ReadShownPictures())}});
}

int PlayerSession::close() {
  // The last chance for writes a failed save left in memory; the store has named each key.
  const bool saved = eng::UserDefault::getInstance().flushIfUnsaved();
  trace_.emit("end", {{"frames", Json::integer(static_cast<long long>(frames_))}});
  if (video_) {
    std::string error;
    const std::uint64_t frames = video_->frames();
    const bool written = video_->close(&error);
    // A picture of another size than the video's was never handed over: that is said here, not
    // as the encoder's silence.
    if (!written || videoFailed_) {
      const int status =
          fail(1, written ? video_->settings().path + ": the video stopped: the screen's picture is not " +
                                std::to_string(o_.width) + "x" + std::to_string(o_.height) + " pixels"
                          : error);
      sayWhatRan(false);
      return status;
    }
    std::printf("[player] video: %s (%llu frames, %d frames a second of game time)\n", o_.video.c_str(),
                static_cast<unsigned long long>(frames), o_.videoRate);
  }
  sayWhatRan(video_ != nullptr);
  if (autoplay_ && autoplay_->state() == Autoplay::State::Stuck) return 3;
  if (autoplayOutOfTime()) {
    std::fprintf(stderr,
                 "[player] autoplay: stopped at %d s of game time, the longest a run plays, with %d of %d %s "
                 "finished\n",
                 static_cast<int>(kMaxScriptSeconds), autoplay_->dishesDone(), o_.dishes,
                 o_.dishes == 1 ? "dish" : "dishes");
    return 3;
  }
  if (trace_.failed()) return 1;  // said when it failed
  if (!saved) {
    std::fprintf(stderr, "[player] some settings could not be saved (the lines above say which and why)\n");
    return 4;
  }
  return 0;
}

void PlayerSession::sayWhatRan(bool videoWritten) const {
  if (!o_.headless) return;  // a window was watched
  RunSummary run{
      .gameSeconds = gameTime_,
      .realSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count(),
      .scenes = scenes_,
      .screenshots = screenshots_,
      .dishes = autoplay_ ? std::optional<int>(autoplay_->dishesDone()) : std::nullopt,
      .screenshotDir = o_.screenshotDir,
      .trace = trace_.failed() ? std::string() : o_.trace,
      .video = videoWritten ? o_.video : std::string()};
  std::printf("[player] headless run: %s\n", eng::printable(RunSummaryLine(run)).c_str());
  std::fflush(stdout);
}

void InjectHostInput(const HostInput& input) {
  hostcore::EngineHost& host = hostcore::EngineHost::instance();
  switch (input.kind) {
    case HostInput::Kind::Down:
    case HostInput::Kind::Move:
    case HostInput::Kind::Up:
      host.touch(phaseOf(input.kind), 0, input.x, input.y);
      break;
    case HostInput::Kind::KeyBack:
      host.backKey();
      break;
    case HostInput::Kind::Background:
      host.pause();
      break;
    case HostInput::Kind::Foreground:
      host.resume();
      break;
    case HostInput::Kind::Screenshot:
    case HostInput::Kind::Shown:
      break;
  }
}

}  // namespace player
