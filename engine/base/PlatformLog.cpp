#include "engine/base/PlatformLog.h"

#include <cstdio>
#include <string>

#include "engine/base/Excerpt.h"

#if defined(__ANDROID__) || defined(PASTA_ANDROID_LOG)
#include <android/log.h>
#endif

namespace eng {

#if defined(__ANDROID__) || defined(PASTA_ANDROID_LOG)

namespace {
int androidPriority(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return ANDROID_LOG_DEBUG;
    case LogLevel::Info:
      return ANDROID_LOG_INFO;
    case LogLevel::Warn:
      return ANDROID_LOG_WARN;
    case LogLevel::Error:
      return ANDROID_LOG_ERROR;
  }
  return ANDROID_LOG_INFO;
}
}  // namespace

void writePlatformLog(LogLevel level, std::string_view tag, std::string_view text) {
  // The system log wants C strings; a view is not one.
  const std::string t(tag);
  const std::string line(text);
  __android_log_write(androidPriority(level), t.c_str(), line.c_str());
}

#else

void writePlatformLog(LogLevel level, std::string_view tag, std::string_view text) {
  // A line may hold a file name: its control bytes reach the terminal written out, so an ESC
  // cannot reach it and a newline cannot forge a second line.
  std::fprintf(stderr, "%s/%s: %s\n", logLevelName(level), printable(tag).c_str(), printable(text).c_str());
}

#endif

}  // namespace eng
