#include "hosts/player/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace player {
namespace {

float Distance(eng::Vec2 a, eng::Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

eng::Vec2 Centre(const eng::Rect& r) {
  return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
}

// A gesture the game has answered the same way this often is not worth another try.
constexpr int kSameActionLimit = 8;
// After a gesture the game gets this long to answer before the next is chosen.
constexpr double kQuietSeconds = 0.35;
// The tapping hand shows 0.5 s after its call and the station listens 0.7 s after it.
constexpr double kTapHandSettles = 0.4;
// Game time a scene takes to come in: its entry guard, panels sliding down, lists scrolling back.
constexpr double kSceneSettles = 2.5;
// Game time in one scene after which following its hints has plainly led nowhere.
constexpr double kLongestScene = 240.0;

}  // namespace

Autoplay::Autoplay(Settings settings, Emit emit, Screenshot screenshot, ToScreen toScreen)
    : settings_(settings),
      emit_(std::move(emit)),
      screenshot_(std::move(screenshot)),
      toScreen_(std::move(toScreen)) {}

Autoplay::Action Autoplay::Tap(eng::Vec2 at, std::string why, bool guessed) {
  Action a{.what = "tap", .guessed = guessed, .why = std::move(why), .at = at};
  a.steps = {{.touch = {AutoTouch::Kind::Down, at}}, {.touch = {AutoTouch::Kind::Up, at}}};
  return a;
}

Autoplay::Action Autoplay::Drag(const std::vector<eng::Vec2>& path, std::string why, bool guessed) {
  Action a{.what = "drag",
           .guessed = guessed,
           .why = std::move(why),
           .at = path.front(),
           .to = path.back(),
           .hasTo = true};
  a.steps.push_back({.touch = {AutoTouch::Kind::Down, path.front()}});
  for (size_t i = 1; i < path.size(); ++i) a.steps.push_back({.touch = {AutoTouch::Kind::Move, path[i]}});
  a.steps.push_back({.touch = {AutoTouch::Kind::Up, path.back()}});
  return a;
}

Autoplay::Action Autoplay::Hold(eng::Vec2 at, double seconds, std::string why, bool guessed) {
  Action a{.what = "hold", .guessed = guessed, .why = std::move(why), .at = at};
  a.steps = {{.touch = {AutoTouch::Kind::Down, at}},
             {.kind = Step::Kind::Wait, .seconds = seconds},
             {.touch = {AutoTouch::Kind::Up, at}}};
  return a;
}

std::vector<AutoTouch> Autoplay::tick(const eng::Node* scene, const std::string& sceneName, double now) {
  if (state_ != State::Playing) return {};
  if (scene != sceneNode_) {
    // A new scene is progress: what was being done belonged to the old one.
    sceneNode_ = scene;
    scene_ = sceneName;
    memory_ = SceneMemory{.since = now};
    watch_ = Watch{};
    steps_.clear();
    hintsHeld_ = false;
    stepUntil_ = 0.0;
    quietUntil_ = 0.0;
    lastFollowed_ = now;
  }
  const Screen screen = ReadScreen(scene);
  watch(screen, now);
  // A picture of every scene once it has come in, for whoever wants to look at the run.
  if (!memory_.shot && now - memory_.since >= kSceneSettles && screenshot_) {
    memory_.shot = true;
    char name[16];
    std::snprintf(name, sizeof name, "%03d-", ++scenesShot_);
    screenshot_(name + scene_);
  }
  // A scene that outlasts any station by far goes nowhere, however much is being followed.
  if (now - memory_.since >= kLongestScene) {
    emitStuck(screen);
    return {};
  }

  if (!steps_.empty()) {
    if (auto touch = nextTouch(screen, now)) return {*touch};
    return {};
  }
  if (now < quietUntil_) return {};

  std::optional<Action> action = policy(screen, now, true);
  if (!action && !hintsHeld_) action = followHint(screen, now);
  if (!action) action = policy(screen, now, false);
  if (action) {
    // The same kind of gesture on a screen that has not changed since the last one: the game did
    // not answer it.
    const std::string key = action->what + "\n" + screen.signature();
    sameActionCount_ = key == lastAction_ ? sameActionCount_ + 1 : 1;
    lastAction_ = key;
    if (sameActionCount_ <= kSameActionLimit) {
      start(std::move(*action), now);
      lastFollowed_ = now;
      if (auto touch = nextTouch(screen, now)) return {*touch};
      return {};
    }
  }
  if (state_ == State::Playing && now - lastFollowed_ >= settings_.stuckSeconds) emitStuck(screen);
  return {};
}

// --- Reading the hints ------------------------------------------------------------------------------

void Autoplay::watch(const Screen& screen, double now) {
  Watch& w = watch_;
  const ShownSprite* hand = screen.find("head_move.png");
  if (hand == nullptr) {
    w.handShown = false;
    w.path.clear();
    w.tips.clear();
    w.cycle.clear();
    w.tipCycle.clear();
  } else if (!w.handShown) {
    // The hand shows where the hint starts.
    w.handShown = true;
    w.path = {hand->at};
    w.tips = {Fingertip(*hand->sprite)};
    w.fromStart = true;
  } else {
    const float step = Distance(hand->at, w.path.back());
    float typical = 0.0f;
    for (size_t i = 1; i < w.path.size(); ++i)
      typical = std::max(typical, Distance(w.path[i], w.path[i - 1]));
    const bool jumped = w.path.size() >= 3 && step > 15.0f && step > 4.0f * typical;
    if (jumped) {
      // It jumped back to the start: the pass it made is the drag it shows.
      if (w.fromStart) {
        w.cycle = w.path;
        w.tipCycle = w.tips;
      }
      w.path = {hand->at};
      w.tips = {Fingertip(*hand->sprite)};
      w.fromStart = true;
    } else if (step > 0.01f || w.path.size() == 1) {
      w.path.push_back(hand->at);
      w.tips.push_back(Fingertip(*hand->sprite));
    }
  }

  const bool tapHand = screen.find("head_click1.png") != nullptr || screen.find("head_click2.png") != nullptr;
  if (!tapHand) {
    w.tapHandSince = -1.0;
    w.tapTries = 0;
  } else if (w.tapHandSince < 0.0) {
    w.tapHandSince = now;
  }

  for (const ShownSprite& s : screen.sprites) {
    const void* key = s.sprite;
    auto last = w.lastScale.find(key);
    if (last != w.lastScale.end() && std::fabs(s.scale - last->second) > 1e-5f) {
      const int turn = s.scale > last->second ? 1 : -1;
      if (w.lastTurn[key] != turn) {
        auto& turns = w.turns[key];
        turns.push_back(now);
        std::erase_if(turns, [now](double t) { return now - t > 3.0; });
      }
      w.lastTurn[key] = turn;
    }
    w.lastScale[key] = s.scale;
  }
}

bool Autoplay::isPulsing(const ShownSprite& s, double now) const {
  auto turns = watch_.turns.find(s.sprite);
  if (turns == watch_.turns.end()) return false;
  // A pulse grows and shrinks again and again; a press bounce turns only twice.
  int recent = 0;
  for (double t : turns->second) recent += now - t <= 2.5 ? 1 : 0;
  return recent >= 3 && now - turns->second.back() <= 1.2;
}

std::optional<Autoplay::Action> Autoplay::followHint(const Screen& screen, double now) {
  if (!scene_.starts_with("View_")) return std::nullopt;
  if (watch_.tapHandSince >= 0.0 && now - watch_.tapHandSince >= kTapHandSettles) {
    const ShownSprite* hand = screen.find("head_click1.png");
    if (hand == nullptr) hand = screen.find("head_click2.png");
    // Where the finger points first; when the hand is still there after that, the hand itself.
    const int tries = watch_.tapTries++;
    const eng::Vec2 at = tries % 2 == 0 ? Fingertip(*hand->sprite) : hand->at;
    emitHint("tap", at, screen, nullptr);
    return Tap(at, tries % 2 == 0 ? "the tapping hand's fingertip" : "the tapping hand", false);
  }
  if (scene_.starts_with("View_") && !watch_.cycle.empty()) {
    // The finger's path first; when the same hint comes round again, the hand's own.
    Watch& w = watch_;
    w.dragTries = Distance(w.cycle.front(), w.lastDragFrom) < 24.0f ? w.dragTries + 1 : 0;
    w.lastDragFrom = w.cycle.front();
    const bool byTip = w.dragTries % 2 == 0 && w.tipCycle.size() == w.cycle.size();
    std::vector<eng::Vec2> path = byTip ? std::move(w.tipCycle) : std::move(w.cycle);
    w.cycle.clear();
    w.tipCycle.clear();
    emitHint("drag", path.front(), screen, &path.back());
    return Drag(path, byTip ? "the moving hand's fingertip" : "the moving hand's path", false);
  }
  // On the front screens everything bounces; only a station's pulse is a hint.
  if (!scene_.starts_with("View_")) return std::nullopt;
  const ShownSprite* pulsing = nullptr;
  for (const ShownSprite& s : screen.sprites) {
    if (!IsHintHand(s.picture) && isPulsing(s, now) && (pulsing == nullptr || s.order > pulsing->order)) {
      pulsing = &s;
    }
  }
  if (pulsing != nullptr) {
    const eng::Vec2 at = Centre(pulsing->box);
    emitHint("pulse", at, screen, nullptr);
    return Tap(at, "the pulsing " + pulsing->picture, false);
  }
  return std::nullopt;
}

// --- Doing it ---------------------------------------------------------------------------------------

void Autoplay::start(Action action, double /*now*/) {
  std::vector<Field> fields{
      {"scene", Json::str(scene_)}, {"action", Json::str(action.what)}, {"at", point(action.at)}};
  if (action.hasTo) fields.push_back({"to", point(action.to)});
  fields.push_back({"guessed", Json::boolean(action.guessed)});
  fields.push_back({"why", Json::str(action.why)});
  emit_("bot", fields);
  for (Step& s : action.steps) steps_.push_back(std::move(s));
}

std::optional<AutoTouch> Autoplay::nextTouch(const Screen& screen, double now) {
  while (!steps_.empty()) {
    Step& step = steps_.front();
    std::optional<AutoTouch> out;
    if (step.kind == Step::Kind::Wait) {
      if (stepUntil_ == 0.0) stepUntil_ = now + step.seconds;
      if (now + 1e-9 < stepUntil_) return std::nullopt;
      stepUntil_ = 0.0;
    } else if (step.kind == Step::Kind::Steer) {
      AutoTouch touch;
      if (step.steer(screen, touch)) return touch;
    } else {
      out = step.touch;
    }
    steps_.pop_front();
    if (steps_.empty()) quietUntil_ = now + kQuietSeconds;
    if (out) return out;
  }
  return std::nullopt;
}

// --- The trace --------------------------------------------------------------------------------------

Json Autoplay::point(eng::Vec2 world) const {
  const eng::Vec2 p = toScreen_ ? toScreen_(world) : world;
  return Json::pair(std::round(p.x), std::round(p.y));
}

void Autoplay::emitHint(const char* kind, eng::Vec2 at, const Screen& screen, const eng::Vec2* to) {
  std::vector<Field> fields{{"station", Json::str(scene_)}, {"kind", Json::str(kind)}, {"at", point(at)}};
  if (to != nullptr) fields.push_back({"to", point(*to)});
  const ShownSprite* under = screen.under(at);
  fields.push_back({"points_at", under != nullptr ? Json::str(under->picture) : Json{"null"}});
  emit_("hint", fields);
}

void Autoplay::emitStuck(const Screen& screen) {
  state_ = State::Stuck;
  // What a child would have seen: the hands, anything pulsing or turning, and the rest by name.
  std::vector<Json> hints, moving, shown;
  for (const ShownSprite& s : screen.sprites) {
    shown.push_back(Json::list({Json::str(s.picture), point(s.at)}));
    if (IsHintHand(s.picture)) hints.push_back(Json::str(s.picture));
    if (std::fabs(s.rotation) > 0.01f || !watch_.turns[s.sprite].empty())
      moving.push_back(Json::str(s.picture));
  }
  std::vector<Field> fields{{"scene", Json::str(scene_)},
                            {"hints", Json::list(hints)},
                            {"moving", Json::list(moving)},
                            {"shown", Json::list(shown)}};
  const std::string shot = screenshot_ ? screenshot_("stuck-" + scene_) : std::string();
  if (!shot.empty()) fields.push_back({"screenshot", Json::str(shot)});
  emit_("stuck", fields);
}

}  // namespace player
