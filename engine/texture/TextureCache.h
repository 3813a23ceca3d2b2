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
// A picture the cache lets go of (removeAllTextures) while a sprite still shows it is shared again
// when it is asked for, not decoded a second time beside it: a station empties the cache as it is
// left, and the next one asks for the same kitchen backdrop while the last still shows it. A
// picture of the writable folder (a full path) is read afresh, since the game writes it anew.
// The pictures held are bounded in pixels (setPixelLimit): a small file can ask for a quarter of
// a gigabyte, so the picture that would take them past the bound is refused with one error line
// naming it, after the pictures only the cache still holds are let go.
#pragma once

#include <cstddef>
#include <functional>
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
  // Pixels the cached pictures may hold in all (512 MiB of them): several times what the
  // heaviest scene holds with the twice-size pictures, and two of the largest picture the
  // decoders take.
  static constexpr std::size_t kDefaultPixelLimit = std::size_t{128} << 20;
  void setPixelLimit(std::size_t pixels) { pixelLimit_ = pixels; }
  std::size_t pixelLimit() const { return pixelLimit_; }
  // The pixels of every picture in the cache.
  std::size_t heldPixels() const;

  // The cached picture, loading it on first use; nullptr (after one error line) on failure.
  // A name cached while the content scale was on the other side of 1 is looked up again.
  std::shared_ptr<Texture> addImage(const std::string& file);
  // Cached under `key` without loading (render textures, embedded particle pictures), for any
  // content scale.
  void addTexture(const std::string& key, std::shared_ptr<Texture> texture);
  std::shared_ptr<Texture> getTextureForKey(const std::string& key) const;

  // Starts decoding pictures the next scene will ask for, while this one runs (once the pictures
  // this one still waits for are decoded, at the latest at its next frame): they are held
  // (through removeAllTextures() too) until a scene asks for them, or until the next call, and
  // no frame waits for them before then. Those of an earlier call not asked for are let go.
  void decodeAhead(const std::vector<std::string>& files);
  // Lets go of the pictures decoded ahead that no scene asked for (a run of the game ends).
  void dropDecodedAhead() { decodeAhead({}); }

  // Waits for the pictures still being decoded (but those decoded ahead that no scene has asked
  // for yet) and reports those that failed.
  void finishLoading();

  // Told the name of every picture a scene asks for (not those decoded ahead), for tools and
  // tests that list what a scene shows; an empty function stops it.
  void setAskedFor(std::function<void(const std::string&)> told) { askedFor_ = std::move(told); }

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
  // Whether a picture of this size may join those held (making room first if it must); false
  // after one error line naming it.
  bool makeRoomFor(const std::string& file, const std::string& path, int width, int height);
  struct Entry {
    std::shared_ptr<Texture> texture;
    LookedUp lookedUp = LookedUp::AtAnyScale;
  };
  std::unordered_map<std::string, Entry> textures_;
  // Pictures let go of by removeAllTextures() that may still be shown somewhere.
  struct LetGo {
    std::weak_ptr<Texture> texture;
    LookedUp lookedUp;
  };
  std::unordered_map<std::string, LetGo> letGo_;
  // Pictures decoded ahead that no scene has asked for yet, and those of them still decoding.
  std::vector<std::shared_ptr<Texture>> ahead_;
  std::vector<Loading> aheadLoading_;
  std::vector<std::string> aheadWanted_;  // started once this scene's own pictures are decoded
  bool quiet_ = false;                    // decoding ahead: failures are said when a scene asks
  std::function<void(const std::string&)> askedFor_;
  void startAhead();
  // A picture decoded ahead that is asked for: it is the scene's from now on.
  void takeAhead(const std::shared_ptr<Texture>& texture);
  std::vector<Loading> loading_;
  std::size_t pixelLimit_ = kDefaultPixelLimit;
};

}  // namespace eng
