/*
 * Parses one line by recursive descent: ParseObject starts a Reader at the line's first character,
 * and object() and value() call each other for nested data. They share a cursor that moves only
 * forward. The first mismatch returns false through every level, and ParseObject then drops the
 * partly filled result.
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
  // Skips blanks even when `c` is not there, but consumes nothing else, so a caller can try ','
  // and then the closing bracket at the same place.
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
    // The loop ends at a closing quote or at the end of the line; only the quote makes this true,
    // so an unterminated string fails.
    return eat('"');
  }
  bool value(Value& v) {
    space();
    if (i >= s.size()) return false;
    if (s[i] == '"') {
      v.kind = Value::Kind::String;
      return string(v.text);
    }
    if (s[i] == '{') {
      v.kind = Value::Kind::Object;
      // The '{' is still unread here because object() eats it itself. Keys and items are pushed in
      // pairs, which keeps the indexes parallel for Value::field.
      return object([&](std::string key, Value item) {
        for (const std::string& k : v.keys) {
          if (k == key) return false;
        }
        v.keys.push_back(std::move(key));
        v.items.push_back(std::move(item));
        return true;
      });
    }
    if (s[i] == '[') {
      ++i;
      v.kind = Value::Kind::Array;
      // An empty array is settled before the loop, which needs a value after each comma: "[1,]"
      // fails because no value starts at ']'.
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
    if (end == s.c_str() + i) return false;
    i = static_cast<size_t>(end - s.c_str());
    v.kind = Value::Kind::Number;
    return true;
  }
  // {"key": value, ...}, each member handed to `add`, which refuses a key given twice.
  template <typename Add>
  bool object(Add add) {
    if (!eat('{')) return false;
    if (eat('}')) return true;
    do {
      std::string key;
      Value v;
      if (!string(key) || !eat(':') || !value(v) || !add(std::move(key), std::move(v))) return false;
    } while (eat(','));
    return eat('}');
  }
};

}  // namespace

// Only objects fill `keys`, so any other kind gives nullptr. The pointer refers into `items` and
// lasts only while that vector is unchanged.
const Value* Value::field(const std::string& key) const {
  for (std::size_t k = 0; k < keys.size(); ++k) {
    if (keys[k] == key) return &items[k];
  }
  return nullptr;
}

std::optional<Object> ParseObject(const std::string& line) {
  Reader r{line};
  Object out;
  if (!r.object([&](std::string key, Value v) { return out.emplace(std::move(key), std::move(v)).second; }))
    return std::nullopt;
  r.space();
  // Anything but blanks after the closing brace refuses the line: "{} x" stops at index 3 of 4.
  if (r.i != line.size()) return std::nullopt;
  return out;
}

}  // namespace tracetest
