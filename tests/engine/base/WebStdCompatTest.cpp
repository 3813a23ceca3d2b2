// The float conversions the web build puts in place of its standard library's missing ones
// (hosts/web/StdCompat.h), held here to the native library's std::from_chars / std::to_chars:
// the settings file, the particle files and the trace read and write floats through them.
#include <gtest/gtest.h>

#include <bit>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "hosts/web/StdCompat.h"

namespace {

// Reads the text with both functions and compares where they stopped, the error and the value. For
// "12.5abc" both must stop at offset 4 with 12.5.
template <class T>
void expectReadsAsTheStandardDoes(const std::string& text) {
  // None of the texts below reads as -7, so finding it afterwards shows that the value was not
  // written.
  T ours = T(-7), theirs = T(-7);
  const char* first = text.data();
  const char* last = first + text.size();
  const auto a = webcompat::fromChars(first, last, ours);
  const auto b = std::from_chars(first, last, theirs);
  EXPECT_EQ(a.ptr - first, b.ptr - first) << '"' << text << '"';
  EXPECT_EQ(a.ec, b.ec) << '"' << text << '"';
  if (b.ec == std::errc{}) {
    // NaN is unequal even to itself, so only its being NaN is compared.
    if (std::isnan(theirs)) {
      EXPECT_TRUE(std::isnan(ours)) << '"' << text << '"';
    } else {
      // Bits are compared because == takes -0 and 0 as equal and would miss a lost sign. Widening
      // a float to double is exact, so one integer size serves both types.
      EXPECT_EQ(std::bit_cast<std::uint64_t>(static_cast<double>(ours)),
                std::bit_cast<std::uint64_t>(static_cast<double>(theirs)))
          << '"' << text << '"';
    }
  } else {
    EXPECT_EQ(ours, T(-7)) << '"' << text << "\": a refused text leaves the value as it was";
  }
}

TEST(WebStdCompat, ReadsFloatsAsTheStandardLibraryDoes) {
  // Besides plain numbers these hold texts that are read only in part ("1e" stops after the 1,
  // "0x1p3" after the 0), texts that are refused outright ("+1", " 1", "-") and values beyond a
  // type's range ("1e400").
  const std::vector<std::string> texts = {"0.4",
                                          "1",
                                          "-2.5",
                                          "1e-05",
                                          "3.40282347e+38",
                                          "1.17549435e-38",
                                          "1e-45",
                                          "12.5abc",
                                          "1e",
                                          "1e+",
                                          ".5",
                                          "-.5",
                                          "5.",
                                          "-0",
                                          "inf",
                                          "-infinity",
                                          "nan",
                                          "0x1p3",
                                          "-0x10",
                                          "1e400",
                                          "1e-400",
                                          "+1",
                                          " 1",
                                          "",
                                          "-",
                                          "abc",
                                          "0.1000000000000000055511151231257827",
                                          "123456789012345678901234567890"};
  for (const std::string& t : texts) {
    expectReadsAsTheStandardDoes<float>(t);
    expectReadsAsTheStandardDoes<double>(t);
  }
}

// Significant digits of a number's text: what "shortest" is about, whichever notation.
std::string digitsOf(std::string text) {
  // The exponent goes first, or its digits would count too: "1e-05" must give "1", not "105".
  if (const auto e = text.find_first_of("eE"); e != std::string::npos) text.resize(e);
  std::string digits;
  for (char c : text)
    if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
  // Zeros at either end only place the point, so "100000" and "1e+05" both give "1". Zero itself
  // has no other digit: the search finds nothing, the whole string is erased, and both sides
  // compare as empty.
  digits.erase(0, digits.find_first_not_of('0'));
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
  return digits;
}

// The text is read back by the standard library and not by webcompat::fromChars, so an error
// shared by the two conversions cannot cancel out.
template <class T>
void expectShortestRoundTrip(T value) {
  char ours[64], theirs[64];
  const auto a = webcompat::toChars(ours, ours + sizeof ours, value);
  const auto b = std::to_chars(theirs, theirs + sizeof theirs, value);
  ASSERT_EQ(a.ec, std::errc{});
  // The end comes from the returned pointer, as the buffers are not zero-terminated.
  const std::string mine(ours, a.ptr), standard(theirs, b.ptr);
  T back{};
  ASSERT_EQ(std::from_chars(mine.data(), mine.data() + mine.size(), back).ec, std::errc{}) << mine;
  EXPECT_EQ(back, value) << mine << " (the standard writes " << standard << ")";
  // Reading back alone would let extra digits pass: "0.100000001" also gives 0.1f, but has more
  // digits than "0.1". Digits are compared instead of whole texts so that the choice of notation
  // is left free.
  EXPECT_EQ(digitsOf(mine), digitsOf(standard)) << mine << " against " << standard;
}

TEST(WebStdCompat, WritesTheShortestTextThatReadsBackToTheSameFloat) {
  // Includes the ends of the float range, its smallest denormal, and 16777216 (2 to the 24th),
  // above which a float no longer holds every integer.
  for (float v : {0.4f, 1.0f, 0.5f, -2.25f, 100000.0f, 1234567.0f, 1e-4f, 1e-5f, 0.1f, 1.0f / 3.0f,
                  3.14159274f, std::numeric_limits<float>::max(), std::numeric_limits<float>::min(),
                  std::numeric_limits<float>::denorm_min(), 16777216.0f, 0.0f}) {
    expectShortestRoundTrip(v);
  }
  // 5e-324 is the smallest denormal double. The last value lies past 2 to the 53rd and is stored
  // as 123456789012345680, so its digits end in 568.
  for (double v : {0.4, 0.1, 1.0 / 3.0, 2417.533459417522, 1e300, 5e-324, 123456789012345678.0}) {
    expectShortestRoundTrip(v);
  }
}

TEST(WebStdCompat, SaysSoWhenTheTextDoesNotFitAndWritesInfinitiesAndNan) {
  // 0.125 needs five characters, so three cannot hold it and the call must report an error.
  char small[3];
  EXPECT_EQ(webcompat::toChars(small, small + sizeof small, 0.125f).ec, std::errc::value_too_large);
  char out[16];
  auto r = webcompat::toChars(out, out + sizeof out, -std::numeric_limits<float>::infinity());
  EXPECT_EQ(std::string(out, r.ptr), "-inf");
  r = webcompat::toChars(out, out + sizeof out, std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(std::string(out, r.ptr), "nan");
}

}  // namespace
