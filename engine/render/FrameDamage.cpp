#include "engine/render/FrameDamage.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/texture/Texture.h"

namespace eng {
namespace {

// How far ahead the comparison looks for a command that has not changed but was moved up or
// down the list by commands added or taken away before it.
constexpr std::size_t kLookAhead = 48;

std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h;
}
std::uint64_t bits(double v) { return std::bit_cast<std::uint64_t>(v); }
std::uint64_t bits(float v) { return std::bit_cast<std::uint32_t>(v); }

}  // namespace

FrameDamage::Entry FrameDamage::entryFor(const DrawCommand& c) {
  Entry e;
  e.command = c;
  if (c.texture) {
    e.textureId = c.texture->id();
    e.textureVersion = c.texture->version();
  }
  // The hash is only a quick way to tell entries apart. The source rectangle, anchor and outline
  // are not mixed in, so equal hashes prove nothing until same() has compared the fields.
  std::uint64_t h = mix(static_cast<std::uint64_t>(c.kind), static_cast<std::uint64_t>(c.op));
  h = mix(h, static_cast<std::uint64_t>(static_cast<std::uint32_t>(c.box.x0)) << 32 |
                 static_cast<std::uint32_t>(c.box.y0));
  h = mix(h, static_cast<std::uint64_t>(static_cast<std::uint32_t>(c.box.x1)) << 32 |
                 static_cast<std::uint32_t>(c.box.y1));
  h = mix(mix(h, e.textureId), e.textureVersion);
  for (double m : c.inverse) h = mix(h, bits(m));
  h = mix(h, static_cast<std::uint64_t>(c.alpha) << 24 | static_cast<std::uint64_t>(c.tint.r) << 16 |
                 static_cast<std::uint64_t>(c.tint.g) << 8 | c.tint.b);
  h = mix(h, static_cast<std::uint64_t>(c.red) << 48 | static_cast<std::uint64_t>(c.green) << 32 |
                 static_cast<std::uint64_t>(c.blue) << 16 | c.alpha16);
  e.hash = h;
  return e;
}

bool FrameDamage::same(const Entry& x, const Entry& y) {
  if (x.hash != y.hash || x.textureId != y.textureId || x.textureVersion != y.textureVersion) return false;
  const DrawCommand& a = x.command;
  const DrawCommand& b = y.command;
  if (a.kind != b.kind || a.op != b.op || !(a.box == b.box) || a.srcX != b.srcX || a.srcY != b.srcY ||
      a.srcW != b.srcW || a.srcH != b.srcH || a.anchorX != b.anchorX || a.anchorY != b.anchorY ||
      a.axisAligned != b.axisAligned || a.alpha != b.alpha || !(a.tint == b.tint) || a.red != b.red ||
      a.green != b.green || a.blue != b.blue || a.alpha16 != b.alpha16 ||
      a.outline.size() != b.outline.size())
    return false;
  for (int i = 0; i < 6; ++i) {
    // Bit patterns rather than values: 0.0 and -0.0 count as different, which at worst redraws too
    // much, and a NaN equals itself.
    if (bits(a.inverse[i]) != bits(b.inverse[i])) return false;
  }
  for (int i = 0; i < a.outline.size(); ++i) {
    if (bits(a.outline[i].x) != bits(b.outline[i].x) || bits(a.outline[i].y) != bits(b.outline[i].y))
      return false;
  }
  return true;
}

void FrameDamage::reset() {
  last_.clear();
  settled_ = 0;
  width_ = height_ = -1;
}

void FrameDamage::damage(const PixelBox& box) {
  if (box.isEmpty()) return;
  const int c0 = box.x0 / kTile, c1 = (box.x1 - 1) / kTile;
  const int r0 = box.y0 / kTile, r1 = (box.y1 - 1) / kTile;
  for (int r = r0; r <= r1 && r < rows_; ++r) {
    std::uint8_t* row = tiles_.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(columns_);
    const int count = std::min(c1, columns_ - 1) - c0 + 1;
    std::memset(row + c0, 1, static_cast<std::size_t>(count));
  }
}

void FrameDamage::compare(const std::vector<DrawCommand>& commands, int width, int height) {
  next_.clear();
  next_.reserve(commands.size());
  for (const DrawCommand& c : commands) next_.push_back(entryFor(c));
  rects_.clear();
  settled_ = 0;
  // After reset() the stored size is -1 x -1, so a real frame size always takes this branch.
  if (width != width_ || height != height_) {
    width_ = width, height_ = height;
    // Rounded up so that a partly filled tile at the right or bottom still counts: a width of 20
    // gives 3 columns.
    columns_ = (width + kTile - 1) / kTile, rows_ = (height + kTile - 1) / kTile;
    tiles_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), 0);
    if (width > 0 && height > 0) rects_.push_back({0, 0, width, height});
    last_.swap(next_);
    return;
  }

  // Walks both lists, pairing commands that are the same in the same order. Whatever cannot
  // be paired damages its box: a pixel outside every such box is covered by paired commands
  // only, in the same order in both frames.
  std::fill(tiles_.begin(), tiles_.end(), 0);
  std::size_t i = 0, j = 0;
  const std::size_t n = last_.size(), m = next_.size();
  while (i < n && j < m && same(last_[i], next_[j])) ++i, ++j;
  // Taken before the search below moves i and j on, since only the unbroken run of equal commands
  // at the front counts as settled.
  settled_ = static_cast<int>(i);
  auto findAhead = [](const std::vector<Entry>& list, std::size_t from, const Entry& wanted) {
    const std::size_t end = std::min(list.size(), from + kLookAhead);
    for (std::size_t k = from; k < end; ++k) {
      if (same(list[k], wanted)) return k;
    }
    // The list's size stands for "not found", which the caller compares with n or m.
    return list.size();
  };
  while (i < n && j < m) {
    if (same(last_[i], next_[j])) {
      ++i, ++j;
      continue;
    }
    // Last frame A B C against this frame B C: B is found one step ahead in the old list and A
    // nowhere in the new one, so A is damaged as gone, and B and C then pair up.
    const std::size_t inLast = findAhead(last_, i + 1, next_[j]);
    const std::size_t inNext = findAhead(next_, j + 1, last_[i]);
    // Neither command turns up ahead, so one has replaced the other: both boxes are damaged and
    // both lists move on.
    if (inLast == n && inNext == m) {
      damage(last_[i++].command.box);
      // When both are found ahead, the shorter skip wins. For A B turned into B A the distances
      // tie at 1: the old A is damaged, B pairs, and the new A is damaged by the loop after this
      // one.
      damage(next_[j++].command.box);
    } else if (inNext == m || (inLast != n && inLast - i <= inNext - j)) {
      while (i < inLast) damage(last_[i++].command.box);  // gone from this frame
    } else {
      while (j < inNext) damage(next_[j++].command.box);  // new in this frame
    }
  }
  while (i < n) damage(last_[i++].command.box);
  while (j < m) damage(next_[j++].command.box);
  joinTiles();
  last_.swap(next_);
}

// Runs of damaged tiles along each row of tiles; a run that continues one of the row above with
// the same ends grows that rectangle downwards. The rectangles never overlap.
void FrameDamage::joinTiles() {
  struct Open {
    int c0, c1, r0;
    bool continued;
  };
  std::vector<Open> open, still;
  auto close = [&](const Open& o, int r1) {
    rects_.push_back(
        {o.c0 * kTile, o.r0 * kTile, std::min(o.c1 * kTile, width_), std::min(r1 * kTile, height_)});
  };
  for (int r = 0; r <= rows_; ++r) {
    for (Open& o : open) o.continued = false;
    still.clear();
    if (r < rows_) {
      const std::uint8_t* row =
          tiles_.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(columns_);
      for (int c = 0; c < columns_;) {
        if (!row[c]) {
          // Most of a row is undamaged: passed over eight tiles at a time.
          std::uint64_t eight = 0;
          if (c + 8 <= columns_ && (std::memcpy(&eight, row + c, 8), eight == 0)) {
            c += 8;
          } else {
            ++c;
          }
          continue;
        }
        const int c0 = c;
        while (c < columns_ && row[c]) ++c;
        auto it =
            std::find_if(open.begin(), open.end(), [&](const Open& o) { return o.c0 == c0 && o.c1 == c; });
        if (it != open.end()) {
          it->continued = true;
          still.push_back(*it);
        } else {
          still.push_back({c0, c, r, true});
        }
      }
    }
    for (const Open& o : open) {
      if (!o.continued) close(o, r);
    }
    open.swap(still);
  }
}

}  // namespace eng
