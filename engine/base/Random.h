// The engine's shared random generator: one seedable PCG32 stream that particle systems, the
// game's dice and the praise voice all draw from, so a seeded run replays exactly.
// Every mapping to a range is done here with integer arithmetic and IEEE float operations, never
// with std:: distributions, so a seed gives the same draws with every compiler and platform.
#pragma once

#include <cstdint>

namespace eng {

class Random {
 public:
  // Largest value rand() returns: 2^31 - 1.
  static constexpr int kRandMax = 2147483647;
  // Seed a default-constructed generator starts from (and that shared() starts from); hosts
  // that want a different run each time seed it themselves.
  static constexpr uint64_t kDefaultSeed = 0;

  Random() { seed(kDefaultSeed); }
  explicit Random(uint64_t n) { seed(n); }

  // The generator everything in the engine and the game draws from.
  static Random& shared();

  // Restarts the stream: the same n always gives the same sequence of draws.
  void seed(uint64_t n);

  // Raw 32-bit draw; every other draw is built on it.
  uint32_t nextU32();

  // Whole number in 0..kRandMax, uniform, like the C library's rand().
  int rand() { return static_cast<int>(nextU32() >> 1); }

  // Whole number in [min, max], both ends included, uniform without modulo bias. Any pair of
  // ints is accepted (randomInt(INT32_MIN, INT32_MAX) covers every int). If min > max an
  // error line is logged, min is returned and nothing is drawn.
  int randomInt(int min, int max);

  // Real in [0, 1): 24 random bits, so every value is exactly representable as a float.
  float random0To1() { return static_cast<float>(nextU32() >> 8) * 0x1p-24f; }

  // Real in [-1, 1): random0To1() * 2 - 1 (particle variances use it).
  float randomMinus1To1() { return random0To1() * 2.0f - 1.0f; }

  // Real from min to max: min + (max - min) * random0To1(). Float rounding may land on max.
  // min > max is allowed and gives values from max to min.
  float random(float min, float max) { return min + (max - min) * random0To1(); }

 private:
  uint64_t state_ = 0;
  uint64_t increment_ = 0;
};

}  // namespace eng
