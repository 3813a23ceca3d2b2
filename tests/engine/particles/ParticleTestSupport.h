// Helpers shared by the particle tests: the error lines of a log record and small property
// lists written inline.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tests/support/GeometryPrinters.h"
#include "tests/support/LogRecorder.h"

namespace eng::test {

inline std::vector<std::string> errorLines(const LogRecorder& log) {
  std::vector<std::string> out;
  for (const LogLine& line : log.lines()) {
    if (line.level == LogLevel::Error) out.push_back(line.text);
  }
  return out;
}

// A property list around `body` (a run of <key>/<value> pairs).
inline std::string plistWith(std::string_view body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" + std::string(body) +
         "</dict>\n</plist>\n";
}

// The least a file must say: how many particles, how long they live, what they look like.
inline constexpr std::string_view kMinimalKeys =
    "<key>maxParticles</key><integer>10</integer>\n"
    "<key>particleLifespan</key><real>2</real>\n"
    "<key>textureFileName</key><string>dot.png</string>\n";

}  // namespace eng::test
