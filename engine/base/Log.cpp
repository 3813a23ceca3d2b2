/*
 * Passes each line to the installed sink or, when that is empty, to the platform's log. One mutex
 * guards both the sink and the set of errors already written, and it stays held while the sink
 * runs, so lines from several threads arrive one after another. The formatted and once-only calls
 * both end in write.
 */
#include "engine/base/Log.h"

#include <cstdio>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

#include "engine/base/PlatformLog.h"

namespace eng {
namespace {

Log::Sink& currentSink() {
  static Log::Sink sink;
  return sink;
}

// Recursive: a sink may log itself.
std::recursive_mutex& sinkMutex() {
  static std::recursive_mutex mutex;
  return mutex;
}

// The lines errorOnce has written to the current sink; bounded, since a game that keeps finding
// new faults should keep saying them rather than hold them all.
std::set<std::string, std::less<>>& saidOnce() {
  static std::set<std::string, std::less<>> said;
  return said;
}
constexpr std::size_t kMaxSaidOnce = 4096;

}  // namespace

const char* logLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return "debug";
    case LogLevel::Info:
      return "info";
    case LogLevel::Warn:
      return "warn";
    case LogLevel::Error:
      return "error";
  }
  return "?";
}

void Log::write(LogLevel level, std::string_view tag, std::string_view text) {
  std::lock_guard lock(sinkMutex());
  if (const Sink& sink = currentSink()) {
    sink(level, tag, text);
    return;
  }
  writePlatformLog(level, tag, text);
}

void Log::printf(LogLevel level, std::string_view tag, const char* format, ...) {
  va_list args;
  va_start(args, format);
  // Measuring uses up a va_list, so the first pass gets a copy and the second takes args. If
  // measuring fails (negative n), an empty text is logged.
  va_list copy;
  va_copy(copy, args);
  const int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::vector<char> buffer(static_cast<size_t>(n > 0 ? n : 0) + 1);
  std::vsnprintf(buffer.data(), buffer.size(), format, args);
  va_end(args);
  write(level, tag, std::string_view(buffer.data(), static_cast<size_t>(n > 0 ? n : 0)));
}

void Log::errorOnce(std::string_view tag, std::string_view text) {
  std::lock_guard lock(sinkMutex());
  std::string key;
  key.reserve(tag.size() + 1 + text.size());
  // The NUL keeps "ab" + "c" and "a" + "bc" from making the same key.
  key.append(tag).append(1, '\0').append(text);
  auto& said = saidOnce();
  if (said.contains(key)) return;
  // At the cap the whole set is dropped, so earlier errors can be written again.
  if (said.size() >= kMaxSaidOnce) said.clear();
  // Recorded before writing, so a sink that reports the same error from inside the call returns
  // early instead of recursing.
  said.insert(std::move(key));
  write(LogLevel::Error, tag, text);
}

Log::Sink Log::setSink(Sink sink) {
  std::lock_guard lock(sinkMutex());
  saidOnce().clear();
  return std::exchange(currentSink(), std::move(sink));
}

}  // namespace eng
