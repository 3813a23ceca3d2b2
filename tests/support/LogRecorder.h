// Records every engine log line while it lives (it installs itself as the log sink and puts the
// previous sink back when it goes), so tests can check what was reported.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Log.h"

namespace eng::test {

struct LogLine {
  LogLevel level;
  std::string tag;
  std::string text;
};

class LogRecorder {
 public:
  LogRecorder();
  ~LogRecorder();
  LogRecorder(const LogRecorder&) = delete;
  LogRecorder& operator=(const LogRecorder&) = delete;

  const std::vector<LogLine>& lines() const { return lines_; }
  void clear() { lines_.clear(); }
  // Lines whose text contains `fragment` (any level when `level` is not given).
  std::size_t count(std::string_view fragment) const;
  std::size_t count(LogLevel level) const;
  bool contains(std::string_view fragment) const { return count(fragment) > 0; }
  // Every line as "level/tag: text", one a line, for failure messages.
  std::string dump() const;

 private:
  std::vector<LogLine> lines_;
  Log::Sink previous_;
};

}  // namespace eng::test
