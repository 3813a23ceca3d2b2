// The GPU copies of the pictures a GLES renderer draws: uploaded on first use and again when
// the picture's version changes, dropped after a while unused. Render textures register the
// GL texture they draw into, which this never uploads over while their pass is current nor
// frees.
// Small pictures (up to kMaxPiece pixels a side) share atlas pages of kPageSize pixels: one
// after another with the same blend then draw in one call, where each took a call of its own.
// A page is packed in shelves and freed once none of its pictures has been used for
// kUnusedFrames frames; the shader keeps each picture's samples inside its own part of the page.
#pragma once

#include <GLES2/gl2.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/gles/GlesFrameFigures.h"

namespace eng {
class Texture;
}

namespace eng::gles {

// A new GL texture of `width` x `height` RGBA pixels (null: undefined), bound, sampled bilinearly
// and clamped at its edges: the form of every picture and render target the renderer draws.
GLuint newTexture(int width, int height, const void* pixels);

class GlesTextures {
 public:
  // Uploads are counted into `figures`' frame.
  explicit GlesTextures(FrameFigures& figures) : figures_(figures) {}
  GlesTextures(const GlesTextures&) = delete;
  GlesTextures& operator=(const GlesTextures&) = delete;

  // Frames a copy may go unused before it is freed.
  static constexpr std::uint64_t kUnusedFrames = 600;
  // Atlas pages, and the largest picture that goes into one (pixels a side).
  static constexpr int kPageSize = 2048;
  static constexpr int kMaxPiece = 512;

  // Where a picture's pixels are on the GPU: the GL texture and, in it, the picture's corner.
  struct Placement {
    GLuint name = 0;
    int x = 0, y = 0;
    int width = 1, height = 1;  // of the GL texture
  };
  // The GL texture showing `texture`'s current pixels (uploaded if stale), bound to unit 0.
  Placement bind(const Texture& texture);
  // A render texture's own GL texture: its pixels are current at the texture's version now.
  void adopt(const Texture& texture, GLuint name);
  // The render texture's version changed through drawing on the GPU: the copy is current.
  void markCurrent(const Texture& texture);
  void forget(const Texture& texture);

  // Counts a frame and frees copies unused for kUnusedFrames frames.
  void endFrame();
  // Frees everything (on the context) or, after the context is lost, only forgets the names.
  void clear(bool contextAlive);
  std::size_t size() const { return copies_.size(); }
  std::size_t pages() const { return pages_.size(); }

 private:
  struct Copy {
    std::uint64_t id = 0;
    std::uint64_t version = 0;
    GLuint name = 0;
    int width = 0, height = 0;
    std::uint64_t lastUsed = 0;
    bool adopted = false;
    int page = -1;  // its atlas page, or -1 for a texture of its own
    int x = 0, y = 0;
  };
  struct Shelf {
    int y, height, used;  // pixels
  };
  struct Page {
    GLuint name = 0;
    std::vector<Shelf> shelves;
    int top = 0;   // the first row no shelf holds
    int live = 0;  // pictures in it
  };
  void upload(const Texture& texture, Copy& copy);
  // Room for a w x h picture in a page (a new one if need be); false when it has none.
  bool place(int w, int h, Copy& copy);
  // Frees the copy's GL texture or its place in a page.
  void release(Copy& copy, bool contextAlive);

  FrameFigures& figures_;
  std::unordered_map<const Texture*, Copy> copies_;
  std::unordered_map<int, Page> pages_;
  int nextPage_ = 0;
  std::uint64_t frame_ = 0;
};

}  // namespace eng::gles
