// Reads the player's trace in tests: one JSON object a line (values: strings, numbers, booleans,
// null, arrays and objects of those). Enough JSON for the trace, and strict about it, so a
// malformed line fails the test that reads it.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tracetest {

struct Value {
  enum class Kind { Null, Bool, Number, String, Array, Object } kind = Kind::Null;
  bool boolean = false;
  double number = 0;
  std::string text;
  std::vector<Value> items;       // an array's items; an object's values
  std::vector<std::string> keys;  // an object's keys, one for each of `items`

  // An object's value under `key`, or nullptr.
  const Value* field(const std::string& key) const;
};

using Object = std::map<std::string, Value>;

// nullopt when the line is not one JSON object of that shape.
std::optional<Object> ParseObject(const std::string& line);

}  // namespace tracetest
