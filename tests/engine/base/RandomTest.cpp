/*
 * Checks the random generator for a known sequence, repeatability, range limits and even spread.
 * Seeds are fixed throughout, so even the statistical checks give the same result on each run, and
 * their margins only need to hold for these particular streams. Most tests use a generator of
 * their own; the last one works on the shared instance.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Random.h"

namespace eng {
namespace {

TEST(Random, GivesThePublishedPcg32SequenceForSeed42) {
  // Reference output of the PCG32 generator seeded with (42, 54).
  Random generator(42);
  const std::vector<uint32_t> expected = {0xa15c02b7, 0x7b47f409, 0xba1d3330,
                                          0x83d2f293, 0xbfa4784b, 0xcbed606e};
  // Order matters here: one extra draw taken while seeding would shift every value and fail the
  // first comparison.
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(generator.nextU32(), expected[i]) << "draw " << i;
  }
}

TEST(Random, RepeatsItsDrawsAfterReseeding) {
  Random generator(7);
  std::vector<int> first;
  for (int i = 0; i < 20; ++i) first.push_back(generator.randomInt(-5, 5));
  generator.seed(7);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(generator.randomInt(-5, 5), first[i]) << "draw " << i;
  Random other(8);
  int same = 0;
  // With 11 possible values, two unrelated streams agree about once in 11 draws, or roughly 2
  // times in 20, so a limit of 10 leaves plenty of room.
  for (int i = 0; i < 20; ++i) same += other.randomInt(-5, 5) == first[i];
  EXPECT_LT(same, 10) << "another seed gives another stream";
}

TEST(Random, DrawsRandLikeValuesUpToTheDocumentedMaximum) {
  Random generator(1);
  int highest = 0;
  for (int i = 0; i < 100000; ++i) {
    const int value = generator.rand();
    ASSERT_GE(value, 0);
    ASSERT_LE(value, Random::kRandMax);
    highest = std::max(highest, value);
  }
  EXPECT_EQ(Random::kRandMax, 2147483647);
  // The top thousandth of the range should be hit about 100 times in 100000 draws, so one hit is
  // as good as certain.
  EXPECT_GT(highest, Random::kRandMax - Random::kRandMax / 1000) << "the upper end is reached";
}

TEST(Random, DrawsEveryWholeNumberOfARangeEquallyOften) {
  struct Case {
    int min, max;
  };
  for (const Case c : {Case{1, 2}, Case{2, 3}, Case{-100, 100}, Case{0, 0}, Case{-3, 5}}) {
    SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max));
    Random generator(99);
    // Both ends count: -3..5 gives 5 + 3 + 1 = 9 values, and 0..0 gives one, which must then take
    // all 2000 draws.
    const int span = c.max - c.min + 1;
    const int draws = 2000 * span;
    std::vector<int> counts(static_cast<size_t>(span));
    for (int i = 0; i < draws; ++i) {
      const int value = generator.randomInt(c.min, c.max);
      // These two stop the test before a stray value could index outside counts.
      ASSERT_GE(value, c.min);
      ASSERT_LE(value, c.max);
      // Shifts the range to start at zero, so for -3..5 the value -3 lands in slot 0 and 5 in slot
      // 8.
      ++counts[static_cast<size_t>(value - c.min)];
    }
    for (int k = 0; k < span; ++k) {
      // 2000 expected per value; 5 standard deviations is about 225.
      EXPECT_NEAR(counts[static_cast<size_t>(k)], 2000, 250) << "value " << c.min + k;
    }
  }
}

// The full range holds 2^32 values, a count that does not fit in 32 bits, so a plain max - min + 1
// would overflow. Seeing both signs in 64 draws shows that the range has not collapsed.
TEST(Random, CoversTheWholeIntRangeAndItsEnds) {
  Random generator(3);
  bool negative = false, positive = false;
  for (int i = 0; i < 64; ++i) {
    const int value = generator.randomInt(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    negative |= value < 0;
    positive |= value > 0;
  }
  EXPECT_TRUE(negative && positive);
  EXPECT_EQ(generator.randomInt(std::numeric_limits<int>::max(), std::numeric_limits<int>::max()),
            std::numeric_limits<int>::max());
  EXPECT_EQ(generator.randomInt(std::numeric_limits<int>::min(), std::numeric_limits<int>::min()),
            std::numeric_limits<int>::min());
}

TEST(Random, RefusesAnUpsideDownRangeWithoutDrawing) {
  std::vector<std::string> lines;
  Log::Sink previous = Log::setSink([&](LogLevel level, std::string_view, std::string_view text) {
    if (level == LogLevel::Error) lines.emplace_back(text);
  });
  // Twins with the same seed. Only the first gets the bad call, so equal next values show that it
  // drew nothing.
  Random generator(5), untouched(5);
  EXPECT_EQ(generator.randomInt(10, 3), 10);
  // Put back before the assertions, because a failing ASSERT returns at once and would leave a
  // sink that refers to the dead lines vector.
  Log::setSink(std::move(previous));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("randomInt(10, 3)"), std::string::npos) << lines[0];
  EXPECT_EQ(generator.nextU32(), untouched.nextU32()) << "the stream did not move";
}

TEST(Random, DrawsRealsInsideTheirHalfOpenRanges) {
  Random generator(11);
  // Each low starts at the top of its range and each high at the bottom, so the first draws
  // replace them.
  float low01 = 1, high01 = 0, lowPm = 1, highPm = -1;
  double sum = 0;
  const int draws = 100000;
  for (int i = 0; i < draws; ++i) {
    const float u = generator.random0To1();
    ASSERT_GE(u, 0.0f);
    ASSERT_LT(u, 1.0f);
    low01 = std::min(low01, u);
    high01 = std::max(high01, u);
    sum += u;
    const float m = generator.randomMinus1To1();
    ASSERT_GE(m, -1.0f);
    ASSERT_LT(m, 1.0f);
    lowPm = std::min(lowPm, m);
    highPm = std::max(highPm, m);
    const float r = generator.random(-30.0f, 30.0f);
    ASSERT_GE(r, -30.0f);
    // Unlike the two checks above, this one accepts the upper end itself.
    ASSERT_LE(r, 30.0f);
  }
  EXPECT_LT(low01, 0.001f);
  EXPECT_GT(high01, 0.999f);
  EXPECT_LT(lowPm, -0.999f);
  EXPECT_GT(highPm, 0.999f);
  // The mean of 100000 even draws strays by only about 0.001, so 0.01 is a wide margin.
  EXPECT_NEAR(sum / draws, 0.5, 0.01);
}

// Reseeding the shared generator affects everyone who uses it. It stays one draw into seed 2024
// afterwards, so later code that needs known values must seed it again.
TEST(Random, SharesOneGeneratorAcrossTheEngine) {
  Random::shared().seed(2024);
  const int first = Random::shared().rand();
  Random::shared().seed(2024);
  EXPECT_EQ(&Random::shared(), &Random::shared());
  EXPECT_EQ(Random::shared().rand(), first);
  EXPECT_EQ(first, Random(2024).rand()) << "the shared generator is an ordinary one";
}

}  // namespace
}  // namespace eng
