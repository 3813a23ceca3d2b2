/*
 * Takes the window size once, in init(); nothing here follows later changes.
 */
#include "engine/scene/Layer.h"

#include "engine/director/Director.h"

namespace eng {

std::shared_ptr<Layer> Layer::create() { return makeNode<Layer>(); }

bool Layer::init() {
  setContentSize(Director::getInstance().getWinSize());
  return true;
}

}  // namespace eng
