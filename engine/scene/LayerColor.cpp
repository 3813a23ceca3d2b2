/*
 * Splits a Color4B into the node's colour and opacity and draws the layer as one rectangle in its
 * own space. The sized create() makes a full-window layer first, then resizes it.
 */
#include "engine/scene/LayerColor.h"

#include "engine/render/Renderer.h"

namespace eng {

std::shared_ptr<LayerColor> LayerColor::create(Color4B color) {
  auto layer = makeNode<LayerColor>();
  if (layer) {
    layer->setColor({color.r, color.g, color.b});
    layer->setOpacity(color.a);
  }
  return layer;
}

std::shared_ptr<LayerColor> LayerColor::create(Color4B color, float width, float height) {
  auto layer = create(color);
  if (layer) layer->setContentSize({width, height});
  return layer;
}

bool LayerColor::init() { return Layer::init(); }

void LayerColor::draw(Renderer& renderer, const AffineTransform& nodeToFrame, float displayedOpacity) {
  const Size size = getContentSize();
  // displayedOpacity already includes the node's own opacity, so it becomes the alpha unchanged.
  if (size.width <= 0.0f || size.height <= 0.0f || displayedOpacity <= 0.0f) return;
  renderer.fillRect(Rect(0.0f, 0.0f, size.width, size.height), nodeToFrame,
                    Color4F{color_.r / 255.0f, color_.g / 255.0f, color_.b / 255.0f, displayedOpacity});
}

}  // namespace eng
