// The line a headless run ends with: what ran, then where its files went.
#include <gtest/gtest.h>

#include "hosts/player/RunSummary.h"

namespace {
using player::RunSummary;
using player::RunSummaryLine;
using player::SpokenDuration;

TEST(RunSummary, DurationsReadAsAPersonSaysThem) {
  // The rows sit on either side of the changes in wording: 0.04 rounds to nothing at one decimal
  // but 0.06 to 0.1, 9.96 must read 10 and not 10.0, and 119.4 is still seconds because minutes
  // start at 120. A negative time reads like zero.
  const struct {
    double seconds;
    const char* says;
  } cases[] = {{0, "under 0.1 s"}, {0.04, "under 0.1 s"}, {0.06, "0.1 s"},    {0.6, "0.6 s"},
               {5, "5 s"},         {9.96, "10 s"},        {37.4, "37 s"},     {119.4, "119 s"},
               {120, "2 minutes"}, {2400, "40 minutes"},  {-1, "under 0.1 s"}};
  for (const auto& c : cases) EXPECT_EQ(SpokenDuration(c.seconds), c.says) << c.seconds;
}

TEST(RunSummary, SaysWhatRanFirstAndOnlyTheFilesThatWereWritten) {
  RunSummary one;
  one.gameSeconds = 5;
  one.realSeconds = 0.6;
  one.scenes = {"View_4"};
  // Set while the screenshot count is still 0, so the line must not mention the directory yet.
  one.screenshotDir = "shots";
  EXPECT_EQ(RunSummaryLine(one), "0 screenshots, 5 s of game time in 0.6 s; 1 scene: View_4");

  one.trace = "run.jsonl";
  one.screenshots = 1;
  EXPECT_EQ(
      RunSummaryLine(one),
      "1 screenshot, 5 s of game time in 0.6 s; 1 scene: View_4; screenshots in shots, trace in run.jsonl");

  RunSummary demo;
  demo.gameSeconds = 2400;
  demo.realSeconds = 7.2;
  // MainScreen counts twice: the 5 is entries, not different names, and a list this long shrinks
  // to its first and last.
  demo.scenes = {"SplashScreen", "MainScreen", "LevelScreen", "View_1", "MainScreen"};
  demo.screenshots = 78;
  demo.dishes = 6;
  demo.screenshotDir = "demo/screenshots";
  demo.video = "demo.mp4";
  EXPECT_EQ(RunSummaryLine(demo),
            "6 dishes finished, 78 screenshots, 40 minutes of game time in 7.2 s; 5 scenes, SplashScreen to "
            "MainScreen; screenshots in demo/screenshots, video in demo.mp4");

  // Two scenes are still named in full; the semicolon searched for after them needs the
  // screenshots and video kept from above.
  demo.scenes = {"SplashScreen", "MainScreen"};
  demo.dishes = 1;
  EXPECT_NE(RunSummaryLine(demo).find("1 dish finished, "), std::string::npos);
  EXPECT_NE(RunSummaryLine(demo).find("; 2 scenes: SplashScreen, MainScreen;"), std::string::npos);
  EXPECT_NE(RunSummaryLine(RunSummary{}).find("; no scene"), std::string::npos);
}

}  // namespace
