// Pictures loaded by file name, decoded once and shared by every sprite that shows them.
// Names are looked up through FileUtils (asset search path; a full path only inside the writable
// folder, such as a saved screenshot). PNG or TIFF, told apart by their bytes. A missing or
// unreadable picture logs one error line naming the file and yields nullptr, so the caller shows
// an empty sprite. Failures are not cached. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

namespace eng {

class Texture;

class TextureCache {
 public:
  static TextureCache& getInstance();

  // The cached picture, loading it on first use; nullptr (after one error line) on failure.
  std::shared_ptr<Texture> addImage(const std::string& file);
  // Cached under `key` without loading (render textures, embedded particle pictures).
  void addTexture(const std::string& key, std::shared_ptr<Texture> texture);
  std::shared_ptr<Texture> getTextureForKey(const std::string& key) const;

  void removeAllTextures();
  // Drops pictures that only the cache still holds (no sprite or render texture shares them).
  void removeUnusedTextures();
  size_t size() const { return textures_.size(); }

 private:
  std::unordered_map<std::string, std::shared_ptr<Texture>> textures_;
};

}  // namespace eng
