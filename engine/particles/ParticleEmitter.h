// The particle simulation behind a ParticleSystem node: births at the emission rate, lifetimes,
// gravity and radius motion, colour, size and spin over each particle's life. It knows nothing
// of nodes or drawing; the node hands it the time step and where the emitter stands in the world.
//
// Time comes only from update(dt), in seconds. Every random draw goes through the Random it is
// given (the engine's shared generator by default), so a fixed seed replays a run exactly.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Random.h"
#include "engine/particles/ParticleConfig.h"

namespace eng {

// Where living particles stay when the emitter moves, turns or scales.
//  Free: each particle keeps the emitter's world transform of the moment it was born, so a
//        pour stays a falling stream while the bottle shakes and a trail stays behind a
//        flying sparkle. The default.
//  Relative: particles ride along with the emitter, as if painted on it.
enum class ParticlePositionType { Free, Relative };

struct Particle {
  Vec2 pos;       // emitter space (points), relative to the emitter's origin
  Vec2 velocity;  // gravity mode, points per second
  float radialAccel = 0.0f;
  float tangentialAccel = 0.0f;

  Vec2 centre;              // radius mode: the orbit's centre, emitter space
  float orbitAngle = 0.0f;  // radians, counter-clockwise from +x
  float orbitSpeed = 0.0f;  // radians per second
  float radius = 0.0f;
  float radiusDelta = 0.0f;  // points per second

  Color4F color;
  Color4F colorDelta;  // per second
  float size = 0.0f;   // points across
  float sizeDelta = 0.0f;
  float spin = 0.0f;  // degrees, clockwise
  float spinDelta = 0.0f;
  float timeLeft = 0.0f;  // seconds

  // Emitter space to world space at birth (Free). Relative particles use the current one.
  AffineTransform birthFrame;
};

class ParticleEmitter {
 public:
  // An emitter that emits at once (active), as the file describes. `random` must outlive it.
  explicit ParticleEmitter(std::shared_ptr<const ParticleConfig> config, Random& random = Random::shared());

  const ParticleConfig& config() const { return *config_; }

  ParticlePositionType positionType() const { return positionType_; }
  void setPositionType(ParticlePositionType type) { positionType_ = type; }

  // Advances every particle by `dt` seconds, lets the dead go and, while active, emits new
  // ones. `emitterToWorld` is where the emitter stands at the end of this step; births during
  // the step are spread between the previous step's transform and this one, so a fast-moving
  // emitter leaves an even trail instead of clumps. dt <= 0 (or not a number) changes nothing.
  void update(float dt, const AffineTransform& emitterToWorld);

  // Emission on again from the start of the duration; living particles stay.
  void start();
  // Emission stops; living particles carry on until their lifespan runs out.
  void stop();
  // Kills every particle and starts emitting from scratch.
  void reset();

  // Whether it is emitting (a finite duration ends by itself).
  bool isActive() const { return active_; }
  std::size_t particleCount() const { return particles_.size(); }
  // Seconds of emission since the last start or reset.
  float elapsed() const { return static_cast<float>(elapsed_); }

  // Oldest first, the order they are drawn in.
  const std::vector<Particle>& particles() const { return particles_; }
  // The transform from a particle's emitter space to world space, as of the last update.
  const AffineTransform& frameOf(const Particle& p) const {
    return positionType_ == ParticlePositionType::Free ? p.birthFrame : current_;
  }

 private:
  void emit(const AffineTransform& frame, float age);
  void advance(Particle& p, float t) const;

  std::shared_ptr<const ParticleConfig> config_;
  Random& random_;
  ParticlePositionType positionType_ = ParticlePositionType::Free;
  std::vector<Particle> particles_;
  AffineTransform current_;  // emitter space (mirrored if the file asks) to world, last update
  AffineTransform previous_;
  bool hasPrevious_ = false;
  bool active_ = true;
  // Kept in double so that sixty 1/60 s steps make a whole second and a duration ends in
  // the frame that reaches it, however long the system has run.
  double elapsed_ = 0.0;
  double emitCounter_ = 0.0;  // seconds of emission owed but not yet turned into particles
};

}  // namespace eng
