/*
 * Records log lines by replacing the log's sink for its lifetime and restoring the previous one at
 * the end, so nested recorders must be destroyed in reverse order of creation.
 */
#include "tests/support/LogRecorder.h"

#include <algorithm>

namespace eng::test {

LogRecorder::LogRecorder() {
  // The sink holds `this`, so the recorder must stay at one address. The views are copied because
  // they own no text.
  previous_ = Log::setSink([this](LogLevel level, std::string_view tag, std::string_view text) {
    lines_.push_back({level, std::string(tag), std::string(text)});
  });
}

LogRecorder::~LogRecorder() { Log::setSink(std::move(previous_)); }

std::size_t LogRecorder::count(std::string_view fragment) const {
  return static_cast<std::size_t>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& line) {
    return line.text.find(fragment) != std::string::npos;
  }));
}

std::size_t LogRecorder::count(LogLevel level) const {
  return static_cast<std::size_t>(
      std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& line) { return line.level == level; }));
}

std::string LogRecorder::dump() const {
  std::string out;
  for (const LogLine& line : lines_) {
    out += logLevelName(line.level);
    out += "/" + line.tag + ": " + line.text + "\n";
  }
  return out;
}

}  // namespace eng::test
