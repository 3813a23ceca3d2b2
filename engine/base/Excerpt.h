// How bad input appears inside an error line: a short, printable excerpt, so a binary file or a
// line of control bytes cannot flood the terminal or break the line it is shown in.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace eng {

// The start of `text` in at most `maxChars` characters, with every byte outside printable ASCII
// written as \xHH and a backslash as \\; "..." is added when the text was cut.
std::string excerpt(std::string_view text, std::size_t maxChars = 40);

// All of `text` with every byte outside printable ASCII written as \xHH (a backslash stays as
// it is, so a message that already holds an excerpt reads the same): what a terminal is given of
// a message that may hold a file name, so an ESC cannot reach it and a newline cannot forge a
// second line.
std::string printable(std::string_view text);

}  // namespace eng
