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
// Twice-size pictures: while the director's content scale is above 1 (a screen that draws the
// design enlarged), a name is looked up first as hd/NAME, the same picture at twice its pixels,
// which comes at content scale 2; without one the plain picture comes at scale 1, which is no
// error. A full path (a picture this game saved into the writable folder, such as the photo)
// comes at the director's content scale, the scale its render texture was made at.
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

  // The folder of the twice-size pictures, inside every asset root.
  static constexpr const char* kTwiceSizeFolder = "hd";

  // The cached picture, loading it on first use; nullptr (after one error line) on failure.
  // A name cached while the content scale was on the other side of 1 is looked up again.
  std::shared_ptr<Texture> addImage(const std::string& file);
  // Cached under `key` without loading (render textures, embedded particle pictures), for any
  // content scale.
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
  enum class LookedUp { AtAnyScale, Plain, TwiceSize };
  struct Entry {
    std::shared_ptr<Texture> texture;
    LookedUp lookedUp = LookedUp::AtAnyScale;
  };
  std::unordered_map<std::string, Entry> textures_;
  std::vector<Loading> loading_;
};

}  // namespace eng
