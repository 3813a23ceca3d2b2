/*
 * Steps particle emitters through simulated frames and checks how many particles live, where they
 * are and how they look. A test usually takes stillConfig, changes the few fields it is about,
 * builds an emitter with a seeded Random and advances it with run or followFirstFrame. Counts come
 * from particleCount, and places in the world from worldPos. Expected values are worked out by
 * hand from rate, lifespan and speed, so a change to the frame length or to stillConfig shifts
 * many of them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/particles/ParticleEmitter.h"
#include "tests/engine/particles/ParticleTestSupport.h"

namespace eng {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A still emitter: no motion unless a test asks for it, lifespans exact.
std::shared_ptr<ParticleConfig> stillConfig() {
  auto c = std::make_shared<ParticleConfig>();
  // At 60 per second and 1/60 s a frame, one particle is born per frame. With a life of exactly 1
  // s the population settles near 60, below the limit of 100, so the limit does not interfere
  // unless a test changes these values.
  c->maxParticles = 100;
  c->lifespan = {1.0f, 0.0f};
  c->emissionRate = 60.0f;
  c->startSize = {10.0f, 0.0f};
  return c;
}

AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }

void run(ParticleEmitter& e, float seconds, const AffineTransform& at = {}) {
  // Rounds because the float quotient can land just under a whole number; cutting 29.999 down to
  // 29 would lose a frame and upset the counts.
  const int frames = static_cast<int>(std::lround(seconds / kFrame));
  for (int i = 0; i < frames; ++i) e.update(kFrame, at);
}

// Lets one frame of emission out, stops the emitter and follows what came out for `seconds`.
void followFirstFrame(ParticleEmitter& e, float seconds) {
  // At the rate set by stillConfig this frame yields a single particle, so particles()[0] is the
  // one being followed. A test that raises the rate would get more.
  e.update(kFrame, {});
  e.stop();
  run(e, seconds);
}

// A particle's pos is relative to a frame that depends on the particle, so positions can be
// compared in the world only after frameOf is applied.
Vec2 worldPos(const ParticleEmitter& e, const Particle& p) { return e.frameOf(p).apply(p.pos); }

TEST(ParticleEmitter, EmitsAtItsRateFrameByFrame) {
  struct Case {
    float rate;
    float seconds;
    std::size_t expected;
  };
  // Rate times seconds: 7 * 0.6 = 4.2, hence 4. The tolerance of 1 allows for a birth falling just
  // before or after the last frame.
  const Case cases[] = {{60, 0.5f, 30}, {30, 0.5f, 15}, {150, 0.2f, 30}, {7, 0.6f, 4}};
  for (const Case& k : cases) {
    auto c = stillConfig();
    c->emissionRate = k.rate;
    // Ten seconds outlasts each run, so no death lowers the count.
    c->lifespan = {10.0f, 0.0f};
    Random random(1);
    ParticleEmitter e(c, random);
    run(e, k.seconds);
    EXPECT_NEAR(static_cast<double>(e.particleCount()), static_cast<double>(k.expected), 1.0)
        << k.rate << " per second for " << k.seconds << " s";
  }
}

TEST(ParticleEmitter, AFileWithoutARateEmitsItsTotalOverTheLifespanOrEveryFrameWhenTheLifespanIsZero) {
  struct Case {
    const char* lifespan;
    const char* variance;
    float rate;
    double livingAfterASecond;
    double slack;
  };
  // The second rate is 10 / 0.0001 = 100000 per second, far more than ten per frame, so the limit
  // of ten decides the population as it does in the first case. The third gives 10 / 2 = 5 per
  // second, and none of those has died after one second.
  const Case cases[] = {
      {"0", "0.5", ParticleConfig::kEveryFrame, 10, 2},  // the editors' "live 0 to 0.5 s"
      {"0.0001", "0.5", 10 / 0.0001f, 10, 2},            // much the same, as fast as frames allow
      {"2", "0", 5, 5, 1},                               // ten over two seconds
  };
  for (const Case& k : cases) {
    const std::string body = std::string("<key>maxParticles</key><integer>10</integer>\n") +
                             "<key>particleLifespan</key><real>" + k.lifespan + "</real>\n" +
                             "<key>particleLifespanVariance</key><real>" + k.variance + "</real>\n" +
                             "<key>textureFileName</key><string>dot.png</string>\n";
    std::string error;
    auto c = ParticleConfig::parse(test::plistWith(body), "inline.plist", &error);
    ASSERT_TRUE(c) << error;
    EXPECT_FLOAT_EQ(c->emissionRate, k.rate) << "lifespan " << k.lifespan;

    Random random(7);
    ParticleEmitter e(std::make_shared<ParticleConfig>(*c), random);
    run(e, 1.0f);
    EXPECT_NEAR(static_cast<double>(e.particleCount()), k.livingAfterASecond, k.slack)
        << "lifespan " << k.lifespan;
  }
}

TEST(ParticleEmitter, KeepsEmittingForEverWhenTheDurationIsMinusOne) {
  auto c = stillConfig();
  Random random(3);
  ParticleEmitter e(c, random);
  for (int second = 1; second <= 30; ++second) {
    run(e, 1.0f);
    ASSERT_TRUE(e.isActive()) << "after " << second << " s";
    // Births and deaths balance at 60 per second times 1 s; a drift in the emitter's timing would
    // show over the 30 seconds.
    ASSERT_NEAR(static_cast<double>(e.particleCount()), 60.0, 1.0) << "after " << second << " s";
  }
}

TEST(ParticleEmitter, EndsAFiniteDurationByItselfWithinTheFrameThatReachesIt) {
  auto c = stillConfig();
  c->duration = 0.25f;
  c->emissionRate = 400.0f;
  // Leaves room for the 100 expected births, so the count is set by rate and duration alone.
  c->maxParticles = 1000;
  Random random(3);
  ParticleEmitter e(c, random);
  // 14 / 60 is 0.233 s; the next frame reaches 15 / 60 = 0.25 s and must both emit its share and
  // end the emitter.
  run(e, 14 * kFrame);
  EXPECT_TRUE(e.isActive()) << "0.233 s in";
  e.update(kFrame, {});
  EXPECT_FALSE(e.isActive()) << "0.25 s in";
  EXPECT_NEAR(static_cast<double>(e.particleCount()), 100.0, 1.0) << "400 per second for 0.25 s";
  // Now at 1.15 s: particles born after 0.15 s still live. The further 0.2 s leads to 1.35 s, past
  // the last possible death at 1.25 s.
  run(e, 0.9f);
  EXPECT_GT(e.particleCount(), 0u) << "the last born live on for 1 s";
  run(e, 0.2f);
  EXPECT_EQ(e.particleCount(), 0u) << "and then they are gone";
}

TEST(ParticleEmitter, StopLetsTheLivingDieOutWithinTheirLifespan) {
  auto c = stillConfig();
  // Lifespans range from 0.6 to 1.0 s, so the two runs after the stop, 0.1 and 0.9 s, together
  // cover the longest one.
  c->lifespan = {0.8f, 0.2f};
  Random random(5);
  ParticleEmitter e(c, random);
  run(e, 2.0f);
  const std::size_t before = e.particleCount();
  ASSERT_GT(before, 30u);
  e.stop();
  EXPECT_FALSE(e.isActive());
  run(e, 0.1f);
  EXPECT_GT(e.particleCount(), 0u) << "stopping kills nobody";
  EXPECT_LT(e.particleCount(), before) << "but nobody new is born";
  run(e, 0.9f);
  EXPECT_EQ(e.particleCount(), 0u) << "the longest life is 1.0 s";
}

TEST(ParticleEmitter, NeverHoldsMoreThanMaxParticles) {
  auto c = stillConfig();
  c->maxParticles = 50;
  c->emissionRate = 1000.0f;
  // Lifespans of 0.1 to 0.9 s at 1000 births a second would keep about 500 alive, ten times the
  // limit, so the emitter stays pressed against it.
  c->lifespan = {0.5f, 0.4f};
  Random random(9);
  ParticleEmitter e(c, random);
  std::size_t most = 0;
  for (int i = 0; i < 600; ++i) {
    e.update(kFrame, {});
    ASSERT_LE(e.particleCount(), 50u) << "frame " << i;
    most = std::max(most, e.particleCount());
  }
  EXPECT_EQ(most, 50u);
  // A full system does not save up births: when room frees up it fills at the rate, not at once.
  e.stop();
  // One second exceeds the longest life of 0.9 s, so the emitter is empty when it starts again.
  run(e, 1.0f);
  e.start();
  e.update(kFrame, {});
  // 1000 / 60 is 16.7 births per frame, hence at most 17. Saved-up births would fill all 50 places
  // at once.
  EXPECT_LE(e.particleCount(), 17u);
}

TEST(ParticleEmitter, ResetKillsAndReEmitsWhileStartKeepsTheLiving) {
  auto c = stillConfig();
  Random random(2);
  ParticleEmitter e(c, random);
  run(e, 0.5f);
  e.stop();
  e.start();
  EXPECT_EQ(e.particleCount(), 30u) << "start keeps who is alive";
  e.reset();
  EXPECT_EQ(e.particleCount(), 0u);
  EXPECT_TRUE(e.isActive());
  e.update(kFrame, {});
  EXPECT_EQ(e.particleCount(), 1u);
}

TEST(ParticleEmitter, RadiusModeParticlesOrbitAtAConstantRadius) {
  auto c = stillConfig();
  c->mode = EmitterMode::Radius;
  c->startRadius = {90.0f, 0.0f};
  c->endRadius = {90.0f, 0.0f};
  c->rotatePerSecond = {120.0f, 30.0f};
  // A variance of 180 degrees either way lets particles start anywhere on the circle.
  c->angle = {0.0f, 180.0f};
  Random random(4);
  ParticleEmitter e(c, random);
  const AffineTransform at = translation(300, 200);
  e.update(kFrame, at);
  ASSERT_EQ(e.particleCount(), 1u);
  const Vec2 first = worldPos(e, e.particles()[0]);
  for (int i = 0; i < 50; ++i) {
    e.update(kFrame, at);
    for (const Particle& p : e.particles()) {
      const Vec2 w = worldPos(e, p);
      ASSERT_NEAR((w - Vec2(300, 200)).length(), 90.0f, 1e-3f) << "frame " << i;
    }
  }
  // The 50 frames last 0.83 s, less than the 1 s life, so index 0 is still the first particle. At
  // 90 to 150 degrees per second it has turned at least 75 degrees, a straight distance of about
  // 110 at radius 90.
  EXPECT_GT((worldPos(e, e.particles()[0]) - first).length(), 30.0f) << "the oldest one went round";
}

TEST(ParticleEmitter, RadiusModeMovesFromTheStartRadiusToTheEndRadiusOverALife) {
  auto c = stillConfig();
  c->mode = EmitterMode::Radius;
  c->startRadius = {100.0f, 0.0f};
  c->endRadius = {20.0f, 0.0f};
  c->lifespan = {1.0f, 0.0f};
  Random random(4);
  ParticleEmitter e(c, random);
  followFirstFrame(e, 0.5f);
  ASSERT_EQ(e.particleCount(), 1u);
  // Halfway through its life: 100 + (20 - 100) * 0.5 = 60. One frame more or less would shift this
  // by 1.33, so the tolerance also checks that the particle gains no age in the frame of its
  // birth.
  EXPECT_NEAR(e.particles()[0].pos.length(), 60.0f, 0.01f);
}

TEST(ParticleEmitter, GravityModeAcceleratesAndFliesAtItsAngleAndSpeed) {
  auto c = stillConfig();
  c->speed = {100.0f, 0.0f};
  c->angle = {90.0f, 0.0f};
  c->gravity = {0.0f, -100.0f};
  c->lifespan = {5.0f, 0.0f};
  Random random(4);
  ParticleEmitter e(c, random);
  followFirstFrame(e, 1.0f);
  ASSERT_EQ(e.particleCount(), 1u);
  // One second: up 100 * 1 - 100 * 1^2 / 2 = 50, less a little for stepping frame by frame.
  const Particle& p = e.particles()[0];
  EXPECT_NEAR(p.pos.x, 0.0f, 1e-3f);
  // If velocity is updated before position, the sixty steps fall short by 100 / 120 = 0.83 and end
  // at 49.17, which the tolerance of 1 covers.
  EXPECT_NEAR(p.pos.y, 50.0f, 1.0f);
  EXPECT_NEAR(p.velocity.y, 0.0f, 1e-3f);
}

TEST(ParticleEmitter, RadialAndTangentialAccelerationPushAwayAndAround) {
  auto c = stillConfig();
  c->sourcePositionVariance = {0.0f, 0.0f};
  // At the exact centre there is no outward direction, so a small speed first carries the particle
  // off along +x. Speed alone would take it to x = 5 in half a second, hence the bound of 10
  // below.
  c->speed = {10.0f, 0.0f};
  c->angle = {0.0f, 0.0f};
  c->lifespan = {5.0f, 0.0f};
  c->radialAccel = {200.0f, 0.0f};
  Random random(4);
  {
    ParticleEmitter e(c, random);
    followFirstFrame(e, 0.5f);
    EXPECT_GT(e.particles()[0].pos.x, 10.0f) << "pushed further out along +x";
    EXPECT_NEAR(e.particles()[0].pos.y, 0.0f, 1e-3f);
  }
  // The braces end the first emitter before the config it shares is changed for the second.
  c->radialAccel = {0.0f, 0.0f};
  c->tangentialAccel = {200.0f, 0.0f};
  ParticleEmitter e(c, random);
  followFirstFrame(e, 0.5f);
  EXPECT_GT(e.particles()[0].pos.y, 1.0f) << "turned counter-clockwise";
}

TEST(ParticleEmitter, InterpolatesColourSizeAndSpinOverALife) {
  auto c = stillConfig();
  c->lifespan = {1.0f, 0.0f};
  c->startColor.base = {1.0f, 0.0f, 0.0f, 1.0f};
  c->finishColor.base = {0.0f, 0.0f, 1.0f, 0.0f};
  c->startSize = {40.0f, 0.0f};
  c->finishSize = {10.0f, 0.0f};
  c->startSpin = {0.0f, 0.0f};
  c->endSpin = {180.0f, 0.0f};
  Random random(4);
  ParticleEmitter e(c, random);
  followFirstFrame(e, 0.5f);
  ASSERT_EQ(e.particleCount(), 1u);
  // Half a life has passed, so each value is the mean of its two ends: size (40 + 10) / 2 = 25 and
  // spin 180 / 2 = 90.
  const Particle& p = e.particles()[0];
  EXPECT_NEAR(p.color.r, 0.5f, 1e-3f);
  EXPECT_NEAR(p.color.b, 0.5f, 1e-3f);
  EXPECT_NEAR(p.color.a, 0.5f, 1e-3f);
  EXPECT_NEAR(p.size, 25.0f, 1e-2f);
  EXPECT_NEAR(p.spin, 90.0f, 1e-2f);
}

TEST(ParticleEmitter, FreeParticlesStayWhereTheyWereBornWhileRelativeOnesRideAlong) {
  for (ParticlePositionType type : {ParticlePositionType::Free, ParticlePositionType::Relative}) {
    auto c = stillConfig();
    Random random(4);
    ParticleEmitter e(c, random);
    e.setPositionType(type);
    e.update(kFrame, translation(0, 0));
    // Stopping before the emitter jumps to x = 100 keeps the count at one, so the position read
    // below belongs to the particle born at x = 0.
    e.stop();
    e.update(kFrame, translation(100, 0));
    ASSERT_EQ(e.particleCount(), 1u);
    const float x = worldPos(e, e.particles()[0]).x;
    if (type == ParticlePositionType::Free) {
      EXPECT_NEAR(x, 0.0f, 1e-3f) << "free";
    } else {
      EXPECT_NEAR(x, 100.0f, 1e-3f) << "relative";
    }
  }
}

TEST(ParticleEmitter, AFastEmitterLeavesAnEvenTrailNotClumps) {
  auto c = stillConfig();
  c->emissionRate = 600.0f;  // ten per frame
  c->maxParticles = 1000;
  Random random(4);
  ParticleEmitter e(c, random);
  e.update(kFrame, translation(0, 0));
  e.update(kFrame, translation(60, 0));
  const auto& ps = e.particles();
  ASSERT_EQ(ps.size(), 20u);
  // The second frame's ten births spread over the 60 points the emitter moved, 6 apart.
  for (std::size_t i = 11; i < ps.size(); ++i) {
    EXPECT_NEAR(worldPos(e, ps[i]).x - worldPos(e, ps[i - 1]).x, 6.0f, 0.01f) << "particle " << i;
  }
}

TEST(ParticleEmitter, AppliesTheEmittersScaleAndRotationToWhatItEmits) {
  auto c = stillConfig();
  c->speed = {100.0f, 0.0f};
  c->angle = {0.0f, 0.0f};  // flies along +x of the emitter
  Random random(4);
  ParticleEmitter e(c, random);
  // Scale 2, turned 90 degrees clockwise on screen: the emitter's +x points down the world.
  const AffineTransform turned{0.0f, -2.0f, 2.0f, 0.0f, 10.0f, 10.0f};
  e.update(kFrame, turned);
  e.stop();
  run(e, 0.5f, turned);
  // The particle flies 50 units along the emitter's +x. The transform sends (50, 0) to x = 0 * 50
  // + 10 = 10 and y = -2 * 50 + 10 = -90.
  const Vec2 w = worldPos(e, e.particles()[0]);
  EXPECT_NEAR(w.x, 10.0f, 1e-3f);
  EXPECT_NEAR(w.y, 10.0f - 2.0f * 50.0f, 0.01f);
}

TEST(ParticleEmitter, MirrorsFilesDrawnWithYPointingDown) {
  auto c = stillConfig();
  c->speed = {100.0f, 0.0f};
  c->angle = {90.0f, 0.0f};
  c->yFlipped = true;
  Random random(4);
  ParticleEmitter e(c, random);
  followFirstFrame(e, 0.5f);
  // Unflipped, 90 degrees would lead to y = 50 after half a second; mirrored it is about -50.
  EXPECT_LT(worldPos(e, e.particles()[0]).y, -40.0f);
}

TEST(ParticleEmitter, ReplaysExactlyForTheSameSeed) {
  auto c = stillConfig();
  c->angle = {90.0f, 40.0f};
  c->speed = {50.0f, 30.0f};
  c->lifespan = {1.0f, 0.5f};
  c->startColor.variance = {0.5f, 0.5f, 0.5f, 0.5f};
  // Builds a new Random and a new emitter for each call, so the seed is the only thing that
  // differs between runs. Place, colour and time left are gathered because each depends on random
  // draws, and the lists are compared exactly, without a tolerance.
  auto positions = [&](std::uint64_t seed) {
    Random random(seed);
    ParticleEmitter e(c, random);
    run(e, 2.0f);
    std::vector<float> out;
    for (const Particle& p : e.particles()) {
      out.insert(out.end(), {p.pos.x, p.pos.y, p.color.g, p.timeLeft});
    }
    return out;
  };
  EXPECT_EQ(positions(11), positions(11));
  EXPECT_NE(positions(11), positions(12));
}

TEST(ParticleEmitter, IgnoresTimeStepsThatAreNotForward) {
  auto c = stillConfig();
  Random random(4);
  ParticleEmitter e(c, random);
  for (float dt : {0.0f, -1.0f, std::nanf(""), INFINITY}) e.update(dt, {});
  EXPECT_EQ(e.particleCount(), 0u);
  // Adding a NaN or an infinity to the clock would spoil it for good, so such steps must leave
  // elapsed untouched as well as emit nothing.
  EXPECT_EQ(e.elapsed(), 0.0f);
}

TEST(ParticleEmitter, BoundsOneStepsWorkWhenParticlesDieAsTheyAreBorn) {
  auto c = stillConfig();
  c->emissionRate = 1e30f;
  // With a life of zero no particle keeps its place, so maxParticles by itself does not end the
  // births within a frame.
  c->lifespan = {0.0f, 0.0f};
  c->maxParticles = 1000;
  Random random(4);
  ParticleEmitter e(c, random);
  run(e, 0.1f);  // without a bound this would try 1e28 births a frame
  EXPECT_EQ(e.particleCount(), 0u);
}

TEST(ParticleEmitter, AnEmptyConfigEmitsNothing) {
  Random random(4);
  // The config here is a null pointer, not a config with empty fields; updating must still work.
  ParticleEmitter e(nullptr, random);
  run(e, 1.0f);
  EXPECT_EQ(e.particleCount(), 0u);
}

}  // namespace
}  // namespace eng
