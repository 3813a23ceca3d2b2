// The whole game replayed headless, every frame drawn three times: in full on one thread
// scaling every picture anew, in full on one thread drawing still pictures from their scaled
// copies, and with only its changed regions redrawn on band threads. All three must agree byte
// for byte on every frame, the copies must have been used, and the changed regions must have
// left most of the screen alone.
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

  eng::SoftwareRenderer scaled(kWidth, kHeight);
  scaled.setScaledCopyBudget(0);
  eng::SoftwareRenderer full(kWidth, kHeight);
  eng::SoftwareRenderer changed(kWidth, kHeight, 3);
  changed.setRedrawChangedOnly(true);
  std::uint64_t frames = 0, mismatches = 0, copyMismatches = 0, unchanged = 0, fromCopies = 0;
  double redrawn = 0.0;
  std::string firstMismatch, firstCopyMismatch;
  const int status = player::RunPlayer(options, [&](const player::HeadlessFrame& frame) {
    frame.draw(scaled);
    frame.draw(full);
    frame.draw(changed);
    ++frames;
    if (full.scaledCopies().count() > 0) ++fromCopies;
    if (!changed.frameChanged()) ++unchanged;
    for (const eng::PixelBox& box : changed.damage())
      redrawn += static_cast<double>(box.width()) * box.height();
    const eng::Texture& reference = scaled.frame();
    const std::size_t bytes = static_cast<std::size_t>(reference.stride()) * reference.height();
    const std::string where = "frame " + std::to_string(frame.number) + " of " + std::string(frame.scene);
    if (std::memcmp(full.frame().pixels(), reference.pixels(), bytes) != 0 && copyMismatches++ == 0)
      firstCopyMismatch = where;
    if (std::memcmp(changed.frame().pixels(), reference.pixels(), bytes) != 0 && mismatches++ == 0)
      firstMismatch = where;
  });
  fs::remove_all(dir);
  ASSERT_EQ(status, 0);
  ASSERT_GT(frames, 10000u) << "the script should play the whole game";
  EXPECT_EQ(copyMismatches, 0u) << "drawn from scaled copies, first at " << firstCopyMismatch;
  EXPECT_EQ(mismatches, 0u) << "in changed regions, first at " << firstMismatch;
  EXPECT_GT(fromCopies, frames / 2) << "still pictures are drawn from their copies";
  EXPECT_GT(unchanged, 0u) << "a screen at rest redraws nothing";
  EXPECT_LT(redrawn / (static_cast<double>(frames) * kWidth * kHeight), 0.5);
}

}  // namespace
