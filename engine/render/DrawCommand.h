// One composite of the software renderer with everything resolved to frame pixels: the
// destination box already cut to the clip in force, the picture's inverse mapping, the pixman
// operator and mask. Bands replay these in any order of rows; nothing in here refers back to a
// node, so a command stays valid for as long as its texture lives (until the frame is flushed).
#pragma once

#include <algorithm>
#include <cstdint>

#include "engine/base/Geometry.h"
#include "engine/render/ConvexOutline.h"

namespace eng {

class Texture;
struct ScaledCopy;

// Half-open box of whole pixels: x0 <= x < x1, y0 <= y < y1.
struct PixelBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

  constexpr bool isEmpty() const { return x1 <= x0 || y1 <= y0; }
  constexpr int width() const { return x1 - x0; }
  constexpr int height() const { return y1 - y0; }
  constexpr PixelBox intersect(const PixelBox& o) const {
    PixelBox r{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    if (r.isEmpty()) return {};
    return r;
  }
  constexpr bool operator==(const PixelBox&) const = default;
};

// What the blend functions of sprites and particle files come down to on premultiplied
// pictures. Skip draws nothing (the (zero, one) pair leaves the frame as it is).
enum class CompositeOp : std::uint8_t { Over, Add, OutReverse, Src, Multiply, Skip };

struct DrawCommand {
  enum class Kind : std::uint8_t {
    Picture,  // a texture through an affine mapping, bilinear
    Fill,     // a solid colour over the whole box (axis-aligned colour layers, clears)
    FillQuad  // a solid colour over a transformed rectangle, anti-aliased edges
  };

  Kind kind = Kind::Picture;
  CompositeOp op = CompositeOp::Over;
  PixelBox box;  // frame pixels, inside the target and the clip

  // Picture: the sampled part of the texture is the sub-image (srcX, srcY, srcW, srcH) in
  // texture pixels. `inverse` maps frame pixel coordinates, taken relative to (anchorX,
  // anchorY), to that sub-image's pixel coordinates (row-major 2x3: u = m0 x + m1 y + m2,
  // v = m3 x + m4 y + m5). Anchoring near the box keeps the numbers inside pixman's 16.16 range.
  const Texture* texture = nullptr;
  int srcX = 0, srcY = 0, srcW = 0, srcH = 0;
  int anchorX = 0, anchorY = 0;
  double inverse[6] = {1, 0, 0, 0, 1, 0};
  // An unturned picture samples its edge pixels padded (sharp edges on the pixel grid, as the
  // box is the quad rounded to whole pixels); a turned one fades to transparent over half a
  // source pixel, which anti-aliases its slanted edges.
  bool axisAligned = false;
  std::uint8_t alpha = 255;  // node opacity
  Color3B tint{255, 255, 255};

  // Fill, FillQuad: premultiplied colour, 16 bits per channel as pixman takes it.
  std::uint16_t red = 0, green = 0, blue = 0, alpha16 = 0;
  // FillQuad: the rectangle's corners in frame pixels, in order around it. A turned Picture:
  // everything in the frame its samples can reach (its quad and soft edge, cut to where the
  // picture has visible pixels); it is composited in strips of rows, each only as wide as the
  // outline within it, so the empty corners of its box cost nothing.
  ConvexOutline outline;

  // A scaled Picture that stayed put: its samples over the box, kept from frame to frame
  // (ScaledCopies). Filled by the bands as they draw it the first time, then composited from.
  ScaledCopy* copy = nullptr;
};

}  // namespace eng
