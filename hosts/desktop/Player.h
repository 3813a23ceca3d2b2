// The desktop and headless player: the host around the game library on this machine. It sets
// up the engine (assets, writable folder, settings store, audio, host bridge, URL opener), starts
// the game as a device would (start hook, surface of the screen's size, launch), then drives the
// frames: from the real clock in a window, or from a virtual clock as fast as the machine goes
// when headless. Script input, screenshots and the trace are woven into the frames.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/player/PlayerOptions.h"

namespace eng {
class SoftwareRenderer;
}

namespace player {

// One frame of a headless run as a benchmark or a test sees it, right after the frame ran.
struct HeadlessFrame {
  std::uint64_t number = 0;
  std::string_view scene;         // the running scene's class name
  double updateSeconds = 0.0;     // wall clock spent on the frame's script input and engine update
  double updateCpuSeconds = 0.0;  // the same on the thread's own clock: what it cost, load aside
  // Draws the frame as the window would show it (cleared, the scene, the player's ads).
  std::function<void(eng::SoftwareRenderer&)> draw;
};
using FrameObserver = std::function<void(const HeadlessFrame&)>;

// Runs the player; returns the process's exit status: 0 done, 1 could not run (no display, a
// folder that cannot be written), 2 bad input (options, script, deployment settings), 3 the
// autoplay found nothing to follow for 20 s of game time.
int RunPlayer(const PlayerOptions& options);
// The same, calling `observer` after every frame of a headless run.
int RunPlayer(const PlayerOptions& options, FrameObserver observer);

// The player's command line (the words after the program's name): the usage, naming every scene,
// for --help; nothing for --check; otherwise RunPlayer. Returns the process's exit status.
int RunPlayerCommandLine(const std::vector<std::string>& args);

}  // namespace player
