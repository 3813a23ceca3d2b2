#include "hosts/desktop/Player.h"

#include <SDL.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>

#include "bridge/HostBridge.h"
#include "engine/audio/AudioBackend.h"
#include "engine/director/Director.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/texture/Texture.h"
#include "game/app/NativeBridge.h"
#include "game/app/SceneTable.h"
#include "hosts/core/EngineHost.h"
#include "hosts/desktop/FrameRenderer.h"
#include "hosts/desktop/MixerAudioBackend.h"
#include "hosts/desktop/PlayerWindow.h"
#include "hosts/player/DesktopHost.h"
#include "hosts/player/DisplayCheck.h"
#include "hosts/player/PlayerSession.h"
#include "hosts/player/ScriptTimeline.h"

namespace player {

namespace {

struct SdlSession {
  bool started = false;
  ~SdlSession() {
    if (started) SDL_Quit();
  }
};

class Run {
 public:
  Run(const PlayerOptions& o, FrameObserver observer) : o_(o), session_(o), observer_(std::move(observer)) {}

  int run() {
#if defined(__GLIBC__)
    // Pictures come and go by the megabyte at every change of scene, decoded on several threads.
    // glibc would raise its mmap threshold after the first is freed and keep the later ones in
    // per-thread heaps it does not give back; a fixed threshold returns each one to the system.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    SdlSession sdl;
    const int opened = session_.open([&](std::unique_ptr<eng::AudioBackend>& speakers) {
      if (o_.headless) return 0;
      if (const std::string why = NoDisplayReason(); !why.empty()) return fail(1, why);
      if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) != 0) {
        return fail(1, std::string("cannot start SDL: ") + SDL_GetError() + " (no display? try --headless)");
      }
      sdl.started = true;
      std::string error;
      window_ = PlayerWindow::open(o_.width, o_.height, o_.renderer == RendererKind::Gles, &error);
      if (!window_) return fail(1, error + " (no display? try --headless)");
      speakers = MixerAudioBackend::open(&error);
      if (!speakers) std::fprintf(stderr, "[player] %s: playing without sound\n", error.c_str());
      return 0;
    });
    if (opened != 0) return opened;

    DesktopHost host(AppActivityPath1, o_.outDir, session_.trace(), [this](const std::string& question) {
      if (!window_) {
        std::printf("[host] (headless: nobody to confirm, the game plays on)\n");
        return false;
      }
      return window_->confirm(question);
    });
    bridge::setHostBridge(&host);

    // With GLES the player draws the frames itself, on the window's GL context or headless on
    // one without a display; set up before the launch, since render textures draw with it too.
    if (o_.renderer == RendererKind::Gles) {
      std::string error;
      gles_ = FrameRenderer::create(o_.renderer, o_.width, o_.height, window_.get(), &error);
      if (!gles_) return fail(1, "--renderer gles: " + error);
      std::printf("[player] drawing with %s\n", gles_->describe().c_str());
      session_.setScreenPicture([this] {
        drawGles();
        return gles_->toImage();
      });
    }

    // --- Start as a device does: the library loads, then the surface comes up.
    hostcore::EngineHost& engineHost = hostcore::EngineHost::instance();
    // Headless, the player draws whole frames on one thread: its screenshots are the reference
    // pictures. A window draws every frame on all the cores it is worth, and a headless video
    // its frames on four (the encoder wants the others); both only where the frame changed (the
    // pixels are the same).
    const bool everyFrame = window_ != nullptr || session_.recordsVideo();
    engineHost.setRenderThreads(window_ ? eng::SoftwareRenderer::machineThreads() : everyFrame ? 4 : 1);
    engineHost.setRedrawChangedOnly(everyFrame);
    if (!engineHost.surfaceCreated(o_.width, o_.height)) return fail(1, "the surface could not be made");
    session_.launched();
    const int status = o_.headless ? runHeadless(host) : runWindow(host);
    const int closed = session_.close();
    return status != 0 ? status : closed;
  }

 private:
  int fail(int status, const std::string& message) {
    std::fprintf(stderr, "play: %s\n", message.c_str());
    return status;
  }

  // Script input due before this frame; false when a screenshot could not be written or the run
  // is over.
  bool injectScript(bool& failed, const DesktopHost& host) {
    if (host.quitRequested()) session_.requestQuit();
    PlayerSession::Step step = session_.beforeFrame();
    for (const HostInput& in : step.input) {
      if (in.kind == HostInput::Kind::Screenshot) {
        if (!session_.screenshot(in)) {
          failed = true;
          return false;
        }
      } else if (in.kind == HostInput::Kind::Shown) {
        session_.traceShown();
      } else {
        InjectHostInput(in);
      }
      session_.noticeChanges();
    }
    return step.goOn;
  }

  void drawGles() {
    gles_->clear({0, 0, 0, 1});
    hostcore::EngineHost::instance().drawContent(gles_->renderer());
    gles_->flush();
  }

  int runHeadless(const DesktopHost& host) {
    hostcore::EngineHost& engineHost = hostcore::EngineHost::instance();
    using Clock = std::chrono::steady_clock;
    auto threadSeconds = [] {
      timespec t{};
      clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
      return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    };
    bool failed = false;
    std::uint64_t frames = 0;
    while (true) {
      const Clock::time_point start = Clock::now();
      const double startCpu = observer_ ? threadSeconds() : 0.0;
      if (!injectScript(failed, host)) break;
      engineHost.advance(static_cast<float>(ScriptTimeline::kFrameSeconds));
      ++frames;
      if (observer_) {
        const double spent = std::chrono::duration<double>(Clock::now() - start).count();
        observer_({frames, GameSceneClassName(eng::Director::getInstance().getRunningScene()), spent,
                   threadSeconds() - startCpu, [&engineHost](eng::SoftwareRenderer& renderer) {
                     renderer.clear({0, 0, 0, 1});
                     engineHost.drawContent(renderer);
                     renderer.flush();
                   }});
      }
    }
    return failed ? 1 : 0;
  }

  int runWindow(const DesktopHost& host) {
    hostcore::EngineHost& engineHost = hostcore::EngineHost::instance();
    bool closed = false;
    PlayerWindow::Input handlers;
    handlers.touchDown = [&](eng::Vec2 p) { engineHost.touch(hostcore::TouchPhase::Began, 0, p.x, p.y); };
    handlers.touchMove = [&](eng::Vec2 p) { engineHost.touch(hostcore::TouchPhase::Moved, 0, p.x, p.y); };
    handlers.touchUp = [&](eng::Vec2 p) { engineHost.touch(hostcore::TouchPhase::Ended, 0, p.x, p.y); };
    handlers.touchCancel = [&](eng::Vec2 p) {
      engineHost.touch(hostcore::TouchPhase::Cancelled, 0, p.x, p.y);
    };
    handlers.back = [&] { engineHost.backKey(); };
    handlers.minimised = [&] { engineHost.pause(); };
    handlers.restored = [&] { engineHost.resume(); };
    handlers.close = [&] { closed = true; };

    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    bool failed = false;
    while (!closed) {
      window_->pollEvents(handlers);
      session_.noticeChanges();
      const Uint64 now = SDL_GetPerformanceCounter();
      // A long stall (a dialog, a debugger) counts as one short frame, not a jump in game time.
      const double dt = std::min(static_cast<double>(now - last) / frequency, 0.1);
      last = now;
      if (!injectScript(failed, host)) break;
      if (engineHost.advance(static_cast<float>(dt))) {
        if (gles_) {
          drawGles();
          gles_->present(*window_);
        } else {
          // The video drew this frame already: this draw found nothing new, but the window has
          // not seen it yet.
          const eng::Texture& picture = engineHost.draw();
          window_->present(picture, engineHost.frameChanged() || session_.recordsVideo());
        }
      }
      // Aim for 60 frames a second of real time.
      const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / frequency;
      const double rest = ScriptTimeline::kFrameSeconds - spent;
      if (rest > 0.001) SDL_Delay(static_cast<Uint32>(rest * 1000.0));
    }
    return failed ? 1 : 0;
  }

  const PlayerOptions& o_;
  PlayerSession session_;
  std::unique_ptr<PlayerWindow> window_;
  std::unique_ptr<FrameRenderer> gles_;  // --renderer gles; the engine host draws otherwise
  FrameObserver observer_;
};

}  // namespace

int RunPlayer(const PlayerOptions& options) { return Run(options, {}).run(); }

int RunPlayerCommandLine(const std::vector<std::string>& args) {
  std::string error;
  const auto options = ParsePlayerOptions(args, &error);
  if (!options) {
    std::fputs(PlayerOptionError(error).c_str(), stderr);
    return 2;
  }
  if (options->help) {
    std::fputs(PlayerUsage(GameSceneNames()).c_str(), stdout);
    return 0;
  }
  if (options->check) return 0;
  return RunPlayer(*options);
}

int RunPlayer(const PlayerOptions& options, FrameObserver observer) {
  return Run(options, std::move(observer)).run();
}

}  // namespace player
