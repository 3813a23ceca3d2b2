// Lays a row of premultiplied a8r8g8b8 samples onto a row of the frame, OVER or ADD, each
// sample's channels first multiplied by factors of their own (the tint times the opacity for the
// colours, the opacity for alpha): what pixman gives for a picture composed through a solid or a
// tinted mask, to the bit (its rounded 8-bit products, its saturated sums), in one pass and
// without a call into pixman. SSE2 on x86-64, NEON on arm64, plain C++ elsewhere.
#pragma once

#include <cstdint>

#include "engine/base/Geometry.h"
#include "engine/render/DrawCommand.h"

namespace eng {

// The factors as one a8r8g8b8 word: pixman's 8-bit reading of the tint mask the band composes
// a tinted picture through (a plain opacity mask, for a white tint).
std::uint32_t blendFactors(Color3B tint, std::uint8_t alpha);

// The 16-bit colour of that mask, as pixman takes it: each channel v * alpha / 255, widened.
std::uint16_t tintedChannel16(std::uint8_t v, std::uint8_t alpha);

// True for the operators blendRow lays on (OVER and ADD).
constexpr bool blendsByRow(CompositeOp op) { return op == CompositeOp::Over || op == CompositeOp::Add; }

// frame[i] = samples[i] * factors laid on frame[i] by `op`, for i < count. `op` must be one
// blendsByRow takes; the rows must not overlap.
void blendRow(CompositeOp op, const std::uint32_t* samples, int count, std::uint32_t factors,
              std::uint32_t* frame);

// The same one pixel at a time in plain C++: the reference the vector version is checked with.
void blendRowPlain(CompositeOp op, const std::uint32_t* samples, int count, std::uint32_t factors,
                   std::uint32_t* frame);

}  // namespace eng
