/*
 * Works out where a textured quad lands on the frame and whether there is anything to draw. A
 * backend goes through prepareQuad, which settles the target check and the blend before mapQuad
 * does the geometry. mapQuad turns down invisible quads step by step, so its output is complete
 * only when it returns true. Faults are logged through a DrawWarnings that the caller keeps
 * between calls.
 */
#include "engine/render/QuadMapping.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/BlendMode.h"
#include "engine/texture/Texture.h"

namespace eng {

bool isFinite(const AffineTransform& t) {
  return std::isfinite(t.a) && std::isfinite(t.b) && std::isfinite(t.c) && std::isfinite(t.d) &&
         std::isfinite(t.tx) && std::isfinite(t.ty);
}

// Rounds outwards: 2.3 to 5.1 gives 2 to 6.
void pixelSpan(double lo, double hi, int limit, int& outLo, int& outHi) {
  const double l = std::clamp(std::floor(lo), 0.0, static_cast<double>(limit));
  const double h = std::clamp(std::ceil(hi), 0.0, static_cast<double>(limit));
  outLo = static_cast<int>(l);
  outHi = static_cast<int>(h);
}

int roundClamped(double v, int limit) {
  return static_cast<int>(std::clamp(std::round(v), 0.0, static_cast<double>(limit)));
}

bool mapQuad(const TextureQuad& quad, QuadMapping& out) {
  const Texture* tex = quad.texture;
  if (!tex || tex->width() <= 0 || tex->height() <= 0) return false;  // a sprite without a picture
  if (!isFinite(quad.toFrame) || !std::isfinite(quad.opacity)) return false;
  // Rounding can reach 0 before the opacity does: 0.001 becomes 0.255, then 0, and the quad is
  // dropped.
  out.alpha = std::lround(std::clamp(quad.opacity, 0.0f, 1.0f) * 255.0f);
  if (out.alpha == 0) return false;

  const Rect& s = quad.source;
  // Written as a negated test so that a NaN size fails it too.
  if (!(s.size.width > 0.0f && s.size.height > 0.0f) || !std::isfinite(s.origin.x) ||
      !std::isfinite(s.origin.y))
    return false;
  pixelSpan(s.minX(), s.maxX(), tex->width(), out.subX0, out.subX1);
  pixelSpan(s.minY(), s.maxY(), tex->height(), out.subY0, out.subY1);
  if (out.subX1 <= out.subX0 || out.subY1 <= out.subY0) return false;

  // Sub-image pixel (u, v), origin top-left, to node space (origin bottom-left, y up).
  out.w = s.size.width, out.h = s.size.height;
  // A source starting at x = 2.5 has subX0 = 2 and ou = 0.5.
  out.ou = s.origin.x - out.subX0, out.ov = s.origin.y - out.subY0;
  // For w = 10 and ou = 0.5, node x is u - 0.5 unflipped and 10.5 - u flipped, so u = 0.5 lands on
  // 0 or on 10.
  const double fx = quad.flipX ? -1.0 : 1.0, cx = quad.flipX ? out.w + out.ou : -out.ou;
  const double fy = quad.flipY ? 1.0 : -1.0, cy = quad.flipY ? -out.ov : out.h + out.ov;
  const AffineTransform& t = quad.toFrame;
  // Sub-image to frame: toFrame after the flip above.
  double* m = out.toFrame;
  m[0] = t.a * fx, m[1] = t.c * fy, m[2] = t.a * cx + t.c * cy + t.tx;
  m[3] = t.b * fx, m[4] = t.d * fy, m[5] = t.b * cx + t.d * cy + t.ty;
  const double det = m[0] * m[4] - m[1] * m[3];
  if (!(std::fabs(det) > 1e-12)) return false;  // scale 0: nothing to show
  // Quarter turns have sines and cosines that are not quite 0 in floating point.
  const double tiny = 1e-6 * (std::fabs(m[0]) + std::fabs(m[1]) + std::fabs(m[3]) + std::fabs(m[4]));
  // The tolerance scales with the matrix, so large and tiny pictures are judged alike. The second
  // pair of tests catches quarter turns, where the diagonal vanishes instead.
  out.axisAligned = (std::fabs(m[1]) <= tiny && std::fabs(m[3]) <= tiny) ||
                    (std::fabs(m[0]) <= tiny && std::fabs(m[4]) <= tiny);
  return true;
}

bool prepareQuad(const TextureQuad& quad, const Texture* target, DrawWarnings& warned, CompositeOp& op,
                 QuadMapping& out) {
  const Texture* tex = quad.texture;
  if (!tex || tex->width() <= 0 || tex->height() <= 0) return false;  // a sprite without a picture
  if (tex == target) {
    if (!warned.selfDraw)
      Log::error("render", "drawTexture: a render texture cannot be drawn into itself; skipped");
    warned.selfDraw = true;
    return false;
  }
  op = compositeOpFor(quad.blend, warned.blends);
  // A skipped blend leaves `out` untouched.
  return op != CompositeOp::Skip && mapQuad(quad, out);
}

void warnUnbalancedPop(DrawWarnings& warned) {
  if (!warned.pop) Log::error("render", "popClip: no clip was pushed; ignored");
  warned.pop = true;
}

}  // namespace eng
