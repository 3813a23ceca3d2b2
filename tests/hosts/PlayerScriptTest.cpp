// The player's script reader and its frame timeline: every command, and the bad lines that stop
// a run before it starts.
#include <gtest/gtest.h>

#include <string>

#include "hosts/desktop/PlayerOptions.h"
#include "hosts/desktop/PlayerScript.h"
#include "hosts/desktop/ScriptTimeline.h"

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
      "screenshot done.png\n",
      "t.script", &error);
  ASSERT_TRUE(script) << error;
  ASSERT_EQ(script->size(), 9u);
  EXPECT_EQ((*script)[0].kind, ScriptCommand::Kind::Wait);
  EXPECT_EQ((*script)[0].seconds, 1.5);
  EXPECT_EQ((*script)[1].kind, ScriptCommand::Kind::Tap);
  EXPECT_EQ((*script)[1].line, 4);
  EXPECT_EQ((*script)[5].kind, ScriptCommand::Kind::Drag);
  EXPECT_EQ((*script)[5].x2, 110.0f);
  EXPECT_EQ((*script)[5].seconds, 0.5);
  EXPECT_EQ((*script)[6].kind, ScriptCommand::Kind::KeyBack);
  EXPECT_EQ((*script)[7].name, "after-drag.png");
  EXPECT_EQ((*script)[8].name, "done.png");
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
      {"screenshot ../escape\n", "s.txt:1: expected 'screenshot NAME'"},
      {"screenshot a/b\n", "s.txt:1: expected 'screenshot NAME'"},
      {"\n\njump 1 2\n", "s.txt:3: unknown command 'jump'"},
      {"tap nan 3\n", "s.txt:1: expected 'tap X Y'"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseScript(c.text, "s.txt", &error)) << c.text;
    EXPECT_EQ(error.rfind(c.expected, 0), 0u) << c.text << " gave: " << error;
  }
}

TEST(ScriptTimeline, PutsEachEventOnItsFrame) {
  std::string error;
  auto script = ParseScript("wait 1\ntap 10 20\ndrag 0 0 30 60 0.05\nkey back\n", "t", &error);
  ASSERT_TRUE(script) << error;
  ScriptTimeline timeline(*script);
  EXPECT_TRUE(timeline.due(59).empty());
  auto down = timeline.due(60);
  ASSERT_EQ(down.size(), 1u);
  EXPECT_EQ(down[0].kind, TimedInput::Kind::Down);
  auto next = timeline.due(61);  // the tap's up, then the drag's down on the same frame
  ASSERT_EQ(next.size(), 2u);
  EXPECT_EQ(next[0].kind, TimedInput::Kind::Up);
  EXPECT_EQ(next[1].kind, TimedInput::Kind::Down);
  // 0.05 s is three frames: a move on each, the last at the end point, then up and the key.
  for (int k = 1; k <= 2; ++k) {
    auto move = timeline.due(61 + k);
    ASSERT_EQ(move.size(), 1u) << k;
    EXPECT_FLOAT_EQ(move[0].x, 10.0f * k);
    EXPECT_FLOAT_EQ(move[0].y, 20.0f * k);
  }
  auto last = timeline.due(64);
  ASSERT_EQ(last.size(), 3u);
  EXPECT_EQ(last[0].kind, TimedInput::Kind::Move);
  EXPECT_EQ(last[0].x, 30.0f);
  EXPECT_EQ(last[1].kind, TimedInput::Kind::Up);
  EXPECT_EQ(last[2].kind, TimedInput::Kind::KeyBack);
  EXPECT_TRUE(timeline.finished());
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
  EXPECT_EQ(o->screenshotDir, "d/screenshots");
  EXPECT_EQ(o->outDir, "d/out");
  EXPECT_EQ(o->renderer, RendererKind::Gles);
  EXPECT_EQ(ParsePlayerOptions({}, &error)->renderer, RendererKind::Software);

  for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{{"--screen", "1136"},
                                                                                   {"--screen", "0x640"},
                                                                                   {"--screen", "12x99999"},
                                                                                   {"--seconds", "-1"},
                                                                                   {"--seconds"},
                                                                                   {"--seed", "x"},
                                                                                   {"--fast"},
                                                                                   {"--data", ""},
                                                                                   {"--renderer", "opengl"},
                                                                                   {"--renderer"}}) {
    EXPECT_FALSE(ParsePlayerOptions(bad, &error)) << bad[0];
  }
}

}  // namespace
}  // namespace player
