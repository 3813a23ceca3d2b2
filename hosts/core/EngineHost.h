// The engine as every host drives it: the surface comes up (the launch runs once), frames advance
// by the host's elapsed time and are drawn into a picture the host owns, and touches (host pixels,
// y down), the back key, pause and resume come in. The thread that brings the surface up is the
// engine's thread: a call from any other thread is queued onto it and runs at the start of its
// next frame; on the engine's thread it acts at once. A host with a GL surface has the frames
// drawn into its context instead of a picture, with the same launch, touches and lifecycle. The
// JNI entry points and the desktop player both go through here, so a touch means the same to the
// game whichever host sends it. An app calls from whatever threads it has, at once and in any
// order: the surface calls, the frames and finish take turns (Turn), and finish waits for the
// frame that is running.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/base/Geometry.h"

namespace eng {
class Renderer;
class SoftwareRenderer;
class Texture;
namespace gles {
class GlSurface;
}
}  // namespace eng

namespace hostcore {

enum class TouchPhase { Began, Moved, Ended, Cancelled };

class EngineHost {
 public:
  static EngineHost& instance();

  enum class State { NoSurface, Running, Finished };

  // How long finish() waits for a frame that is running on another thread. A frame that takes
  // longer finishes the library itself when it returns, so finish() never hangs an app's thread.
  static constexpr std::chrono::milliseconds kFinishWait{2000};

  // One turn at the engine: while it is held no other thread's surface call, frame or finish
  // runs. Every such call takes one; a host holds one over calls that belong together (a frame
  // and the drawing into the buffer it pinned). Taken again on the same thread, it nests.
  class [[nodiscard]] Turn {
   public:
    explicit Turn(EngineHost& host);
    ~Turn();
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;

   private:
    EngineHost& host_;
  };

  // --- The engine's thread --------------------------------------------------------------------
  // The first call runs the launch on a screen of `width` x `height` pixels, and this thread
  // becomes the engine's (a later call's thread takes over). A later call (the
  // surface made again after a pause) re-attaches without launching: the game keeps the layout
  // of its launch and a new size only rescales the view, touches following it. False (logged)
  // for a size that is not positive or too large for the renderer to draw into (the player's
  // limits), or after finish(). `beforeLaunch` runs in the same turn just before the launch, and
  // only when this call launches (a host's folders).
  bool surfaceCreated(int width, int height, const std::function<void()>& beforeLaunch = {});
  // Advances the engine by `seconds` of the host's clock. False while paused: time stands still
  // and there is nothing new to draw.
  bool advance(float seconds);
  // Draws the running scene, then the overlay, into the host's own picture (premultiplied
  // ARGB 8888, the surface's size) and returns it.
  const eng::Texture& draw();
  // Draws the running scene and the overlay into `pixels`, a picture of the host's: width x
  // height, rows top to bottom, one native-endian 0xAARRGGBB a pixel (every pixel is opaque, so
  // premultiplied or not reads the same). A buffer of another size than the surface is refused
  // (logged) and left as it was. Must not run the game: a JNI host calls it with the buffer
  // pinned.
  bool drawInto(std::uint32_t* pixels, int width, int height);
  // advance() then drawInto(): returns whether the picture changed. It is false while paused,
  // and then `pixels` is left as it was, and when the frame ran but nothing on screen moved.
  bool frame(float seconds, std::uint32_t* pixels, int width, int height);
  // The host is done with the library: the game lets go of its delegate, scenes and sound (and
  // the GL objects, with the GL surface's context current). Every later call is a log line. Any
  // thread: a frame running on another one is waited for (kFinishWait at most), and a finish
  // asked for inside a frame takes effect when that frame returns.
  void finish();

  // --- A GL surface: the engine's thread, with the surface's context current ---------------------
  // The host's GL surface came up (its context is new: the first time, or after the old one was
  // lost) at `width` x `height` pixels: what surfaceCreated() does, then every GL object made on
  // the current context; render textures keep their pictures across a lost context. False
  // (logged) when surfaceCreated() refuses, or when the context cannot run the GL renderer: the
  // host then draws through frame() into a pixel buffer, which keeps working.
  bool glSurfaceCreated(int width, int height, const std::function<void()>& beforeLaunch = {});
  // The GL surface is now `width` x `height` pixels: as a surface made again at that size.
  bool glSurfaceChanged(int width, int height);
  // advance(), then the running scene and the overlay drawn into the current context's
  // framebuffer 0. Returns whether the game moved on. While paused the still picture is drawn
  // again all the same: a GL surface shows an undefined buffer after a frame that drew nothing.
  bool glFrame(float seconds);
  bool hasGlSurface() const;

  // --- Any thread -----------------------------------------------------------------------------
  void touch(TouchPhase phase, int id, float x, float y);
  void backKey();
  void pause();   // the app goes to the background
  void resume();  // and comes back to the foreground

  // --- Hooks of hosts that show more than the game (the ad kit's stand-in), engine's thread ----
  // Sees every touch in view pixels before the game; true takes it, and the game never hears it.
  using TouchFilter = std::function<bool(TouchPhase phase, eng::Vec2 viewPixels)>;
  void setTouchFilter(TouchFilter filter) { touchFilter_ = std::move(filter); }
  // Drawn over the scene in every picture.
  using Overlay = std::function<void(eng::Renderer& renderer, int width, int height)>;
  void setOverlay(Overlay overlay) { overlay_ = std::move(overlay); }
  // The running scene, then the overlay, drawn with a renderer of the host's own (a GL context
  // it draws on itself, a benchmark's), neither cleared first nor flushed: what every picture
  // of the engine host holds.
  void drawContent(eng::Renderer& renderer) const;
  // Told when the game has gone to the background (true) or come back (false).
  using LifecycleObserver = std::function<void(bool background)>;
  void setLifecycleObserver(LifecycleObserver observer) { lifecycle_ = std::move(observer); }
  // Told just before a frame of `seconds` runs, and just after it ran.
  struct FrameHooks {
    std::function<void(float seconds)> before;
    std::function<void()> after;
  };
  void setFrameHooks(FrameHooks hooks) { frameHooks_ = std::move(hooks); }
  // Drawing threads of the picture (counting the engine's own); the default is one a core, at most 8.
  void setRenderThreads(int threads);
  // Whether a frame redraws only where it changed (the default) or the whole picture. The pixels
  // are the same either way; a new buffer from the host is always drawn whole.
  void setRedrawChangedOnly(bool on);
  // Whether the last picture drawn differs from the one before it.
  bool frameChanged() const;

  State state() const { return state_.load(); }
  bool isPaused() const { return paused_; }
  int width() const { return width_; }
  int height() const { return height_; }

  // Forgets everything, hooks too: a fresh host for the next test or run. Engine's thread.
  void reset();

 private:
  EngineHost() = default;
  // Whether a surface of that size may come up; logs why not.
  bool acceptsSurface(int width, int height) const;
  // Whether a call named `what` may go on; logs why not.
  bool accepting(const char* what) const;
  bool onEngineThread() const { return engineThread_.load() == std::this_thread::get_id(); }
  void runOnEngine(std::function<void()> task);
  bool surfaceCreatedInTurn(int width, int height, const std::function<void()>& beforeLaunch);
  // Lets go of everything the launch made; in a turn, once.
  void tearDown();
  void beginTurn();
  // As beginTurn(), waiting `wait` at most; false when another thread held the engine throughout.
  bool beginTurnWithin(std::chrono::milliseconds wait);
  void endTurn();
  void deliverTouch(TouchPhase phase, int id, eng::Vec2 hostPixels);
  void enterBackground();
  void enterForeground();
  // The picture host pixels are drawn into, made at the surface's size when first needed.
  eng::SoftwareRenderer& softwareRenderer();
  void drawScene(eng::Renderer& renderer);
  void dropGlSurface();

  // Whose turn it is: the thread, and how many turns it holds (nested calls), under turnMutex_.
  std::mutex turnMutex_;
  std::condition_variable turnFree_;
  std::thread::id turnOwner_{};
  int turnDepth_ = 0;
  std::atomic<bool> finishAsked_{false};
  bool tornDown_ = false;  // in a turn
  std::atomic<State> state_{State::NoSurface};
  std::atomic<std::thread::id> engineThread_{};
  int width_ = 0, height_ = 0;
  int threads_ = 0;  // 0: one a core
  bool changedOnly_ = true;
  bool paused_ = false;
  std::unique_ptr<eng::SoftwareRenderer> renderer_;
  std::unique_ptr<eng::gles::GlSurface> gl_;
  bool glMissingLogged_ = false;
  TouchFilter touchFilter_;
  Overlay overlay_;
  LifecycleObserver lifecycle_;
  FrameHooks frameHooks_;
};

}  // namespace hostcore
