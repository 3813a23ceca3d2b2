// Whether a window opened here would be seen. With no display SDL falls back to a driver that
// draws where nobody looks (and Swing to none), so a run that asked for a window would go on
// unseen and never end; both hosts stop it at once instead, with one line.
#pragma once

#include <string>

namespace player {

// "" when a window can be shown: DISPLAY or WAYLAND_DISPLAY is set, or SDL_VIDEODRIVER names a
// driver on purpose (the tests' dummy one). Otherwise the reason, as one line for the player.
std::string NoDisplayReason();

}  // namespace player
