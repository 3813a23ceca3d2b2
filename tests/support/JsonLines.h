// Reads the player's trace in tests: one flat JSON object a line (values: strings, numbers,
// booleans, null and arrays of those). Enough JSON for the trace, and strict about it, so a
// malformed line fails the test that reads it.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tracetest {

struct Value {
  enum class Kind { Null, Bool, Number, String, Array } kind = Kind::Null;
  bool boolean = false;
  double number = 0;
  std::string text;
  std::vector<Value> items;
};

using Object = std::map<std::string, Value>;

// nullopt when the line is not one JSON object of that shape.
std::optional<Object> ParseObject(const std::string& line);

}  // namespace tracetest
