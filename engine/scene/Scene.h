// The root of a screen: the director runs one scene at a time. A scene fills the window (its
// content size is the window size when it is created) and sits at (0, 0) with anchor (0, 0).
#pragma once

#include <memory>

#include "engine/scene/Node.h"

namespace eng {

class Scene : public Node {
 public:
  static std::shared_ptr<Scene> create();
  bool init() override;
};

}  // namespace eng
