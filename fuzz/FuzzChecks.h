// What every reader's refusal must be, whatever the input: one line a person can read, short,
// with nothing of the input in it but a printable excerpt.
#pragma once

#include <cstddef>
#include <string_view>

namespace fuzzcheck {

inline bool isShortPrintableLine(std::string_view text, std::size_t maxChars) {
  if (text.empty() || text.size() > maxChars) return false;
  for (const char c : text) {
    if (c < 0x20 || c >= 0x7f) return false;
  }
  return true;
}

}  // namespace fuzzcheck
