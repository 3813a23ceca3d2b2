// Pictures that stay put, scaled once: a picture drawn scaled (unturned) with the same mapping
// onto the same box in two frames running gets a copy of itself already resampled to that box,
// and is composited from the copy, untransformed, until it moves, turns, changes its pixels or
// goes away. The copy holds exactly the samples the scaled composite would take (the same
// mapping, measured from the same corner), so the frame comes out the same to the byte; its
// opacity, tint and blend still apply when it is composited, so a fade keeps it. Owned by the
// software renderer; the bands fill a new copy's rows and read ready ones.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/render/DrawCommand.h"
#include "engine/texture/PixelBuffer.h"

namespace eng {

struct ScaledCopy {
  enum class State : std::uint8_t {
    Filling,  // this frame's bands sample the picture into it as they draw
    Ready,    // every row holds its samples
  };
  PixelBuffer pixels;  // width x height, rows of width words
  int width = 0, height = 0;
  State state = State::Filling;
  // Set by any band that filled a pixel short of opaque; an opaque copy laid OVER at full
  // opacity is simply copied.
  std::atomic<bool> translucent{false};
  bool usedThisFrame = false;
};

// A picture drawn from a ready, opaque copy OVER at full opacity without a tint: laid on as a
// plain copy, it replaces every pixel it covers.
bool replacesItsBox(const DrawCommand& command);

class ScaledCopies {
 public:
  // Pictures smaller than this on screen cost pixman little more scaled than copied.
  static constexpr int kMinPixels = 32 * 32;

  // At most this many pixels of copies, kept and spare together (0 turns copies off and frees
  // them). At the bound a picture that would pass it is drawn scaled, as before, until others
  // go away.
  void setBudget(std::size_t pixels);
  std::size_t budget() const { return budget_; }

  // Gives a picture command its copy, if it has stayed put since the last frame and the budget
  // has room; a new copy is filled by the draw that follows.
  void assign(DrawCommand& command);
  // At the end of a frame that was drawn: copies filled by it become ready, and copies it did
  // not use are forgotten (their memory kept as a spare for the next, within the budget). A
  // frame left as it was (`drawn` false: nothing changed) leaves them all.
  void endFrame(bool drawn);
  // Forgets every copy and spare (the target changed, or copies were turned off).
  void clear();

  int count() const { return static_cast<int>(copies_.size()); }
  // Pixels held by copies in use and by spares.
  std::size_t pixelsHeld() const { return inUse_ + spareHeld_; }

 private:
  struct Key {
    std::uint64_t textureId = 0, textureVersion = 0;
    int srcX = 0, srcY = 0, srcW = 0, srcH = 0, width = 0, height = 0;
    std::uint64_t inverse[6] = {};
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const;
  };
  struct Spare {
    PixelBuffer pixels;
    std::uint64_t since = 0;  // the frame it was given up in
  };
  static bool candidate(const DrawCommand& command);
  static Key keyOf(const DrawCommand& command);
  PixelBuffer take(std::size_t pixels);

  std::size_t budget_ = 0;
  std::size_t inUse_ = 0, spareHeld_ = 0;
  std::unordered_map<Key, std::unique_ptr<ScaledCopy>, KeyHash> copies_;
  std::unordered_set<Key, KeyHash> seen_, seenNow_;  // candidates of the last frame, of this one
  std::vector<Spare> spares_;
  std::uint64_t frame_ = 0;
};

}  // namespace eng
