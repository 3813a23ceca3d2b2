#include "engine/texture/Texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>

#include "engine/base/Log.h"
#include "engine/image/Image.h"
#include "engine/image/PngFastPath.h"
#include "engine/image/Premultiply.h"
#include "engine/texture/PictureLoader.h"

namespace eng {
namespace {

inline std::uint8_t unpremultiplyChannel(std::uint32_t c, std::uint32_t a) {
  const std::uint32_t v = (c * 255 + a / 2) / a;
  return static_cast<std::uint8_t>(v > 255 ? 255 : v);
}

std::uint64_t nextId() {
  static std::atomic<std::uint64_t> counter{0};
  return ++counter;
}

}  // namespace

Texture::Texture(int width, int height, std::string name)
    : width_(width), height_(height), name_(std::move(name)), id_(nextId()) {
  if (!fitsImageLimits(width_, height_)) {
    Log::printf(LogLevel::Error, "engine",
                "texture \"%s\": size %d x %d is negative or over the %d px / %zu MiB limit; making it empty",
                name_.c_str(), width, height, kMaxImageSide, kMaxImageBytes >> 20);
    width_ = 0;
    height_ = 0;
  }
  // Fresh memory, so transparent without a pass over it: a screen-sized render texture made
  // while a scene is built costs the frame nothing until it is drawn into.
  pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_));
}

// While a picture is decoded its loader task holds it, so it cannot go before it is done (only
// when the loader drops its tasks at exit, undecoded).
Texture::~Texture() { PictureLoader::freeLater(pixels_); }

std::shared_ptr<Texture> Texture::fromImage(const Image& image, std::string name) {
  const size_t count = image.width > 0 && image.height > 0
                           ? static_cast<size_t>(image.width) * static_cast<size_t>(image.height)
                           : 0;
  if (image.rgba.size() != count * 4) {
    Log::printf(LogLevel::Error, "engine",
                "texture \"%s\": image of %d x %d carries %zu bytes, expected %zu; making it empty",
                name.c_str(), image.width, image.height, image.rgba.size(), count * 4);
    return std::make_shared<Texture>(0, 0, std::move(name));
  }
  auto texture =
      std::make_shared<Texture>(count ? image.width : 0, count ? image.height : 0, std::move(name));
  texture->premultiply(image);
  return texture;
}

void Texture::premultiply(const Image& image) {
  std::memcpy(pixels_.data(), image.rgba.data(), pixels_.size() * 4);
  premultiplyInPlace(pixels_.data(), pixels_.size());
}

std::shared_ptr<Texture> Texture::pending(int width, int height, std::string name) {
  // Made empty and given its size after: the memory is taken (and its pages touched) on the
  // decoding thread, not on the one building the scene.
  auto texture = std::make_shared<Texture>(0, 0, std::move(name));
  if (width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
      static_cast<size_t>(width) * static_cast<size_t>(height) * 4 <= kMaxImageBytes) {
    texture->width_ = width;
    texture->height_ = height;
  }
  texture->pending_.store(true, std::memory_order_relaxed);
  return texture;
}

void Texture::decodeInto(std::span<const std::uint8_t> bytes, std::string* error) {
  const std::size_t count = static_cast<size_t>(width_) * static_cast<size_t>(height_);
  // Our own pictures go straight into the texture's memory (a large one into memory a picture
  // gone before used); anything else through an Image.
  const std::size_t room = (premultipliedDecodeBytes(width_, height_) + 3) / 4;
  try {
    decodeOrClear(bytes, room, count, error);
  } catch (const std::bad_alloc&) {
    // Whatever it held goes back, so the rest of the scene's pictures have a chance.
    PixelBuffer().swap(pixels_);
    hulls_.clear();
    *error = "not enough memory to decode its " + std::to_string(width_) + " x " + std::to_string(height_) +
             " pixels";
  }
}

void Texture::decodeOrClear(std::span<const std::uint8_t> bytes, std::size_t room, std::size_t count,
                            std::string* error) {
  if (pixels_.capacity() < room) {
    PixelBuffer spare = PictureLoader::takeSpare(room);
    if (spare.capacity() >= room) pixels_.swap(spare);
  }
  pixels_.resize(room);
  bool decoded = decodePngFastPremultiplied(bytes, width_, height_, pixels_);
  pixels_.resize(count);
  if (!decoded) {
    std::optional<Image> image = decodeImage(bytes, error);
    if (image && (image->width != width_ || image->height != height_)) {
      *error = "the decoded picture is not the size its header gives";
      image.reset();
    }
    if (!image && error->empty()) *error = "the picture could not be decoded";
    if (image) {
      premultiply(*image);
      decoded = true;
    } else {
      std::fill(pixels_.begin(), pixels_.end(), 0u);
    }
  }
  // The first draw would work the hull out on the drawing thread; here it costs the scene nothing.
  if (decoded && count > 0) {
    hulls_.push_back({0, 0, width_, height_, VisibleHull::of(pixels_.data(), width_, height_, width_)});
  }
}

void Texture::emptyIfUndecoded() {
  waitUntilDecoded();
  if (pixels_.size() == static_cast<size_t>(width_) * static_cast<size_t>(height_)) return;
  width_ = 0;
  height_ = 0;
  PixelBuffer().swap(pixels_);
  hulls_.clear();
}

void Texture::setContentScale(float scale) {
  if (!std::isfinite(scale) || scale <= 0.0f) {
    Log::printf(LogLevel::Error, "engine",
                "texture \"%s\": content scale %g is not a positive number; kept %g", name_.c_str(),
                static_cast<double>(scale), static_cast<double>(contentScale_));
    return;
  }
  contentScale_ = scale;
}

void Texture::waitForLoader() const { PictureLoader::waitUntilDecoded(*this); }

const VisibleHull& Texture::visibleHull(int x, int y, int w, int h) const {
  waitUntilDecoded();
  // Enough for the frames of the sheets a scene animates; past that, start again.
  constexpr std::size_t kRememberedParts = 64;
  if (hullsVersion_ != version_ || hulls_.size() >= kRememberedParts) {
    hulls_.clear();
    hullsVersion_ = version_;
  }
  for (const PartHull& p : hulls_)
    if (p.x == x && p.y == y && p.w == w && p.h == h) return p.hull;
  const std::uint32_t* first = pixels_.data() + static_cast<std::ptrdiff_t>(y) * width_ + x;
  hulls_.push_back({x, y, w, h, VisibleHull::of(first, w, h, width_)});
  return hulls_.back().hull;
}

Image Texture::toImage() const {
  waitUntilDecoded();
  Image image;
  image.width = width_;
  image.height = height_;
  image.rgba.resize(pixels_.size() * 4);
  std::uint8_t* out = image.rgba.data();
  for (std::uint32_t p : pixels_) {
    const std::uint32_t a = p >> 24;
    if (a == 0) {
      out[0] = out[1] = out[2] = out[3] = 0;
    } else {
      out[0] = unpremultiplyChannel((p >> 16) & 0xff, a);
      out[1] = unpremultiplyChannel((p >> 8) & 0xff, a);
      out[2] = unpremultiplyChannel(p & 0xff, a);
      out[3] = static_cast<std::uint8_t>(a);
    }
    out += 4;
  }
  return image;
}

}  // namespace eng
