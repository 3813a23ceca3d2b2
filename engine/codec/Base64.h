// Base64 text to bytes, as property lists and particle files embed pictures. Whitespace and
// line breaks anywhere in the text are skipped (editors wrap long strings); any other character
// outside the standard alphabet, or padding in the wrong place, is an error.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// The decoded bytes, or nullopt with the reason (naming the offending offset) in `error`.
// Missing trailing '=' padding is accepted; a lone leftover character is not.
std::optional<std::vector<std::uint8_t>> decodeBase64(std::string_view text, std::string* error);

}  // namespace eng
