// A Renderer that keeps every call instead of drawing, so tests can check what the scene graph
// asked for (order, transforms, opacity, blend) without pixels.
#pragma once

#include <string>
#include <vector>

#include "engine/render/Renderer.h"

namespace eng::test {

class RecordingRenderer : public Renderer {
 public:
  struct Call {
    enum class Kind { Texture, Fill, PushClip, PopClip } kind;
    TextureQuad quad;         // Texture
    Rect rect;                // Fill (node space) or PushClip (frame pixels)
    AffineTransform toFrame;  // Fill
    Color4F color;            // Fill
  };

  void drawTexture(const TextureQuad& quad) override {
    calls.push_back({Call::Kind::Texture, quad, {}, {}, {}});
  }
  void fillRect(const Rect& rect, const AffineTransform& toFrame, Color4F color) override {
    calls.push_back({Call::Kind::Fill, {}, rect, toFrame, color});
  }
  void pushClip(const Rect& framePixels) override {
    calls.push_back({Call::Kind::PushClip, {}, framePixels, {}, {}});
  }
  void popClip() override { calls.push_back({Call::Kind::PopClip, {}, {}, {}, {}}); }

  std::vector<Call> calls;
};

}  // namespace eng::test
