// A full-window container that screens derive from: content size is the window size when it is
// initialised, anchor (0, 0), position (0, 0). Subclasses build themselves in init() and are made
// with makeNode<T>() (nullptr when init() fails).
#pragma once

#include <memory>

#include "engine/scene/Node.h"

namespace eng {

class Layer : public Node {
 public:
  static std::shared_ptr<Layer> create();
  bool init() override;
};

}  // namespace eng
