// A picture in memory, ready to composite: premultiplied ARGB32 pixels (pixman's a8r8g8b8,
// one native-endian uint32 0xAARRGGBB per pixel, rows top to bottom, stride width * 4).
// Pictures are premultiplied once, when they are made from a decoded image. A picture knows its
// content scale, its pixels per design unit: 1 for the plain pack, 2 for a twice-size picture or
// a render texture made for a screen that draws the design twice enlarged; sprites show it at its
// size in design units whatever the scale. Owned through std::shared_ptr by the texture cache,
// the sprites that show it and render textures.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/texture/PixelBuffer.h"
#include "engine/texture/VisibleHull.h"

namespace eng {

struct Image;

class Texture {
 public:
  // A transparent picture of the given pixel size (0 x 0 is allowed: the empty picture). A negative
  // size, or one over the decoders' limits (kMaxImageSide, kMaxImageBytes), logs one error line
  // and gives the empty picture.
  Texture(int width, int height, std::string name = {});
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  // Premultiplies a straight-alpha RGBA8888 image.
  static std::shared_ptr<Texture> fromImage(const Image& image, std::string name);
  // A picture of a known size whose pixels a loader thread is decoding (PictureLoader): until
  // it is done, every use of its pixels waits for them.
  static std::shared_ptr<Texture> pending(int width, int height, std::string name);
  // The loader's work on the pixels: decodes `bytes` (a PNG file) into them, premultiplied,
  // and works out the hull. A file that does not decode, or not to the texture's size, leaves
  // the picture transparent and says why in `error`. The loader then marks it decoded.
  void decodeInto(std::span<const std::uint8_t> bytes, std::string* error);
  bool isDecoded() const { return !pending_.load(std::memory_order_acquire); }
  // Once decoded: a picture the loader found no memory for becomes the empty picture (0 x 0),
  // so nothing reads pixels it does not have. Called by the thread that uses it (the loader
  // never changes a picture's size, which that thread reads at any time).
  void emptyIfUndecoded();
  void waitUntilDecoded() const {
    if (!isDecoded()) waitForLoader();
  }

  // Pixels.
  int width() const { return width_; }
  int height() const { return height_; }
  // Pixels per design unit (default 1). Not positive or not finite is refused with an error
  // line; set by whoever makes the picture, before a sprite takes its size.
  float contentScale() const { return contentScale_; }
  void setContentScale(float scale);
  // The picture's size in design units: its pixels over its content scale.
  Size contentSize() const {
    return {static_cast<float>(width_) / contentScale_, static_cast<float>(height_) / contentScale_};
  }
  const std::string& name() const { return name_; }
  // Never the same for two pictures of one process, even where one took the other's memory.
  std::uint64_t id() const { return id_; }

  std::uint32_t* pixels() {
    waitUntilDecoded();
    return pixels_.data();
  }
  const std::uint32_t* pixels() const {
    waitUntilDecoded();
    return pixels_.data();
  }
  int stride() const { return width_ * 4; }

  // Bumped by whoever writes the pixels (render textures), so a backend that uploads or
  // wraps pictures knows when its copy is stale.
  std::uint64_t version() const { return version_; }
  void markChanged() { ++version_; }
  // Where the visible pixels of the part (x, y, w, h) lie, in that part's own pixel
  // coordinates (the part must lie inside the picture). Worked out on first use and again
  // after markChanged(), by the thread that draws; a few parts (a sprite sheet's frames) are
  // remembered at once.
  const VisibleHull& visibleHull(int x, int y, int w, int h) const;

  // Straight-alpha RGBA8888 copy, as PNG files want it.
  Image toImage() const;

 private:
  friend class PictureLoader;  // clears `pending_`
  void premultiply(const Image& image);
  // decodeInto()'s work, which may run out of memory.
  void decodeOrClear(std::span<const std::uint8_t> bytes, std::size_t room, std::size_t count,
                     std::string* error);
  void waitForLoader() const;

  int width_;
  int height_;
  float contentScale_ = 1.0f;
  std::string name_;
  PixelBuffer pixels_;
  std::uint64_t id_;
  std::uint64_t version_ = 0;
  mutable std::atomic<bool> pending_{false};
  struct PartHull {
    int x, y, w, h;
    VisibleHull hull;
  };
  mutable std::vector<PartHull> hulls_;
  mutable std::uint64_t hullsVersion_ = 0;
};

}  // namespace eng
