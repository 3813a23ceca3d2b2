/*
 * Resolves a particle description to one texture, going to the cache before it decodes anything.
 * The cache keys keep the sources apart: the description's path plus a suffix for an embedded
 * picture, the full path for a picture beside the description, the plain asset name for one found
 * through FileUtils. Lookup and decoding failures leave through one lambda that puts the
 * description's name and the key before the reason.
 */
#include "engine/particles/ParticleTexture.h"

#include <filesystem>

#include "engine/image/Image.h"
#include "engine/platform/FileUtils.h"
#include "engine/texture/TextureCache.h"

namespace eng {
namespace {

std::string inQuotes(const std::string& s) { return "\"" + s + "\""; }

// The cached picture under `key`, or the file at `path` decoded and cached under it.
std::shared_ptr<Texture> cachedOrLoaded(const std::string& key, const std::string& path, std::string* why) {
  TextureCache& cache = TextureCache::getInstance();
  if (auto texture = cache.getTextureForKey(key)) return texture;
  auto bytes = FileUtils::getInstance().getDataFromFile(path, why);
  if (!bytes) return nullptr;
  auto image = decodeImage(*bytes, why);
  if (!image) return nullptr;
  auto texture = Texture::fromImage(*image, key);
  cache.addTexture(key, texture);
  return texture;
}

}  // namespace

std::shared_ptr<Texture> loadParticleTexture(const ParticleConfig& config, std::string* error) {
  auto fail = [&](const std::string& what) -> std::shared_ptr<Texture> {
    if (error) *error = config.sourceFile + ": key \"textureFileName\" " + what;
    return nullptr;
  };
  TextureCache& cache = TextureCache::getInstance();

  if (config.embeddedImage) {
    const std::string key =
        (config.sourcePath.empty() ? config.sourceFile : config.sourcePath) + "#textureImageData";
    if (auto texture = cache.getTextureForKey(key)) return texture;
    auto texture = Texture::fromImage(*config.embeddedImage, key);
    if (!config.sourcePath.empty()) cache.addTexture(key, texture);
    return texture;
  }

  std::string name = config.textureFileName;
  // "../fx/spark.png" fails the check and is cut to "spark.png", while "fx/spark.png" passes and
  // keeps its folder. A name ending in a slash is cut to nothing and refused.
  if (!FileUtils::checkRelativeName(name, nullptr)) {
    const auto slash = name.find_last_of("/\\");
    if (slash != std::string::npos) name = name.substr(slash + 1);
    std::string why;
    if (!FileUtils::checkRelativeName(name, &why))
      return fail(inQuotes(config.textureFileName) + " is refused: " + why);
  }

  std::string why;
  if (!config.sourcePath.empty()) {
    const std::filesystem::path beside = std::filesystem::path(config.sourcePath).parent_path() / name;
    std::error_code ec;
    if (std::filesystem::is_regular_file(beside, ec)) {
      // A picture that exists here but cannot be decoded ends the search; the asset path is tried
      // only when no regular file lies beside the description.
      auto texture = cachedOrLoaded(beside.string(), beside.string(), &why);
      if (!texture) return fail(inQuotes(name) + " cannot be loaded: " + why);
      return texture;
    }
  }
  const std::string found = FileUtils::getInstance().findFile(name, &why);
  if (found.empty()) return fail(inQuotes(name) + " is neither beside the file nor on the asset path");
  auto texture = cachedOrLoaded(name, found, &why);
  if (!texture) return fail(inQuotes(name) + " cannot be loaded: " + why);
  return texture;
}

}  // namespace eng
