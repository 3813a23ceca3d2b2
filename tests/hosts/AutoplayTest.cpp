// The autoplay on a scene that shows nothing to follow: after 20 s of game time it says it is
// stuck, with what was shown and a screenshot, and the player stops with exit status 3.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/support/ProgramRun.h"
#include "tests/support/TraceReader.h"

namespace {
namespace fs = std::filesystem;
using tracetest::EventsOf;

TEST(Autoplay, ASceneWithNothingToFollowEndsStuckWithAScreenshotAndStatusThree) {
  const fs::path dir = fs::temp_directory_path() / ("pasta-autoplay-stuck-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path trace = dir / "trace.jsonl";
  EXPECT_EQ(test::RunProgram(PLAYER_PROBE,
                             {"--headless", "--autoplay", "--start", "PlayerProbe", "--data", (dir / "data").string(),
                              "--screenshot-dir", (dir / "shots").string(), "--trace", trace.string()},
                             dir),
            3);
  const auto events = tracetest::ReadTrace(trace);
  const auto stuck = EventsOf(events, "stuck");
  ASSERT_EQ(stuck.size(), 1u);
  EXPECT_EQ(stuck[0].text("scene"), "PlayerProbe");
  EXPECT_GE(stuck[0].t, 20.0);
  EXPECT_LT(stuck[0].t, 21.0) << "stuck as soon as 20 s have gone by";
  EXPECT_TRUE(fs::exists(stuck[0].text("screenshot"))) << stuck[0].text("screenshot");
  EXPECT_TRUE(EventsOf(events, "bot").empty()) << "nothing was done";
  EXPECT_EQ(EventsOf(events, "end").size(), 1u) << "the run ends in order";
  if (!HasFailure()) fs::remove_all(dir);
}

}  // namespace
