// Leaf actions spread over a duration (seconds): moves and jumps (parent's units), scales,
// rotations (degrees, positive clockwise), fades (opacity 0..255) and the plain delay. The "To"
// forms read the target's state when they start; the "By" forms add to it. Each writes its
// property outright every step, so when two actions drive one property the later one wins.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace eng {

class DelayTime : public ActionInterval {
 public:
  explicit DelayTime(float seconds) : ActionInterval(seconds) {}
  static std::shared_ptr<DelayTime> create(float seconds);
  void update(double) override {}
};

class MoveBy : public ActionInterval {
 public:
  MoveBy(float seconds, Vec2 delta) : ActionInterval(seconds), delta_(delta) {}
  static std::shared_ptr<MoveBy> create(float seconds, Vec2 delta);
  void startWithTarget(Node* target) override;
  void update(double progress) override;

 protected:
  Vec2 start_;
  Vec2 delta_;
};

class MoveTo : public MoveBy {
 public:
  MoveTo(float seconds, Vec2 position) : MoveBy(seconds, {}), end_(position) {}
  static std::shared_ptr<MoveTo> create(float seconds, Vec2 position);
  void startWithTarget(Node* target) override;
  void update(double progress) override;

 private:
  Vec2 end_;
};

class ScaleTo : public ActionInterval {
 public:
  ScaleTo(float seconds, float sx, float sy) : ActionInterval(seconds), endX_(sx), endY_(sy) {}
  static std::shared_ptr<ScaleTo> create(float seconds, float scale);
  static std::shared_ptr<ScaleTo> create(float seconds, float scaleX, float scaleY);
  void startWithTarget(Node* target) override;
  void update(double progress) override;

 protected:
  float startX_ = 1.0f, startY_ = 1.0f;
  float endX_, endY_;
};

// Multiplies the scale the target has when it starts.
class ScaleBy : public ScaleTo {
 public:
  ScaleBy(float seconds, float fx, float fy) : ScaleTo(seconds, fx, fy), factorX_(fx), factorY_(fy) {}
  static std::shared_ptr<ScaleBy> create(float seconds, float factor);
  static std::shared_ptr<ScaleBy> create(float seconds, float factorX, float factorY);
  void startWithTarget(Node* target) override;

 private:
  float factorX_, factorY_;
};

// Turns the short way round to `degrees` and ends exactly on it.
class RotateTo : public ActionInterval {
 public:
  RotateTo(float seconds, float degrees) : ActionInterval(seconds), end_(degrees) {}
  static std::shared_ptr<RotateTo> create(float seconds, float degrees);
  void startWithTarget(Node* target) override;
  void update(double progress) override;

 private:
  float start_ = 0.0f;
  float diff_ = 0.0f;
  float end_;
};

// Turns by `degrees` (any amount: 360 is one full turn clockwise).
class RotateBy : public ActionInterval {
 public:
  RotateBy(float seconds, float degrees) : ActionInterval(seconds), delta_(degrees) {}
  static std::shared_ptr<RotateBy> create(float seconds, float degrees);
  void startWithTarget(Node* target) override;
  void update(double progress) override;

 private:
  float start_ = 0.0f;
  float delta_;
};

class FadeTo : public ActionInterval {
 public:
  FadeTo(float seconds, std::uint8_t opacity) : ActionInterval(seconds), end_(opacity) {}
  static std::shared_ptr<FadeTo> create(float seconds, std::uint8_t opacity);
  void startWithTarget(Node* target) override;
  void update(double progress) override;

 private:
  std::uint8_t start_ = 255;
  std::uint8_t end_;
};

struct FadeIn {
  static std::shared_ptr<FadeTo> create(float seconds) { return FadeTo::create(seconds, 255); }
};
struct FadeOut {
  static std::shared_ptr<FadeTo> create(float seconds) { return FadeTo::create(seconds, 0); }
};

// Moves by `delta` while hopping `jumps` times, each hop a parabola `height` high.
class JumpBy : public ActionInterval {
 public:
  JumpBy(float seconds, Vec2 delta, float height, int jumps)
      : ActionInterval(seconds), delta_(delta), height_(height), jumps_(jumps) {}
  static std::shared_ptr<JumpBy> create(float seconds, Vec2 delta, float height, int jumps);
  void startWithTarget(Node* target) override;
  void update(double progress) override;

 protected:
  Vec2 start_;
  Vec2 delta_;
  float height_;
  int jumps_;
};

class JumpTo : public JumpBy {
 public:
  JumpTo(float seconds, Vec2 position, float height, int jumps)
      : JumpBy(seconds, {}, height, jumps), end_(position) {}
  static std::shared_ptr<JumpTo> create(float seconds, Vec2 position, float height, int jumps);
  void startWithTarget(Node* target) override;

 private:
  Vec2 end_;
};

}  // namespace eng
