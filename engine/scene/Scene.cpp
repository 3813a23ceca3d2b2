/*
 * Sizes a scene to the director's window size as init() finds it.
 */
#include "engine/scene/Scene.h"

#include "engine/director/Director.h"

namespace eng {

std::shared_ptr<Scene> Scene::create() { return makeNode<Scene>(); }

bool Scene::init() {
  setContentSize(Director::getInstance().getWinSize());
  return true;
}

}  // namespace eng
