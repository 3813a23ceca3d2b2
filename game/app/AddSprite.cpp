/*
 * Sets a sprite up fully, then hands it to its parent.
 */
#include "game/app/AddSprite.h"

#include "engine/scene/Sprite.h"

eng::Sprite* AddSprite(eng::Node* parent, const std::string& file, eng::Vec2 at, float scale, int z,
                       unsigned start) {
  auto sprite = eng::Sprite::create(file);
  sprite->setPosition(at);
  sprite->setScale(scale);
  // A start of 3 sets both bits: hidden and at opacity 0.
  if (start & kHidden) sprite->setVisible(false);
  if (start & kClear) sprite->setOpacity(0);
  // Must come before the return, where the local handle lets go.
  parent->addChild(sprite, z);
  return sprite.get();
}
