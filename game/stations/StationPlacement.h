// The words every station places its nodes with: plain, lowered, half-raised, button, off-stage
// and exit left, plus the tags and counts the stations share. Points are design units, mapped
// onto the visible area when they are used (the screen globals are only known after launch, so a
// table of Spots may be written at file scope and read later).
#pragma once

#include <cstdint>
#include <memory>

#include "engine/base/Geometry.h"

namespace eng {
class MoveTo;
}

// A dropped item waiting for its tap carries this tag.
inline constexpr int kPlacedTag = 10;
// "For ever" in the stations' timed actions: the largest 32-bit repeat count.
inline constexpr std::uint32_t kForEver = 4294967295u;
// The sound of a tool touched at its step.
inline constexpr const char* kTapSound = "TapSound.mp3";

enum class Placement {
  Plain,       // DesignPoint(x, y)
  Lowered,     // DesignPoint(x, y), LongdeviceScaleYDiff lower
  HalfRaised,  // DesignPoint(x, y), half of LongdeviceScaleYDiff higher
  Button,      // DesignPoint(x, y), half of LongdeviceScaleXDiff to the left, half of the y diff higher
  OffStage,    // (100000, 100000), not mapped: out of sight and out of every touch test
};

// A point of the design space with the word that places it.
struct Spot {
  Placement placement = Placement::OffStage;
  float x = 0.0f;
  float y = 0.0f;

  // Where it lands on the current screen (layer coordinates).
  eng::Vec2 point() const;
  bool isOffStage() const { return placement == Placement::OffStage; }
};

constexpr Spot plain(float x, float y) { return {Placement::Plain, x, y}; }
constexpr Spot lowered(float x, float y) { return {Placement::Lowered, x, y}; }
constexpr Spot halfRaised(float x, float y) { return {Placement::HalfRaised, x, y}; }
constexpr Spot button(float x, float y) { return {Placement::Button, x, y}; }
inline constexpr Spot kOffStage{};

// The mapped points, for code that places a node at once.
inline eng::Vec2 Plain(float x, float y) { return plain(x, y).point(); }
inline eng::Vec2 Lowered(float x, float y) { return lowered(x, y).point(); }
inline eng::Vec2 HalfRaised(float x, float y) { return halfRaised(x, y).point(); }
inline eng::Vec2 Button(float x, float y) { return button(x, y).point(); }
inline constexpr eng::Vec2 kOffStagePoint{100000.0f, 100000.0f};

// Exit left: a move to the x of DesignPoint(-200, 0) at height `y` (the height the node had when
// its sequence was built), over `seconds`.
std::shared_ptr<eng::MoveTo> ExitLeft(float seconds, float y);
