#include "engine/image/Premultiply.h"

#include <bit>

namespace eng {

void premultiplyInPlace(std::uint32_t* pixels, std::size_t count) {
  // No branch on alpha: the rounding is exact for opaque and clear pixels, so one formula
  // serves every pixel and the loop runs on whole vectors.
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t v = pixels[i];
    std::uint32_t r, g, b, a;
    if constexpr (std::endian::native == std::endian::little) {
      r = v & 0xff, g = (v >> 8) & 0xff, b = (v >> 16) & 0xff, a = v >> 24;
    } else {
      r = v >> 24, g = (v >> 16) & 0xff, b = (v >> 8) & 0xff, a = v & 0xff;
    }
    pixels[i] =
        a << 24 | premultiplyChannel(r, a) << 16 | premultiplyChannel(g, a) << 8 | premultiplyChannel(b, a);
  }
}

}  // namespace eng
