#include "engine/ui/ProgressTimer.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Sprite.h"
#include "engine/texture/Texture.h"

namespace eng {

namespace {
constexpr const char* kTag = "ui";

Vec2 clamp01(Vec2 v) { return {std::clamp(v.x, 0.0f, 1.0f), std::clamp(v.y, 0.0f, 1.0f)}; }
}  // namespace

ProgressTimer::ProgressTimer() { setAnchorPoint({0.5f, 0.5f}); }

std::shared_ptr<ProgressTimer> ProgressTimer::create(std::shared_ptr<Sprite> sprite) {
  auto timer = makeNode<ProgressTimer>();
  if (timer) timer->setSprite(std::move(sprite));
  return timer;
}

void ProgressTimer::setSprite(std::shared_ptr<Sprite> sprite) {
  sprite_ = std::move(sprite);
  setContentSize(sprite_ ? sprite_->getContentSize() : Size());
}

void ProgressTimer::setMidpoint(Vec2 midpoint) {
  if (!std::isfinite(midpoint.x) || !std::isfinite(midpoint.y)) {
    Log::error(kTag, "ProgressTimer::setMidpoint: not a number; unchanged");
    return;
  }
  midpoint_ = clamp01(midpoint);
}

void ProgressTimer::setBarChangeRate(Vec2 rate) {
  if (!std::isfinite(rate.x) || !std::isfinite(rate.y)) {
    Log::error(kTag, "ProgressTimer::setBarChangeRate: not a number; unchanged");
    return;
  }
  barChangeRate_ = clamp01(rate);
}

void ProgressTimer::setPercentage(float percentage) {
  if (std::isnan(percentage)) {
    Log::error(kTag, "ProgressTimer::setPercentage: not a number; unchanged");
    return;
  }
  percentage_ = std::clamp(percentage, 0.0f, 100.0f);
}

// Along an axis that changes, the bar covers `p` of the picture, split around the midpoint in
// proportion to the room on either side; along an axis that does not change, all of it.
Rect ProgressTimer::visibleRect() const {
  const Size size = getContentSize();
  const float p = percentage_ / 100.0f;
  auto span = [p](float mid, float rate, float& lo, float& hi) {
    const float shown = 1.0f - rate * (1.0f - p);
    lo = mid - mid * shown;
    hi = mid + (1.0f - mid) * shown;
  };
  float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  span(midpoint_.x, barChangeRate_.x, x0, x1);
  span(midpoint_.y, barChangeRate_.y, y0, y1);
  return {x0 * size.width, y0 * size.height, (x1 - x0) * size.width, (y1 - y0) * size.height};
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& nodeToFrame, float displayedOpacity) {
  if (!sprite_ || !sprite_->getTexture() || displayedOpacity <= 0.0f) return;
  // The shown part of the texture in its pixels: the crop snaps to whole source pixels, which
  // are finer than design units in a twice-size picture.
  const float scale = sprite_->getTexture()->contentScale();
  const Rect units = sprite_->getTextureRect();
  const Rect tex(units.origin.x * scale, units.origin.y * scale, units.size.width * scale,
                 units.size.height * scale);
  if (tex.isEmpty()) return;
  const Rect v = visibleRect();
  const float sx = tex.size.width / std::max(getContentSize().width, 1e-6f);
  const float sy = tex.size.height / std::max(getContentSize().height, 1e-6f);
  const float px0 = std::round(v.minX() * sx), px1 = std::round(v.maxX() * sx);
  const float py0 = std::round(v.minY() * sy), py1 = std::round(v.maxY() * sy);
  if (px1 <= px0 || py1 <= py0) return;

  TextureQuad quad;
  quad.texture = sprite_->getTexture();
  // Node y runs up, texture rows down; a flipped picture is mirrored inside the whole rect.
  const float srcX = sprite_->isFlippedX() ? tex.size.width - px1 : px0;
  const float srcY = sprite_->isFlippedY() ? py0 : tex.size.height - py1;
  quad.source = Rect(tex.minX() + srcX, tex.minY() + srcY, px1 - px0, py1 - py0);
  // One node unit per source pixel inside the quad, placed where the crop sits in the content.
  const AffineTransform place{1.0f / sx, 0.0f, 0.0f, 1.0f / sy, px0 / sx, py0 / sy};
  quad.toFrame = nodeToFrame.after(place);
  quad.opacity = displayedOpacity * (static_cast<float>(sprite_->getOpacity()) / 255.0f);
  quad.tint = sprite_->getColor();
  quad.blend = sprite_->getBlendFunc();
  quad.flipX = sprite_->isFlippedX();
  quad.flipY = sprite_->isFlippedY();
  renderer.drawTexture(quad);
}

}  // namespace eng
