// Easing curves against their closed forms, and eased actions showing those values on a node.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "tests/support/EngineHarness.h"

namespace eng {
namespace {

// Tests easing in two layers. First the curve functions are compared at single points with
// formulas written out in the test, to within 1e-12. Then eased actions run on a node in a running
// scene, and halfway through, the node must show the value of the same curve functions, so the
// second layer relies on the first. At the end of an action the node must stand on its target,
// mostly by exact comparison.
struct CurvePoint {
  std::string name;
  std::function<double(double)> curve;
  double t;
  double expected;
};

TEST(Easing, CurvesMatchTheirClosedForms) {
  const double pi = std::numbers::pi;
  // Taken from the engine, so the expected values follow the constant if it changes; these points
  // test the formula and not the size of the overshoot.
  const double s = easing::kBackOvershoot;
  // The in-out curves squeeze the in-curve into the first half: rate 2 at 0.25 is 0.5 * (2 *
  // 0.25)^2 = 0.125, and its mirror image at 0.75 is 0.875. Ease out takes the root: 0.25^(1/2) =
  // 0.5, where the mirrored form 1 - (1 - t)^2 would give 0.4375. The "elastic ends" entry adds
  // two curves that both reach 1 at t = 1, hence 2.
  const std::vector<CurvePoint> points = {
      // 2^(-10t)·sin((t − p/4)·2π/p) + 1, p = 0.3: at t = 0.5 the sine is sin(5π/6) = 1/2.
      {"elastic out 0.5", [](double t) { return easing::elasticOut(t, 0.3); }, 0.5,
       1.0 + std::pow(2.0, -5.0) * 0.5},
      {"elastic out 0.1", [](double t) { return easing::elasticOut(t, 0.3); }, 0.1,
       std::pow(2.0, -1.0) * std::sin((0.1 - 0.075) * 2 * pi / 0.3) + 1.0},
      {"elastic in 0.5", [](double t) { return easing::elasticIn(t, 0.3); }, 0.5, -std::pow(2.0, -5.0) * 0.5},
      {"elastic in 0.9, period 0.45", [](double t) { return easing::elasticIn(t, 0.45); }, 0.9,
       -std::pow(2.0, -1.0) * std::sin((-0.1 - 0.1125) * 2 * pi / 0.45)},
      {"elastic in-out 0.25", [](double t) { return easing::elasticInOut(t, 0.3); }, 0.25,
       -0.5 * std::pow(2.0, -5.0) * 0.5},
      {"elastic in-out 0.75", [](double t) { return easing::elasticInOut(t, 0.3); }, 0.75,
       1.0 + 0.5 * std::pow(2.0, -5.0) * 0.5},
      {"elastic ends", [](double t) { return easing::elasticOut(t, 0.3) + easing::elasticIn(t, 0.3); }, 1.0,
       2.0},
      {"back in 0.5", easing::backIn, 0.5, 0.25 * ((s + 1) * 0.5 - s)},
      {"back in 0.2", easing::backIn, 0.2, 0.04 * ((s + 1) * 0.2 - s)},
      {"back out 0.5", easing::backOut, 0.5, 0.25 * ((s + 1) * -0.5 + s) + 1.0},
      {"back out 0.8", easing::backOut, 0.8, 0.04 * ((s + 1) * -0.2 + s) + 1.0},
      {"back out 1", easing::backOut, 1.0, 1.0},
      {"ease in rate 2", [](double t) { return easing::powerIn(t, 2.0); }, 0.5, 0.25},
      {"ease in rate 3", [](double t) { return easing::powerIn(t, 3.0); }, 0.5, 0.125},
      {"ease out rate 2", [](double t) { return easing::powerOut(t, 2.0); }, 0.25, 0.5},
      {"ease in-out rate 2, first half", [](double t) { return easing::powerInOut(t, 2.0); }, 0.25, 0.125},
      {"ease in-out rate 2, second half", [](double t) { return easing::powerInOut(t, 2.0); }, 0.75, 0.875},
  };
  for (const CurvePoint& p : points) {
    EXPECT_NEAR(p.curve(p.t), p.expected, 1e-12) << p.name << " at t = " << p.t;
  }
}

TEST(Easing, BackOutOvershootsItsTargetBeforeSettling) {
  // The peak of 1 + u²((s+1)u + s), u = t − 1, is where the derivative vanishes: u = −2s / (3(s+1)).
  const double s = easing::kBackOvershoot;
  const double u = -2.0 * s / (3.0 * (s + 1.0));
  // backOut takes t, and u = t - 1, so 1 is added back.
  const double peak = easing::backOut(u + 1.0);
  EXPECT_NEAR(peak, 1.0 + u * u * ((s + 1.0) * u + s), 1e-12);
  // Put into the curve, that u gives a peak of 1 + 4s³ / (27(s + 1)²). The bound makes sure that
  // the overshoot is a visible one.
  EXPECT_GT(peak, 1.09);
  // The in-curve is t²((s + 1)t - s), which stays below 0 until t reaches s / (s + 1): it backs
  // away before it moves forward.
  EXPECT_LT(easing::backIn(0.3), 0.0);
}

class EasedActions : public test::EngineTest {
 protected:
  void SetUp() override {
    auto scene = Scene::create();
    auto node = Node::create();
    // The scene keeps the node alive once the local pointers are gone.
    node_ = node.get();
    scene->addChild(node);
    engine.run(scene);
  }
  Node* node_ = nullptr;
};

TEST_F(EasedActions, AnEasedMoveShowsTheCurveAndLandsExactly) {
  node_->runAction(EaseBackOut::create(MoveTo::create(1.0f, {100, 0})));
  // 30 of 60 frames, so the curve is read at t = 0.5. The tolerance below is there because the
  // node stores floats while the curve is computed in doubles.
  engine.step(30);
  EXPECT_NEAR(node_->getPositionX(), 100.0 * easing::backOut(0.5), 1e-3);
  engine.step(30);
  // Exact on purpose: the last step has to set the target itself and not a value the curve only
  // comes close to.
  EXPECT_EQ(node_->getPositionX(), 100.0f);

  // The scale runs from wherever the node stands, so the start is fixed at 1. With the target 3,
  // the value halfway is 1 + 2 * curve(0.5).
  node_->setScale(1.0f);
  node_->runAction(EaseElasticOut::create(ScaleTo::create(2.0f, 3.0f), 0.3f));
  // This action lasts 2 s, so 60 frames are only its middle.
  engine.step(60);
  EXPECT_NEAR(node_->getScale(), 1.0 + 2.0 * easing::elasticOut(0.5, 0.3), 1e-4);
  engine.step(60);
  EXPECT_EQ(node_->getScaleX(), 3.0f);
  EXPECT_EQ(node_->getScaleY(), 3.0f);
}

TEST_F(EasedActions, AnEasedSpawnEasesEveryPart) {
  // The settings fan: scale, move and spin together under one back-out curve.
  node_->setScale(0.0f);
  // The easing wraps the spawn as a whole, so the parts get one common eased time and cannot drift
  // apart.
  node_->runAction(EaseBackOut::create(Spawn::create(
      {ScaleTo::create(0.5f, 1.0f), MoveTo::create(0.5f, {200, 0}), RotateBy::create(0.5f, 2880.0f)})));
  // 15 frames are 0.25 s, half of the duration.
  engine.step(15);
  const double e = easing::backOut(0.5);
  EXPECT_NEAR(node_->getScale(), e, 1e-4);
  EXPECT_NEAR(node_->getPositionX(), 200.0 * e, 1e-2);
  // The tolerance grows with the range: an error in the eased time is multiplied by 2880 here and
  // by only 1 for the scale.
  EXPECT_NEAR(node_->getRotation(), 2880.0 * e, 0.05);
  engine.step(15);
  EXPECT_EQ(node_->getScale(), 1.0f);
  EXPECT_EQ(node_->getPosition(), Vec2(200, 0));
  // Eight full turns. The rotation keeps the whole sum and is not wrapped back into 0 to 360.
  EXPECT_FLOAT_EQ(node_->getRotation(), 2880.0f);
}

}  // namespace
}  // namespace eng
