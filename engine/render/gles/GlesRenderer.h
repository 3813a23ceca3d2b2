// The OpenGL ES 2 backend of Renderer: pictures, fills and clips become textured quads, batched
// while the picture, the blend and the clip stay the same. It draws either into the current
// context's own framebuffer (a window, or the GL surface a phone's host hands over) or, through
// a framebuffer object, into a Texture whose pixels it reads back on request (render textures,
// and the screen of a player without a window). Pictures sample like the software backend's:
// bilinear, edges of unturned pictures padded, edges of turned ones fading over half a pixel.
#pragma once

#include <GLES2/gl2.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/image/Image.h"
#include "engine/render/DrawCommand.h"
#include "engine/render/QuadMapping.h"
#include "engine/render/Renderer.h"
#include "engine/render/gles/GlesDevice.h"

namespace eng {
class Texture;
}

namespace eng::gles {

class GlesRenderer final : public Renderer {
 public:
  // Draws into framebuffer 0 of the current context, `width` x `height` pixels.
  GlesRenderer(std::shared_ptr<GlesDevice> device, int width, int height);
  // Draws into `target`'s pixels (kept by the GPU until readBack()); starts from what they hold.
  GlesRenderer(std::shared_ptr<GlesDevice> device, std::shared_ptr<Texture> target);
  ~GlesRenderer() override;
  GlesRenderer(const GlesRenderer&) = delete;
  GlesRenderer& operator=(const GlesRenderer&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  // The surface changed size (framebuffer 0 only; a texture keeps its size).
  void setSurfaceSize(int width, int height);

  // Fills the whole target with a straight-alpha colour, whatever clip is in force.
  void clear(Color4F color);
  void drawTexture(const TextureQuad& quad) override;
  void fillRect(const Rect& rect, const AffineTransform& toFrame, Color4F color) override;
  void pushClip(const Rect& framePixels) override;
  void popClip() override;
  int clipDepth() const { return static_cast<int>(clips_.size()); }

  // Sends what is batched to GL. Call once the scene is drawn.
  void flush();
  // A texture target: its pixels now hold what was drawn, and its version has changed.
  void readBack();
  // Straight-alpha RGBA copy of what was drawn (flushed first).
  Image toImage();

 private:
  struct Batch {
    GLuint texture = 0;  // 0: the white picture
    int textureWidth = 1, textureHeight = 1;
    CompositeOp op = CompositeOp::Over;
  };
  bool prepareFramebuffer();
  void add(const Batch& batch, const Vertex (&quad)[4]);
  // Pictures that one atlas page could hold with others (the white picture of fills too): the
  // calls left between two of them are those a page of their own would still save.
  static bool fitsAtlas(const Batch& b) {
    return b.textureWidth <= GlesTextures::kPageSize && b.textureHeight <= GlesTextures::kPageSize;
  }
  PixelBox clipBox() const;
  // Everything in `clear`'s colour order for this target (offscreen targets swap red and blue).
  bool offscreen() const { return target_ != nullptr; }

  std::shared_ptr<GlesDevice> device_;
  std::shared_ptr<Texture> target_;
  int width_ = 0, height_ = 0;
  GLuint framebuffer_ = 0, colour_ = 0;
  std::uint64_t generation_ = 0;
  std::vector<PixelBox> clips_;
  std::vector<Vertex> vertices_;
  Batch batch_;
  DrawWarnings warned_;
  bool broken_ = false;  // the framebuffer could not be made: nothing is drawn
};

}  // namespace eng::gles
