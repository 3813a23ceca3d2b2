/*
 * Tells from three environment variables whether a window could be shown, returning an empty
 * string or the reason it can't.
 */
#include "hosts/player/DisplayCheck.h"

#include <cstdlib>

namespace player {

namespace {

// A variable set to an empty string counts as unset.
bool set(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

}  // namespace

std::string NoDisplayReason() {
  if (set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER")) return {};
  return "no display (neither DISPLAY nor WAYLAND_DISPLAY is set), so no window can be seen: add --headless, "
         "or run bash scripts/play alone for the headless demo";
}

}  // namespace player
