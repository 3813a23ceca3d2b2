#include "engine/render/AffineBilinear.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#elif defined(__ARM_NEON)
#include <arm_neon.h>
#endif

namespace eng {

namespace {

// pixman weighs the four neighbours with 7 bits a direction.
constexpr int kWeightBits = 7;
constexpr int kWeightOne = 1 << kWeightBits;
constexpr std::int32_t kHalf = 1 << 15;  // half a pixel in 16.16

// Where a sample falls: its top-left neighbour and the weights of the right and lower ones.
struct Tap {
  int x, y;
  int dx, dy;  // 0 .. kWeightOne - 1
};

inline Tap tapAt(std::int32_t x, std::int32_t y) {
  const std::int32_t fx = x - kHalf, fy = y - kHalf;
  return {fx >> 16, fy >> 16, (fx >> (16 - kWeightBits)) & (kWeightOne - 1),
          (fy >> (16 - kWeightBits)) & (kWeightOne - 1)};
}

// 16.16 steps wrap as pixman's do, without the undefined behaviour of signed overflow.
inline std::int32_t step(std::int32_t v, std::int32_t by) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(v) + static_cast<std::uint32_t>(by));
}

inline std::uint32_t pixelAt(const BilinearSource& s, int x, int y) {
  if (x < 0 || y < 0 || x >= s.width || y >= s.height) return 0;
  return s.pixels[static_cast<std::ptrdiff_t>(y) * s.stride + x];
}

// The four neighbours of a tap, as two pairs of words: top-left and top-right, then bottom-left
// and bottom-right. Near an edge the missing ones are transparent.
inline void neighbours(const BilinearSource& s, const Tap& t, std::uint32_t top[2], std::uint32_t bottom[2]) {
  top[0] = pixelAt(s, t.x, t.y), top[1] = pixelAt(s, t.x + 1, t.y);
  bottom[0] = pixelAt(s, t.x, t.y + 1), bottom[1] = pixelAt(s, t.x + 1, t.y + 1);
}

inline std::uint32_t interpolatePlain(const std::uint32_t top[2], const std::uint32_t bottom[2], int dx,
                                      int dy) {
  const std::uint32_t wtl = static_cast<std::uint32_t>((kWeightOne - dx) * (kWeightOne - dy));
  const std::uint32_t wtr = static_cast<std::uint32_t>(dx * (kWeightOne - dy));
  const std::uint32_t wbl = static_cast<std::uint32_t>((kWeightOne - dx) * dy);
  const std::uint32_t wbr = static_cast<std::uint32_t>(dx * dy);
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const std::uint32_t c = ((top[0] >> shift) & 0xffu) * wtl + ((top[1] >> shift) & 0xffu) * wtr +
                            ((bottom[0] >> shift) & 0xffu) * wbl + ((bottom[1] >> shift) & 0xffu) * wbr;
    out |= (c >> (2 * kWeightBits)) << shift;  // truncated, as pixman does
  }
  return out;
}

#if defined(__SSE2__) || defined(__ARM_NEON)

// The vector paths read a tap's two rows straight from the picture when all four neighbours are
// inside it (the plain path, on machines with neither, goes through pixelAt for each).
inline bool inside(const BilinearSource& s, const Tap& t) {
  return t.x >= 0 && t.y >= 0 && t.x + 1 < s.width && t.y + 1 < s.height;
}

inline const std::uint32_t* rowAt(const BilinearSource& s, int x, int y) {
  return s.pixels + static_cast<std::ptrdiff_t>(y) * s.stride + x;
}

#endif

#if defined(__SSE2__)

// Two neighbours a row in the low halves of `top` and `bottom`: vertical blend to 16 bits a
// channel (at most 255 * 128, inside a signed 16-bit lane), then horizontal in 32 bits.
inline std::uint32_t interpolateVector(__m128i top, __m128i bottom, int dx, int dy) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i wt = _mm_set1_epi16(static_cast<short>(kWeightOne - dy));
  const __m128i wb = _mm_set1_epi16(static_cast<short>(dy));
  const __m128i v = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(top, zero), wt),
                                  _mm_mullo_epi16(_mm_unpacklo_epi8(bottom, zero), wb));
  // Left and right of each channel side by side, for one multiply-add.
  const __m128i pairs = _mm_unpacklo_epi16(v, _mm_srli_si128(v, 8));
  const __m128i wx = _mm_set1_epi32(
      static_cast<int>((static_cast<std::uint32_t>(dx) << 16) | static_cast<std::uint32_t>(kWeightOne - dx)));
  __m128i c = _mm_srli_epi32(_mm_madd_epi16(pairs, wx), 2 * kWeightBits);
  c = _mm_packs_epi32(c, c);
  c = _mm_packus_epi16(c, c);
  return static_cast<std::uint32_t>(_mm_cvtsi128_si32(c));
}

inline __m128i loadPair(const std::uint32_t* p) {
  return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
}

#elif defined(__ARM_NEON)

inline std::uint32_t interpolateVector(uint8x8_t top, uint8x8_t bottom, int dx, int dy) {
  uint16x8_t v = vmull_u8(top, vdup_n_u8(static_cast<std::uint8_t>(kWeightOne - dy)));
  v = vmlal_u8(v, bottom, vdup_n_u8(static_cast<std::uint8_t>(dy)));
  uint32x4_t c = vmull_u16(vget_low_u16(v), vdup_n_u16(static_cast<std::uint16_t>(kWeightOne - dx)));
  c = vmlal_u16(c, vget_high_u16(v), vdup_n_u16(static_cast<std::uint16_t>(dx)));
  const uint16x4_t narrow = vshrn_n_u32(c, 2 * kWeightBits);
  const uint8x8_t bytes = vmovn_u16(vcombine_u16(narrow, narrow));
  return vget_lane_u32(vreinterpret_u32_u8(bytes), 0);
}

inline uint8x8_t loadPair(const std::uint32_t* p) {
  return vld1_u8(reinterpret_cast<const std::uint8_t*>(p));
}

#endif

}  // namespace

void fetchAffineBilinearPlain(const BilinearSource& source, std::int32_t x, std::int32_t y, std::int32_t ux,
                              std::int32_t uy, int count, std::uint32_t* out) {
  for (int i = 0; i < count; ++i) {
    const Tap t = tapAt(x, y);
    std::uint32_t top[2], bottom[2];
    neighbours(source, t, top, bottom);
    out[i] = interpolatePlain(top, bottom, t.dx, t.dy);
    x = step(x, ux), y = step(y, uy);
  }
}

void fetchAffineBilinear(const BilinearSource& source, std::int32_t x, std::int32_t y, std::int32_t ux,
                         std::int32_t uy, int count, std::uint32_t* out) {
#if defined(__SSE2__) || defined(__ARM_NEON)
  for (int i = 0; i < count; ++i) {
    const Tap t = tapAt(x, y);
    if (inside(source, t)) {
      out[i] = interpolateVector(loadPair(rowAt(source, t.x, t.y)), loadPair(rowAt(source, t.x, t.y + 1)),
                                 t.dx, t.dy);
    } else {
      std::uint32_t top[2], bottom[2];
      neighbours(source, t, top, bottom);
      out[i] = interpolateVector(loadPair(top), loadPair(bottom), t.dx, t.dy);
    }
    x = step(x, ux), y = step(y, uy);
  }
#else
  fetchAffineBilinearPlain(source, x, y, ux, uy, count, out);
#endif
}

}  // namespace eng
