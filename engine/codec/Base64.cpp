/*
 * Turns each character into a 6-bit value through a table built at compile time, gathers four of
 * them into 24 bits and emits three bytes. A shorter last group is flushed after the loop. The
 * first error ends decoding, and no partial result is returned.
 */
#include "engine/codec/Base64.h"

#include <array>

namespace eng {
namespace {

// Both markers lie above 63, so they cannot collide with a sextet value.
constexpr std::uint8_t kInvalid = 0xff;
constexpr std::uint8_t kSkip = 0xfe;

constexpr std::array<std::uint8_t, 256> makeTable() {
  std::array<std::uint8_t, 256> table{};
  for (auto& v : table) v = kInvalid;
  const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (int i = 0; i < 64; ++i) table[static_cast<std::uint8_t>(alphabet[i])] = static_cast<std::uint8_t>(i);
  for (char c : {' ', '\t', '\r', '\n', '\f', '\v'}) table[static_cast<std::uint8_t>(c)] = kSkip;
  return table;
}

constexpr std::array<std::uint8_t, 256> kTable = makeTable();

void setError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

}  // namespace

std::optional<std::vector<std::uint8_t>> decodeBase64(std::string_view text, std::string* error) {
  std::vector<std::uint8_t> out;
  // Rounded up to cover a partial last group, so the output never reallocates.
  out.reserve(text.size() / 4 * 3 + 3);
  std::uint32_t group = 0;
  int filled = 0;   // sextets in `group`
  int padding = 0;  // '=' seen so far; once one is seen only more '=' or whitespace may follow
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<std::uint8_t>(text[i]);
    if (c == '=') {
      // Padding needs at least two sextets in the open group and may only fill it up to four.
      // "QQ==" passes with 2+0 and 2+1; a third '=' meets 2+2 and is refused.
      if (filled < 2 || filled + padding >= 4) {
        setError(error, "misplaced '=' padding at offset " + std::to_string(i));
        return std::nullopt;
      }
      ++padding;
      continue;
    }
    const std::uint8_t v = kTable[c];
    if (v == kSkip) continue;
    if (v == kInvalid) {
      setError(error, "character " + std::to_string(static_cast<int>(c)) + " at offset " + std::to_string(i) +
                          " is not base64");
      return std::nullopt;
    }
    if (padding > 0) {
      setError(error, "data after '=' padding at offset " + std::to_string(i));
      return std::nullopt;
    }
    group = (group << 6) | v;
    if (++filled == 4) {
      out.push_back(static_cast<std::uint8_t>(group >> 16));
      out.push_back(static_cast<std::uint8_t>(group >> 8));
      out.push_back(static_cast<std::uint8_t>(group));
      group = 0;
      filled = 0;
    }
  }
  // One sextet holds 6 bits, too few for a byte.
  if (filled == 1) {
    setError(error, "base64 text ends in the middle of a byte");
    return std::nullopt;
  }
  if (filled == 2) {
    // Two sextets give 12 bits, of which the low 4 are dropped unchecked: "QQ" is 16 and 16, so
    // group is 1040 and the byte is 65.
    out.push_back(static_cast<std::uint8_t>(group >> 4));
  } else if (filled == 3) {
    // Three sextets give 18 bits: two bytes, with the low 2 bits dropped.
    out.push_back(static_cast<std::uint8_t>(group >> 10));
    out.push_back(static_cast<std::uint8_t>(group >> 2));
  }
  return out;
}

}  // namespace eng
