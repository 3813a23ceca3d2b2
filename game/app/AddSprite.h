// The one way the game puts a picture into a scene: a sprite of a picture file, placed, scaled
// uniformly and added to its parent at a z-order, shown, hidden or transparent from the start.
// The parent's scene graph owns it; the raw pointer returned stays valid while it is attached.
#pragma once

#include <string>

#include "engine/base/Geometry.h"

namespace eng {
class Node;
class Sprite;
}  // namespace eng

// How a new sprite starts; kHidden and kClear may be combined.
enum SpriteStart : unsigned { kShown = 0, kHidden = 1, kClear = 2 };

// `at` is in `parent`'s own coordinates (on a scene's layer, a mapped design point).
eng::Sprite* AddSprite(eng::Node* parent, const std::string& file, eng::Vec2 at, float scale, int z = 0,
                       unsigned start = kShown);
