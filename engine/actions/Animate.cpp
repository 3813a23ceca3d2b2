/*
 * Converts an interval's progress into a frame index and sets that frame's texture on the sprite.
 * Starting saves the sprite's texture and rectangle and loads the frames on the first run,
 * update() changes the picture only when the index changes, and stop() puts the saved picture back
 * if the animation asks for it. A target that is not a sprite leaves the action running for its
 * duration without showing anything.
 */
#include "engine/actions/Animate.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/scheduler/TimeTolerance.h"
#include "engine/texture/TextureCache.h"

namespace eng {

std::shared_ptr<Animation> Animation::create() { return std::make_shared<Animation>(); }

std::shared_ptr<Animation> Animation::create(std::vector<std::string> files, float secondsPerFrame,
                                             bool restoreOriginalFrame) {
  auto animation = create();
  animation->files_ = std::move(files);
  animation->setDelayPerUnit(secondsPerFrame);
  animation->restoreOriginalFrame_ = restoreOriginalFrame;
  return animation;
}

void Animation::setDelayPerUnit(float secondsPerFrame) {
  if (!std::isfinite(secondsPerFrame) || secondsPerFrame <= 0.0f) {
    Log::printf(LogLevel::Error, "actions", "Animation: %g s per frame is not a positive time; using 0.1 s",
                static_cast<double>(secondsPerFrame));
    secondsPerFrame_ = 0.1f;
    return;
  }
  secondsPerFrame_ = secondsPerFrame;
}

Animate::Animate(std::shared_ptr<Animation> animation)
    : ActionInterval(animation ? animation->getDuration() : 0.0), animation_(std::move(animation)) {}

std::shared_ptr<Animate> Animate::create(std::shared_ptr<Animation> animation) {
  if (!animation) Log::error("actions", "Animate: the animation is null; it plays nothing");
  return std::make_shared<Animate>(std::move(animation));
}

void Animate::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // Forgets the last index so that a repeated run sets its first frame again.
  current_ = -1;
  sprite_ = dynamic_cast<Sprite*>(target);
  if (!sprite_) {
    Log::error("actions", "Animate: the target is not a sprite; no frames are shown");
    return;
  }
  originalTexture_ = sprite_->getTexturePtr();
  originalRect_ = sprite_->getTextureRect();
  if (!framesLoaded_ && animation_) {
    // Set before loading and kept across restarts, so a repeat does not append the frames a second
    // time.
    framesLoaded_ = true;
    for (const std::string& file : animation_->getFrames())
      frames_.push_back(TextureCache::getInstance().addImage(file));
  }
}

void Animate::update(double progress) {
  if (!sprite_ || frames_.empty()) return;
  const double perFrame = animation_->getDelayPerUnit();
  const double t = std::clamp(progress, 0.0, 1.0) * duration_;
  const int last = static_cast<int>(frames_.size()) - 1;
  // With 3 frames of 0.1 s, progress 0.5 gives t = 0.15 and index 1; progress 1 gives index 3,
  // which is capped to 2. The tolerance keeps a time just short of a boundary from showing the old
  // frame.
  const int index = std::min(last, static_cast<int>(std::floor((t + kTimeTolerance) / perFrame)));
  if (index == current_) return;
  current_ = index;
  if (frames_[static_cast<std::size_t>(index)]) sprite_->setTexture(frames_[static_cast<std::size_t>(index)]);
}

void Animate::stop() {
  ActionInterval::stop();
  if (sprite_ && animation_ && animation_->getRestoreOriginalFrame()) {
    if (originalTexture_) {
      sprite_->setTexture(originalTexture_);
      sprite_->setTextureRect(originalRect_);
    } else {
      // The sprite had no texture at the start, so it returns to having none.
      sprite_->clearTexture();
    }
  }
  originalTexture_.reset();
}

}  // namespace eng
