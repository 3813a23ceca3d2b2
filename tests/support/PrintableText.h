// Checks that an error shows bad input only as a short, printable excerpt: every line of `text`
// printable ASCII, the whole at most `maxChars` long.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace test {

inline ::testing::AssertionResult IsShortPrintableText(const std::string& text, std::size_t maxChars) {
  if (text.size() > maxChars)
    return ::testing::AssertionFailure()
           << text.size() << " characters, more than " << maxChars << ": " << text;
  for (const char c : text) {
    if (c != '\n' && (c < 0x20 || c >= 0x7f))
      return ::testing::AssertionFailure()
             << "byte " << int(static_cast<unsigned char>(c)) << " in: " << text;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace test
