/*
 * Keeps one record per texture address, saying which GL texture shows it, where in it, and for
 * which version of its pixels. A bind compares id and version with the record and uploads when
 * either differs. The first upload settles whether a picture gets a slot in an atlas page or a GL
 * texture of its own. Giving up a copy frees its own texture or lowers its page's count of live
 * pictures. Adopted names belong to whoever registered them and are not deleted here. GL calls
 * need the context current; after its loss only the bookkeeping may be dropped.
 */
#include "engine/render/gles/GlesTextures.h"

#include "engine/texture/Texture.h"

namespace eng::gles {
GLuint newTexture(int width, int height, const void* pixels) {
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  // GL's default minifying filter expects mipmaps, and ES 2 samples sizes that are not powers of
  // two only with clamped edges, so without these settings such a texture would read as black.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  return name;
}

bool GlesTextures::place(int w, int h, Copy& copy) {
  auto fit = [&](int index, Page& page) {
    // The lowest shelf it fits without wasting more than a third of the shelf's height.
    for (Shelf& shelf : page.shelves) {
      // With shelf height 90, pictures 60 to 90 high qualify: 60 * 3 = 180 reaches 90 * 2, while
      // 59 * 3 = 177 does not.
      if (h <= shelf.height && h * 3 >= shelf.height * 2 && kPageSize - shelf.used >= w) {
        copy.page = index, copy.x = shelf.used, copy.y = shelf.y;
        shelf.used += w;
        return true;
      }
    }
    if (kPageSize - page.top < h) return false;
    page.shelves.push_back({page.top, h, w});
    copy.page = index, copy.x = 0, copy.y = page.top;
    page.top += h;
    return true;
  };
  for (auto& [index, page] : pages_) {
    if (fit(index, page)) {
      ++page.live;
      return true;
    }
  }
  const int index = nextPage_++;
  Page& page = pages_[index];
  page.name = newTexture(kPageSize, kPageSize, nullptr);
  if (!page.name) {
    pages_.erase(index);
    return false;
  }
  // A fresh page holds any piece of at most kMaxPiece a side, so the result needs no check.
  fit(index, page);
  ++page.live;
  return true;
}

// A slot in a page is not handed out again by itself; its space comes back when the page's last
// picture goes and the whole page is deleted.
void GlesTextures::release(Copy& copy, bool contextAlive) {
  if (copy.page >= 0) {
    auto it = pages_.find(copy.page);
    if (it != pages_.end() && --it->second.live == 0) {
      if (contextAlive) glDeleteTextures(1, &it->second.name);
      pages_.erase(it);
    }
  } else if (copy.name && !copy.adopted && contextAlive) {
    glDeleteTextures(1, &copy.name);
  }
  copy = Copy{};
}

void GlesTextures::upload(const Texture& texture, Copy& copy) {
  const int w = texture.width(), h = texture.height();
  // 512 x 512 still goes into a page, 513 x 20 does not. If no page can be had, name stays 0 and
  // the branch below makes a separate texture.
  if (!copy.name && !copy.adopted && w > 0 && h > 0 && w <= kMaxPiece && h <= kMaxPiece && place(w, h, copy))
    copy.name = pages_[copy.page].name;
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // The a8r8g8b8 words go up byte for byte; the shader swaps red and blue back.
  if (copy.page >= 0) {
    glBindTexture(GL_TEXTURE_2D, copy.name);
    glTexSubImage2D(GL_TEXTURE_2D, 0, copy.x, copy.y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, texture.pixels());
  } else if (!copy.name) {
    copy.name = newTexture(w, h, texture.pixels());
  } else if (copy.width == w && copy.height == h) {
    glBindTexture(GL_TEXTURE_2D, copy.name);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, texture.pixels());
  } else {
    glBindTexture(GL_TEXTURE_2D, copy.name);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, texture.pixels());
  }
  copy.width = w;
  copy.height = h;
  copy.version = texture.version();
  ++figures_.current().uploads;
  figures_.current().uploadedBytes += static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h) * 4;
}

GlesTextures::Placement GlesTextures::bind(const Texture& texture) {
  Copy& copy = copies_[&texture];
  if (copy.id != texture.id()) {
    // A new picture at the address of one that is gone.
    release(copy, true);
    copy.id = texture.id();
  }
  copy.lastUsed = frame_;
  if (!copy.name || copy.version != texture.version()) {
    upload(texture, copy);
  } else {
    glBindTexture(GL_TEXTURE_2D, copy.name);
  }
  if (copy.page >= 0) return {copy.name, copy.x, copy.y, kPageSize, kPageSize};
  return {copy.name, 0, 0, copy.width, copy.height};
}

void GlesTextures::adopt(const Texture& texture, GLuint name) {
  Copy& copy = copies_[&texture];
  // A record already holding this name is not released, so the name cannot be deleted while being
  // registered.
  if (copy.name != name || copy.page >= 0) release(copy, true);
  copy = Copy{texture.id(), texture.version(), name, texture.width(), texture.height(), frame_, true};
}

void GlesTextures::markCurrent(const Texture& texture) {
  auto it = copies_.find(&texture);
  // Without this, the next bind would see a newer version and upload pixels that were just read
  // back from this same texture.
  if (it != copies_.end() && it->second.id == texture.id()) it->second.version = texture.version();
}

void GlesTextures::forget(const Texture& texture) {
  auto it = copies_.find(&texture);
  if (it == copies_.end()) return;
  release(it->second, true);
  copies_.erase(it);
}

void GlesTextures::endFrame() {
  ++frame_;
  for (auto it = copies_.begin(); it != copies_.end();) {
    // A copy last used in frame 100 survives frame 700 and goes in frame 701.
    if (!it->second.adopted && frame_ - it->second.lastUsed > kUnusedFrames) {
      release(it->second, true);
      it = copies_.erase(it);
    } else {
      ++it;
    }
  }
}

void GlesTextures::clear(bool contextAlive) {
  for (auto& [texture, copy] : copies_) release(copy, contextAlive);
  copies_.clear();
  if (contextAlive) {
    for (auto& [index, page] : pages_) glDeleteTextures(1, &page.name);
  }
  pages_.clear();
}

}  // namespace eng::gles
