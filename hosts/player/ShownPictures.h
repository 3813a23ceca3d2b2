// Every picture the running scene puts on the screen, as it is drawn: each node's own drawing
// taken through every transform to screen pixels (origin top-left, y down) and clipped to the
// screen and to the window of any scroll view it lies in. The script's `shown` command writes it
// to the trace; tests check with it that what a child needs is wholly on screen.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "hosts/player/Trace.h"

namespace eng {
class Node;
}

namespace player {

struct ShownPicture {
  // The picture's asset name (a sprite's file name; for a particle system the file name of its
  // particle picture, "<file>.plist#textureImageData" when the picture is inside the .plist).
  std::string name;
  // Screen pixels, y down. `unclipped` is the box around the drawn quad (turned, scaled, moved
  // as every parent has it); `box` is the part of it left after the clips, never empty. For a
  // particle system, the boxes around all its particles' quads.
  eng::Rect box;
  eng::Rect unclipped;
  // The box around its pixels that are not fully transparent, unclipped: what of it can be seen
  // at all (a picture's transparent margin may run off the screen and cut nothing). Empty when
  // the picture is wholly transparent.
  eng::Rect visible;
  int textureWidth = 0, textureHeight = 0;  // the whole texture, pixels
  int particles = 0;                        // a particle system: its particles drawn; else 0

  // Whether nothing of it was cut away by the screen's edge or a window.
  bool whole() const { return box == unclipped; }
};

// What `root` and its subtree draw on a screen of `screen` pixels, where `designToScreen` maps
// design space (the world) to screen pixels; in drawing order. Pictures wholly clipped away,
// invisible or fully transparent are left out.
std::vector<ShownPicture> ReadShownPictures(eng::Node& root, const eng::AffineTransform& designToScreen,
                                            eng::Size screen);
// The same for the running scene on the director's view; empty when either is missing.
std::vector<ShownPicture> ReadShownPictures();

// The trace's `pictures` list: {"name", "box", "unclipped", "visible", "texture"} (and "particles" for a
// particle system) a picture, pixels rounded to hundredths.
Json ShownPicturesJson(const std::vector<ShownPicture>& pictures);

}  // namespace player
