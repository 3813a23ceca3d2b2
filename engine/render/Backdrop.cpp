/*
 * Tracks which grid tiles of a frame-sized picture are already drawn, and for how many leading
 * commands. Each frame update() must come first: it fixes the grid and the layer count that
 * missing() relies on. missing() then marks tiles as held, which freezes that count for later
 * updates.
 */
#include "engine/render/Backdrop.h"

#include <algorithm>

namespace eng {

void Backdrop::reset() {
  std::fill(held_.begin(), held_.end(), 0);
  holdsAny_ = false;
  layers_ = 0;
  longerFor_ = 0;
}

void Backdrop::release() {
  reset();
  // Swapping with an empty vector frees the capacity, which clear() would keep.
  std::vector<std::uint32_t>().swap(pixels_);
  std::vector<std::uint8_t>().swap(held_);
  width_ = height_ = columns_ = rows_ = 0;
}

int Backdrop::update(int settled, int width, int height, int tile) {
  if (width != width_ || height != height_ || tile != tile_) {
    release();
    width_ = width, height_ = height, tile_ = std::max(tile, 1);
    // Rounded up so a partial tile counts: width 100 with tile 32 gives 4 columns.
    columns_ = (width + tile_ - 1) / tile_, rows_ = (height + tile_ - 1) / tile_;
  }
  if (settled < layers_) {
    // One of the commands it holds changed: what it holds is wrong now.
    reset();
  } else if (settled > layers_ && holdsAny_) {
    if (++longerFor_ >= kGrowAfterFrames) reset();
  } else {
    longerFor_ = 0;
  }
  // Held tiles were drawn with layers_ commands, so the count changes only while none is held:
  // with 3 held and 5 settled, 3 is returned until the 30th such frame in a row.
  if (!holdsAny_) layers_ = settled;
  if (layers_ < kMinLayers || width_ <= 0 || height_ <= 0) return 0;
  if (pixels_.empty()) {
    pixels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
    held_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), 0);
  }
  return layers_;
}

const std::vector<PixelBox>& Backdrop::missing(const std::vector<PixelBox>& rects) {
  missing_.clear();
  const PixelBox frame{0, 0, width_, height_};
  auto tileBox = [&](int column, int row) {
    // Clipped to the frame, so a rectangle ending at its edge can still complete a partial tile.
    return PixelBox{column * tile_, row * tile_, (column + 1) * tile_, (row + 1) * tile_}.intersect(frame);
  };
  for (const PixelBox& r : rects) {
    if (r.isEmpty()) continue;
    const int c0 = r.x0 / tile_, c1 = std::min((r.x1 + tile_ - 1) / tile_, columns_);
    const int r0 = r.y0 / tile_, r1 = std::min((r.y1 + tile_ - 1) / tile_, rows_);
    for (int row = r0; row < r1; ++row) {
      std::uint8_t* held = held_.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_);
      for (int c = c0; c < c1;) {
        if (held[c]) {
          ++c;
          continue;
        }
        const int from = c;
        // Neighbouring missing tiles of a row join into one box.
        for (; c < c1 && !held[c]; ++c) {
          // A tile counts as held only once all of it is drawn: a rectangle off the grid
          // leaves its edge tiles to be drawn again.
          if (tileBox(c, row).intersect(r) == tileBox(c, row)) held[c] = 1;
        }
        const PixelBox box = PixelBox{from * tile_, row * tile_, c * tile_, (row + 1) * tile_}.intersect(r);
        if (!box.isEmpty()) missing_.push_back(box);
      }
    }
  }
  if (!missing_.empty()) holdsAny_ = true;
  return missing_;
}

}  // namespace eng
