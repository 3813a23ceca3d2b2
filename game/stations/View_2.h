// The pasta shape machine, for the dishes the machine shapes (MachineInt 1, 3, 4 or 6): the
// dough goes from its plate into the hopper, the On button starts the machine, and the dish's
// pasta comes out, twenty falling pieces or one long strand, building up on the plate.
// Built on the station skeleton without a wobble cue; its hints come from HintAnimation(), and
// its step moves on at the drop itself, in the move handler. Positions are layer coordinates,
// times seconds, angles degrees; every node is owned by the layer.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "game/stations/Station.h"

namespace eng {
class Scene;
class Sprite;
class Touch;
}  // namespace eng

class View_2 : public Station {
 public:
  // The dish drawn when MachineInt names no dish of the machine (an error line says so).
  static constexpr int kFallbackDish = 3;
  // The falling pieces a piece dish spits out, and every how many a plate picture appears.
  static constexpr int kPieces = 20;
  static constexpr int kPiecesPerPlatePicture = 4;

  // One row of the dish table: the plate pictures and what the machine makes (View_2.cpp).
  struct Dish;

  static std::shared_ptr<eng::Scene> createScene();
  bool init() override;
  ~View_2() override;
  // The pictures of the chosen dish (MachineInt) the station shows from its first frame.
  static std::vector<std::string> PicturesOfTheDish();

  // The hint of the open step: step 1 the drag hint from the dough to the hopper (1 s a pass,
  // shown once), step 2 the tap hint by the On button, which also frees the station 0.7 s later.
  // The time step the scheduler passes is not used.
  void HintAnimation(float dt = 0.0f);
  // One beat of the machine's output: a falling piece for the piece dishes, the whole strand for
  // the strand dishes. The time step the scheduler passes is not used.
  void ShapeMachineAnimation(float dt = 0.0f);

  // --- State, for tests ----------------------------------------------------------------------
  // The dish on show (MachineInt, or the fallback when MachineInt is not a machine dish).
  int dish() const { return dish_; }
  int pieceCounter() const { return pieceCounter_; }

 private:
  void BuildContent();
  void BuildSteps();

  bool TouchDown(eng::Touch* touch) override;

  // The dough lands in the hopper: praise, step 2, and the tap hint half a second later.
  void DoughInHopper();
  void PressOn();
  void FallingPiece();
  void GrowStrand();
  void Completion();

  const Dish* dishRow_ = nullptr;
  int dish_ = kFallbackDish;
  int pieceCounter_ = 0;

  eng::Sprite* machine_ = nullptr;
  eng::Sprite* onButton_ = nullptr;
  eng::Sprite* offButton_ = nullptr;
  eng::Sprite* oilBottle_ = nullptr;
  eng::Sprite* oilShadow_ = nullptr;
  eng::Sprite* milkBottle_ = nullptr;
  eng::Sprite* milkShadow_ = nullptr;
  eng::Sprite* plate_ = nullptr;
  eng::Sprite* dough_ = nullptr;
  eng::Sprite* platePieces_[5] = {};
  eng::Sprite* strand_ = nullptr;  // strand dishes only
};
