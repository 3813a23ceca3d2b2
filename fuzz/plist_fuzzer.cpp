// libFuzzer target for the particle-file reader: any bytes go through the property-list
// parser, the base64 / gzip / zlib unpacking and the picture decoders; whatever parses is
// then simulated for a few frames, so odd but accepted values cannot break the emitter either.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/Random.h"
#include "engine/particles/ParticleConfig.h"
#include "engine/particles/ParticleEmitter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  auto config = eng::ParticleConfig::parse({reinterpret_cast<const char*>(data), size}, "fuzz.plist", &error);
  if (!config) return 0;
  // The simulation's cost grows with the particle count; a smaller cap keeps the fuzzer fast
  // without hiding any path through it.
  config->maxParticles = std::min(config->maxParticles, 2000);
  eng::Random random(1);
  eng::ParticleEmitter emitter(std::make_shared<const eng::ParticleConfig>(std::move(*config)), random);
  const eng::AffineTransform at{0.5f, 0.2f, -0.2f, 0.5f, 100.0f, 50.0f};
  for (int frame = 0; frame < 8; ++frame) emitter.update(1.0f / 60.0f, at);
  emitter.stop();
  emitter.update(0.5f, at);
  return 0;
}
