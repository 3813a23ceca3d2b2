// A text in double quotes with C-style escapes, as the settings file and the player's trace
// write strings: the quote, the backslash, newline, return and tab as \" \\ \n \r \t, the other
// control bytes and DEL in the form the reader expects, every other byte (UTF-8 included) as is.
#pragma once

#include <string>
#include <string_view>

namespace eng {

// How a control byte other than \n, \r and \t is written inside the quotes.
enum class ControlEscape {
  Hex,   // \xHH, read back by the settings file
  Json,  // \u00HH, so that a JSON reader takes the text
};

void appendQuoted(std::string& out, std::string_view text, ControlEscape control = ControlEscape::Hex);
std::string quotedText(std::string_view text, ControlEscape control = ControlEscape::Hex);

}  // namespace eng
