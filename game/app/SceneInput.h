// How every scene of the game listens: one one-touch-at-a-time listener with scene-graph
// priority on the scene's layer (touches are never swallowed, so the panel and the station both
// hear them), an optional key listener, and the engine's input dispatch switched back on, since
// whoever left the previous scene switched it off. The listeners go with the layer.
#pragma once

#include <functional>

#include "engine/base/Geometry.h"
#include "engine/input/KeyCode.h"

namespace eng {
class Node;
class Touch;
}  // namespace eng

using TouchDownHandler = std::function<bool(eng::Touch*)>;  // the result claims the touch
using TouchHandler = std::function<void(eng::Touch*)>;

// Registers the touch listener on `layer` and switches input dispatch on. When `touchLocation`
// is set, every touch's point in the layer's space is stored there before the handler runs. An
// empty `down` claims the touch and does nothing; empty `move` and `up` do nothing more. A
// cancelled touch reaches `up` as a lift far off the screen, away from every target.
void ListenForTouches(eng::Node* layer, eng::Vec2* touchLocation, TouchDownHandler down = {},
                      TouchHandler move = {}, TouchHandler up = {});

// Registers a key listener on `layer`; an empty handler takes the back key and does nothing.
void ListenForKeys(eng::Node* layer, std::function<void(eng::KeyCode)> keyReleased = {});
