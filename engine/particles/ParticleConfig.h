// A particle effect as the particle-editor ".plist" files describe it: an XML property list
// holding one <dict> of emitter keys. This file owns reading that format into plain values;
// the simulation is ParticleEmitter, the scene-graph node is ParticleSystem.
//
// Units: lengths in points of the system's node space, times in seconds, angles in degrees
// (emission angles counter-clockwise from +x, so 90 points up; particle spins clockwise, as
// node rotations are), speeds in points per second, accelerations in points per second squared,
// colours 0..1 straight alpha.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/image/Image.h"
#include "engine/render/Renderer.h"

namespace eng {

enum class EmitterMode { Gravity = 0, Radius = 1 };

// One value and the spread around it: a draw is base + variance * r, r uniform in [-1, 1).
struct Ranged {
  float base = 0.0f;
  float variance = 0.0f;
};

struct RangedColor {
  Color4F base{1.0f, 1.0f, 1.0f, 1.0f};
  Color4F variance{0.0f, 0.0f, 0.0f, 0.0f};
};

// Keys a file leaves out take the defaults below: 0 for every number, except where 0 would
// quietly make a broken effect (duration runs for ever, colours are opaque white, the finish
// size follows the start size, the blend is normal alpha).
struct ParticleConfig {
  // Largest maxParticles a file may ask for; more is refused as a broken file.
  static constexpr int kMaxParticlesLimit = 100000;
  // Value of `duration` (and of finishParticleSize) that means "none": run for ever / keep size.
  static constexpr float kForever = -1.0f;
  // Emission rate of a file whose particles live 0 s give or take a variance: births as fast
  // as the frames come, up to maxParticles.
  static constexpr float kEveryFrame = std::numeric_limits<float>::infinity();

  std::string sourceFile;  // the .plist as the caller named it, for messages
  std::string sourcePath;  // where it was read from (absolute), "" when parsed from memory

  EmitterMode mode = EmitterMode::Gravity;
  int maxParticles = 0;
  float duration = kForever;  // seconds of emission; kForever emits until stopped
  // Particles per second: "emissionRate", else maxParticles / lifespan, or kEveryFrame when the
  // lifespan is 0 with a variance.
  float emissionRate = 0.0f;

  Ranged angle;                       // degrees, "angle" / "angleVariance"
  Ranged lifespan;                    // seconds, "particleLifespan" / "particleLifespanVariance"
  Ranged startSize;                   // points across, "startParticleSize" / ...Variance
  Ranged finishSize{kForever, 0.0f};  // "finishParticleSize"; kForever keeps the start size
  Ranged startSpin;                   // degrees, "rotationStart" / "rotationStartVariance"
  Ranged endSpin;                     // degrees, "rotationEnd" / "rotationEndVariance"
  RangedColor startColor;
  RangedColor finishColor;

  // Emitters sit where the author put them on the editor's canvas ("sourcePositionx/y"); the
  // node starts there until the game places it. Births are spread by the variance around it.
  Vec2 sourcePosition;
  Vec2 sourcePositionVariance;

  // Gravity mode.
  Vec2 gravity;                // "gravityx" / "gravityy"
  Ranged speed;                // "speed" / "speedVariance"
  Ranged radialAccel;          // away from the emitter when positive
  Ranged tangentialAccel;      // counter-clockwise around the emitter when positive
  bool rotationIsDir = false;  // particles face the way they fly

  // Radius mode: particles orbit the emitter from maxRadius towards minRadius.
  Ranged startRadius;      // "maxRadius" / "maxRadiusVariance"
  Ranged endRadius;        // "minRadius" / "minRadiusVariance"
  Ranged rotatePerSecond;  // degrees per second, counter-clockwise when positive

  // "yCoordFlipped" -1: the author's y axis points down; the effect is mirrored vertically
  // (velocities, gravity, orbits and the picture) so it looks as it did in the editor.
  bool yFlipped = false;

  BlendFunc blend = BlendFunc::normal();

  // The picture: decoded from textureImageData when the file embeds one, else looked up by
  // name (beside the .plist first, then on the asset path) when the system is made.
  std::string textureFileName;
  std::shared_ptr<const Image> embeddedImage;

  // Reads the file through FileUtils (the name may be relative to the asset path or absolute).
  // A missing, malformed or incomplete file logs ONE error line naming the file and the key
  // and gives nullopt.
  static std::optional<ParticleConfig> loadFile(const std::string& plistFile);

  // Parses a property list held in memory. `name` is used in messages only. Nothing is logged:
  // on failure `error` receives one line naming the file and the key.
  static std::optional<ParticleConfig> parse(std::span<const char> xml, const std::string& name,
                                             std::string* error);
};

}  // namespace eng
