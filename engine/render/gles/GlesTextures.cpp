#include "engine/render/gles/GlesTextures.h"

#include "engine/texture/Texture.h"

namespace eng::gles {

void GlesTextures::upload(const Texture& texture, Copy& copy) {
  if (!copy.name) {
    glGenTextures(1, &copy.name);
    glBindTexture(GL_TEXTURE_2D, copy.name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  } else {
    glBindTexture(GL_TEXTURE_2D, copy.name);
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // The a8r8g8b8 words go up byte for byte; the shader swaps red and blue back.
  if (copy.width == texture.width() && copy.height == texture.height()) {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture.width(), texture.height(), GL_RGBA, GL_UNSIGNED_BYTE,
                    texture.pixels());
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, texture.width(), texture.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture.pixels());
  }
  copy.width = texture.width();
  copy.height = texture.height();
  copy.version = texture.version();
  ++figures_.current().uploads;
  figures_.current().uploadedBytes += static_cast<std::uint64_t>(texture.width()) * texture.height() * 4;
}

GLuint GlesTextures::bind(const Texture& texture) {
  Copy& copy = copies_[&texture];
  if (copy.id != texture.id()) {
    // A new picture at the address of one that is gone.
    if (copy.name && !copy.adopted) glDeleteTextures(1, &copy.name);
    copy = Copy{};
    copy.id = texture.id();
  }
  copy.lastUsed = frame_;
  if (!copy.name || copy.version != texture.version()) {
    upload(texture, copy);
  } else {
    glBindTexture(GL_TEXTURE_2D, copy.name);
  }
  return copy.name;
}

void GlesTextures::adopt(const Texture& texture, GLuint name) {
  Copy& copy = copies_[&texture];
  if (copy.name && !copy.adopted && copy.name != name) glDeleteTextures(1, &copy.name);
  copy = Copy{texture.id(), texture.version(), name, texture.width(), texture.height(), frame_, true};
}

void GlesTextures::markCurrent(const Texture& texture) {
  auto it = copies_.find(&texture);
  if (it != copies_.end() && it->second.id == texture.id()) it->second.version = texture.version();
}

void GlesTextures::forget(const Texture& texture) {
  auto it = copies_.find(&texture);
  if (it == copies_.end()) return;
  if (it->second.name && !it->second.adopted) glDeleteTextures(1, &it->second.name);
  copies_.erase(it);
}

void GlesTextures::endFrame() {
  ++frame_;
  for (auto it = copies_.begin(); it != copies_.end();) {
    if (!it->second.adopted && frame_ - it->second.lastUsed > kUnusedFrames) {
      glDeleteTextures(1, &it->second.name);
      it = copies_.erase(it);
    } else {
      ++it;
    }
  }
}

void GlesTextures::clear(bool contextAlive) {
  if (contextAlive) {
    for (auto& [texture, copy] : copies_)
      if (copy.name && !copy.adopted) glDeleteTextures(1, &copy.name);
  }
  copies_.clear();
}

}  // namespace eng::gles
