// The player's trace read back in tests: every line one event with its game time, a malformed
// line failing the test that reads it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/JsonLines.h"

namespace tracetest {

struct Event {
  double t = 0;
  Object fields;
  // A string field, "" when absent.
  std::string text(const char* key) const;
};

std::vector<Event> ReadTrace(const std::filesystem::path& path);
// The events whose "ev" is `ev`, in order.
std::vector<Event> EventsOf(const std::vector<Event>& events, const std::string& ev);

}  // namespace tracetest
