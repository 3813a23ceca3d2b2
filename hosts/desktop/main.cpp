// The player's command line: scripts/play runs it. See docs/PLAYER.md.
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "game/app/SceneRegistry.h"
#include "hosts/desktop/Player.h"
#include "hosts/desktop/PlayerOptions.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  const auto options = player::ParsePlayerOptions(args, &error);
  if (!options) {
    std::fputs(player::PlayerOptionError(error).c_str(), stderr);
    return 2;
  }
  if (options->help) {
    std::fputs(player::PlayerUsage(RegisteredGameScenes()).c_str(), stdout);
    return 0;
  }
  if (options->check) return 0;
  try {
    return player::RunPlayer(*options);
  } catch (const std::bad_alloc&) {
    // The pictures' decoding says so itself; this is anything else the machine had no room for.
    std::fputs("play: out of memory: the run stops here\n", stderr);
    return 1;
  }
}
