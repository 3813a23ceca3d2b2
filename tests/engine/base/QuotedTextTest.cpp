// The one quoting of strings the settings file and the trace share: what is escaped, in which
// form, and what passes as it is.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/QuotedText.h"

namespace eng {
namespace {

TEST(QuotedText, EscapesQuotesBackslashesAndControlBytesInTheFormItsReaderTakes) {
  struct Case {
    const char* what;
    std::string text;
    const char* hex;   // as the settings file writes it
    const char* json;  // as the trace writes it
  };
  const Case cases[] = {
      {"empty", "", R"("")", R"("")"},
      {"plain words", "Chef Pino", R"("Chef Pino")", R"("Chef Pino")"},
      {"quote and backslash", "a\"b\\c", R"("a\"b\\c")", R"("a\"b\\c")"},
      {"newline, return, tab", "1\n2\r3\t", R"("1\n2\r3\t")", R"("1\n2\r3\t")"},
      {"other control bytes and DEL", std::string("\x01\x1f\x7f", 3), R"("\x01\x1f\x7f")",
       R"("\u0001\u001f\u007f")"},
      {"a NUL inside", std::string("a\0b", 3), R"("a\x00b")", R"("a\u0000b")"},
      {"UTF-8 passes as it is", "p\xc3\xa2te", "\"p\xc3\xa2te\"", "\"p\xc3\xa2te\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(quotedText(c.text), c.hex) << c.what;
    EXPECT_EQ(quotedText(c.text, ControlEscape::Json), c.json) << c.what;
  }
}

}  // namespace
}  // namespace eng
