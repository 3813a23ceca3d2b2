// The pictures each scene shows from its first frame, so that the scene before it can have them
// decoded while it runs: a scene switch then waits for none of them. The small ones too: forty of
// them, decoded side by side as the scene is built, kept its first frame waiting 2 to 5 ms.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/app/SceneTable.h"

// The pictures the scene of class `className` shows from its first frame, for the dish and drink
// chosen now; empty for one not listed.
std::vector<std::string> PicturesOf(std::string_view className);

// Has the pictures of the scene that `way` out of `from` leads to (chosen by `when`, as the scene
// table's rows are) decoded from now on (eng::TextureCache::decodeAhead); called where the way
// opens (a next button shown, a button pressed whose scene follows after its animation, a screen
// that leaves on its own). A way that leads to no scene decodes nothing.
void DecodeAheadAlong(std::string_view from, WayOut way, int when = kAlways);
