// The engine's debug log: tagged lines with a level, sent to one replaceable sink.
// Without one, lines go to the platform's log (PlatformLog.h: stderr on a desktop, the system
// log on Android); tests and the headless player install their own to record or trace lines.
// Lines may be written from any thread: they reach the sink one at a time, whole.
#pragma once

#include <cstdarg>
#include <functional>
#include <string>
#include <string_view>

namespace eng {

enum class LogLevel { Debug, Info, Warn, Error };

const char* logLevelName(LogLevel level);  // "debug", "info", "warn", "error"

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view tag, std::string_view text)>;

  static void write(LogLevel level, std::string_view tag, std::string_view text);
  static void printf(LogLevel level, std::string_view tag, const char* format, ...)
      __attribute__((format(printf, 3, 4)));

  static void debug(std::string_view tag, std::string_view text) { write(LogLevel::Debug, tag, text); }
  static void error(std::string_view tag, std::string_view text) { write(LogLevel::Error, tag, text); }

  // An error about something that does not change while the game runs (a damaged asset that
  // three emitters load): written the first time only, until the sink is replaced, so that a new
  // listener hears it again.
  static void errorOnce(std::string_view tag, std::string_view text);

  // Replaces the sink and returns the previous one; an empty sink restores the platform's log.
  static Sink setSink(Sink sink);
};

}  // namespace eng
