// A headless run in this process, and what it leaves behind for the next one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/texture/TextureCache.h"
#include "hosts/desktop/Player.h"

namespace {
namespace fs = std::filesystem;

// Twenty games in one process (a benchmark, a host that starts the game again) must not carry
// the last scene's pictures from one into the next.
TEST(PlayerSession, ARunLeavesNoPictureInTheCacheForTheNextRun) {
  const fs::path dir = fs::temp_directory_path() / ("pasta-player-session-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path script = dir / "splash.script";
  std::ofstream(script) << "wait 1\n";
  player::PlayerOptions options;
  options.width = 568;
  options.height = 320;
  options.headless = true;
  options.seed = 1;
  options.script = script.string();
  options.dataDir = (dir / "data").string();
  options.screenshotDir = (dir / "screenshots").string();
  options.outDir = (dir / "out").string();

  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    std::size_t picturesWhilePlaying = 0;
    const int status = player::RunPlayer(options, [&](const player::HeadlessFrame&) {
      picturesWhilePlaying = eng::TextureCache::getInstance().size();
    });
    ASSERT_EQ(status, 0);
    EXPECT_GT(picturesWhilePlaying, 0u) << "the splash screen shows pictures";
    EXPECT_EQ(eng::TextureCache::getInstance().size(), 0u);
  }
  fs::remove_all(dir);
}

}  // namespace
