#include "engine/render/BlendMode.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace eng {

// Pictures are premultiplied, so a source factor of SrcAlpha has already been applied to the
// colours: (SrcAlpha, OneMinusSrcAlpha) and (One, OneMinusSrcAlpha) both mean OVER, and the
// particle files' additive (SrcAlpha, One) is pixman's ADD.
CompositeOp compositeOpFor(BlendFunc f, bool& known) {
  using F = BlendFactor;
  known = true;
  if (f.dst == F::OneMinusSrcAlpha && (f.src == F::One || f.src == F::SrcAlpha)) return CompositeOp::Over;
  if (f.dst == F::One && (f.src == F::SrcAlpha || f.src == F::One)) return CompositeOp::Add;
  if (f.src == F::Zero && f.dst == F::OneMinusSrcAlpha) return CompositeOp::OutReverse;
  if (f.src == F::Zero && f.dst == F::One) return CompositeOp::Skip;
  if (f.dst == F::Zero && (f.src == F::One || f.src == F::SrcAlpha)) return CompositeOp::Src;
  if (f.src == F::DstColor && f.dst == F::OneMinusSrcAlpha) return CompositeOp::Multiply;
  known = false;
  return CompositeOp::Over;
}

CompositeOp compositeOpFor(BlendFunc f, std::vector<BlendFunc>& warned) {
  bool known = true;
  const CompositeOp op = compositeOpFor(f, known);
  if (!known && std::find(warned.begin(), warned.end(), f) == warned.end()) {
    Log::printf(LogLevel::Warn, "render",
                "drawTexture: blend function (0x%x, 0x%x) is not supported; drawn as normal",
                static_cast<unsigned>(f.src), static_cast<unsigned>(f.dst));
    warned.push_back(f);
  }
  return op;
}

}  // namespace eng
