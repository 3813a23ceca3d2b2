/*
 * Routes each log line to the installed sink, or to stderr when there is none; the formatted
 * variant builds its text first and then takes the same path.
 */
#include "engine/base/Log.h"

#include <cstdio>
#include <utility>
#include <vector>

namespace eng {
namespace {

// A function-local static is built on first use, so logging also works during static
// initialisation.
Log::Sink& currentSink() {
  static Log::Sink sink;
  return sink;
}

}  // namespace

const char* logLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warn: return "warn";
    case LogLevel::Error: return "error";
  }
  return "?";
}

void Log::write(LogLevel level, std::string_view tag, std::string_view text) {
  if (const Sink& sink = currentSink()) {
    sink(level, tag, text);
    return;
  }
  std::fprintf(stderr, "%s/%.*s: %.*s\n", logLevelName(level), static_cast<int>(tag.size()), tag.data(),
               static_cast<int>(text.size()), text.data());
}

void Log::printf(LogLevel level, std::string_view tag, const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  // Measuring uses up an argument list, so the first pass runs on a copy.
  va_copy(copy, args);
  const int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  // A formatting failure gives a negative n, which becomes an empty text.
  std::vector<char> buffer(static_cast<size_t>(n > 0 ? n : 0) + 1);
  std::vsnprintf(buffer.data(), buffer.size(), format, args);
  va_end(args);
  write(level, tag, std::string_view(buffer.data(), static_cast<size_t>(n > 0 ? n : 0)));
}

Log::Sink Log::setSink(Sink sink) { return std::exchange(currentSink(), std::move(sink)); }

}  // namespace eng
