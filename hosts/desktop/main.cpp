// The player's command line: scripts/play runs it. See docs/PLAYER.md.
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "hosts/desktop/Player.h"

int main(int argc, char** argv) {
  try {
    return player::RunPlayerCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::bad_alloc&) {
    // The pictures' decoding says so itself; this is anything else the machine had no room for.
    std::fputs("play: out of memory: the run stops here\n", stderr);
    return 1;
  }
}
