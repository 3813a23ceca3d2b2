// The large pictures each scene shows from its first frame (its backgrounds, tables and the
// larger figures, a million bytes and up at twice the size), so that the scene before it can have
// them decoded while it runs: a scene switch then waits for none of them. Only the large ones:
// the small ones decode in a moment beside the scene's build.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/app/SceneTable.h"

// The large pictures the scene of class `className` shows at once; empty for one not listed.
const std::vector<std::string>& LargePicturesOf(const std::string& className);

// Has the pictures of the scene that `way` out of `from` leads to (chosen by `when`, as the scene
// table's rows are) decoded from now on (eng::TextureCache::decodeAhead); called where the way
// opens (a next button shown, a button pressed whose scene follows after its animation, a screen
// that leaves on its own). A way that leads to no scene decodes nothing.
void DecodeAheadAlong(std::string_view from, WayOut way, int when = kAlways);
