// The GPU copies of the pictures a GLES renderer draws: uploaded on first use and again when
// the picture's version changes, dropped after a while unused. Render textures register the
// GL texture they draw into, which this never uploads over while their pass is current nor
// frees.
#pragma once

#include <GLES2/gl2.h>

#include <cstdint>
#include <unordered_map>

#include "engine/render/gles/GlesFrameFigures.h"

namespace eng {
class Texture;
}

namespace eng::gles {

class GlesTextures {
 public:
  // Uploads are counted into `figures`' frame.
  explicit GlesTextures(FrameFigures& figures) : figures_(figures) {}
  GlesTextures(const GlesTextures&) = delete;
  GlesTextures& operator=(const GlesTextures&) = delete;

  // Frames a copy may go unused before it is freed.
  static constexpr std::uint64_t kUnusedFrames = 600;

  // The GL texture showing `texture`'s current pixels (uploaded if stale), bound to unit 0.
  GLuint bind(const Texture& texture);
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

 private:
  struct Copy {
    std::uint64_t id = 0;
    std::uint64_t version = 0;
    GLuint name = 0;
    int width = 0, height = 0;
    std::uint64_t lastUsed = 0;
    bool adopted = false;
  };
  void upload(const Texture& texture, Copy& copy);

  FrameFigures& figures_;
  std::unordered_map<const Texture*, Copy> copies_;
  std::uint64_t frame_ = 0;
};

}  // namespace eng::gles
