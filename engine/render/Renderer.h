// The drawing interface the scene graph talks to. Nodes describe what they show (a picture
// through a transform, a solid fill, a clip) in frame pixels; a backend composites it. The
// software backend draws with pixman into an RGBA frame; a GPU backend for devices would
// implement the same calls with textured quads.
#pragma once

#include <cstdint>

#include "engine/base/Geometry.h"

namespace eng {

class Texture;

// Source and destination factors, as sprites and particle files name them.
enum class BlendFactor : std::uint16_t {
  Zero = 0,
  One = 1,
  SrcColor = 0x0300,
  OneMinusSrcColor = 0x0301,
  SrcAlpha = 0x0302,
  OneMinusSrcAlpha = 0x0303,
  DstAlpha = 0x0304,
  OneMinusDstAlpha = 0x0305,
  DstColor = 0x0306,
  OneMinusDstColor = 0x0307,
};

struct BlendFunc {
  BlendFactor src = BlendFactor::One;  // pictures are premultiplied, so "normal" is (one, 1-srcA)
  BlendFactor dst = BlendFactor::OneMinusSrcAlpha;
  constexpr bool operator==(const BlendFunc&) const = default;

  static constexpr BlendFunc normal() { return {BlendFactor::One, BlendFactor::OneMinusSrcAlpha}; }
  static constexpr BlendFunc additive() { return {BlendFactor::SrcAlpha, BlendFactor::One}; }
  // Erases what lies under the picture, in proportion to its alpha.
  static constexpr BlendFunc erase() { return {BlendFactor::Zero, BlendFactor::OneMinusSrcAlpha}; }
};

// One picture to composite: the part `source` (texture pixels, origin top-left) is mapped by
// `toFrame`, which takes points of the picture's node space (origin bottom-left, y up,
// one unit per source pixel) to frame pixels (origin top-left, y down).
struct TextureQuad {
  const Texture* texture = nullptr;
  Rect source;
  AffineTransform toFrame;
  float opacity = 1.0f;  // 0..1, the node's displayed opacity
  Color3B tint{255, 255, 255};
  BlendFunc blend = BlendFunc::normal();
  bool flipX = false;
  bool flipY = false;
};

class Renderer {
 public:
  virtual ~Renderer() = default;

  virtual void drawTexture(const TextureQuad& quad) = 0;
  // A solid rectangle of node space `rect` mapped by `toFrame`; colour straight alpha 0..1.
  virtual void fillRect(const Rect& rect, const AffineTransform& toFrame, Color4F color) = 0;
  // Clips everything until the matching pop to `rect` (frame pixels), intersected with the
  // clip already in force.
  virtual void pushClip(const Rect& framePixels) = 0;
  virtual void popClip() = 0;

  // Whether the last frame the renderer finished left the screen any different, so a host may
  // skip presenting an unchanged one. A backend that does not know says it changed.
  virtual bool frameChanged() const { return true; }
};

}  // namespace eng
