// The player's command line: scripts/play runs it. See docs/PLAYER.md.
#include <cstdio>
#include <string>
#include <vector>

#include "hosts/desktop/Player.h"
#include "hosts/desktop/PlayerOptions.h"

int main(int argc, char** argv) {
  // Skips the program name, so the parser sees only the options.
  const std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  const auto options = player::ParsePlayerOptions(args, &error);
  if (!options) {
    std::fprintf(stderr, "play: %s\n%s", error.c_str(), player::PlayerUsage());
    return 2;
  }
  // Help counts as success: usage on stdout, status 0, where bad options give stderr and 2.
  if (options->help) {
    std::fputs(player::PlayerUsage(), stdout);
    return 0;
  }
  return player::RunPlayer(*options);
}
