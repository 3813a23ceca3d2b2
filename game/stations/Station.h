// The skeleton every cooking station is built on: the build order, the entry guard and touch
// point, the wobble cue, the drag and tap hints, pick-up, drag with shadow and the drop test,
// the tap pour, tool done, step advance, return to start and completion. Positions are layer
// coordinates (design units on the visible area), times seconds, angles degrees. Every node is
// owned by the layer's scene graph; the members are raw pointers.
//
// A station's init() reads, in this order (View_1 is the worked example):
//   initStation(n);                         WhichLevel, panel, backdrop, entry guard
//   one AddSprite / AddParticles line a node, and the Add... guides, in building order;
//   SetSteps({rows}, target);               the step table: item, shadow, pick-up sound,
//                                           drag-hint start, pour position, tap-hint position
//   Step(k)->pour = {angle, stream, sound, content};   the tap pours
//   Step(k)->work / onPickUp / onRestore / carried / lift / afterReturn ...; the departures,
//                                           one line each
//   StartFirstCue(); ListenForTouches();
// followed by the member functions of its own sequences (View_1::Blending), each one
// ToolAction({...}): the tilt, stream, work, straighten, tool done and exit every tool shares,
// with the station's angle, stream, sound and moves filled in. A station overrides
// TouchDown / TouchMove / TouchUp or ItemAtion() only where it tests more than its step table
// (stove buttons, a box of packets), and calls the pieces below from there.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/actions/CompositeActions.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "game/app/AddSprite.h"
#include "game/panel/PanelHost.h"
#include "game/stations/StationPlacement.h"
#include "game/stations/StationStep.h"

namespace eng {
class Node;
class ParticleSystem;
class Sprite;
class Touch;
}  // namespace eng
class SettingPanel;

class Station : public eng::Layer, public PanelHost {
 public:
  // A new scene holding one station of class T; without it when T's set-up fails.
  template <class T>
  static std::shared_ptr<eng::Scene> createStationScene();

  // The cue of the open step: the wobble of its item, or completion once the last step is done.
  virtual void ItemAtion();
  // The drag hint: the drag-hint hand shows, moves from `from` to `to` in 2 s and jumps back,
  // for ever.
  void HintMoveIndigation(eng::Vec2 from, eng::Vec2 to);
  // The tap hint at the open step's tap-hint position; the busy flag clears 0.7 s later, so a
  // fresh drop is not poured by the finger that dropped it.
  void HandHintTap();
  // The same at `at` (layer coordinates), for a hint that is not in the step table.
  void HandHintTapAt(eng::Vec2 at);

  // --- State, for the panel and for tests ------------------------------------------------
  SettingPanel* panel() const { return panel_; }
  int stepCounter() const { return step_; }
  int dragMode() const { return dragMode_; }
  bool isBusy() const { return busy_; }
  // While the background's 1.2 s delay runs, touches do nothing.
  bool isEntryGuardRunning() const;
  // The step table, for tests and tools that walk a station.
  const std::vector<StationStep>& steps() const { return steps_; }

  // Stops the station's looping effects as its scene leaves the screen.
  void onExit() override;

 protected:
  // Whether the station also listens for keys: the first station does, to ignore the back key.
  enum class Keys { None, IgnoreBack };

  // --- Building, in this order ---------------------------------------------------------------
  // Layer, WhichLevel, the panel (z 20), then with the kitchen backdrop the background with its
  // 1.2 s entry guard, the table and their wide-screen squeeze. A station with a backdrop of its
  // own builds it and hands its background to GuardTouchesWith().
  enum class Backdrop { Kitchen, Own };
  bool initStation(int whichLevel, Backdrop backdrop = Backdrop::Kitchen);
  // `background` runs the 1.2 s delay that keeps touches away when the station opens.
  void GuardTouchesWith(eng::Sprite* background);
  // The station's content: sprites through AddSprite (game/app/AddSprite.h), and a stopped
  // particle system on `parent`. On the layer, positions come from the placement words; on
  // another node, in its unscaled coordinates.
  eng::ParticleSystem* AddParticles(eng::Node* parent, const std::string& file, eng::Vec2 at, float scale,
                                    int z = 0, float rotation = 0.0f);
  // The guide nodes every tool station has (hands, drop marker, sparkle, confetti), at the
  // station's places, in the usual building order.
  void AddDragHintHand(eng::Vec2 at, int z = 12);
  void AddTapHintHand(eng::Vec2 at);
  void AddDropMarker(eng::Vec2 at, float scale);
  void AddToolDoneSparkle(eng::Vec2 at);
  void AddConfetti();
  // The step table and the one drag-hint target, in touch-test order. Rows may share a step (a
  // box of packets); the table is fixed once set, since running actions keep pointers to rows.
  void SetSteps(std::vector<StationStep> steps, Spot dragHintTarget);
  // A delay of `seconds`, then the first cue: ItemAtion() and the drag hint of step 1.
  void StartFirstCue(float seconds = 1.0f);
  // The touch listener bound to TouchDown / TouchMove / TouchUp (and the key listener), input on.
  void ListenForTouches(Keys keys = Keys::None);

  // --- Touch handlers: the conventions; a station overrides one and calls the pieces -------
  virtual bool TouchDown(eng::Touch* touch);
  virtual void TouchMove(eng::Touch* touch);
  virtual void TouchUp(eng::Touch* touch);

  // --- The pieces ---------------------------------------------------------------------------
  // False during the entry guard; otherwise the touch point is stored (layer coordinates).
  bool ReadTouch(eng::Touch* touch);
  // The first row, in table order, whose visible item contains the touch point (in the item's
  // parent's space) at the open step while the station is not busy; nullptr when none.
  StationStep* StepItemUnderTouch();
  // A touched item: its sound, busy, and the tap pour when it is placed, else the pick-up.
  void TouchStepItem(StationStep& row);
  void PickUp(StationStep& row);
  // Drag with shadow of the row being dragged, with the drop test; true when it dropped.
  bool DragWithShadow();
  // The drop test: the 5 x 5 probe at the touch point meets the drop marker.
  bool ProbeMeetsDropMarker() const;
  void Drop(StationStep& row);
  void RunTapPour(StationStep& row);
  // A press-once button (a stove knob): busy, its click, a squeeze to 0.9 and back in 0.4 s, the
  // tap hint away, and `usedTag` on the button, by which the station knows it is used.
  void PressOnce(eng::Sprite* button, int usedTag);
  // The shape every tool's own sequence shares with the tap pour. After `wait` the tool tilts to
  // `angle` in `tiltSeconds`; its stream and its sound start, with `onStart`; `work` runs (the
  // pouring, shaking or mixing itself); the stream and every effect stop; 0.5 s later it
  // straightens in `straightenSeconds`; tool done; it leaves to the left at height `exitY` in
  // 0.5 s; then `then` runs (the step advance when empty).
  struct ToolSequence {
    float wait = 0.0f;
    float angle = 0.0f;
    float tiltSeconds = 0.2f;
    eng::ParticleSystem* stream = nullptr;
    const char* sound = nullptr;
    bool loopSound = false;
    std::function<void()> onStart = {};
    std::vector<eng::FiniteActionPtr> work = {};
    float straightenSeconds = 0.0f;
    float exitY = 0.0f;
    std::vector<eng::FiniteActionPtr> then = {};
  };
  eng::FiniteActionPtr ToolAction(ToolSequence tool);
  // The salt shake, a tool sequence three stations share: 0.3 s after the drop the bottle tips to
  // -150 with its stream and "SaltSound 2.mp3", shakes from `down` to `up` and back three times
  // (0.3 s a leg), and ends as every tool does, leaving at height `exitY`. `onStart` and `then`
  // as in ToolSequence.
  void SaltShake(eng::Sprite* bottle, eng::ParticleSystem* stream, Spot down, Spot up, float exitY,
                 std::function<void()> onStart = {}, std::vector<eng::FiniteActionPtr> then = {});
  // The spoon's stir, a sequence two stations share: 0.5 s after the drop its looping
  // "SliceGlanderSound.mp3" starts and `thickens` fills in over 4.1 s; the spoon goes three
  // rounds of the pan (0.3 s a leg); the loop ends with `stopped`; the spoon stands 150 above
  // the drop, tool done 0.5 s later, and it leaves to the left in 0.5 s, further than the other
  // tools since it is long, sinking back to the drop's height on the way; then `then` runs.
  void Stir(eng::Node* spoon, eng::Node* thickens, eng::Vec2 dropAt, std::function<void()> stopped,
            std::function<void()> then);
  // A content layer filling in: it waits 0.3 s, then fades in over `seconds`.
  static void FillIn(eng::Node* content, float seconds = 1.7f);
  // Sparkle, "PARTICLE2.mp3" and a praise voice.
  void ToolDone();
  // Busy clear, the next step, its cue and its drag hint.
  void StepAdvance();
  // The drag hint of the open step, when it has one.
  void RestartDragHint();
  // The tap-hint hand shows 0.5 s from now, where it stands, and taps for ever.
  void TapHandTaps();
  // The dragged row goes back where it was picked up and its cue restarts (its afterReturn, if
  // set).
  void ReturnToStart(StationStep& row);
  // "ViewComplateSound.mp3", the confetti, the next button.
  void Complete();
  void Wobble(eng::Node* item, float degrees = 10.0f, float seconds = 1.0f);

  StationStep* Step(int step);
  // The row PickUp took, while its drag runs (rows may share a drag mode: a box of packets).
  StationStep* DraggedStep();
  eng::Node* CarriedNode(const StationStep& row) const;
  // Effects, once, at pitch 1, pan 0, gain 1.
  static unsigned PlaySound(const char* file);
  // A looping effect of this station's (the blender, a stir): it stops when the station's scene
  // goes, however the child leaves it (home, next), as well as where the station ends it.
  unsigned PlayLoop(const char* file);
  static void StopAllSounds();

  // --- Common members -----------------------------------------------------------------------
  SettingPanel* panel_ = nullptr;
  eng::Sprite* background_ = nullptr;
  eng::Sprite* table_ = nullptr;
  eng::Vec2 touchPoint_;
  int step_ = 1;
  int dragMode_ = 0;
  bool busy_ = false;
  eng::Vec2 startPosition_;
  std::vector<unsigned> loopingEffects_;
  eng::Sprite* dragHint_ = nullptr;
  eng::Sprite* tapHint_ = nullptr;
  eng::Sprite* dropMarker_ = nullptr;
  eng::ParticleSystem* toolDone_ = nullptr;
  eng::ParticleSystem* confetti_ = nullptr;
  std::vector<StationStep> steps_;
  StationStep* dragged_ = nullptr;  // the row PickUp took last; see DraggedStep()
  Spot dragHintTarget_;
  int dragZ_ = 10;  // z of a dragged item, unless its row says otherwise
};

template <class T>
std::shared_ptr<eng::Scene> Station::createStationScene() {
  auto scene = eng::Scene::create();
  if (auto layer = eng::makeNode<T>()) scene->addChild(layer);
  return scene;
}
