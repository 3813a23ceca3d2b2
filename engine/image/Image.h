// Decoded pictures in memory and the PNG / TIFF codecs that read and write them.
// An Image is straight-alpha RGBA8888, rows top to bottom; a Texture is what the renderer
// draws (premultiplied, see Texture.h). Decoders never throw: they return nullopt and say why.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace eng {

// Decoders refuse pictures larger than this on either side, or whose pixels would take more than
// kMaxImageBytes, so a hostile file cannot make us allocate gigabytes.
constexpr int kMaxImageSide = 16384;
constexpr std::size_t kMaxImageBytes = std::size_t{256} << 20;

// Whether a picture of `width` x `height` pixels (0 allowed) is within both limits: the largest
// texture, and so the largest frame the renderer draws into.
constexpr bool fitsImageLimits(long long width, long long height) {
  return width >= 0 && height >= 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
         static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4 <= kMaxImageBytes;
}

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes
};

// Tells PNG from TIFF by the first bytes, not by any file name.
std::optional<Image> decodeImage(std::span<const std::uint8_t> bytes, std::string* error);
std::optional<Image> decodePng(std::span<const std::uint8_t> bytes, std::string* error);
std::optional<Image> decodeTiff(std::span<const std::uint8_t> bytes, std::string* error);

// PNG with alpha.
bool encodePng(const Image& image, std::vector<std::uint8_t>& out, std::string* error);

// Encodes and writes `path` atomically (FileUtils::writeFileAtomically): the file holds either
// its old content or the whole new picture. On failure returns false; the reason, naming the
// file, goes to `error` if given, else to the log as one error line.
bool writePngFile(const std::string& path, const Image& image, std::string* error);

}  // namespace eng
