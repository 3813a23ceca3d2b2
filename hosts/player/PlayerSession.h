// One run of the player, whichever host drives its frames (the native player's loop, or the Java
// host through the library's entry points): the platform set up from the player's options, the
// trace, the script laid out on the frame clock and handed out frame by frame as input in the
// host's pixels, screenshots, the video, and the end of the run. The engine itself is driven through
// hostcore::EngineHost by the host.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/image/Image.h"
#include "hosts/player/Autoplay.h"
#include "hosts/player/PlayerAds.h"
#include "hosts/player/PlayerOptions.h"
#include "hosts/player/ScriptTimeline.h"
#include "hosts/player/Trace.h"
#include "hosts/player/VideoWriter.h"

namespace eng {
class AudioBackend;
class Scene;
}  // namespace eng

namespace player {

// Script input of one frame, in the host's pixels (y down), as a host hands it to the engine.
struct HostInput {
  enum class Kind { Down, Move, Up, KeyBack, Background, Foreground, Screenshot, Shown };
  Kind kind = Kind::Down;
  float x = 0, y = 0;  // host pixels: Down, Move, Up
  std::string name;    // Screenshot: the file name
  int line = 0;        // the script line
};

// Hands one script input to the engine host as a host's own input would come (a screenshot is
// the host's to take, from its own picture; `shown` the host hands to PlayerSession::traceShown).
void InjectHostInput(const HostInput& input);

class PlayerSession {
 public:
  explicit PlayerSession(const PlayerOptions& options);
  ~PlayerSession();
  PlayerSession(const PlayerSession&) = delete;
  PlayerSession& operator=(const PlayerSession&) = delete;

  // Everything before the surface comes up: script, deployment, folders, trace, log, settings
  // store, web pages, random seed, sound (silence without speakers) and the ad kit. The
  // host bridge is the host's to install. 0 when the run can go on, else the player's exit
  // status, the reason printed.
  // `openDevices` opens the host's window and sound once the input is known to be good: it
  // returns 0 or an exit status, and may leave `speakers` null.
  using DeviceOpener = std::function<int(std::unique_ptr<eng::AudioBackend>& speakers)>;
  int open(const DeviceOpener& openDevices);
  // The surface is up and the game launched: the launch goes to the trace and the session starts
  // watching scenes and the input switch. Installs the ad kit on the engine host.
  void launched();

  // The input due before the next frame. `goOn` false: the run ends after the input (time is up,
  // the script is over, the exit was confirmed). The session follows the frames the engine host
  // runs (the game clock, scene hand-overs); a headless run's frames are always
  // ScriptTimeline::kFrameSeconds of game time, whatever the host says.
  struct Step {
    std::vector<HostInput> input;
    bool goOn = true;
  };
  Step beforeFrame();
  // A script input was handed to the engine: the trace learns of any scene hand-over.
  void noticeChanges();
  // Writes a script screenshot from a picture of the screen's size (premultiplied, opaque).
  // False when it cannot be written (printed with the script line).
  bool screenshot(const HostInput& input, const std::uint32_t* pixels);
  // The same from the screen picture: the engine host's own drawing, unless the host draws the
  // screen another way (setScreenPicture).
  bool screenshot(const HostInput& input);
  // The script's `shown`: every picture on screen now, as a `shown` trace event.
  void traceShown();
  // The video (--video) takes the same screen picture, after each frame that is due on its clock.
  using ScreenPicture = std::function<eng::Image()>;
  void setScreenPicture(ScreenPicture take) { screenPicture_ = std::move(take); }
  // Whether the run writes a video. Its pictures are drawn right after each frame ran, so a host
  // that draws only what changed finds nothing new when it draws that frame itself.
  bool recordsVideo() const { return video_ != nullptr; }
  // Saves what the settings store still holds, ends the trace and the video; returns the run's
  // exit status (1: the video or the trace could not be written, 3: the autoplay got stuck, 4:
  // some settings could not be saved).
  int close();

  // The exit dialog was confirmed (the host asks nobody headless).
  void requestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  Trace& trace() { return trace_; }
  // The asset folder the run uses (--assets, or the repo's).
  std::string assetFolder() const;
  const PlayerOptions& options() const { return o_; }

 private:
  int fail(int status, const std::string& message);
  void afterFrame();
  void startAutoplay();
  bool writeScreenshot(const HostInput& input, const eng::Image& picture);
  bool autoplayOver() const;
  bool autoplayOutOfTime() const;  // at the game-time bound before its dishes were done
  // Hands the video the frames due by the game clock (the picture of the frame that just ran).
  void recordVideo();
  // A headless run's last line: what ran and where its files went.
  void sayWhatRan(bool videoWritten) const;

  const PlayerOptions& o_;
  Trace trace_;
  std::optional<ScriptTimeline> timeline_;
  std::uint64_t frames_ = 0;
  double gameTime_ = 0.0;
  eng::Scene* lastScene_ = nullptr;
  bool lastInputOn_ = true;
  bool quitRequested_ = false;
  bool opened_ = false;
  PlayerAds ads_;
  std::optional<Autoplay> autoplay_;
  ScreenPicture screenPicture_;
  std::unique_ptr<VideoWriter> video_;
  std::vector<std::uint32_t> videoWords_;  // a picture of another renderer's, as the video takes it
  bool videoFailed_ = false;
  std::vector<std::string> scenes_;  // every scene that came up, for the run's last line
  int screenshots_ = 0;
  std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
};

}  // namespace player
