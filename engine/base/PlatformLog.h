// Where the engine's log lines go when nobody installed a sink of their own: the platform's log.
// On a desktop that is standard error ("level/tag: text", bytes outside printable ASCII written
// as \xHH); in the Android build it is the
// system log (__android_log_write, with the line's tag and level), since an app's standard error
// goes nowhere there.
#pragma once

#include <string_view>

#include "engine/base/Log.h"

namespace eng {

// One line into the platform's log. Safe from any thread.
void writePlatformLog(LogLevel level, std::string_view tag, std::string_view text);

}  // namespace eng
