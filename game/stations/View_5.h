// The fifth station, plating: the gravy bowl pours over the pasta, then one of four vegetables and
// one of three sauce bottles are chosen from panels that slide in and dragged over the plate. Built
// on the station skeleton; what is its own is the content, the two choice panels, the pick-ups
// from them and the three pours, which start by themselves the moment an item meets the plate.
// Writes vagChoose (1..4) and MasalaChoose (1..3), which the eating table lays out again.
#pragma once

#include <array>
#include <memory>

#include "engine/base/Geometry.h"
#include "game/stations/Station.h"

namespace eng {
class ParticleSystem;
class Scene;
class Sprite;
class Touch;
}  // namespace eng

class View_5 : public Station {
 public:
  static std::shared_ptr<eng::Scene> createScene();
  bool init() override;
  ~View_5() override;

  // The vegetable (1..4) and bottle (1..3) picked last; 0 until one is picked.
  int chosenVegetable() const { return chosenVegetable_; }
  int chosenBottle() const { return chosenBottle_; }

 protected:
  // The bowl is picked from the table, the vegetables and bottles from their panels; each row
  // says how high its item rides the finger.
  bool TouchDown(eng::Touch* touch) override;

 private:
  void BuildContent();
  void BuildSteps();
  // Step 1, 1.0 s after creation: the busy flag clears, the bowl wobbles, the drag hint starts.
  void FirstCue();
  // The panel picks: choice k loads its pictures and a fresh particle onto the dragged node.
  void PickVegetable(int k);
  void PickBottle(int k);
  // The table row of slot k (1..) of the vegetable or the bottle step.
  StationStep& SlotRow(int step, int k);
  // The three pours, started at the drop from where the item stood at that moment.
  void GravyPour(eng::Vec2 dropAt);
  void VegetablePour(eng::Vec2 dropAt);
  void BottlePour(eng::Vec2 dropAt);
  // A panel slides to `to` in 0.5 s with an elastic in-out swing.
  static void SlidePanel(eng::Sprite* panel, Spot to);

  // Plate and its layers, bottom to top.
  eng::Sprite* plate_ = nullptr;
  eng::Sprite* gravyUnder_ = nullptr;
  eng::Sprite* pasta_ = nullptr;
  eng::Sprite* gravyOver_ = nullptr;
  eng::Sprite* vegetableTopping_ = nullptr;
  eng::Sprite* bottleTopping_ = nullptr;
  eng::ParticleSystem* cloud_ = nullptr;
  eng::Sprite* plateRim_ = nullptr;
  // Gravy bowl.
  eng::Sprite* bowl_ = nullptr;
  eng::Sprite* bowlGravy_ = nullptr;
  eng::Sprite* bowlRim_ = nullptr;
  eng::ParticleSystem* gravyStream_ = nullptr;
  eng::Sprite* bowlShadow_ = nullptr;
  // The choice panels and what they hold.
  eng::Sprite* vegetablePanel_ = nullptr;
  std::array<eng::Sprite*, 4> vegetableSlots_{};
  eng::Sprite* bottlePanel_ = nullptr;
  std::array<eng::Sprite*, 3> bottles_{};
  // What the finger carries from the panels; parked off-stage in between.
  eng::Sprite* draggedPlate_ = nullptr;
  eng::Sprite* draggedVegetable_ = nullptr;
  eng::Sprite* draggedBottle_ = nullptr;
  // Made per pick, replacing the one before; children of the dragged plate and bottle.
  eng::ParticleSystem* vegetableParticle_ = nullptr;
  eng::ParticleSystem* bottleParticle_ = nullptr;

  int chosenVegetable_ = 0;
  int chosenBottle_ = 0;
};
