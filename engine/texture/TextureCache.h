// Pictures loaded by file name, decoded once and shared by every sprite that shows them.
// Names are looked up through FileUtils (asset search path; a full path only inside the writable
// folder, such as a saved screenshot). PNG or TIFF, told apart by their bytes. A missing or
// unreadable picture logs one error line naming the file and yields nullptr, so the caller shows
// an empty sprite. Failures are not cached. Main thread only.
// PNG files are decoded on the picture loader's threads: the texture comes back at once, of
// the picture's size, and the pictures a scene asks for while it is built are decoded side by
// side. One that turns out damaged inside is reported by finishLoading(), which the director
// calls before it draws: one error line naming the file, and the cache lets it go (its sprites
// show nothing).
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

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

  // Waits for the pictures still being decoded and reports those that failed.
  void finishLoading();

  void removeAllTextures();
  // Drops pictures that only the cache still holds (no sprite or render texture shares them).
  void removeUnusedTextures();
  size_t size() const { return textures_.size(); }

 private:
  struct Loading {
    std::string file, path;
    std::shared_ptr<Texture> texture;
    std::shared_ptr<const std::string> error;
  };
  std::unordered_map<std::string, std::shared_ptr<Texture>> textures_;
  std::vector<Loading> loading_;
};

}  // namespace eng
