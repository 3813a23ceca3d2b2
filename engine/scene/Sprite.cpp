/*
 * Shows a texture, or a part of it, as a node. Setting or clearing the picture ends in
 * setTextureRect(), which also sets the node's content size, so the two stay in step. draw() then
 * packs the texture, rectangle, matrix and colour settings into one quad for the renderer.
 */
#include "engine/scene/Sprite.h"

#include "engine/base/Log.h"
#include "engine/texture/Texture.h"
#include "engine/texture/TextureCache.h"

namespace eng {

Sprite::Sprite() { setAnchorPoint({0.5f, 0.5f}); }

std::shared_ptr<Sprite> Sprite::create() { return makeNode<Sprite>(); }

std::shared_ptr<Sprite> Sprite::create(const std::string& file) {
  auto sprite = create();
  if (sprite) sprite->setTexture(file);
  return sprite;
}

std::shared_ptr<Sprite> Sprite::createWithTexture(std::shared_ptr<Texture> texture) {
  auto sprite = create();
  if (sprite) sprite->setTexture(std::move(texture));
  return sprite;
}

void Sprite::setTexture(const std::string& file) {
  if (file.empty()) {
    Log::error("sprite", "setTexture: the picture file name is empty; the sprite is unchanged");
    return;
  }
  // Loaded into a local first, so a failed load leaves the old picture, name and size in place.
  std::shared_ptr<Texture> texture = TextureCache::getInstance().addImage(file);
  if (!texture) return;  // the cache has said which file and why
  texture_ = std::move(texture);
  textureName_ = file;
  setTextureRect(Rect(Vec2(), texture_->contentSize()));
}

void Sprite::setTexture(std::shared_ptr<Texture> texture) {
  if (!texture) {
    Log::error("sprite", "setTexture: the texture is null; the sprite is unchanged");
    return;
  }
  texture_ = std::move(texture);
  textureName_ = texture_->name();
  setTextureRect(Rect(Vec2(), texture_->contentSize()));
}

void Sprite::clearTexture() {
  texture_.reset();
  textureName_.clear();
  setTextureRect(Rect());
}

void Sprite::setTextureRect(const Rect& rect) {
  // Written as negated tests so that NaN is refused too.
  if (!(rect.size.width >= 0.0f) || !(rect.size.height >= 0.0f)) {
    Log::printf(LogLevel::Error, "sprite", "setTextureRect: size %g x %g is negative; unchanged",
                static_cast<double>(rect.size.width), static_cast<double>(rect.size.height));
    return;
  }
  textureRect_ = rect;
  setContentSize(rect.size);
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToFrame, float displayedOpacity) {
  if (!texture_ || textureRect_.isEmpty() || displayedOpacity <= 0.0f) return;
  TextureQuad quad;
  // A raw pointer for the draw call; the sprite's shared pointer keeps the texture alive
  // meanwhile.
  quad.texture = texture_.get();
  quad.source = textureRect_;
  quad.toFrame = nodeToFrame;
  // The renderer takes the part in pixels, one node unit per pixel: a picture of more pixels
  // per design unit is shrunk back onto the sprite's size.
  if (const float scale = texture_->contentScale(); scale != 1.0f) {
    // With a content scale of 2, a part 50 x 30 at (10, 5) becomes 100 x 60 pixels at (20, 10).
    // The matrix halves them before nodeToFrame applies, so 100 pixels again cover 50 units.
    const Rect& r = textureRect_;
    quad.source = Rect(r.origin.x * scale, r.origin.y * scale, r.size.width * scale, r.size.height * scale);
    quad.toFrame = nodeToFrame.after(AffineTransform{1.0f / scale, 0.0f, 0.0f, 1.0f / scale, 0.0f, 0.0f});
  }
  quad.opacity = displayedOpacity;
  quad.tint = color_;
  quad.blend = blend_;
  quad.flipX = flippedX_;
  quad.flipY = flippedY_;
  renderer.drawTexture(quad);
}

}  // namespace eng
