// What the blend functions of sprites and particle files come down to on premultiplied
// pictures, shared by every backend so that they all agree on which pairs they draw and how.
#pragma once

#include <vector>

#include "engine/render/DrawCommand.h"
#include "engine/render/Renderer.h"

namespace eng {

// `known` is false for a pair no backend supports; it is then drawn as Over.
CompositeOp compositeOpFor(BlendFunc f, bool& known);
// The same, with one warning line for each unsupported pair, remembered in `warned`.
CompositeOp compositeOpFor(BlendFunc f, std::vector<BlendFunc>& warned);

}  // namespace eng
