// Straight-alpha RGBA8888 to the premultiplied 0xAARRGGBB words the renderer draws, in place:
// for the picture loader and for the decoder that writes pictures straight into a texture.
#pragma once

#include <cstddef>
#include <cstdint>

namespace eng {

// Rounded c * a / 255, exact for a = 0 and a = 255.
constexpr std::uint32_t premultiplyChannel(std::uint32_t c, std::uint32_t a) {
  const std::uint32_t t = c * a + 128;
  return (t + (t >> 8)) >> 8;
}

// `count` words, each holding one pixel's R, G, B and A bytes in that order in memory, become
// premultiplied 0xAARRGGBB words.
void premultiplyInPlace(std::uint32_t* pixels, std::size_t count);

}  // namespace eng
