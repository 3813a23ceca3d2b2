/*
 * Checks how much of its picture a progress bar shows and draws. Each test builds a fresh bar over
 * a generated picture, sets midpoint, change rate and percentage, then reads either the computed
 * rectangle or the quad a recording renderer received.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ProgressTimer.h"
#include "tests/engine/render/TestPictures.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/Near.h"
#include "tests/support/RecordingRenderer.h"

namespace eng {
namespace {

using test::near;

class ProgressTimerTest : public test::EngineTest {
 protected:
  std::shared_ptr<ProgressTimer> barOf(int w, int h) {
    return ProgressTimer::create(Sprite::createWithTexture(testing::barPicture(w, h)));
  }
};

TEST_F(ProgressTimerTest, ShowsThePartThePercentageUncoversFromTheMidpoint) {
  // On an axis with rate 1 the visible length is the size times the percentage, while rate 0 keeps
  // it whole. The midpoint then shares out the hidden rest: at 40 percent from the top, 50 - 20 =
  // 30 is hidden, all of it below, so y is 30.
  struct Case {
    const char* name;
    Vec2 midpoint, rate;
    float percentage;
    Rect expected;  // of a 20 x 50 picture
  } cases[] = {
      {"filling from the bottom", {0.5f, 0}, {0, 1}, 40, {0, 0, 20, 20}},
      {"the juice level, shrinking to its bottom edge", {1, 0}, {0, 1}, 25, {0, 0, 20, 12.5f}},
      {"filling from the left", {0, 0.5f}, {1, 0}, 70, {0, 0, 14, 50}},
      {"filling from the top", {0.5f, 1}, {0, 1}, 40, {0, 30, 20, 20}},
      {"growing from the middle both ways", {0.5f, 0.5f}, {1, 1}, 50, {5, 12.5f, 10, 25}},
      {"empty", {0.5f, 0}, {0, 1}, 0, {0, 0, 20, 0}},
      {"full", {0.5f, 0}, {0, 1}, 100, {0, 0, 20, 50}},
      {"above 100 is full", {0.5f, 0}, {0, 1}, 150, {0, 0, 20, 50}},
      {"below 0 is empty", {0.5f, 0}, {0, 1}, -5, {0, 0, 20, 0}},
  };
  for (const Case& c : cases) {
    auto bar = barOf(20, 50);
    bar->setMidpoint(c.midpoint);
    bar->setBarChangeRate(c.rate);
    bar->setPercentage(c.percentage);
    EXPECT_TRUE(near(bar->visibleRect(), c.expected, 1e-3f)) << c.name;
  }
}

TEST_F(ProgressTimerTest, CropsThePictureOnWholeSourcePixels) {
  auto bar = barOf(20, 50);
  bar->setMidpoint({0.5f, 0});
  bar->setBarChangeRate({0, 1});
  bar->setPercentage(37);  // 18.5 pixels: rounds to 19
  test::RecordingRenderer r;
  bar->draw(r, AffineTransform::identity(), 1.0f);
  ASSERT_EQ(r.calls.size(), 1u);
  const TextureQuad& q = r.calls[0].quad;
  // Source rows count down from the picture's top, unlike the visible rectangle, whose y starts at
  // the bottom: 50 - 19 = 31.
  EXPECT_TRUE(near(q.source, Rect(0, 31, 20, 19), 1e-3f)) << "the bottom 19 rows of the picture";
  EXPECT_EQ(q.toFrame.apply({0, 0}), Vec2(0, 0));
  EXPECT_EQ(q.toFrame.apply({20, 19}), Vec2(20, 19));

  bar->setPercentage(0);
  // The quad from the first draw must go, or the emptiness check would see it.
  r.calls.clear();
  bar->draw(r, AffineTransform::identity(), 1.0f);
  EXPECT_TRUE(r.calls.empty()) << "an empty bar draws nothing";
}

TEST_F(ProgressTimerTest, RefusesValuesThatAreNotNumbers) {
  auto bar = barOf(20, 50);
  bar->setPercentage(60);
  // One bad component refuses the whole point: the valid 0 for y is not taken either, and the
  // midpoint stays at its initial centre.
  bar->setMidpoint({std::nanf(""), 0});
  bar->setPercentage(std::nanf(""));
  EXPECT_EQ(bar->getPercentage(), 60.0f);
  EXPECT_EQ(bar->getMidpoint(), Vec2(0.5f, 0.5f));
  EXPECT_EQ(engine.log().count(LogLevel::Error), 2u) << engine.log().dump();
  // A bar without a sprite must accept a percentage and draw nothing, even when full.
  auto none = ProgressTimer::create(nullptr);
  test::RecordingRenderer r;
  none->setPercentage(100);
  none->draw(r, AffineTransform::identity(), 1.0f);
  EXPECT_TRUE(r.calls.empty());
}

}  // namespace
}  // namespace eng
