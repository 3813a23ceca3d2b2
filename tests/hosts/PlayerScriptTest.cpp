// The player's script reader and its frame timeline: every command, and the bad lines that stop
// a run before it starts.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "hosts/player/PlayerOptions.h"
#include "hosts/player/PlayerScript.h"
#include "hosts/player/ScriptTimeline.h"
#include "tests/support/PrintableText.h"

namespace player {
namespace {

TEST(PlayerScript, ReadsEveryCommandAndSkipsComments) {
  std::string error;
  auto script = ParseScript(
      "# a comment\n"
      "wait 1.5\n"
      "\n"
      "tap 568 320   # trailing comment\n"
      "down 1 2\nmove 3 4\nup 5 6\n"
      "drag 10 20 110 220 0.5\n"
      "key back\n"
      "screenshot after-drag\n"
      "screenshot done.png\n"
      "background\nforeground\n"
      "shown\n",
      "t.script", &error);
  // ASSERT rather than EXPECT, since the lines below dereference the result and must not run after
  // a failed parse.
  ASSERT_TRUE(script) << error;
  ASSERT_EQ(script->size(), 12u);
  EXPECT_EQ((*script)[0].kind, ScriptCommand::Kind::Wait);
  EXPECT_EQ((*script)[0].seconds, 1.5);
  EXPECT_EQ((*script)[1].kind, ScriptCommand::Kind::Tap);
  EXPECT_EQ((*script)[1].line, 4);
  EXPECT_EQ((*script)[5].kind, ScriptCommand::Kind::Drag);
  EXPECT_EQ((*script)[5].x2, 110.0f);
  EXPECT_EQ((*script)[5].seconds, 0.5);
  EXPECT_EQ((*script)[6].kind, ScriptCommand::Kind::KeyBack);
  // A bare name gains ".png", while a name that already ends in it is kept as is.
  EXPECT_EQ((*script)[7].name, "after-drag.png");
  EXPECT_EQ((*script)[8].name, "done.png");
  EXPECT_EQ((*script)[9].kind, ScriptCommand::Kind::Background);
  EXPECT_EQ((*script)[10].kind, ScriptCommand::Kind::Foreground);
  EXPECT_EQ((*script)[11].kind, ScriptCommand::Kind::Shown);
  EXPECT_EQ((*script)[11].line, 14);
}

TEST(PlayerScript, NamesTheLineOfABadCommand) {
  struct Case {
    std::string text;
    std::string expected;
  };
  const Case cases[] = {
      {"wait\n", "s.txt:1: expected 'wait S'"},
      {"wait -1\n", "s.txt:1: expected 'wait S'"},
      {"wait 1\ntap 5\n", "s.txt:2: expected 'tap X Y'"},
      {"tap 5 six\n", "s.txt:1: expected 'tap X Y'"},
      {"move 1 2 3\n", "s.txt:1: expected 'move X Y'"},
      {"drag 1 2 3 4 0\n", "s.txt:1: expected 'drag X1 Y1 X2 Y2 S'"},
      {"key home\n", "s.txt:1: expected 'key back'"},
      {"background now\n", "s.txt:1: expected 'background' alone on its line"},
      {"wait 1\nshown all\n", "s.txt:2: expected 'shown' alone on its line"},
      {"screenshot ../escape\n", "s.txt:1: expected 'screenshot NAME'"},
      {"screenshot a/b\n", "s.txt:1: expected 'screenshot NAME'"},
      {"\n\njump 1 2\n", "s.txt:3: unknown command 'jump'"},
      {"tap nan 3\n", "s.txt:1: expected 'tap X Y'"},
      {"drag 0 0 100 100 1e6\n", "s.txt:1: drag X1 Y1 X2 Y2 S: S is at most 60 s"},
      {"wait 1e300\n", "s.txt:1: wait S: S is at most 3600 s"},
      {"wait 3000\ndrag 0 0 1 1 60\n" + std::string(10, 'x') + "\n", "s.txt:3: unknown command"},
      {"wait 3000\nwait 599\ndrag 0 0 1 1 60\n", "s.txt:3: the script runs past 3600 s of game time"},
      {"\x1b[2J\x07" + std::string(4000, '\xff') + "\n", "s.txt:1: unknown command '\\x1b[2J\\x07\\xff"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseScript(c.text, "s.txt", &error)) << c.text;
    // rfind with position 0 can match only at the start, so this is a starts-with check.
    EXPECT_EQ(error.rfind(c.expected, 0), 0u) << c.text << " gave: " << error;
    // The error quotes the script's own text, so even 4000 raw bytes and a terminal escape must
    // come out cut short and printable.
    EXPECT_TRUE(test::IsShortPrintableText(error, 120));
  }
}

TEST(PlayerScript, BoundsTheScreenshotsAScriptMayAskForByCountAndByPixels) {
  std::string text;
  // One more than the 1000 allowed. Each command takes one line, so the line number in the error
  // equals the screenshot's count.
  for (int i = 0; i < 1001; ++i) text += "screenshot s" + std::to_string(i) + "\n";
  std::string error;
  const auto many = ParseScript(text, "many.script", &error);
  ASSERT_TRUE(many) << error;
  // At 16x16 the 1001 pictures hold only 256,256 pixels, so the count alone trips the check.
  // Parsing accepted the same script, because the pixel bound depends on a screen size the parser
  // isn't given.
  EXPECT_EQ(
      CheckScriptWork(*many, "many.script", 16, 16),
      "many.script:1001: screenshot 1001 of 16x16 pixels: a script may ask for at most 1000 screenshots and "
      "1000 million pixels of them in all");
  // By pixels first: 179 screenshots of a 4:3 tablet, or 15 of the largest screen, pass a billion.
  EXPECT_EQ(CheckScriptWork(*many, "many.script", 2732, 2048).rfind("many.script:179: screenshot 179 of", 0),
            0u);
  // One 8192x8192 picture is 67,108,864 pixels: fourteen make 939,524,096, still under the bound,
  // and the fifteenth brings 1,006,632,960.
  EXPECT_EQ(CheckScriptWork(*many, "many.script", 8192, 8192).rfind("many.script:15: screenshot 15 of", 0),
            0u);

  const auto few = ParseScript("wait 1\nscreenshot a\nscreenshot b\nscreenshot c\n", "few.script", &error);
  ASSERT_TRUE(few) << error;
  // Three of the largest pictures are 201,326,592 pixels, well inside the bound.
  EXPECT_EQ(CheckScriptWork(*few, "few.script", 8192, 8192), "");
}

TEST(ScriptTimeline, PutsEachEventOnItsFrame) {
  std::string error;
  // At 60 frames a second the wait fills frames 0 to 59, the tap goes down on 60 and up on 61, and
  // the drag runs from 61 to 64.
  auto script = ParseScript("wait 1\ntap 10 20\ndrag 0 0 30 60 0.05\nkey back\nshown\n", "t", &error);
  ASSERT_TRUE(script) << error;
  ScriptTimeline timeline(*script);
  // Frames are asked for in rising order from here on, as a run would ask for them.
  EXPECT_TRUE(timeline.due(59).empty());
  auto down = timeline.due(60);
  ASSERT_EQ(down.size(), 1u);
  EXPECT_EQ(down[0].kind, TimedInput::Kind::Down);
  auto next = timeline.due(61);  // the tap's up, then the drag's down on the same frame
  ASSERT_EQ(next.size(), 2u);
  EXPECT_EQ(next[0].kind, TimedInput::Kind::Up);
  EXPECT_EQ(next[1].kind, TimedInput::Kind::Down);
  // 0.05 s is three frames: a move on each, the last at the end point, then up, the key and shown.
  for (int k = 1; k <= 2; ++k) {
    auto move = timeline.due(61 + k);
    ASSERT_EQ(move.size(), 1u) << k;
    // A third of the way per frame: 30 / 3 = 10 across and 60 / 3 = 20 up, so frame 62 gives (10,
    // 20) and frame 63 gives (20, 40).
    EXPECT_FLOAT_EQ(move[0].x, 10.0f * k);
    EXPECT_FLOAT_EQ(move[0].y, 20.0f * k);
  }
  auto last = timeline.due(64);
  // Order matters within the frame: the pointer reaches the end point before it lifts, and the
  // commands after the drag follow in script order.
  ASSERT_EQ(last.size(), 4u);
  EXPECT_EQ(last[0].kind, TimedInput::Kind::Move);
  EXPECT_EQ(last[0].x, 30.0f);
  EXPECT_EQ(last[1].kind, TimedInput::Kind::Up);
  EXPECT_EQ(last[2].kind, TimedInput::Kind::KeyBack);
  EXPECT_EQ(last[3].kind, TimedInput::Kind::Shown);
  EXPECT_EQ(last[3].line, 5);
  EXPECT_TRUE(timeline.finished());
  // One past the last frame that has an event, 64.
  EXPECT_EQ(timeline.endFrame(), 65u);
}

TEST(PlayerOptions, ReadsTheOptionsAndRefusesBadOnes) {
  std::string error;
  auto o =
      ParsePlayerOptions({"--screen", "640x1136", "--headless", "--seconds", "2.5", "--data", "d", "--seed",
                          "7", "--start", "View_1", "--trace", "t.jsonl", "--renderer", "gles"},
                         &error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->width, 640);
  EXPECT_EQ(o->height, 1136);
  EXPECT_TRUE(o->headless);
  EXPECT_EQ(*o->seconds, 2.5);
  EXPECT_EQ(*o->seed, 7u);
  EXPECT_EQ(o->start, "View_1");
  // Neither folder was given, so both are derived from the --data folder.
  EXPECT_EQ(o->screenshotDir, "d/screenshots");
  EXPECT_EQ(o->outDir, "d/out");
  EXPECT_EQ(o->renderer, RendererKind::Gles);
  EXPECT_EQ(ParsePlayerOptions({}, &error)->renderer, RendererKind::Software);

  // Without --data the game's files go to the build folder, wherever the player is run from, so
  // that nothing lands in the checkout.
  o = ParsePlayerOptions({"--headless"}, &error);
  ASSERT_TRUE(o) << error;
  EXPECT_TRUE(std::filesystem::path(o->dataDir).is_absolute()) << o->dataDir;
  EXPECT_EQ(o->screenshotDir, o->dataDir + "/screenshots");

  // Both limits are inclusive: 8192 x 8192 pixels at 4 bytes each is exactly 256 MiB, and one more
  // column, refused below, goes over.
  EXPECT_TRUE(ParsePlayerOptions({"--screen", "8192x8192", "--seconds", "3600"}, &error)) << error;

  struct Bad {
    std::vector<std::string> args;
    std::string expected;  // the start of the error
  };
  // Covers missing, malformed and out-of-range values. Sides are checked one by one as well as
  // together: 16385x16 is a small frame but too wide, while 8193x8192 has legal sides and too many
  // bytes. The 500-digit number must be refused rather than wrap round into the range.
  const Bad bad[] = {
      {{"--screen", "1136"}, "--screen 1136: expected WxH"},
      {{"--screen", "0x640"}, "--screen 0x640: expected WxH"},
      {{"--screen", "12x99999"}, "--screen 12x99999: expected WxH"},
      {{"--screen", "16385x16"},
       "--screen 16385x16: expected WxH, two whole numbers of pixels from 16 to 16384"},
      {{"--screen", "8193x8192"}, "--screen 8193x8192: the frame would take more than 256 MiB"},
      {{"--seconds", "-1"}, "--seconds -1: expected seconds of game time, from 0 to 3600"},
      {{"--seconds", "1e308"}, "--seconds 1e308: expected seconds"},
      {{"--seconds", "3600.5"}, "--seconds 3600.5: expected seconds"},
      {{"--seconds"}, "--seconds needs a number"},
      {{"--seed", "x"}, "--seed x: expected a whole number"},
      {{"--fast"}, "unknown option '--fast'"},
      {{"--data", ""}, "--data needs a value"},
      {{"--renderer", "opengl"}, "--renderer opengl: expected software or gles"},
      {{"--dishes", "0"}, "--dishes 0: expected a whole number of dishes, from 1 to 1000"},
      {{"--dishes", std::string(500, '9')}, "--dishes 9999"},
      {{"--renderer"}, "--renderer needs software or gles"},
      {{"--\x1b[2J" + std::string(500, 'a')}, "unknown option '--\\x1b[2Jaaaa"},
      {{"--ads", "late:\x1b[31m" + std::string(500, '9') + ":100"}, "--ads 'late:?[31m9999"},
      {{"--adkit", "banner=\x07" + std::string(500, 'z')}, "--adkit: ad option 'banner=?zzz"},
  };
  for (const Bad& b : bad) {
    EXPECT_FALSE(ParsePlayerOptions(b.args, &error)) << b.args[0];
    EXPECT_EQ(error.rfind(b.expected, 0), 0u) << b.args[0] << " gave: " << error;
    // Options are echoed in the error too, so control characters have to be replaced and long
    // values cut.
    EXPECT_TRUE(test::IsShortPrintableText(error, 200));
  }
}

TEST(PlayerScript, TakesTheLongestWaitAndDragItAllows) {
  std::string error;
  auto script = ParseScript("wait 3539\ndrag 0 0 1 1 60\n", "s.txt", &error);
  ASSERT_TRUE(script) << error;
  // The drag starts on frame 3539 x 60 = 212,340 and lifts 3600 frames later on 215,940, so the
  // end is 215,941.
  EXPECT_EQ(ScriptTimeline(*script).endFrame(), 3599u * 60u + 1u) << "the frame after the drag's up";
}

}  // namespace
}  // namespace player
