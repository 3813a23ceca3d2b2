// The whole game replayed headless, every frame drawn twice: in full on one thread, and with
// only its changed regions redrawn on band threads. The two must agree byte for byte on every
// frame, and the second must have left most of the screen alone.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "engine/render/SoftwareRenderer.h"
#include "engine/texture/Texture.h"
#include "hosts/desktop/Player.h"

namespace {
namespace fs = std::filesystem;

TEST(ChangedRegionReplay, EveryFrameOfTheWholeGameMatchesAFullRedrawByteForByte) {
  // A quarter of the pixels of a small phone keeps the run short (a sixteenth under an
  // emulator); the tiles and the joins of rectangles do not depend on the size.
  constexpr int kWidth = 568 / REPLAY_SHRINK, kHeight = 320 / REPLAY_SHRINK;
  const fs::path dir = fs::temp_directory_path() / ("pasta-changed-replay-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  player::PlayerOptions options;
  options.width = kWidth;
  options.height = kHeight;
  options.headless = true;
  options.seed = 1;
  options.script = WHOLE_GAME_SCRIPT;
  options.dataDir = (dir / "data").string();
  options.screenshotDir = (dir / "screenshots").string();
  options.outDir = (dir / "out").string();

  eng::SoftwareRenderer full(kWidth, kHeight);
  eng::SoftwareRenderer changed(kWidth, kHeight, 3);
  changed.setRedrawChangedOnly(true);
  std::uint64_t frames = 0, mismatches = 0, unchanged = 0;
  double redrawn = 0.0;
  std::string firstMismatch;
  const int status = player::RunPlayer(options, [&](const player::HeadlessFrame& frame) {
    frame.draw(full);
    frame.draw(changed);
    ++frames;
    if (!changed.frameChanged()) ++unchanged;
    for (const eng::PixelBox& box : changed.damage())
      redrawn += static_cast<double>(box.width()) * box.height();
    const eng::Texture& a = full.frame();
    const eng::Texture& b = changed.frame();
    if (std::memcmp(a.pixels(), b.pixels(), static_cast<std::size_t>(a.stride()) * a.height()) != 0) {
      if (mismatches++ == 0)
        firstMismatch = "frame " + std::to_string(frame.number) + " of " + std::string(frame.scene);
    }
  });
  fs::remove_all(dir);
  ASSERT_EQ(status, 0);
  ASSERT_GT(frames, 10000u) << "the script should play the whole game";
  EXPECT_EQ(mismatches, 0u) << "first at " << firstMismatch;
  EXPECT_GT(unchanged, 0u) << "a screen at rest redraws nothing";
  EXPECT_LT(redrawn / (static_cast<double>(frames) * kWidth * kHeight), 0.5);
}

}  // namespace
