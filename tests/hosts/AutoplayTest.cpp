// The autoplay reading hints off a scene in virtual time: the moving hand's path is dragged frame by
// frame and the tapping hand is tapped under its fingertip. And on a scene that shows nothing to
// follow: after 20 s of game time it says it is stuck, with what was shown and a screenshot, and
// the player stops with exit status 3.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "hosts/player/Autoplay.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TraceReader.h"

namespace {
namespace fs = std::filesystem;
using player::Autoplay;
using player::AutoTouch;
using tracetest::EventsOf;

// One hand on an empty station, and what the autoplay gives and says over `seconds`, up to its
// first finger lifted.
struct HandRun {
  std::vector<AutoTouch> touches;
  std::vector<std::string> events;  // "hint drag", "bot tap guessed=false", ...
  eng::Vec2 handAt;                 // where the hand stood when the first touch came
  eng::Vec2 tip;                    // and where it pointed
};

HandRun PlayWithHand(const std::string& picture, std::shared_ptr<eng::FiniteTimeAction> moves,
                     double seconds) {
  eng::test::EngineHarness engine;
  eng::FileUtils::getInstance().setSearchPaths({ASSETS_DIR});
  auto scene = eng::Scene::create();
  auto hand = eng::Sprite::create(picture);
  hand->setPosition({300, 300});
  hand->setVisible(false);
  scene->addChild(hand, 20);
  engine.run(scene);
  hand->runAction(eng::RepeatForever::create(std::move(moves)));

  HandRun run;
  Autoplay autoplay({},
                    [&](std::string_view ev, const std::vector<player::Field>& fields) {
                      std::string line(ev);
                      for (const auto& f : fields) {
                        if (f.name == "kind" || f.name == "action")
                          line += " " + f.value.text.substr(1, f.value.text.size() - 2);
                        if (f.name == "guessed") line += " guessed=" + f.value.text;
                      }
                      run.events.push_back(line);
                    },
                    {}, {});
  const auto lifted = [&] { return !run.touches.empty() && run.touches.back().kind == AutoTouch::Kind::Up; };
  for (int frame = 0; frame < eng::test::EngineHarness::framesIn(seconds) && !lifted(); ++frame) {
    for (const AutoTouch& t : autoplay.tick(engine.scene(), "View_Probe", engine.time())) {
      if (run.touches.empty()) {
        run.handAt = player::WorldPosition(*hand);
        run.tip = player::Fingertip(*hand);
      }
      run.touches.push_back(t);
    }
    engine.step();
  }
  return run;
}

TEST(Autoplay, DragsAlongThePathTheMovingHandDrawsFrameByFrame) {
  const eng::Vec2 from{300, 300}, to{700, 250};
  const HandRun run = PlayWithHand("head_move.png",
                                   eng::Sequence::create({eng::Show::create(), eng::MoveTo::create(2.0f, to),
                                                          eng::MoveTo::create(0.0f, from)}),
                                   5.0);
  ASSERT_GE(run.touches.size(), 100u) << "one move a frame over the hand's two seconds";
  EXPECT_EQ(run.touches.front().kind, AutoTouch::Kind::Down);
  EXPECT_EQ(run.touches[run.touches.size() / 2].kind, AutoTouch::Kind::Move);
  const AutoTouch& up = run.touches.back();
  EXPECT_EQ(up.kind, AutoTouch::Kind::Up);
  // The finger goes where the hand's finger went: its offset from the hand, from start to end.
  const eng::Vec2 offset = run.touches.front().at - from;
  EXPECT_NEAR(up.at.x - offset.x, to.x, 8.0f);
  EXPECT_NEAR(up.at.y - offset.y, to.y, 8.0f);
  EXPECT_GT(offset.y, 20.0f) << "the fingertip is above the palm";
  EXPECT_EQ(run.events, (std::vector<std::string>{"hint drag", "bot drag guessed=false"}));
}

TEST(Autoplay, TapsUnderTheTappingHandsFingertipOnceItHasSettled) {
  const HandRun run = PlayWithHand("head_click1.png",
                                   eng::Sequence::create({eng::DelayTime::create(0.5f), eng::Show::create(),
                                                          eng::DelayTime::create(10.0f)}),
                                   1.2);
  ASSERT_EQ(run.touches.size(), 2u);
  EXPECT_EQ(run.touches[0].kind, AutoTouch::Kind::Down);
  EXPECT_EQ(run.touches[1].kind, AutoTouch::Kind::Up);
  EXPECT_NEAR(run.touches[0].at.x, run.tip.x, 0.5f);
  EXPECT_NEAR(run.touches[0].at.y, run.tip.y, 0.5f);
  EXPECT_GT(run.tip.y, run.handAt.y + 20.0f);
  EXPECT_EQ(run.events, (std::vector<std::string>{"hint tap", "bot tap guessed=false"}));
}

TEST(Autoplay, ASceneWithNothingToFollowEndsStuckWithAScreenshotAndStatusThree) {
  const fs::path dir = fs::temp_directory_path() / ("pasta-autoplay-stuck-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path trace = dir / "trace.jsonl";
  EXPECT_EQ(test::RunProgram(
                PLAYER_PROBE,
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
