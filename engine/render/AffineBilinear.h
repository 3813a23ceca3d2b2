// Samples a premultiplied a8r8g8b8 picture along a row of frame pixels through an affine
// mapping, bilinearly, transparent outside the picture: what pixman's general path does for a
// turned picture, to the bit (same 16.16 steps, same 7-bit weights, same truncation), at a
// fraction of its cost. SSE2 on x86-64, NEON on arm64, plain C++ elsewhere.
#pragma once

#include <cstdint>

namespace eng {

// A picture's pixels: rows of `width` words `stride` words apart.
struct BilinearSource {
  const std::uint32_t* pixels = nullptr;
  int width = 0, height = 0, stride = 0;
};

// Writes `count` samples into `out`. The first is taken at (x, y), the centre of the first
// pixel in the picture's 16.16 coordinates, and each next one (ux, uy) further on.
void fetchAffineBilinear(const BilinearSource& source, std::int32_t x, std::int32_t y, std::int32_t ux,
                         std::int32_t uy, int count, std::uint32_t* out);

// The same one pixel at a time in plain C++: the reference the vector version is checked with.
void fetchAffineBilinearPlain(const BilinearSource& source, std::int32_t x, std::int32_t y, std::int32_t ux,
                              std::int32_t uy, int count, std::uint32_t* out);

}  // namespace eng
