#include "engine/texture/TextureCache.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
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
  const float contentScale = Director::getInstance().getContentScaleFactor();
  const LookedUp wanted = contentScale > 1.0f ? LookedUp::TwiceSize : LookedUp::Plain;
  if (auto it = textures_.find(file); it != textures_.end()) {
    const LookedUp had = it->second.lookedUp;
    if (had == LookedUp::AtAnyScale || had == wanted) return it->second.texture;
  }

  FileUtils& files = FileUtils::getInstance();
  std::string error;
  const bool fullPath = !file.empty() && file.front() == '/';
  std::string path;
  float scale = fullPath ? contentScale : 1.0f;
  if (wanted == LookedUp::TwiceSize && !fullPath) {
    path = files.findFile(std::string(kTwiceSizeFolder) + "/" + file, nullptr);
    if (!path.empty()) scale = 2.0f;
  }
  if (path.empty()) path = files.findFile(file, &error);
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
    job->texture->setContentScale(scale);
    textures_[file] = {job->texture, wanted};
    loading_.push_back({file, path, job->texture, std::move(job->error)});
    return job->texture;
  }
  auto image = decodeImage(*bytes, &error);
  if (!image) {
    Log::error("engine", "cannot load picture \"" + file + "\" (" + path + "): " + error);
    return nullptr;
  }
  auto texture = Texture::fromImage(*image, file);
  texture->setContentScale(scale);
  textures_[file] = {texture, wanted};
  return texture;
}

void TextureCache::addTexture(const std::string& key, std::shared_ptr<Texture> texture) {
  if (key.empty() || !texture) {
    Log::error("engine", "texture cache: refused to cache " +
                             std::string(key.empty() ? "a picture under an empty key"
                                                     : "no picture under \"" + key + "\""));
    return;
  }
  textures_[key] = {std::move(texture), LookedUp::AtAnyScale};
}

std::shared_ptr<Texture> TextureCache::getTextureForKey(const std::string& key) const {
  auto it = textures_.find(key);
  return it == textures_.end() ? nullptr : it->second.texture;
}

void TextureCache::finishLoading() {
  for (const Loading& l : loading_) {
    l.texture->waitUntilDecoded();
    if (l.error->empty()) continue;
    Log::error("engine", "cannot load picture \"" + l.file + "\" (" + l.path + "): " + *l.error);
    if (auto it = textures_.find(l.file); it != textures_.end() && it->second.texture == l.texture)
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
  std::erase_if(textures_, [](const auto& entry) { return entry.second.texture.use_count() == 1; });
}

}  // namespace eng
