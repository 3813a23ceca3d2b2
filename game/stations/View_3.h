// The third station, boiling on the stove: water into the pan, the stove lit, the shaped pasta
// tipped in from its plate, stirred, oil and salt added, one of four packets poured from a box
// that drops in, and the stove switched off. Built on the station skeleton; what is its own is the
// content, the step table, the stove buttons, the box of packets and the sequences that work by
// themselves. Reads MachineInt for the pasta picture; stores nothing.
#pragma once

#include <memory>

#include "engine/base/Geometry.h"
#include "game/stations/Station.h"

namespace eng {
class ParticleSystem;
class Scene;
class Sprite;
class Touch;
}  // namespace eng

class View_3 : public Station {
 public:
  static std::shared_ptr<eng::Scene> createScene();
  bool init() override;
  ~View_3() override;

  // Steps 1, 3, 4, 5 and 6 wobble their tool; step 7 drops the packet box in; step 9 completes
  // the station; steps 2 and 8 (the stove buttons) have no cue of their own but the tap hint.
  void ItemAtion() override;

  // The packet picked last, 1..4; 1 until the child picks one.
  int chosenPacket() const { return chosenPacket_; }

 protected:
  // The stove buttons are tested here; the tools and the packets in their box go through the table.
  bool TouchDown(eng::Touch* touch) override;
  // The box's drag hint may come in after a packet is taken, so a packet drag keeps it hidden.
  void TouchMove(eng::Touch* touch) override;

 private:
  void BuildContent();
  void BuildSteps();

  // --- Departures ------------------------------------------------------------------------------
  // Steps 2 and 8: the knob is pressed once; the flames light (or go out) and 1.5 s later the
  // station moves on.
  void PressStoveButton(eng::Sprite* button, bool lighting);
  // Step 7, when packet k (1..4) is picked from the box: the finger takes it opened, with its
  // pictures and its stream.
  void OpenPacket(int k);
  // Step 7's cue: the box drops in from above the screen and the drag hint follows.
  void SlideThePacketBoxIn();

  // The sequences of the tools that work by themselves once they are on the pan; `dropAt` is
  // where the tool stood when it dropped.
  void TipThePlate(eng::Vec2 dropAt);
  void Stirring(eng::Vec2 dropAt);
  void PacketPour(eng::Vec2 dropAt);

  // --- The station's nodes, in building order ----------------------------------------------------
  eng::Sprite* stove_ = nullptr;
  eng::Sprite* onButton_ = nullptr;
  eng::Sprite* offButton_ = nullptr;
  eng::ParticleSystem* flames_[3] = {};
  eng::Sprite* pan_ = nullptr;
  eng::Sprite* waterLayer_ = nullptr;
  eng::Sprite* pastaInPan_ = nullptr;
  eng::Sprite* secondWaterLayer_ = nullptr;
  eng::Sprite* packetPasta_ = nullptr;
  eng::Sprite* oilLayer_ = nullptr;
  eng::ParticleSystem* bubbles_ = nullptr;
  eng::ParticleSystem* coldWaterPuffs_ = nullptr;
  eng::ParticleSystem* steam_ = nullptr;
  eng::Sprite* panFront_ = nullptr;
  eng::Sprite* oilBottle_ = nullptr;
  eng::ParticleSystem* oilStream_ = nullptr;
  eng::Sprite* oilShadow_ = nullptr;
  eng::Sprite* jug_ = nullptr;
  eng::ParticleSystem* waterStream_ = nullptr;
  eng::Sprite* jugShadow_ = nullptr;
  eng::Sprite* saltBottle_ = nullptr;
  eng::ParticleSystem* saltStream_ = nullptr;
  eng::Sprite* saltShadow_ = nullptr;
  eng::Sprite* spoon_ = nullptr;
  eng::Sprite* spoonShadow_ = nullptr;
  eng::Sprite* plate_ = nullptr;
  eng::Sprite* pastaOnPlate_ = nullptr;
  eng::Sprite* packetBox_ = nullptr;
  eng::Sprite* packets_[4] = {};
  eng::Sprite* heldPacket_ = nullptr;

  // --- The station's own state -------------------------------------------------------------------
  int chosenPacket_ = 1;
  // The stream of the chosen packet, a child of the held packet; nullptr until a packet is picked.
  eng::ParticleSystem* packetStream_ = nullptr;
};
