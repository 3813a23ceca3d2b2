/*
 * Keeps one shared texture for each name callers ask for. addImage() answers from the map if it
 * can; otherwise it finds and reads the file, then either hands the bytes to the picture loader
 * or, when no job comes back, decodes them on the spot. A picture given to the loader sits both in
 * the map and in loading_ until finishLoading() has waited for it, which is why both removal
 * methods call that first.
 */
#include "engine/texture/TextureCache.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/image/Image.h"
#include "engine/platform/FileUtils.h"
#include "engine/texture/PictureLoader.h"
#include "engine/texture/Texture.h"

namespace eng {

TextureCache& TextureCache::getInstance() {
  static TextureCache instance;
  return instance;
}

std::shared_ptr<Texture> TextureCache::addImage(const std::string& file) {
  // The key is the name as asked for, not the resolved path, so two spellings of one file make two
  // entries.
  if (auto it = textures_.find(file); it != textures_.end()) return it->second;

  FileUtils& files = FileUtils::getInstance();
  std::string error;
  const std::string path = files.findFile(file, &error);
  if (path.empty()) {
    Log::error("engine", "cannot load picture: " + error);
    return nullptr;
  }
  auto bytes = files.getDataFromFile(path, &error);
  if (!bytes) {
    Log::error("engine", "cannot load picture: " + error);
    return nullptr;
  }
  if (auto job = PictureLoader::shared().start(std::move(*bytes), file)) {
    textures_[file] = job->texture;
    loading_.push_back({file, path, job->texture, std::move(job->error)});
    return job->texture;
  }
  auto image = decodeImage(*bytes, &error);
  if (!image) {
    Log::error("engine", "cannot load picture \"" + file + "\" (" + path + "): " + error);
    return nullptr;
  }
  auto texture = Texture::fromImage(*image, file);
  textures_[file] = texture;
  return texture;
}

void TextureCache::addTexture(const std::string& key, std::shared_ptr<Texture> texture) {
  if (key.empty() || !texture) {
    Log::error("engine", "texture cache: refused to cache " +
                             std::string(key.empty() ? "a picture under an empty key"
                                                     : "no picture under \"" + key + "\""));
    return;
  }
  textures_[key] = std::move(texture);
}

std::shared_ptr<Texture> TextureCache::getTextureForKey(const std::string& key) const {
  auto it = textures_.find(key);
  return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::finishLoading() {
  for (const Loading& l : loading_) {
    l.texture->waitUntilDecoded();
    if (l.error->empty()) continue;
    Log::error("engine", "cannot load picture \"" + l.file + "\" (" + l.path + "): " + *l.error);
    // addTexture() may have put another texture under this name since the load began, so the entry
    // goes only if it still holds the failed one.
    if (auto it = textures_.find(l.file); it != textures_.end() && it->second == l.texture)
      textures_.erase(it);
  }
  loading_.clear();
}

void TextureCache::removeAllTextures() {
  finishLoading();
  textures_.clear();
}

void TextureCache::removeUnusedTextures() {
  finishLoading();
  // loading_ holds a reference of its own to each pending texture; finishLoading() has just
  // emptied it, so a count of 1 means the map alone is left.
  std::erase_if(textures_, [](const auto& entry) { return entry.second.use_count() == 1; });
}

}  // namespace eng
