// One row of a station's step table: the item the child uses at that step, where the hints point,
// where the item pours, and how it works once it is on the target. A station writes its rows as
// a table, then sets the few fields where a step departs from the shared mechanics.
// Spots are design points with their placement word; nodes are owned by the station's layer.
#pragma once

#include <functional>

#include "engine/base/Geometry.h"
#include "game/stations/StationPlacement.h"

namespace eng {
class Node;
class ParticleSystem;
class Sprite;
}  // namespace eng

// The tap pour of a dropped item: it tips to `angle` (degrees), runs its stream and sound, and
// fills `content` (a layer inside the target, created transparent).
struct TapPour {
  float angle = 0.0f;
  eng::ParticleSystem* stream = nullptr;
  const char* sound = nullptr;
  eng::Node* content = nullptr;
  // The pour's last call-back; empty means the step advance.
  std::function<void()> then = nullptr;
};

struct StationStep {
  // --- The table's columns ------------------------------------------------------------------
  int step = 0;                       // the step counter value the row belongs to
  eng::Sprite* item = nullptr;        // what the child touches; nullptr for a step without one
  eng::Node* shadow = nullptr;        // hidden while the item is dragged; may be nullptr
  const char* pickUpSound = nullptr;  // played when the item is touched; nullptr: silent
  Spot dragHintStart = kOffStage;     // where the drag hint starts; off-stage: no drag hint
  Spot pourAt = kOffStage;            // where a dropped item goes (0.3 s)
  Spot tapHint = kOffStage;           // where the tap hint points; off-stage: no tap hint

  // --- How the item works once it is on the target --------------------------------------
  // A tap pour waits for a tap on the placed item (the default).
  TapPour pour = {};
  // Set for items that work by themselves: started at the drop, with where the dragged node stood
  // at that moment (the finger's x, its y + lift). Its last call-back moves the station on (usually
  // the step advance).
  std::function<void(eng::Vec2 dropAt)> work = nullptr;

  // --- Departures from the shared mechanics (defaults are the conventions) ----------------
  int dragMode = 0;  // the station's drag number; 0: the step number
  // The node under the finger, when it is not the item itself (the hand blender for the stand
  // blender): the item hides meanwhile, and after a return the carried node parks off-stage.
  eng::Sprite* carried = nullptr;
  float floorY = 120.0f;                      // the finger's y is raised to this while dragging
  float lift = 50.0f;                         // how far above the finger the dragged node rides
  int dragZ = -1;                             // z while dragged; -1: the station's drag z
  int restZ = 1;                              // z of the item once it is back from a failed drag
  float wobbleDegrees = 10.0f;                // the cue turns it to +/- this
  float wobbleSeconds = 1.0f;                 // each way
  std::function<void()> onPickUp = nullptr;   // extras when the item is picked up
  std::function<void()> onRestore = nullptr;  // extras when it is back at its start
  // The cue 0.3 s after a return, just before the busy flag clears; empty: the wobble and the
  // drag hint of the open step.
  std::function<void()> afterReturn = nullptr;

  int mode() const { return dragMode != 0 ? dragMode : step; }
};
