// The game in a web page: the functions the page's script (page/game.js) calls. The page owns
// the clock (one frame an animation frame, or as fast as it can for the autoplay), the canvas,
// the pointer, the tab's visibility and the sound; everything here runs on the page's one
// thread. The asset pack is the packed file system's /assets, the writable folder /data, whose
// settings store is kept in the browser's storage so that a reload keeps the child's progress.
#include <emscripten.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "adkit/AdKit.h"
#include "bridge/HostBridge.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/PlatformLog.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UrlOpener.h"
#include "engine/scene/Scene.h"
#include "engine/storage/UserDefault.h"
#include "game/app/AppDelegate.h"
#include "game/app/NativeBridge.h"
#include "game/app/SceneTable.h"
#include "hosts/core/EngineHost.h"
#include "hosts/player/Autoplay.h"
#include "hosts/player/PlayerAds.h"
#include "hosts/web/WebAudioBackend.h"
#include "hosts/web/WebHostBridge.h"
#include "hosts/web/WebPage.h"
#include "hosts/web/WebStore.h"

namespace {

using hostcore::EngineHost;
using hostcore::TouchPhase;
using player::Json;

constexpr const char* kTag = "web";
constexpr const char* kAssets = "/assets";
constexpr const char* kWritable = "/data";
constexpr double kAutoplayFrameSeconds = 1.0 / 60.0;

struct Page {
  std::unique_ptr<web::WebHostBridge> host;
  web::WebAudioBackend* audio = nullptr;  // owned by the audio engine
  web::WebStore store{"pastakitchen/UserDefault.store"};
  player::PlayerAds ads;
  std::optional<player::Autoplay> autoplay;
  double gameTime = 0.0;
  std::vector<std::uint32_t> pixels;  // the engine's 0xAARRGGBB words
  std::vector<std::uint8_t> rgba;     // the canvas's bytes
  std::string scene;                  // handed to the page as a C string
  std::string shot;                   // the autoplay's screenshot wanted now ("" when none)
  std::string answer;
  bool started = false;
};

Page& page() {
  static Page p;
  return p;
}

TouchPhase phaseOf(int phase) {
  switch (phase) {
    case 0:
      return TouchPhase::Began;
    case 1:
      return TouchPhase::Moved;
    case 2:
      return TouchPhase::Ended;
    default:
      return TouchPhase::Cancelled;
  }
}

void installLog() {
  eng::Log::setSink([](eng::LogLevel level, std::string_view tag, std::string_view text) {
    eng::writePlatformLog(level, tag, text);
    if (level == eng::LogLevel::Error || level == eng::LogLevel::Warn) {
      web::pageEvent("log", Json::object({{"level", Json::str(eng::logLevelName(level))},
                                          {"tag", Json::str(tag)},
                                          {"text", Json::str(text)}})
                                .text);
    }
  });
}

// A click on an ad is the ad's: the game under it never hears that touch.
bool adTakes(TouchPhase phase, eng::Vec2 at) {
  Page& p = page();
  switch (phase) {
    case TouchPhase::Began: {
      const bool banner = !adkit::AdKit::shared().screen().fullScreenShowing;
      const bool taken = p.ads.touchDown(at, EngineHost::instance().height());
      if (taken && banner) web::pageAdClicked("banner");
      return taken;
    }
    case TouchPhase::Moved:
      return p.ads.swallows();
    case TouchPhase::Ended:
    case TouchPhase::Cancelled:
      return p.ads.touchUp();
  }
  return false;
}

void startAutoplay(int dishes) {
  auto emit = [](std::string_view ev, const std::vector<player::Field>& fields) {
    // The page keeps what says how the run goes; the hints and reads are many a second.
    if (ev == "bot" || ev == "stuck") web::pageEvent(std::string(ev), Json::object(fields).text);
  };
  auto toScreen = [](eng::Vec2 world) { return eng::Director::getInstance().convertToView(world); };
  // The page cannot write a file: it takes the picture when it next draws, if whoever drives the
  // page asked for them (play_headless.py), under the name the autoplay gives.
  auto shot = [](const std::string& name) {
    page().shot = name;
    return name;
  };
  page().autoplay.emplace(player::Autoplay::Settings{.dishes = dishes}, emit, shot, toScreen);
}

void feedAutoplay() {
  Page& p = page();
  if (!p.autoplay || p.autoplay->state() != player::Autoplay::State::Playing) return;
  const eng::Director& director = eng::Director::getInstance();
  eng::Scene* scene = director.getRunningScene();
  for (const player::AutoTouch& t : p.autoplay->tick(scene, GameSceneClassName(scene), p.gameTime)) {
    const eng::Vec2 at = director.convertToView(t.at);
    const TouchPhase phase = t.kind == player::AutoTouch::Kind::Down   ? TouchPhase::Began
                             : t.kind == player::AutoTouch::Kind::Move ? TouchPhase::Moved
                                                                       : TouchPhase::Ended;
    EngineHost::instance().touch(phase, 0, at.x, at.y);
  }
}

// The engine's words are B, G, R, A in memory; the canvas takes R, G, B, A.
void present() {
  Page& p = page();
  EngineHost& host = EngineHost::instance();
  const std::size_t count = static_cast<std::size_t>(host.width()) * static_cast<std::size_t>(host.height());
  p.rgba.resize(count * 4);
  std::uint8_t* out = p.rgba.data();
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t w = p.pixels[i];
    out[4 * i + 0] = static_cast<std::uint8_t>(w >> 16);
    out[4 * i + 1] = static_cast<std::uint8_t>(w >> 8);
    out[4 * i + 2] = static_cast<std::uint8_t>(w);
    out[4 * i + 3] = 255;
  }
  web::pagePresent(out, host.width(), host.height());
}

}  // namespace

extern "C" {

// Brings the game up on a screen of width x height pixels. `autoplay` > 0 plays that many dishes
// by the game's own hints (full-screen ads then close themselves, nobody being there to close
// them); `seed` >= 0 seeds the engine's random generator. 0 when the game runs, else 1 (logged).
EMSCRIPTEN_KEEPALIVE int web_start(int width, int height, int autoplay, int seed) {
  Page& p = page();
  if (p.started) {
    eng::Log::error(kTag, "the game is started once a page: reload the page to start again");
    return 1;
  }
  installLog();
  auto& files = eng::FileUtils::getInstance();
  files.setSearchPaths({kAssets});
  if (std::string why; !eng::FileUtils::makeFolders(kWritable, &why) || !files.setWritablePath(kWritable)) {
    eng::Log::printf(eng::LogLevel::Error, kTag, "the writable folder %s cannot be used: %s", kWritable,
                     why.c_str());
    return 1;
  }
  p.store.open(files.getWritablePath() + "/UserDefault.store");
  eng::UrlOpener::setHandler([](const std::string& address) {
    eng::Log::printf(eng::LogLevel::Info, "host", "web page %s: %s", address.c_str(),
                     web::pageOpen(address).c_str());
    return true;
  });
  if (seed >= 0) eng::Random::shared().seed(static_cast<std::uint64_t>(seed));
  auto audio = std::make_unique<web::WebAudioBackend>();
  p.audio = audio.get();
  eng::AudioEngine::getInstance().setBackend(std::move(audio));
  player::PlayerAds::start(adkit::AdKitConfig{}, autoplay > 0, false);
  p.host = std::make_unique<web::WebHostBridge>(AppActivityPath1);
  bridge::setHostBridge(p.host.get());
  appStartHook();

  EngineHost& host = EngineHost::instance();
  // The page has one thread: no band threads.
  host.setRenderThreads(1);
  host.setTouchFilter(adTakes);
  host.setOverlay([](eng::Renderer& renderer, int w, int h) { player::PlayerAds::draw(renderer, w, h); });
  host.setLifecycleObserver(
      [](bool background) { web::pageEvent(background ? "background" : "foreground", "{}"); });
  if (!host.surfaceCreated(width, height)) return 1;
  if (autoplay > 0) startAutoplay(autoplay);
  p.started = true;
  return 0;
}

// One frame of `seconds` (the autoplay's frames are always a sixtieth of a second, whatever the
// page says); with `draw`, a picture that changed goes into the canvas. Returns 1 when the
// picture changed and was put there.
EMSCRIPTEN_KEEPALIVE int web_frame(float seconds, int draw) {
  Page& p = page();
  if (!p.started) return 0;
  EngineHost& host = EngineHost::instance();
  if (p.autoplay) seconds = static_cast<float>(kAutoplayFrameSeconds);
  // A hidden page's game stands still, and so does the autoplay that plays it.
  if (!host.isPaused()) {
    feedAutoplay();
    p.gameTime += seconds;
  }
  const EngineHost::Turn turn(host);
  if (!host.advance(seconds) || !draw) return 0;
  p.pixels.resize(static_cast<std::size_t>(host.width()) * static_cast<std::size_t>(host.height()));
  if (!host.drawInto(p.pixels.data(), host.width(), host.height()) || !host.frameChanged()) return 0;
  present();
  return 1;
}

// The last picture again (the page lost its canvas's contents, or wants it now).
EMSCRIPTEN_KEEPALIVE void web_redraw() {
  Page& p = page();
  if (!p.started || p.pixels.empty()) return;
  present();
}

// Whether every frame is drawn whole (the page's bench) instead of only where it changed.
EMSCRIPTEN_KEEPALIVE void web_redraw_whole(int on) { EngineHost::instance().setRedrawChangedOnly(on == 0); }

// phase: 0 began, 1 moved, 2 ended, 3 cancelled; canvas pixels, y down.
EMSCRIPTEN_KEEPALIVE void web_touch(int phase, int id, float x, float y) {
  EngineHost::instance().touch(phaseOf(phase), id, x, y);
}
EMSCRIPTEN_KEEPALIVE void web_back() { EngineHost::instance().backKey(); }
EMSCRIPTEN_KEEPALIVE void web_pause() { EngineHost::instance().pause(); }
EMSCRIPTEN_KEEPALIVE void web_resume() { EngineHost::instance().resume(); }

// The page's exit dialog was answered: yes ends the game (a page cannot close its own tab).
EMSCRIPTEN_KEEPALIVE void web_exit_answer(int yes) {
  eng::Log::write(eng::LogLevel::Info, "host", yes ? "exit confirmed: the game ends" : "exit not confirmed");
  if (!yes) return;
  eng::UserDefault::getInstance().flushIfUnsaved();
  EngineHost::instance().finish();
  page().started = false;
}

EMSCRIPTEN_KEEPALIVE void web_music_ended(const char* file) {
  if (page().audio != nullptr) page().audio->musicEnded(file);
}

// -1 no autoplay, 0 playing, 1 done, 2 stuck.
EMSCRIPTEN_KEEPALIVE int web_autoplay_state() {
  const auto& a = page().autoplay;
  if (!a) return -1;
  return a->state() == player::Autoplay::State::Playing ? 0
         : a->state() == player::Autoplay::State::Done  ? 1
                                                        : 2;
}
EMSCRIPTEN_KEEPALIVE int web_dishes_done() { return page().autoplay ? page().autoplay->dishesDone() : 0; }
EMSCRIPTEN_KEEPALIVE double web_game_time() { return page().gameTime; }

// The name of the screenshot the autoplay wants of the scene that has just come in, "" when none;
// the page clears it once it has drawn the frame and the picture is taken.
EMSCRIPTEN_KEEPALIVE const char* web_wanted_shot() { return page().shot.c_str(); }
EMSCRIPTEN_KEEPALIVE void web_shot_taken() { page().shot.clear(); }

// The running scene's class name ("" before the launch).
EMSCRIPTEN_KEEPALIVE const char* web_scene() {
  page().scene = GameSceneClassName(eng::Director::getInstance().getRunningScene());
  return page().scene.c_str();
}

// An integer of the settings store, as the game reads it.
EMSCRIPTEN_KEEPALIVE int web_setting_int(const char* key) { return NativeBridge::GetUserDefaultInt(key); }

}  // extern "C"

// The page calls web_start once its script and the asset pack are in; the runtime stays up
// after main returns, for the page's calls.
int main() { return 0; }
