// The settled bottom of the frame: what the first commands of a frame compose to while they
// stay the same from frame to frame (the clear, the background, the table, the furniture of a
// station), kept in a picture of the frame's size. A changed region is then redrawn by copying
// the backdrop into it and drawing only the commands above it, instead of every layer from the
// clear up. The picture is filled lazily, tile by tile, where a frame first needs it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/DrawCommand.h"

namespace eng {

class Backdrop {
 public:
  // Fewer leading commands than this are cheaper to draw than to copy.
  static constexpr int kMinLayers = 2;
  // The settled commands must stay longer than the backdrop's for this many frames before it
  // starts again with them: what it holds is lost when it does.
  static constexpr int kGrowAfterFrames = 30;

  // Given how many leading commands of this frame are the same as last frame's (in the same
  // places), says how many of them the backdrop holds: 0 when it is not worth keeping. The
  // grid is `tile` pixels a side, the frame `width` x `height`.
  int update(int settled, int width, int height, int tile);
  // Forgets what it holds (the next frame may be compared with nothing); keeps the memory.
  void reset();
  // Forgets what it holds and gives its memory back.
  void release();

  // Of `rects` (disjoint, on the tile grid), the parts the backdrop does not hold yet, which are
  // counted as held from now on: the caller draws the backdrop's commands there this frame.
  const std::vector<PixelBox>& missing(const std::vector<PixelBox>& rects);
  std::uint32_t* pixels() { return pixels_.data(); }

 private:
  std::vector<std::uint32_t> pixels_;
  std::vector<std::uint8_t> held_;  // per tile
  std::vector<PixelBox> missing_;
  int width_ = 0, height_ = 0, tile_ = 1, columns_ = 0, rows_ = 0;
  int layers_ = 0;
  int longerFor_ = 0;  // frames in a row the settled commands outnumbered the held ones
  bool holdsAny_ = false;
};

}  // namespace eng
