// Finds the picture a particle file draws with and shares it through the texture cache: the
// picture embedded in textureImageData when there is one, else the file textureFileName names,
// looked up beside the .plist first and then on the asset path.
#pragma once

#include <memory>
#include <string>

#include "engine/particles/ParticleConfig.h"
#include "engine/texture/Texture.h"

namespace eng {

// The picture, or nullptr with one line in `error` naming the .plist, the key and the picture.
// A name that would climb out of its folder ("../x.png", an absolute path from the author's
// machine) is reduced to its last component, so it can only be found beside the file or on
// the asset path.
std::shared_ptr<Texture> loadParticleTexture(const ParticleConfig& config, std::string* error);

}  // namespace eng
