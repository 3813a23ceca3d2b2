/*
 * Turns a trace file into events, one for each line that parses, and filters them by kind.
 * Failures are reported with EXPECT, so the test fails but reading goes on; a file that cannot be
 * opened gives no events.
 */
#include "tests/support/TraceReader.h"

#include <gtest/gtest.h>

#include <fstream>

namespace tracetest {

std::string Event::text(const char* key) const {
  auto it = fields.find(key);
  return it == fields.end() ? std::string() : it->second.text;
}

std::vector<Event> ReadTrace(const std::filesystem::path& path) {
  std::vector<Event> events;
  std::ifstream in(path);
  EXPECT_TRUE(in) << path << ": no trace";
  std::string line;
  while (std::getline(in, line)) {
    auto parsed = ParseObject(line);
    EXPECT_TRUE(parsed) << path << ": not one JSON object: " << line;
    // Braces evaluate left to right, so the time is read before the fields are moved away.
    if (parsed) events.push_back({parsed->at("t").number, std::move(*parsed)});
  }
  return events;
}

std::vector<Event> EventsOf(const std::vector<Event>& events, const std::string& ev) {
  std::vector<Event> out;
  for (const auto& e : events) {
    if (e.text("ev") == ev) out.push_back(e);
  }
  return out;
}

}  // namespace tracetest
