// The quick way through the PNG files a game ships most: 8-bit RGBA or RGB, not interlaced.
// Their pixel data is inflated by libdeflate in one go (ten times quicker than zlib's stream on
// our large backgrounds) and unfiltered here. Anything else, and any file that is not perfectly
// sound, is left to libpng, which decodes it or says what is wrong.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "engine/image/Image.h"

namespace eng {

// The picture, exactly as libpng would give it; nullopt when the file is not one for this path.
std::optional<Image> decodePngFast(std::span<const std::uint8_t> bytes);

}  // namespace eng
