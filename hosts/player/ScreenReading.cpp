/*
 * Flattens a scene tree into a list of the sprites that show, each with its world box, opacity,
 * clip and drawing order. ReadScreen starts the walk with full opacity and the director's visible
 * area, and the walk narrows both on its way down. The Screen lookups then search that list
 * without touching the tree again. The pointers they return point into the list, so they last only
 * while it stays unchanged.
 */
#include "hosts/player/ScreenReading.h"

#include <algorithm>
#include <cmath>

#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/texture/Texture.h"
#include "engine/ui/ScrollView.h"

namespace player {

// Rectangles that only touch do not overlap: spans 0 to 10 and 10 to 20 give x0 = x1 = 10 and the
// default rectangle, never a negative size.
eng::Rect Intersection(const eng::Rect& a, const eng::Rect& b) {
  const float x0 = std::max(a.minX(), b.minX()), y0 = std::max(a.minY(), b.minY());
  const float x1 = std::min(a.maxX(), b.maxX()), y1 = std::min(a.maxY(), b.maxY());
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

namespace {

struct Walk {
  Screen& screen;
  int order = 0;

  // Children are read in drawing order: those below zero, the node, then the rest.
  void visit(const eng::Node& node, float opacity, const eng::Rect& clip) {
    // A hidden node takes its whole subtree out of the reading.
    if (!node.isVisible()) return;
    const float shown = opacity * static_cast<float>(node.getOpacity()) / 255.0f;
    eng::Rect inner = clip;
    if (const auto* scroll = dynamic_cast<const eng::ScrollView*>(&node)) {
      const eng::Size view = scroll->getViewSize();
      // Intersecting with the inherited clip means nested scroll views can only narrow it. The
      // scroll view itself is still judged by the outer clip.
      inner = Intersection(clip, node.getNodeToWorldTransform().applyToRect({0, 0, view.width, view.height}));
    }
    const auto& children = node.getChildren();
    size_t i = 0;
    // A node passes its opacity down only when it cascades; otherwise children keep their own.
    const float down = node.isCascadeOpacityEnabled() ? shown : opacity;
    // Relies on children being sorted by local z order, since the loop stops at the first one that
    // is not below zero.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) visit(*children[i], down, inner);
    self(node, shown, clip);
    for (; i < children.size(); ++i) visit(*children[i], down, inner);
  }

  void self(const eng::Node& node, float opacity, const eng::Rect& clip) {
    const auto* sprite = dynamic_cast<const eng::Sprite*>(&node);
    // Counted before the early return, so nodes that are not listed use up numbers too; order has
    // gaps but still rises in drawing order.
    ++order;
    if (sprite == nullptr || opacity <= 0.0f || sprite->getTextureName().empty()) return;
    const eng::Rect box = WorldBox(node);
    if (box.isEmpty() || !box.intersectsRect(clip)) return;
    const eng::AffineTransform world = node.getNodeToWorldTransform();
    // The hypot is the world length of one unit along the node's x axis, so turning does not
    // change it: scale 2 at a quarter turn has a = 0 and b of size 2, giving 2. The rotation is
    // the node's own, without its parents'.
    screen.sprites.push_back({sprite, sprite->getTextureName(), WorldPosition(node), box,
                              std::hypot(world.a, world.b), node.getRotation(), order, opacity, clip});
  }
};

}  // namespace

bool IsHintHand(std::string_view picture) {
  return picture == "head_move.png" || picture == "head_click1.png" || picture == "head_click2.png";
}

eng::Vec2 WorldPosition(const eng::Node& node) {
  const eng::Node* parent = node.getParent();
  return parent == nullptr ? node.getPosition() : parent->convertToWorldSpace(node.getPosition());
}

// The bounding box is already in the parent's space, so the parent's transform is applied; the
// node's own would count its position twice.
eng::Rect WorldBox(const eng::Node& node) {
  const eng::Node* parent = node.getParent();
  const eng::Rect box = node.getBoundingBox();
  return parent == nullptr ? box : parent->getNodeToWorldTransform().applyToRect(box);
}

// Finds the topmost row with pixels more than about half opaque and takes their mean column. With
// columns 10 to 13 of a 100 pixel texture shown 50 wide, the mean 11.5 plus 0.5 for the pixel
// centre gives x = 6. Without a texture or such a row, the sprite's position is used.
eng::Vec2 Fingertip(const eng::Sprite& hand) {
  const eng::Texture* texture = hand.getTexture();
  if (texture == nullptr) return WorldPosition(hand);
  const std::uint32_t* pixels = texture->pixels();
  const int w = texture->width(), h = texture->height();
  for (int y = 0; y < h; ++y) {
    long sum = 0, count = 0;
    for (int x = 0; x < w; ++x) {
      if ((pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] >> 24) > 128) {
        sum += x;
        ++count;
      }
    }
    if (count == 0) continue;
    // Pixel rows run down from the top; node space runs up. A couple of rows in, the tip is solid.
    const eng::Size size = hand.getContentSize();
    const float px =
        (static_cast<float>(sum) / static_cast<float>(count) + 0.5f) * size.width / static_cast<float>(w);
    const float py = size.height - (static_cast<float>(y) + 4.0f) * size.height / static_cast<float>(h);
    return hand.convertToWorldSpace({px, py});
  }
  return WorldPosition(hand);
}

// A null root gives an empty sprite list, but the visible area is still filled in.
Screen ReadScreen(const eng::Node* root) {
  Screen screen;
  const eng::Director& director = eng::Director::getInstance();
  screen.visible = {director.getVisibleOrigin(), director.getVisibleSize()};
  if (root != nullptr) Walk{screen}.visit(*root, 1.0f, screen.visible);
  return screen;
}

// With duplicates, the one drawn first, so lowest, is returned.
const ShownSprite* Screen::find(std::string_view picture) const {
  for (const ShownSprite& s : sprites) {
    if (s.picture == picture) return &s;
  }
  return nullptr;
}

std::vector<const ShownSprite*> Screen::findAll(std::string_view prefix) const {
  std::vector<const ShownSprite*> out;
  for (const ShownSprite& s : sprites) {
    if (s.picture.starts_with(prefix)) out.push_back(&s);
  }
  return out;
}

bool ShownSprite::middleShows() const {
  return clip.containsPoint({box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2});
}

// Coarse rounding lets small movements pass as the same screen: x = 100 and x = 103 both give 13,
// while 108 gives 14. Opacity is kept in sixteenths.
std::string Screen::signature() const {
  std::string out;
  for (const ShownSprite& s : sprites) {
    if (IsHintHand(s.picture)) continue;
    out += s.picture + "@" + std::to_string(std::lround(s.at.x / 8)) + "," +
           std::to_string(std::lround(s.at.y / 8)) + "," + std::to_string(std::lround(s.opacity * 16)) + ";";
  }
  return out;
}

// Compares boxes, not pixels, so a transparent corner counts as a hit. Hint hands are passed over
// to reach what they point at.
const ShownSprite* Screen::under(eng::Vec2 at) const {
  const ShownSprite* top = nullptr;
  for (const ShownSprite& s : sprites) {
    if (!IsHintHand(s.picture) && s.box.containsPoint(at) && (top == nullptr || s.order > top->order))
      top = &s;
  }
  return top;
}

}  // namespace player
