// The quick way through the PNG files a game ships most: 8-bit RGBA or RGB, not interlaced.
// Their pixel data is inflated by libdeflate in one go (ten times quicker than zlib's stream on
// our large backgrounds), or strip by strip side by side in a file written so, and unfiltered here. Anything
// else, and any file that is not perfectly sound, is left to libpng, which decodes it or says what is wrong.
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

// The same for a file written in strips: a private chunk (stRP) lists where each strip of rows
// starts in the pixel data, each strip's deflate data refers to nothing before it and its first
// row's filter does not read the row above (tools/assetgen/striped_png.py writes such files).
// Its strips are inflated and unfiltered side by side, on up to one thread a core this process
// may run on. False when the file has no sound strip table or a strip is not as the table says
// (the buffer's contents are then undefined); decodePngFastPremultiplied() tries this first and
// then decodes the file in one go.
bool decodePngStripsPremultiplied(std::span<const std::uint8_t> bytes, int width, int height,
                                  std::span<std::uint32_t> buffer);

}  // namespace eng
