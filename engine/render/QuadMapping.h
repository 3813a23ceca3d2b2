// How a TextureQuad lands on the frame, worked out once for every backend: the part of the
// texture that is sampled (the source rectangle widened to whole pixels) and the mapping from
// that part's pixels to frame pixels, with the flips folded in.
#pragma once

#include <vector>

#include "engine/render/DrawCommand.h"
#include "engine/render/Renderer.h"

namespace eng {

class Texture;

struct QuadMapping {
  // The sampled sub-image, texture pixels: [subX0, subX1) x [subY0, subY1).
  int subX0 = 0, subY0 = 0, subX1 = 0, subY1 = 0;
  // The source rectangle within the sub-image: origin (ou, ov), size w x h.
  double ou = 0, ov = 0, w = 0, h = 0;
  // Sub-image pixel (u, v), origin top-left, to frame pixels (row-major 2 x 3).
  double toFrame[6] = {1, 0, 0, 0, 1, 0};
  // Edges on the pixel grid: unturned, or turned by whole quarter turns.
  bool axisAligned = false;
  long alpha = 255;  // the opacity as a whole 0..255
};

// False when the quad shows nothing: no or an empty texture, a source outside it, opacity 0,
// or a transform that is not finite or squashes the picture flat.
bool mapQuad(const TextureQuad& quad, QuadMapping& out);

// What a renderer has already warned about, so that each fault is said once.
struct DrawWarnings {
  std::vector<BlendFunc> blends;
  bool selfDraw = false;
  bool pop = false;
};

// What every backend does first with a picture: refuses one drawn into the renderer's own
// `target` (one error line), resolves the blend (one warning per unsupported pair) and maps the
// quad. False when nothing is to be drawn.
bool prepareQuad(const TextureQuad& quad, const Texture* target, DrawWarnings& warned, CompositeOp& op,
                 QuadMapping& out);
// An unbalanced pop: one error line the first time.
void warnUnbalancedPop(DrawWarnings& warned);

bool isFinite(const AffineTransform& t);

// Whole pixels touched by the span [lo, hi), clamped to [0, limit] before converting so that a
// node far off-screen cannot overflow an int.
void pixelSpan(double lo, double hi, int limit, int& outLo, int& outHi);
int roundClamped(double v, int limit);

}  // namespace eng
