// The quick way through the PNG files a game ships most: 8-bit RGBA or RGB, not interlaced.
// Their pixel data is inflated by libdeflate in one go (ten times quicker than zlib's stream on
// our large backgrounds) and unfiltered here. Anything else, and any file that is not perfectly
// sound, is left to libpng, which decodes it or says what is wrong.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "engine/image/Image.h"

namespace eng {

// The size a PNG file gives in its header, when it starts with the signature and its header
// chunk, ends with its end chunk and is within the decoders' limits; false for anything else.
// What is in between is not looked at: it tells the size cheaply, before any decoding.
bool wholePngSize(std::span<const std::uint8_t> bytes, int& width, int& height);

// The picture, exactly as libpng would give it; nullopt when the file is not one for this path.
std::optional<Image> decodePngFast(std::span<const std::uint8_t> bytes);

// The bytes decodePngFastPremultiplied() needs for a picture of this size: a little over its
// pixels, since the rows are inflated in place with their filter bytes.
std::size_t premultipliedDecodeBytes(int width, int height);
// The picture straight into a texture's memory, premultiplied (Premultiply.h), in the first
// width * height words of `buffer`, which holds at least premultipliedDecodeBytes(): one buffer
// and one pass over each row, where an Image and its texture would take two of each. False,
// leaving the buffer's contents undefined, when the file is not one for this path or is not of
// that size.
bool decodePngFastPremultiplied(std::span<const std::uint8_t> bytes, int width, int height,
                                std::span<std::uint32_t> buffer);

}  // namespace eng
