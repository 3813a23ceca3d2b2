// The player's command line: scripts/play runs it. See docs/PLAYER.md.
#include <string>
#include <vector>

#include "hosts/desktop/Player.h"

int main(int argc, char** argv) {
  return player::RunPlayerCommandLine(std::vector<std::string>(argv + 1, argv + argc));
}
