// The dough slicing station, for the dishes whose pasta is cut by hand (dishes 2 and 5): the
// child rolls the dough ball out into a sheet, stamps five shapes out of it with the cutter,
// lifting the cutter after each stamp, then taps the five shapes. Built on the station skeleton
// without a wobble cue: its step table holds the rolling pin and the cutter (picked up by the
// skeleton); what is its own is the content, the rolling, the stamping and the tapping, and the
// two hints HintAnimation and TapHintAnimation.
// Positions are layer coordinates (design units on the visible area), times seconds. Every node
// belongs to the layer's scene graph; the members are raw pointers into it.
#pragma once

#include <array>
#include <memory>

#include "engine/base/Geometry.h"
#include "game/stations/Station.h"

namespace eng {
class Scene;
class Sprite;
}  // namespace eng

class View_2_1 : public Station {
 public:
  static constexpr int kCuts = 5;

  static std::shared_ptr<eng::Scene> createScene();
  bool init() override;
  ~View_2_1() override;

  // The drag hint of the open step: a stroke down over the dough at step 1; at step 2 the busy
  // flag clears and the hand shows the way from the cutter onto the sheet; nothing after that.
  void HintAnimation();
  // The tapping hand at `point` (layer coordinates), shown 0.5 s later; the busy flag clears
  // 0.7 s after the call, so the finger that stamped or tapped cannot act again at once.
  void TapHintAnimation(eng::Vec2 point);

  // --- State, for tests ---------------------------------------------------------------------
  // Lifted cutters (1..5), then tapped shapes (6..10).
  int cutCounter() const { return cutCounter_; }

 private:
  // Drag modes, which are also the steps: the rolling pin at step 1, the cutter at step 2.
  enum Drag { kNoDrag = 0, kFlatteningTool = 1, kCutter = 2 };

  void BuildContent();
  void BuildSteps();

  bool TouchDown(eng::Touch* touch) override;
  void TouchMove(eng::Touch* touch) override;
  void TouchUp(eng::Touch* touch) override;

  // One move of the flattening tool: the rubbing sound, then at most one change of the dough.
  void Roll();
  void PaceRubbingSound();
  void RollingDone();
  // One move of the cutter: the first free cut point under the finger is stamped.
  void Stamp();
  void LiftCutter();
  // The held cutter slides back to where it was taken and the waiting cutter shows again; 0.3 s
  // later the station frees, with the drag hint when `withHint`.
  void CutterBackToWait(bool withHint);
  void TapShape(int k);
  void Completion();
  void HideOutlines();
  bool IsStamped(int k) const;

  eng::Sprite* soundPacer_ = nullptr;  // hidden; its running delay spaces the rubbing sound
  eng::Sprite* plate_ = nullptr;
  eng::Sprite* dough_ = nullptr;
  eng::Sprite* firstSheet_ = nullptr;
  eng::Sprite* finalSheet_ = nullptr;      // its tag counts the growth steps, from -1 up to 9
  eng::Sprite* flatteningTool_ = nullptr;  // the rolling pin
  eng::Sprite* shapeCutter_ = nullptr;
  std::array<eng::Sprite*, kCuts> outlines_{};
  std::array<eng::Sprite*, kCuts> shapes_{};
  eng::Sprite* heldCutter_ = nullptr;  // the cutter seen from above, under the finger or on a cut
  int cutCounter_ = 0;
};
