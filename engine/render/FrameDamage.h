// What changed between two frames of draw commands, as rectangles of frame pixels: a command
// that moved, faded, changed picture (or whose picture's pixels changed), appeared, went away
// or changed places with another damages its box in both frames. Everything outside the
// rectangles is composed from the same commands in the same order, so it is the same pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/DrawCommand.h"

namespace eng {

class FrameDamage {
 public:
  // Damage is gathered on a grid of tiles this many pixels wide and high, then joined into
  // rectangles. Each command is redrawn in one call clipped to all the rectangles it meets, so
  // a rectangle costs little beyond its pixels: fine tiles keep a confetti shower's damage near
  // the confetti (with 32-pixel tiles it took 40 % of the screen, with 8 pixels 14 %).
  static constexpr int kTile = 8;

  // Compares `commands` (this frame, in drawing order) with the frame given last time and
  // keeps them for the next comparison. The first frame, or one of another size, damages all.
  void compare(const std::vector<DrawCommand>& commands, int width, int height);
  // Forgets the last frame: the next comparison damages the whole frame.
  void reset();

  // Disjoint rectangles covering every pixel that may differ; empty when nothing changed.
  const std::vector<PixelBox>& rects() const { return rects_; }
  // How many of this frame's first commands are the same as last frame's first ones, in the
  // same places (0 after a first frame).
  int settled() const { return settled_; }

 private:
  // A command as it was drawn: its picture by identity and version rather than by address,
  // since a picture freed and another made at the same address must not compare equal.
  struct Entry {
    DrawCommand command;
    std::uint64_t textureId = 0;
    std::uint64_t textureVersion = 0;
    std::uint64_t hash = 0;
  };
  static Entry entryFor(const DrawCommand& command);
  static bool same(const Entry& a, const Entry& b);
  void damage(const PixelBox& box);
  void joinTiles();

  std::vector<Entry> last_;
  std::vector<Entry> next_;
  int width_ = -1, height_ = -1;
  int columns_ = 0, rows_ = 0;
  int settled_ = 0;
  std::vector<std::uint8_t> tiles_;
  std::vector<PixelBox> rects_;
};

}  // namespace eng
