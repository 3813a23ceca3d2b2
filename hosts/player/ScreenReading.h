// What the running scene shows, read off its scene graph once a frame: every sprite a child could
// see (visible all the way up, not transparent, not shrunk to nothing, on the screen), with its
// picture and where it is in world space. The autoplay reads hints and targets from it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Geometry.h"

namespace eng {
class Node;
class Sprite;
}  // namespace eng

namespace player {

struct ShownSprite {
  const eng::Sprite* sprite = nullptr;
  std::string picture;  // the texture's file name
  eng::Vec2 at;         // the sprite's anchor, world space
  eng::Rect box;        // its bounding box, world space
  float scale = 0.0f;   // its x scale as the world sees it
  float rotation = 0.0f;
  int order = 0;  // drawing order: a higher one is drawn over a lower one
  float opacity = 1.0f;
  eng::Rect clip;  // the part of the world it can be seen in: the screen, or a list's window

  // Whether its middle can be seen, so that a touch there reaches it.
  bool middleShows() const;
};

struct Screen {
  std::vector<ShownSprite> sprites;
  eng::Rect visible;  // the visible area, world space

  // The first (lowest-drawn) sprite with that picture, or nullptr.
  const ShownSprite* find(std::string_view picture) const;
  // Every sprite whose picture starts with `prefix`.
  std::vector<const ShownSprite*> findAll(std::string_view prefix) const;
  // What the screen shows, the hands and every turn and pulse aside: the same text for two
  // screens a child would call the same.
  std::string signature() const;
  // The top-most sprite under `at` that is not one of the hint hands; nullptr when none.
  const ShownSprite* under(eng::Vec2 at) const;
};

// Reads `root` and its subtree (nullptr gives an empty screen).
Screen ReadScreen(const eng::Node* root);

// Where a node's anchor is in world space; its bounding box in world space.
eng::Vec2 WorldPosition(const eng::Node& node);
eng::Rect WorldBox(const eng::Node& node);

bool IsHintHand(std::string_view picture);

// The part two boxes share; the empty box when they share no area.
eng::Rect Intersection(const eng::Rect& a, const eng::Rect& b);

// Where a hand picture points: the middle of its topmost row of solid pixels, in world space
// (the anchor when the picture has none). A child taps under the fingertip, not the palm.
eng::Vec2 Fingertip(const eng::Sprite& hand);

}  // namespace player
