/*
 * Each execute makes one change to target_ or calls the stored function, where an empty function
 * is skipped.
 */
#include "engine/actions/InstantActions.h"

#include "engine/scene/Node.h"

namespace eng {

void Show::execute() { target_->setVisible(true); }

void Hide::execute() { target_->setVisible(false); }

void RemoveSelf::execute() { target_->removeFromParent(cleanup_); }

void Place::execute() { target_->setPosition(position_); }

void CallFunc::execute() {
  if (function_) function_();
}

}  // namespace eng
