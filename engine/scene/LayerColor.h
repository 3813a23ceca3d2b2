// A layer filled with one colour over its content size. The colour's alpha becomes the node's
// opacity (0..255), so fades act on it like on any node.
#pragma once

#include <memory>

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"

namespace eng {

class LayerColor : public Layer {
 public:
  // Fills the whole window.
  static std::shared_ptr<LayerColor> create(Color4B color);
  // Fills width x height design units from its bottom-left corner.
  static std::shared_ptr<LayerColor> create(Color4B color, float width, float height);

  bool init() override;
  void setColor(Color3B color) { color_ = color; }
  Color3B getColor() const { return color_; }
  void draw(Renderer& renderer, const AffineTransform& nodeToFrame, float displayedOpacity) override;

 private:
  Color3B color_{255, 255, 255};
};

}  // namespace eng
