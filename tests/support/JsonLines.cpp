/*
 * Parses one line of JSON by recursive descent, with a single index into the text that each step
 * moves forward. A step that fails returns false and does not put the index back, so failure is
 * final and ParseObject turns it into nullopt.
 */
#include "tests/support/JsonLines.h"

#include <cstdlib>

namespace tracetest {
namespace {

struct Reader {
  const std::string& s;
  size_t i = 0;

  void space() {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  }
  bool eat(char c) {
    space();
    if (i < s.size() && s[i] == c) {
      ++i;
      return true;
    }
    return false;
  }
  bool string(std::string& out) {
    space();
    if (i >= s.size() || s[i] != '"') return false;
    ++i;
    while (i < s.size() && s[i] != '"') {
      char c = s[i++];
      if (c == '\\') {
        if (i >= s.size()) return false;
        const char e = s[i++];
        switch (e) {
          case 'n':
            c = '\n';
            break;
          case 't':
            c = '\t';
            break;
          case 'r':
            c = '\r';
            break;
          case '"':
            c = '"';
            break;
          case '\\':
            c = '\\';
            break;
          case '/':
            c = '/';
            break;
          case 'u': {
            if (i + 4 > s.size()) return false;
            c = static_cast<char>(std::strtol(s.substr(i, 4).c_str(), nullptr, 16));
            i += 4;
            break;
          }
          default:
            return false;
        }
      }
      out += c;
    }
    // The loop also ends when the text runs out, so this is what rejects an unclosed string.
    return eat('"');
  }
  bool value(Value& v) {
    space();
    if (i >= s.size()) return false;
    if (s[i] == '"') {
      v.kind = Value::Kind::String;
      return string(v.text);
    }
    if (s[i] == '[') {
      ++i;
      v.kind = Value::Kind::Array;
      // An empty array is accepted here; after a comma the loop below demands another value, so
      // `[1,]` fails.
      if (eat(']')) return true;
      do {
        Value item;
        if (!value(item)) return false;
        v.items.push_back(std::move(item));
      } while (eat(','));
      return eat(']');
    }
    for (const char* word : {"true", "false", "null"}) {
      const std::string w = word;
      if (s.compare(i, w.size(), w) == 0) {
        i += w.size();
        v.kind = w == "null" ? Value::Kind::Null : Value::Kind::Bool;
        v.boolean = w == "true";
        return true;
      }
    }
    char* end = nullptr;
    v.number = std::strtod(s.c_str() + i, &end);
    // strtod leaves `end` at the start when it finds no number.
    if (end == s.c_str() + i) return false;
    i = static_cast<size_t>(end - s.c_str());
    v.kind = Value::Kind::Number;
    return true;
  }
};

}  // namespace

std::optional<Object> ParseObject(const std::string& line) {
  Reader r{line};
  Object out;
  if (!r.eat('{')) return std::nullopt;
  if (!r.eat('}')) {
    do {
      std::string key;
      Value v;
      if (!r.string(key) || !r.eat(':') || !r.value(v)) return std::nullopt;
      // `emplace` does not overwrite, so a repeated key is reported as malformed instead of hiding
      // a value.
      if (!out.emplace(key, std::move(v)).second) return std::nullopt;
    } while (r.eat(','));
    if (!r.eat('}')) return std::nullopt;
  }
  r.space();
  // Text left after the closing brace, such as a second object, rejects the line.
  if (r.i != line.size()) return std::nullopt;
  return out;
}

}  // namespace tracetest
