/*
 * Lets usable durations and counts through unchanged and turns the rest into a logged 0.
 */
#include "engine/actions/ActionChecks.h"

#include <cmath>

#include "engine/base/Log.h"

namespace eng {

float checkedDuration(float seconds, const char* action) {
  // Infinity would pass the sign test alone, so isfinite is needed; NaN fails both.
  if (std::isfinite(seconds) && seconds >= 0.0f) return seconds;
  Log::printf(LogLevel::Error, "actions", "%s: duration %g s is not a finite, non-negative number; using 0",
              action, static_cast<double>(seconds));
  return 0.0f;
}

int checkedCount(int count, const char* action) {
  if (count >= 0) return count;
  Log::printf(LogLevel::Error, "actions", "%s: count %d is negative; using 0", action, count);
  return 0;
}

}  // namespace eng
