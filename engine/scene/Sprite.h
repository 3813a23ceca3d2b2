// A picture on screen. Its content size is the size of the part of the texture it shows, in
// design units: the picture's pixels over its content scale, so a twice-size picture stands
// exactly where and as large as the plain one, with twice the pixels; anchor (0.5, 0.5).
// Shares its texture with the texture cache and other sprites (std::shared_ptr). A picture file
// that is missing or unreadable gives one error line (from the cache) and leaves the sprite as
// it was, so create(file) then yields an empty sprite of size zero and the game runs on.
#pragma once

#include <memory>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace eng {

class Texture;

class Sprite : public Node {
 public:
  Sprite();
  // A sprite with no picture (size zero until a texture is set).
  static std::shared_ptr<Sprite> create();
  static std::shared_ptr<Sprite> create(const std::string& file);
  static std::shared_ptr<Sprite> createWithTexture(std::shared_ptr<Texture> texture);

  // Shows the whole of another picture; the content size follows it. A file that cannot be
  // loaded (after the cache's error line) or a null texture changes nothing.
  void setTexture(const std::string& file);
  void setTexture(std::shared_ptr<Texture> texture);
  // Removes the picture: the sprite shows nothing and has size zero.
  void clearTexture();
  Texture* getTexture() const { return texture_.get(); }
  const std::shared_ptr<Texture>& getTexturePtr() const { return texture_; }
  // The picture's file (or cache key) name, empty when there is none.
  const std::string& getTextureName() const { return textureName_; }

  // Part of the texture to show, in the texture's design units (its pixels over its content
  // scale; origin top-left); sets the content size.
  void setTextureRect(const Rect& rect);
  const Rect& getTextureRect() const { return textureRect_; }

  void setBlendFunc(BlendFunc blend) { blend_ = blend; }
  BlendFunc getBlendFunc() const { return blend_; }
  // Multiplies the picture's colours (white = unchanged).
  void setColor(Color3B color) { color_ = color; }
  Color3B getColor() const { return color_; }
  void setFlippedX(bool flipped) { flippedX_ = flipped; }
  void setFlippedY(bool flipped) { flippedY_ = flipped; }
  bool isFlippedX() const { return flippedX_; }
  bool isFlippedY() const { return flippedY_; }

  void draw(Renderer& renderer, const AffineTransform& nodeToFrame, float displayedOpacity) override;

 private:
  std::shared_ptr<Texture> texture_;
  std::string textureName_;
  Rect textureRect_;
  BlendFunc blend_ = BlendFunc::normal();
  Color3B color_{255, 255, 255};
  bool flippedX_ = false;
  bool flippedY_ = false;
};

}  // namespace eng
