// Frame animation: an Animation is a list of picture files shown for a fixed time each; Animate
// plays it on a sprite over frames × seconds-per-frame, optionally putting the sprite's own
// picture back when it ends or is stopped. Pictures come from the texture cache, looked up once
// per Animate; a missing frame (one error line from the cache) leaves the previous one showing.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace eng {

class Sprite;
class Texture;

class Animation {
 public:
  Animation() = default;
  static std::shared_ptr<Animation> create();
  // `secondsPerFrame` must be positive (else 0.1 s, after an error line).
  static std::shared_ptr<Animation> create(std::vector<std::string> files, float secondsPerFrame,
                                           bool restoreOriginalFrame = false);

  void addSpriteFrameWithFile(const std::string& file) { files_.push_back(file); }
  void setDelayPerUnit(float secondsPerFrame);
  float getDelayPerUnit() const { return secondsPerFrame_; }
  void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
  bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }
  const std::vector<std::string>& getFrames() const { return files_; }
  double getDuration() const {
    return static_cast<double>(secondsPerFrame_) * static_cast<double>(files_.size());
  }

 private:
  std::vector<std::string> files_;
  float secondsPerFrame_ = 0.1f;
  bool restoreOriginalFrame_ = false;
};

class Animate : public ActionInterval {
 public:
  explicit Animate(std::shared_ptr<Animation> animation);
  // A null animation is refused with an error line and plays nothing.
  static std::shared_ptr<Animate> create(std::shared_ptr<Animation> animation);

  void startWithTarget(Node* target) override;
  void update(double progress) override;
  void stop() override;
  // Index of the frame on show, -1 before the first.
  int getCurrentFrameIndex() const { return current_; }

 private:
  std::shared_ptr<Animation> animation_;
  std::vector<std::shared_ptr<Texture>> frames_;
  bool framesLoaded_ = false;
  Sprite* sprite_ = nullptr;
  std::shared_ptr<Texture> originalTexture_;
  Rect originalRect_;
  int current_ = -1;
};

}  // namespace eng
