// One finger (or the mouse) on the screen: where it started, where it was and where it is,
// in design space (y up; what the engine calls GL coordinates) and in view pixels (y down).
#pragma once

#include "engine/base/Geometry.h"

namespace eng {

class Touch {
 public:
  Touch(int id, Vec2 viewPoint, Vec2 glPoint)
      : id_(id),
        view_(viewPoint),
        previousView_(viewPoint),
        startView_(viewPoint),
        gl_(glPoint),
        previousGl_(glPoint),
        startGl_(glPoint) {}

  int getId() const { return id_; }
  Vec2 getLocation() const { return gl_; }
  Vec2 getPreviousLocation() const { return previousGl_; }
  Vec2 getStartLocation() const { return startGl_; }
  Vec2 getDelta() const { return gl_ - previousGl_; }
  Vec2 getLocationInView() const { return view_; }
  Vec2 getPreviousLocationInView() const { return previousView_; }
  Vec2 getStartLocationInView() const { return startView_; }

  // The dispatcher's: the finger moved to a new point.
  void moveTo(Vec2 viewPoint, Vec2 glPoint) {
    previousView_ = view_;
    previousGl_ = gl_;
    view_ = viewPoint;
    gl_ = glPoint;
  }

 private:
  int id_;
  Vec2 view_, previousView_, startView_;
  Vec2 gl_, previousGl_, startGl_;
};

}  // namespace eng
