#include "engine/particles/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/scheduler/TimeTolerance.h"

namespace eng {
namespace {

constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180.0f;

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

AffineTransform lerp(const AffineTransform& a, const AffineTransform& b, float f) {
  auto mix = [f](float x, float y) { return x + (y - x) * f; };
  return {mix(a.a, b.a), mix(a.b, b.b), mix(a.c, b.c), mix(a.d, b.d), mix(a.tx, b.tx), mix(a.ty, b.ty)};
}

}  // namespace

ParticleEmitter::ParticleEmitter(std::shared_ptr<const ParticleConfig> config, Random& random)
    : config_(config ? std::move(config) : std::make_shared<const ParticleConfig>()), random_(random) {}

void ParticleEmitter::start() {
  // The emitter may have been moved while nobody updated it: births start from where it is.
  hasPrevious_ = false;
  active_ = true;
  elapsed_ = 0.0;
  emitCounter_ = 0.0;
}

void ParticleEmitter::stop() {
  active_ = false;
  emitCounter_ = 0.0;
}

void ParticleEmitter::reset() {
  particles_.clear();
  start();
}

void ParticleEmitter::update(float dt, const AffineTransform& emitterToWorld) {
  if (!(dt > 0.0f) || !std::isfinite(dt)) return;
  const ParticleConfig& c = *config_;

  current_ = emitterToWorld;
  // A file drawn with y pointing down is mirrored here, once, for everything it emits.
  if (c.yFlipped) current_ = current_.after(AffineTransform{1, 0, 0, -1, 0, 0});
  if (!hasPrevious_) previous_ = current_;
  hasPrevious_ = true;

  for (Particle& p : particles_) {
    p.timeLeft -= dt;
    if (p.timeLeft > kTimeTolerance) advance(p, dt);
  }
  // A life that ends within the tolerance of this step ends in it: 60 steps make a second.
  std::erase_if(particles_, [](const Particle& p) { return p.timeLeft <= kTimeTolerance; });

  if (active_) {
    // The part of this step that still lies inside the emission duration.
    double window = dt;
    if (c.duration != ParticleConfig::kForever) window = std::clamp(c.duration - elapsed_, 0.0, double{dt});
    elapsed_ += dt;
    const auto room = static_cast<std::size_t>(std::max(c.maxParticles, 0));
    if (c.emissionRate > 0.0f && window > 0.0) {
      const double interval = 1.0 / c.emissionRate;
      emitCounter_ += window;
      // At most maxParticles births per step, even when they die at once (a lifespan near 0
      // with a huge rate), so one step's work stays bounded.
      std::size_t births = 0;
      while (emitCounter_ >= interval - kTimeTolerance && particles_.size() < room && births < room) {
        emitCounter_ -= interval;
        ++births;
        // How long before the end of this step the particle was born; births as fast as the
        // frames come happen now, so a life shorter than a frame still shows once.
        const double age = interval > 0.0 ? std::clamp(emitCounter_ + (dt - window), 0.0, double{dt}) : 0.0;
        emit(lerp(previous_, current_, static_cast<float>(1.0 - age / dt)), static_cast<float>(age));
      }
      // A full system does not bank births to spray them out all at once when room frees up.
      if (particles_.size() >= room || births >= room) emitCounter_ = std::min(emitCounter_, interval);
    }
    if (c.duration != ParticleConfig::kForever && elapsed_ >= c.duration - kTimeTolerance) stop();
  }
  previous_ = current_;
}

void ParticleEmitter::emit(const AffineTransform& frame, float age) {
  const ParticleConfig& c = *config_;
  auto draw = [this](const Ranged& r) { return r.base + r.variance * random_.randomMinus1To1(); };

  Particle p;
  p.timeLeft = std::max(draw(c.lifespan), 0.0f);
  p.pos = {c.sourcePositionVariance.x * random_.randomMinus1To1(),
           c.sourcePositionVariance.y * random_.randomMinus1To1()};

  auto drawColor = [&](const RangedColor& rc) {
    return Color4F{clamp01(rc.base.r + rc.variance.r * random_.randomMinus1To1()),
                   clamp01(rc.base.g + rc.variance.g * random_.randomMinus1To1()),
                   clamp01(rc.base.b + rc.variance.b * random_.randomMinus1To1()),
                   clamp01(rc.base.a + rc.variance.a * random_.randomMinus1To1())};
  };
  const Color4F startColor = drawColor(c.startColor);
  const Color4F endColor = drawColor(c.finishColor);
  const float startSize = std::max(draw(c.startSize), 0.0f);
  const float endSize =
      c.finishSize.base == ParticleConfig::kForever ? startSize : std::max(draw(c.finishSize), 0.0f);
  const float startSpin = draw(c.startSpin);
  const float endSpin = draw(c.endSpin);
  const float angle = draw(c.angle) * kRadiansPerDegree;

  // Deltas spread the change over the whole life; a particle with no life never shows.
  const float inv = p.timeLeft > 0.0f ? 1.0f / p.timeLeft : 0.0f;
  p.color = startColor;
  p.colorDelta = {(endColor.r - startColor.r) * inv, (endColor.g - startColor.g) * inv,
                  (endColor.b - startColor.b) * inv, (endColor.a - startColor.a) * inv};
  p.size = startSize;
  p.sizeDelta = (endSize - startSize) * inv;
  p.spin = startSpin;
  p.spinDelta = (endSpin - startSpin) * inv;

  if (c.mode == EmitterMode::Gravity) {
    const float speed = draw(c.speed);
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    p.radialAccel = draw(c.radialAccel);
    p.tangentialAccel = draw(c.tangentialAccel);
    if (c.rotationIsDir) p.spin = -std::atan2(p.velocity.y, p.velocity.x) / kRadiansPerDegree;
  } else {
    const float startRadius = draw(c.startRadius);
    const float endRadius = draw(c.endRadius);
    p.centre = p.pos;
    p.orbitAngle = angle;
    p.orbitSpeed = draw(c.rotatePerSecond) * kRadiansPerDegree;
    p.radius = startRadius;
    p.radiusDelta = (endRadius - startRadius) * inv;
    p.pos = p.centre + Vec2{std::cos(angle) * startRadius, std::sin(angle) * startRadius};
  }
  p.birthFrame = frame;

  // Born part-way through the step: catch up on the time it has already lived.
  p.timeLeft -= age;
  if (p.timeLeft <= kTimeTolerance) return;
  if (age > 0.0f) advance(p, age);
  particles_.push_back(p);
}

void ParticleEmitter::advance(Particle& p, float t) const {
  const ParticleConfig& c = *config_;
  if (c.mode == EmitterMode::Gravity) {
    Vec2 radial;
    const float len = p.pos.length();
    if (len > 0.0f) radial = p.pos * (1.0f / len);
    const Vec2 tangential{-radial.y, radial.x};
    const Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + c.gravity;
    p.velocity += accel * t;
    p.pos += p.velocity * t;
    if (c.rotationIsDir) {
      p.spin = -std::atan2(p.velocity.y, p.velocity.x) / kRadiansPerDegree;
    } else {
      p.spin += p.spinDelta * t;
    }
  } else {
    p.orbitAngle += p.orbitSpeed * t;
    p.radius += p.radiusDelta * t;
    p.pos = p.centre + Vec2{std::cos(p.orbitAngle) * p.radius, std::sin(p.orbitAngle) * p.radius};
    p.spin += p.spinDelta * t;
  }
  p.color.r += p.colorDelta.r * t;
  p.color.g += p.colorDelta.g * t;
  p.color.b += p.colorDelta.b * t;
  p.color.a += p.colorDelta.a * t;
  p.size = std::max(p.size + p.sizeDelta * t, 0.0f);
}

}  // namespace eng
