// The player that plays by itself, as a child does: it follows the hints the game shows (the
// moving hand and the path it draws, the tapping hand, a pulsing button) and, on the front screens
// and where a station shows nothing to follow, small policies of its own. Its touches go to the
// game through the same input path as a script's.
//
// It knows nothing of a window or a frame loop: a host calls tick() once before each frame with
// the running scene and the game time, and injects the touches it returns (world points, to be
// mapped to the view as any touch). What it reads and does comes out through `Emit` as trace
// events: "hint", "bot" and, when nothing can be followed for 20 s of game time, "stuck".
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Geometry.h"
#include "hosts/player/ScreenReading.h"
#include "hosts/player/Trace.h"

namespace eng {
class Node;
}  // namespace eng

namespace player {

struct AutoTouch {
  enum class Kind { Down, Move, Up };
  Kind kind = Kind::Down;
  eng::Vec2 at;  // world point
};

class Autoplay {
 public:
  struct Settings {
    int dishes = 6;              // the run is over once the photo of this many dishes is shared
    double stuckSeconds = 20.0;  // game time with nothing to follow before the run is stuck
  };
  enum class State { Playing, Done, Stuck };
  using Emit = std::function<void(std::string_view ev, const std::vector<Field>& fields)>;
  // Writes a screenshot named `name`; returns the path written, or "" when there is none. Given
  // one, the autoplay also pictures every scene once it has come in ("001-SplashScreen", ...).
  using Screenshot = std::function<std::string(const std::string& name)>;
  // World point to screen pixels, for the trace ("where on screen").
  using ToScreen = std::function<eng::Vec2(eng::Vec2)>;

  Autoplay(Settings settings, Emit emit, Screenshot screenshot, ToScreen toScreen);

  // Reads the scene (`sceneName` is its class name) and returns the touches to give it before the
  // frame that runs up to `now`.
  std::vector<AutoTouch> tick(const eng::Node* scene, const std::string& sceneName, double now);
  State state() const { return state_; }
  int dishesDone() const { return dishesDone_; }

  // --- For the policies -----------------------------------------------------------------------
  // One gesture is a queue of steps, one touch a frame; a step may steer, deciding each frame
  // from what is shown (a knife following the arrow) until it says it is done.
  struct Step {
    enum class Kind { Touch, Wait, Steer };
    Kind kind = Kind::Touch;
    AutoTouch touch = {};
    double seconds = 0.0;
    // Steer: true with `out` set to the frame's touch, false when the steering is over.
    std::function<bool(const Screen&, AutoTouch& out)> steer = {};
  };
  struct Action {
    std::string what;  // "tap", "drag", "hold", ...
    std::vector<Step> steps = {};
    bool guessed = false;
    std::string why;  // what the autoplay went by: the hint, or the policy's reason
    eng::Vec2 at = {};
    eng::Vec2 to = {};
    bool hasTo = false;
  };
  static Action Tap(eng::Vec2 at, std::string why, bool guessed);
  static Action Drag(const std::vector<eng::Vec2>& path, std::string why, bool guessed);
  static Action Hold(eng::Vec2 at, double seconds, std::string why, bool guessed);

  // State the policies keep across frames of one scene; cleared when the scene changes.
  struct SceneMemory {
    double since = 0.0;    // game time the scene came up
    bool shot = false;     // its screenshot is written
    int stage = 0;         // how far a policy has gone
    double lastAt = -1e9;  // when the policy last acted
    bool tapHandSeen = false;
  };

 private:
  struct Watch {
    std::vector<eng::Vec2> path;   // the drag hand's positions since its last jump back
    std::vector<eng::Vec2> tips;   // and where its finger pointed meanwhile
    bool fromStart = false;        // the path began where the hint starts
    std::vector<eng::Vec2> cycle;  // the last full pass of the hand: the drag to do
    std::vector<eng::Vec2> tipCycle;
    eng::Vec2 lastDragFrom;  // where the last drag began, and how often from there
    int dragTries = 0;
    bool handShown = false;
    double tapHandSince = -1.0;
    int tapTries = 0;
    std::map<const void*, float> lastScale;
    std::map<const void*, int> lastTurn;  // +1 growing, -1 shrinking
    std::map<const void*, std::vector<double>> turns;
  };

  void watch(const Screen& screen, double now);
  std::optional<Action> followHint(const Screen& screen, double now);
  std::optional<Action> policy(const Screen& screen, double now, bool beforeHints);
  void start(Action action, double now);
  std::optional<AutoTouch> nextTouch(const Screen& screen, double now);
  void emitHint(const char* kind, eng::Vec2 at, const Screen& screen, const eng::Vec2* to);
  void emitStuck(const Screen& screen);
  bool isPulsing(const ShownSprite& s, double now) const;
  Json point(eng::Vec2 world) const;

  // The policies (AutoplayPolicies.cpp), by scene.
  std::optional<Action> frontScreens(const Screen& screen, double now);
  std::optional<Action> levelSelect(const Screen& screen, double now);
  std::optional<Action> stationGuess(const Screen& screen, bool beforeHints);
  std::optional<Action> drinkStation(const Screen& screen, double now);
  std::optional<Action> eatingStation(const Screen& screen, double now, bool beforeHints);

  Settings settings_;
  Emit emit_;
  Screenshot screenshot_;
  ToScreen toScreen_;
  State state_ = State::Playing;
  std::string scene_;
  const eng::Node* sceneNode_ = nullptr;
  SceneMemory memory_;
  Watch watch_;
  std::deque<Step> steps_;
  bool hintsHeld_ = false;   // a policy has the scene to itself for now (the photo's buttons bounce)
  double stepUntil_ = 0.0;   // a Wait step ends then
  double quietUntil_ = 0.0;  // after a gesture, the game gets a moment to answer
  double lastFollowed_ = 0.0;
  std::string lastAction_;
  int sameActionCount_ = 0;
  int dishesDone_ = 0;
  int scenesShot_ = 0;
  bool sawShare_ = false;
};

}  // namespace player
