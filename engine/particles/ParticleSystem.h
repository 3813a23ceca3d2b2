// The scene-graph node that shows a particle effect: it loads a ".plist" particle file, runs a
// ParticleEmitter every frame while it is in the running scene, and draws each particle as one
// tinted picture through the renderer. The node's position, scale and rotation place the emitter;
// by default particles stay in the world where they were born (see ParticlePositionType).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/particles/ParticleConfig.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace eng {

class Texture;

class ParticleSystem : public Node {
 public:
  ParticleSystem();
  ~ParticleSystem() override;

  // Loads `plistFile` (asset name or absolute path) and starts emitting at once; the node starts
  // at the file's source position. A missing or broken file, or a picture that cannot be found,
  // logs one error line naming the file and the key, and gives an empty system that runs and
  // draws nothing. Never nullptr.
  static std::shared_ptr<ParticleSystem> create(const std::string& plistFile);
  // A system from a description already in memory; `texture` may be null (nothing is drawn).
  static std::shared_ptr<ParticleSystem> createWithConfig(std::shared_ptr<const ParticleConfig> config,
                                                          std::shared_ptr<Texture> texture);

  // Whether loading failed: the system then ignores start, stop and reset.
  bool isEmpty() const { return !emitter_; }

  // Emission on from the start of the duration; living particles stay.
  void start();
  // Emission off; living particles fly on until their lifespan runs out.
  void stop();
  // Kills every particle and emits again from scratch.
  void resetSystem();
  // What the stations call "restarting" an effect: resetSystem().
  void restart() { resetSystem(); }

  // Whether it is emitting; false for an empty system.
  bool isActive() const;
  std::size_t getParticleCount() const;

  void setPositionType(ParticlePositionType type);
  ParticlePositionType getPositionType() const;

  // The file's blend function unless changed here.
  BlendFunc getBlendFunc() const { return blend_; }
  void setBlendFunc(BlendFunc blend) { blend_ = blend; }

  const Texture* getTexture() const { return texture_.get(); }
  // The simulation, for tools and tests; nullptr for an empty system.
  const ParticleEmitter* getEmitter() const { return emitter_ ? &*emitter_ : nullptr; }

  // Frame pixels one system may cover in one frame (about twelve whole frames of a long phone): a
  // file whose particles would cover more (100,000 particles 2,000 units wide) draws those that
  // fit, and says so once, instead of taking minutes a frame.
  static constexpr double kMaxPixelsPerFrame = 32e6;

  // Advances the effect by `dt` seconds at the node's current place in the world. Called every
  // frame by the scheduler while the node runs; tools that drive a system off-scene call it.
  void update(float dt) override;
  void draw(Renderer& renderer, const AffineTransform& nodeToFrame, float displayedOpacity) override;

 private:
  void setUp(std::shared_ptr<const ParticleConfig> config, std::shared_ptr<Texture> texture);

  std::optional<ParticleEmitter> emitter_;
  std::shared_ptr<Texture> texture_;
  BlendFunc blend_ = BlendFunc::normal();
  // World to frame pixels as of the last draw at a scale that can be inverted: free particles
  // stay visible while the node itself is scaled to 0.
  AffineTransform lastWorldToFrame_;
  bool saidOverBudget_ = false;
};

}  // namespace eng
