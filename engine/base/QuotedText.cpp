/*
 * Builds a double-quoted, escaped copy of a text in one pass, appended to the caller's string or
 * returned as a new one.
 */
#include "engine/base/QuotedText.h"

#include <cstdio>

namespace eng {

void appendQuoted(std::string& out, std::string_view text, ControlEscape control) {
  out += '"';
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20 || c == 0x7f) {
          char buffer[8];
          std::snprintf(buffer, sizeof buffer, control == ControlEscape::Json ? "\\u%04x" : "\\x%02x", c);
          out += buffer;
        } else {
          out += ch;
        }
    }
  }
  out += '"';
}

std::string quotedText(std::string_view text, ControlEscape control) {
  std::string out;
  out.reserve(text.size() + 2);
  appendQuoted(out, text, control);
  return out;
}

}  // namespace eng
