/*
 * Binds a simulation to a scene node and turns its particles into tinted quads. Both factories
 * schedule updates first and call setUp only once a description is in hand, so a failed load
 * leaves no emitter and the other methods fall through to no-ops or defaults. Each update passes
 * the node's world transform to the emitter; draw then reads the particles it left, takes them
 * from their world frame to frame pixels, and stops at a pixel budget.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/base/Log.h"
#include "engine/particles/ParticleTexture.h"
#include "engine/texture/Texture.h"

namespace eng {
namespace {

constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180.0f;

std::uint8_t channel(float v) {
  // Colours advance by adding a delta each step and are not clamped there, so they can drift just
  // outside 0..1; without the clamp the cast could wrap. Rounds to nearest: 0.5 gives 127.5, so
  // 128.
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

ParticleSystem::ParticleSystem() = default;
ParticleSystem::~ParticleSystem() = default;

std::shared_ptr<ParticleSystem> ParticleSystem::create(const std::string& plistFile) {
  auto system = std::make_shared<ParticleSystem>();
  system->scheduleUpdate();
  auto config = ParticleConfig::loadFile(plistFile);
  if (!config) return system;  // loadFile said why
  std::string why;
  auto texture = loadParticleTexture(*config, &why);
  if (!texture) {
    Log::errorOnce("particles", "particle file " + why);
    return system;
  }
  system->setUp(std::make_shared<const ParticleConfig>(std::move(*config)), std::move(texture));
  return system;
}

std::shared_ptr<ParticleSystem> ParticleSystem::createWithConfig(std::shared_ptr<const ParticleConfig> config,
                                                                 std::shared_ptr<Texture> texture) {
  auto system = std::make_shared<ParticleSystem>();
  system->scheduleUpdate();
  if (!config) {
    Log::error("particles", "ParticleSystem::createWithConfig: no description given; the system stays empty");
    return system;
  }
  system->setUp(std::move(config), std::move(texture));
  return system;
}

// Needs a non-null config. Blend and position are read before the pointer is moved into the
// emitter.
void ParticleSystem::setUp(std::shared_ptr<const ParticleConfig> config, std::shared_ptr<Texture> texture) {
  blend_ = config->blend;
  setPosition(config->sourcePosition);
  emitter_.emplace(std::move(config), Random::shared());
  texture_ = std::move(texture);
}

void ParticleSystem::start() {
  if (emitter_) emitter_->start();
}

void ParticleSystem::stop() {
  if (emitter_) emitter_->stop();
}

void ParticleSystem::resetSystem() {
  if (emitter_) emitter_->reset();
}

bool ParticleSystem::isActive() const { return emitter_ && emitter_->isActive(); }

std::size_t ParticleSystem::getParticleCount() const { return emitter_ ? emitter_->particleCount() : 0; }

// On an empty system the type is dropped, and the getter keeps answering Free.
void ParticleSystem::setPositionType(ParticlePositionType type) {
  if (emitter_) emitter_->setPositionType(type);
}

ParticlePositionType ParticleSystem::getPositionType() const {
  return emitter_ ? emitter_->positionType() : ParticlePositionType::Free;
}

void ParticleSystem::update(float dt) {
  if (emitter_) emitter_->update(dt, getNodeToWorldTransform());
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& nodeToFrame, float displayedOpacity) {
  if (!emitter_ || !texture_ || emitter_->particleCount() == 0) return;
  const float w = static_cast<float>(texture_->width());
  const float h = static_cast<float>(texture_->height());
  if (w <= 0.0f || h <= 0.0f) return;

  const AffineTransform nodeToWorld = getNodeToWorldTransform();
  // A zero determinant, as when the node is scaled to 0, has no inverse, so the matrix from an
  // earlier draw stays in use.
  if (nodeToWorld.a * nodeToWorld.d - nodeToWorld.b * nodeToWorld.c != 0.0f) {
    lastWorldToFrame_ = nodeToFrame.after(nodeToWorld.inverse());
  }
  const float fit = 1.0f / std::max(w, h);  // a particle's size is the longer side of its picture

  TextureQuad quad;
  quad.texture = texture_.get();
  quad.source = Rect(0, 0, w, h);
  quad.blend = blend_;
  double covered = 0.0;
  std::size_t drawn = 0;
  for (const Particle& p : emitter_->particles()) {
    const float opacity = std::clamp(p.color.a, 0.0f, 1.0f) * displayedOpacity;
    if (p.size <= 0.0f || opacity <= 0.0f) continue;
    // Centred on the particle, turned clockwise by its spin, scaled to its size.
    const float k = p.size * fit;
    const float cs = std::cos(p.spin * kRadiansPerDegree) * k;
    const float sn = std::sin(p.spin * kRadiansPerDegree) * k;
    // The translation puts the picture's middle on the particle. A 64x32 picture at size 16 has k
    // = 0.25, so with no spin it covers 16x8 and starts 8 left of and 4 below pos.
    const AffineTransform local{
        cs, -sn, sn, cs, p.pos.x - (cs * w + sn * h) * 0.5f, p.pos.y - (-sn * w + cs * h) * 0.5f};
    // Applied right to left: picture pixels to emitter space, to world, to frame pixels.
    quad.toFrame = lastWorldToFrame_.after(emitter_->frameOf(p)).after(local);
    const AffineTransform& m = quad.toFrame;
    // The determinant is the area scale, so this adds the quad's full area in frame pixels;
    // overlaps and parts outside the frame count too.
    covered += std::abs(static_cast<double>(m.a) * m.d - static_cast<double>(m.b) * m.c) * w * h;
    // Tested before drawing, so the quad that crosses the limit is left out. Particles come oldest
    // first, so the newest are the ones dropped.
    if (covered > kMaxPixelsPerFrame) {
      if (!saidOverBudget_) {
        Log::printf(
            LogLevel::Error, "particles",
            "particle file \"%s\": its %zu particles would cover more than %.0f million pixels in one "
            "frame; drawing the %zu that fit",
            emitter_->config().sourceFile.c_str(), emitter_->particleCount(), kMaxPixelsPerFrame / 1e6,
            drawn);
        saidOverBudget_ = true;
      }
      break;
    }
    quad.opacity = opacity;
    quad.tint = {channel(p.color.r), channel(p.color.g), channel(p.color.b)};
    renderer.drawTexture(quad);
    ++drawn;
  }
}

}  // namespace eng
