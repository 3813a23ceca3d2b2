// A progress display in bar mode: shows the part of a sprite's picture that a percentage
// uncovers. The midpoint says where the bar grows from (fractions of the picture, (0, 0)
// bottom-left) and the bar change rate which axes it grows along (1 grows, 0 stays whole):
// a vertical bar filling from the bottom is midpoint (0.5, 0) and rate (0, 1).
//
// The sprite is a template, not a child: its picture, part of the texture, colour, opacity,
// blend and flips are used, its own position, scale and rotation are not. The timer's content
// size is the sprite's; anchor (0.5, 0.5) like a sprite. The crop falls on whole source pixels (of a
// twice-size picture: half design units).
#pragma once

#include <memory>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

namespace eng {

class Sprite;

class ProgressTimer : public Node {
 public:
  enum class Type { Bar };

  ProgressTimer();
  // Null is allowed and shows nothing until a sprite is set.
  static std::shared_ptr<ProgressTimer> create(std::shared_ptr<Sprite> sprite);

  void setSprite(std::shared_ptr<Sprite> sprite);
  Sprite* getSprite() const { return sprite_.get(); }

  void setType(Type type) { type_ = type; }
  Type getType() const { return type_; }

  // Components are clamped to 0..1; non-finite values are refused with an error line.
  void setMidpoint(Vec2 midpoint);
  Vec2 getMidpoint() const { return midpoint_; }
  void setBarChangeRate(Vec2 rate);
  Vec2 getBarChangeRate() const { return barChangeRate_; }

  // 0..100 (default 0: nothing shows); values outside are clamped, NaN refused.
  void setPercentage(float percentage);
  float getPercentage() const { return percentage_; }

  // The part of the content rectangle (node space) the percentage shows, before the snap to
  // whole source pixels.
  Rect visibleRect() const;

  void draw(Renderer& renderer, const AffineTransform& nodeToFrame, float displayedOpacity) override;

 private:
  std::shared_ptr<Sprite> sprite_;
  Type type_ = Type::Bar;
  Vec2 midpoint_{0.5f, 0.5f};
  Vec2 barChangeRate_{1.0f, 1.0f};
  float percentage_ = 0.0f;
};

}  // namespace eng
