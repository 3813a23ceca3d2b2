#include "engine/render/RowBlend.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#elif defined(__ARM_NEON)
#include <arm_neon.h>
#endif

namespace eng {

namespace {

// a * b / 255 rounded as pixman rounds it.
inline std::uint32_t mul8(std::uint32_t a, std::uint32_t b) {
  const std::uint32_t t = a * b + 0x80u;
  return ((t >> 8) + t) >> 8;
}

inline std::uint32_t channelOf(std::uint32_t p, int shift) { return (p >> shift) & 0xffu; }

inline std::uint32_t blendPixel(CompositeOp op, std::uint32_t s, std::uint32_t f, std::uint32_t d) {
  std::uint32_t scaled[4];
  for (int c = 0; c < 4; ++c) scaled[c] = mul8(channelOf(s, 8 * c), channelOf(f, 8 * c));
  // OVER first keeps of the frame what the scaled sample's alpha leaves.
  const std::uint32_t keep = op == CompositeOp::Over ? 255u - scaled[3] : 255u;
  std::uint32_t out = 0;
  for (int c = 0; c < 4; ++c) {
    const std::uint32_t sum = scaled[c] + mul8(channelOf(d, 8 * c), keep);
    out |= (sum > 255u ? 255u : sum) << (8 * c);
  }
  return out;
}

#if defined(__SSE2__)

// a * b / 255 in each 16-bit lane, rounded as pixman rounds it.
inline __m128i mul8x8(__m128i a, __m128i b) {
  const __m128i t = _mm_adds_epu16(_mm_mullo_epi16(a, b), _mm_set1_epi16(0x80));
  return _mm_mulhi_epu16(t, _mm_set1_epi16(0x101));
}

// 255 minus the alpha of each of two pixels in 16-bit lanes, in all four of its lanes.
inline __m128i leftOf(__m128i pixels16) {
  const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(pixels16, 0xff), 0xff);
  return _mm_xor_si128(a, _mm_set1_epi16(0xff));
}

#endif

}  // namespace

std::uint16_t tintedChannel16(std::uint8_t v, std::uint8_t alpha) {
  // v * alpha * 257 / 255, exact at 0 and 255.
  return static_cast<std::uint16_t>((std::uint32_t{v} * alpha * 257u + 127u) / 255u);
}

std::uint32_t blendFactors(Color3B tint, std::uint8_t alpha) {
  // pixman reads a solid colour's channels as their upper eight bits.
  auto c = [alpha](std::uint8_t v) { return std::uint32_t{tintedChannel16(v, alpha)} >> 8; };
  return (std::uint32_t{alpha} << 24) | (c(tint.r) << 16) | (c(tint.g) << 8) | c(tint.b);
}

void blendRowPlain(CompositeOp op, const std::uint32_t* samples, int count, std::uint32_t factors,
                   std::uint32_t* frame) {
  for (int i = 0; i < count; ++i) frame[i] = blendPixel(op, samples[i], factors, frame[i]);
}

void blendRow(CompositeOp op, const std::uint32_t* samples, int count, std::uint32_t factors,
              std::uint32_t* frame) {
#if defined(__SSE2__) || defined(__ARM_NEON)
  const bool over = op == CompositeOp::Over;
  // White and opaque: the samples go on as they are (a * 255 / 255 is a).
  const bool whole = factors == 0xffffffffu;
#if defined(__SSE2__)
  constexpr int kStep = 4;
  const __m128i zero = _mm_setzero_si128();
  const __m128i f = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(factors)), zero);
  const __m128i alphaBits = _mm_set1_epi32(static_cast<int>(0xff000000u));
  const bool opaqueFactor = (factors >> 24) == 0xffu;
  auto step = [&](const std::uint32_t* from, std::uint32_t* to) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(s, zero)) == 0xffff) return;  // nothing to lay on
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to));
    if (whole && !over) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_adds_epu8(s, d));
      return;
    }
    __m128i lo = _mm_unpacklo_epi8(s, zero), hi = _mm_unpackhi_epi8(s, zero);
    if (!whole) lo = mul8x8(lo, f), hi = mul8x8(hi, f);
    __m128i under = d;
    if (over && opaqueFactor &&
        _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, alphaBits), alphaBits)) == 0xffff) {
      under = zero;  // four opaque samples at full opacity hide the frame
    } else if (over) {
      under = _mm_packus_epi16(mul8x8(_mm_unpacklo_epi8(d, zero), leftOf(lo)),
                               mul8x8(_mm_unpackhi_epi8(d, zero), leftOf(hi)));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_adds_epu8(_mm_packus_epi16(lo, hi), under));
  };
#else
  constexpr int kStep = 8;
  uint8x8_t f[4];
  for (int c = 0; c < 4; ++c) f[c] = vdup_n_u8(static_cast<std::uint8_t>(factors >> (8 * c)));
  // a * b / 255 in each lane, rounded as pixman rounds it.
  auto mul = [](uint8x8_t a, uint8x8_t b) {
    const uint16x8_t t = vmull_u8(a, b);
    return vrshrn_n_u16(vrsraq_n_u16(t, t, 8), 8);
  };
  auto step = [&](const std::uint32_t* from, std::uint32_t* to) {
    // Eight pixels at a time, one register a channel (blue, green, red, alpha).
    const uint8x8x4_t s = vld4_u8(reinterpret_cast<const std::uint8_t*>(from));
    uint8x8x4_t d = vld4_u8(reinterpret_cast<const std::uint8_t*>(to));
    uint8x8_t scaled[4];
    for (int c = 0; c < 4; ++c) scaled[c] = whole ? s.val[c] : mul(s.val[c], f[c]);
    const uint8x8_t keep = over ? vmvn_u8(scaled[3]) : vdup_n_u8(255);
    for (int c = 0; c < 4; ++c) d.val[c] = vqadd_u8(scaled[c], over ? mul(d.val[c], keep) : d.val[c]);
    vst4_u8(reinterpret_cast<std::uint8_t*>(to), d);
  };
#endif
  int i = 0;
  for (; i + kStep <= count; i += kStep) step(samples + i, frame + i);
  if (i < count) {
    // The last few through the same step, padded with transparent samples, which leave the
    // frame as it is under OVER and ADD alike.
    const int n = count - i;
    std::uint32_t from[kStep] = {}, to[kStep] = {};
    std::copy(samples + i, samples + count, from);
    std::copy(frame + i, frame + count, to);
    step(from, to);
    std::copy(to, to + n, frame + i);
  }
#else
  blendRowPlain(op, samples, count, factors, frame);
#endif
}

}  // namespace eng
