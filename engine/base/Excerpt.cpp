/*
 * Rewrites bytes one at a time as printable ASCII, either cut to a length with backslashes
 * doubled, or whole with backslashes left alone.
 */
#include "engine/base/Excerpt.h"

#include <cstdio>

namespace eng {

std::string excerpt(std::string_view text, std::size_t maxChars) {
  std::string out;
  std::size_t used = 0;
  for (; used < text.size(); ++used) {
    const auto c = static_cast<unsigned char>(text[used]);
    char piece[5] = {static_cast<char>(c), 0};
    if (c == '\\') {
      piece[1] = '\\';
    } else if (c < 0x20 || c >= 0x7f) {
      std::snprintf(piece, sizeof piece, "\\x%02x", c);
    }
    const std::string_view shown(piece);
    // Pieces go in whole or not at all: with maxChars 5, two 0x1b bytes give one \x1b, since 4 + 4
    // exceeds 5. The "..." comes on top of maxChars.
    if (out.size() + shown.size() > maxChars) break;
    out += shown;
  }
  if (used < text.size()) out += "...";
  return out;
}

std::string printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 0x20 && c < 0x7f) {
      out += ch;
      continue;
    }
    char piece[5];
    std::snprintf(piece, sizeof piece, "\\x%02x", c);
    out += piece;
  }
  return out;
}

}  // namespace eng
