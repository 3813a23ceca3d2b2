/*
 * Advances a 64-bit state by one multiply and add per draw and scrambles the old state into 32
 * bits; ranged integers are mapped from those draws.
 */
#include "engine/base/Random.h"

#include "engine/base/Log.h"

namespace eng {
namespace {

// PCG32 (permuted congruential generator, XSH RR output) on one fixed stream.
constexpr uint64_t kMultiplier = 6364136223846793005ULL;
constexpr uint64_t kStream = 54;

}  // namespace

Random& Random::shared() {
  static Random generator;
  return generator;
}

void Random::seed(uint64_t n) {
  state_ = 0;
  // The increment must be odd for the generator to reach its full period: 54 becomes 109.
  increment_ = (kStream << 1u) | 1u;
  nextU32();
  state_ += n;
  nextU32();
}

uint32_t Random::nextU32() {
  const uint64_t old = state_;
  state_ = old * kMultiplier + increment_;
  const auto xorShifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rotation = static_cast<uint32_t>(old >> 59u);
  // The mask keeps the shift below 32 when rotation is 0.
  return (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
}

int Random::randomInt(int min, int max) {
  if (min > max) {
    Log::printf(LogLevel::Error, "random", "randomInt(%d, %d): min is above max; returning %d", min, max,
                min);
    return min;
  }
  // Widened to 64 bits because the full int range spans 2^32 values, which overflows 32 bits.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min)) + 1;
  uint32_t offset;
  if (span == (uint64_t{1} << 32)) {
    offset = nextU32();
  } else {
    // Reject the few lowest draws that would make some results more likely than others.
    const auto range = static_cast<uint32_t>(span);
    // This is 2^32 mod range. For range 10 it is 6: draws 0 to 5 are rejected, leaving 4294967290
    // values, a multiple of 10.
    const uint32_t threshold = static_cast<uint32_t>(-range) % range;
    uint32_t draw;
    do {
      draw = nextU32();
    } while (draw < threshold);
    offset = draw % range;
  }
  return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(offset));
}

}  // namespace eng
