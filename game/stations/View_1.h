// The first station, dough mixing: flour, salt, oil, milk and water go into the mixing bowl one
// after another, then the hand blender mixes the dough. Built on the station skeleton; what is its
// own is the content, the step table, the salt shake and the blending.
#pragma once

#include <memory>

#include "engine/base/Geometry.h"
#include "game/stations/Station.h"

namespace eng {
class ParticleSystem;
class Scene;
class Sprite;
}  // namespace eng

class View_1 : public Station {
 public:
  static std::shared_ptr<eng::Scene> createScene();
  bool init() override;
  ~View_1() override;

 private:
  void BuildContent();
  void BuildSteps();
  // Step 6 works by itself: three passes round the bowl, the blender sound looping meanwhile.
  void Blending(eng::Vec2 dropAt);

  eng::Sprite* bowl_ = nullptr;
  eng::Sprite* bowlShadow_ = nullptr;
  eng::Sprite* flourLayer_ = nullptr;
  eng::Sprite* saltLayer_ = nullptr;
  eng::Sprite* oilLayer_ = nullptr;
  eng::Sprite* milkLayer_ = nullptr;
  eng::Sprite* waterLayer_ = nullptr;
  eng::Sprite* doughLayer_ = nullptr;
  eng::Sprite* bowlFront_ = nullptr;
  eng::Sprite* oilBottle_ = nullptr;
  eng::ParticleSystem* oilStream_ = nullptr;
  eng::Sprite* oilShadow_ = nullptr;
  eng::Sprite* flourBowl_ = nullptr;
  eng::ParticleSystem* flourStream_ = nullptr;
  eng::Sprite* flourInBowl_ = nullptr;
  eng::Sprite* flourShadow_ = nullptr;
  eng::Sprite* jug_ = nullptr;
  eng::ParticleSystem* waterStream_ = nullptr;
  eng::Sprite* jugShadow_ = nullptr;
  eng::Sprite* milkBottle_ = nullptr;
  eng::ParticleSystem* milkStream_ = nullptr;
  eng::Sprite* milkShadow_ = nullptr;
  eng::Sprite* saltBottle_ = nullptr;
  eng::ParticleSystem* saltStream_ = nullptr;
  eng::Sprite* saltShadow_ = nullptr;
  eng::Sprite* standBlender_ = nullptr;
  eng::Sprite* standBlenderShadow_ = nullptr;
  eng::Sprite* handBlender_ = nullptr;
  eng::Sprite* blenderHand_ = nullptr;
};
