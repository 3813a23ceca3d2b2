// The desktop and headless player: the host around the game library on this machine. It sets
// up the engine (assets, writable folder, settings store, audio, host bridge, URL opener), starts
// the game as a device would (start hook, surface of the screen's size, launch), then drives the
// frames: from the real clock in a window, or from a virtual clock as fast as the machine goes
// when headless. Script input, screenshots and the trace are woven into the frames.
#pragma once

#include "hosts/desktop/PlayerOptions.h"

namespace player {

// Runs the player; returns the process's exit status: 0 done, 1 could not run (no display, a
// folder that cannot be written), 2 bad input (options, script, deployment settings), 3 the
// autoplay found nothing to follow for 20 s of game time.
int RunPlayer(const PlayerOptions& options);

}  // namespace player
