/*
 * Turns a picture's name into a shared texture by the cheapest route that fits: the entry in
 * textures_, then a weak record in letGo_, then the file itself, decoded by the loader or, when
 * that gives no job, on the spot. Decodes in flight are listed in loading_ and settled by
 * finishLoading(), which both removal methods call before they look at reference counts. Pictures
 * decoded ahead come through the same addImage(), then wait in ahead_ and aheadLoading_ until
 * takeAhead() hands them to a scene.
 */
#include "engine/texture/TextureCache.h"

#include <algorithm>
#include <new>
#include <optional>
#include <utility>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/image/Image.h"
#include "engine/image/PngFastPath.h"
#include "engine/platform/FileUtils.h"
#include "engine/texture/PictureLoader.h"
#include "engine/texture/Texture.h"

namespace eng {

TextureCache& TextureCache::getInstance() {
  static TextureCache instance;
  return instance;
}

std::shared_ptr<Texture> TextureCache::addImage(const std::string& file) {
  if (askedFor_ && !quiet_) askedFor_(file);
  const float contentScale = Director::getInstance().getContentScaleFactor();
  // At scale 1.5 the twice-size picture is wanted, at 1.0 the plain one. An entry looked up for
  // the other side falls through the test below and is overwritten once the new picture is ready.
  const LookedUp wanted = contentScale > 1.0f ? LookedUp::TwiceSize : LookedUp::Plain;
  if (auto it = textures_.find(file); it != textures_.end()) {
    const LookedUp had = it->second.lookedUp;
    if (had == LookedUp::AtAnyScale || had == wanted) {
      if (!ahead_.empty()) takeAhead(it->second.texture);
      return it->second.texture;
    }
  }

  const bool fullPath = !file.empty() && file.front() == '/';
  if (auto it = letGo_.find(file); it != letGo_.end() && !fullPath) {
    std::shared_ptr<Texture> shown = it->second.lookedUp == wanted ? it->second.texture.lock() : nullptr;
    // Dropped whether or not it served: the picture either returns to textures_ now or is loaded
    // afresh below.
    letGo_.erase(it);
    if (shown) {
      textures_[file] = {shown, wanted};
      if (!ahead_.empty()) takeAhead(shown);
      return shown;
    }
  }

  FileUtils& files = FileUtils::getInstance();
  std::string error;
  std::string path;
  float scale = fullPath ? contentScale : 1.0f;
  if (wanted == LookedUp::TwiceSize && !fullPath) {
    // Passing no error string keeps a missing twice-size file quiet; path stays empty, so the
    // plain lookup runs and scale stays 1.
    path = files.findFile(std::string(kTwiceSizeFolder) + "/" + file, nullptr);
    if (!path.empty()) scale = 2.0f;
  }
  if (path.empty()) path = files.findFile(file, &error);
  if (path.empty()) {
    if (!quiet_) Log::error("engine", "cannot load picture: " + error);
    return nullptr;
  }
  auto bytes = files.getDataFromFile(path, &error);
  if (!bytes) {
    if (!quiet_) Log::error("engine", "cannot load picture: " + error);
    return nullptr;
  }
  // A PNG file tells its size before it is decoded; anything else is decoded first.
  int width = 0, height = 0;
  const bool sized = wholePngSize(*bytes, width, height);
  if (sized && !makeRoomFor(file, path, width, height)) return nullptr;
  // The decode further down reads these same bytes, so it depends on start() leaving them in place
  // when it returns no job.
  if (auto job = PictureLoader::shared().start(std::move(*bytes), file)) {
    job->texture->setContentScale(scale);
    // Recorded under the scale asked for, even if only the plain file was found, so the next
    // request at that scale is a hit and not another search.
    textures_[file] = {job->texture, wanted};
    loading_.push_back({file, path, job->texture, std::move(job->error)});
    return job->texture;
  }
  std::optional<Image> image;
  try {
    image = decodeImage(*bytes, &error);
  } catch (const std::bad_alloc&) {
    error = "not enough memory to decode it";
  }
  if (!image) {
    if (!quiet_) Log::error("engine", "cannot load picture \"" + file + "\" (" + path + "): " + error);
    return nullptr;
  }
  if (!sized && !makeRoomFor(file, path, image->width, image->height)) return nullptr;
  auto texture = Texture::fromImage(*image, file);
  texture->setContentScale(scale);
  textures_[file] = {texture, wanted};
  return texture;
}

// Widened before multiplying: 50000 x 50000 is 2,500,000,000, more than a 32-bit int holds.
std::size_t TextureCache::heldPixels() const {
  std::size_t pixels = 0;
  for (const auto& [key, entry] : textures_)
    pixels +=
        static_cast<std::size_t>(entry.texture->width()) * static_cast<std::size_t>(entry.texture->height());
  return pixels;
}

bool TextureCache::makeRoomFor(const std::string& file, const std::string& path, int width, int height) {
  const std::size_t wanted = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  // A picture asked for again at the other scale replaces its entry.
  std::size_t replaced = 0;
  if (auto it = textures_.find(file); it != textures_.end())
    replaced = static_cast<std::size_t>(it->second.texture->width()) *
               static_cast<std::size_t>(it->second.texture->height());
  // Recounts on each call, as the clean-up below changes the total. With 100 pixels held, 40 of
  // them replaced by 80, the result is 140, which fits a limit of 150.
  auto fits = [&] { return heldPixels() - replaced + wanted <= pixelLimit_; };
  if (fits()) return true;
  removeUnusedTextures();
  // The clean-up may have dropped the old entry itself; subtracting its pixels again would make
  // the total too small.
  if (auto it = textures_.find(file); it == textures_.end()) replaced = 0;
  if (fits()) return true;
  if (quiet_) return false;
  Log::printf(LogLevel::Error, "engine",
              "cannot load picture \"%s\" (%s): its %d x %d pixels would take the pictures held to %zu "
              "pixels, past the limit of %zu",
              file.c_str(), path.c_str(), width, height, heldPixels() - replaced + wanted, pixelLimit_);
  return false;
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

void TextureCache::takeAhead(const std::shared_ptr<Texture>& texture) {
  if (std::erase(ahead_, texture) == 0) return;
  // Still decoding: the scene's first frame waits for it, and reports it if it failed.
  for (auto it = aheadLoading_.begin(); it != aheadLoading_.end(); ++it) {
    if (it->texture != texture) continue;
    loading_.push_back(std::move(*it));
    aheadLoading_.erase(it);
    return;
  }
}

void TextureCache::decodeAhead(const std::vector<std::string>& files) {
  // These locals own the earlier pictures until the function returns, so one that survives only as
  // a weak record in letGo_ can still be locked when startAhead() asks for it again.
  std::vector<std::shared_ptr<Texture>> earlier = std::move(ahead_);
  std::vector<Loading> earlierLoading = std::move(aheadLoading_);
  ahead_.clear();
  aheadLoading_.clear();
  aheadWanted_ = files;
  // Beside the pictures this scene still waits for, they would only hold those up.
  if (loading_.empty()) startAhead();
  // One asked for again keeps its record, so its failure is still said when a scene takes it;
  // the others go now (the loader lets go of any still decoding once it is done).
  for (Loading& l : earlierLoading)
    if (std::find(ahead_.begin(), ahead_.end(), l.texture) != ahead_.end())
      aheadLoading_.push_back(std::move(l));
}

void TextureCache::startAhead() {
  // Emptied before the loop because addImage() can reach finishLoading() through makeRoomFor(),
  // and a list still filled there would start this method again.
  const std::vector<std::string> files = std::move(aheadWanted_);
  aheadWanted_.clear();
  // What cannot be had is said when a scene asks for it, once, not here as well.
  quiet_ = true;
  for (const std::string& file : files) {
    // Also covers a name listed twice: the second addImage() makes takeAhead() move the record
    // into loading_, the count grows, and the record is moved back.
    const std::size_t loading = loading_.size();
    std::shared_ptr<Texture> texture = addImage(file);
    if (!texture) continue;
    // Kept by its own list until asked for, so the frames of this scene do not wait for it.
    if (loading_.size() > loading && loading_.back().texture == texture) {
      aheadLoading_.push_back(std::move(loading_.back()));
      loading_.pop_back();
    }
    ahead_.push_back(std::move(texture));
  }
  quiet_ = false;
}

void TextureCache::finishLoading() {
  for (const Loading& l : loading_) {
    // The error text is read only after this wait, since the loader may still be writing it before
    // then.
    l.texture->waitUntilDecoded();
    if (l.error->empty()) continue;
    l.texture->emptyIfUndecoded();
    Log::error("engine", "cannot load picture \"" + l.file + "\" (" + l.path + "): " + *l.error);
    // The name may by now stand for a picture loaded at the other scale, so only an entry holding
    // this very texture is erased.
    if (auto it = textures_.find(l.file); it != textures_.end() && it->second.texture == l.texture)
      textures_.erase(it);
  }
  loading_.clear();
  // Comes after the loop and the clear, because startAhead() appends to loading_ and would upset
  // the iteration.
  if (!aheadWanted_.empty()) startAhead();
}

void TextureCache::removeAllTextures() {
  finishLoading();
  std::erase_if(letGo_, [](const auto& entry) { return entry.second.texture.expired(); });
  for (auto& [file, entry] : textures_) {
    // A count above 1 means someone besides the cache owns it, a sprite or ahead_. So a picture
    // decoded ahead gets a record here, and addImage() finds it again for the next scene.
    if (entry.lookedUp != LookedUp::AtAnyScale && entry.texture.use_count() > 1)
      letGo_[file] = {entry.texture, entry.lookedUp};
  }
  textures_.clear();
}

void TextureCache::removeUnusedTextures() {
  finishLoading();
  // Records in loading_ own their textures too, so without finishLoading() first, unused pictures
  // listed there would count 2 and stay.
  std::erase_if(textures_, [](const auto& entry) { return entry.second.texture.use_count() == 1; });
}

}  // namespace eng
