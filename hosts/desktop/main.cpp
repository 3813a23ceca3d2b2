// The player's command line: scripts/play runs it. See docs/PLAYER.md.
#include <cstdio>
#include <string>
#include <vector>

#include "game/app/SceneRegistry.h"
#include "hosts/desktop/Player.h"
#include "hosts/player/PlayerOptions.h"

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
  return player::RunPlayer(*options);
}
