/*
 * Turns a spot's design coordinates and placement word into a layer point, and builds the move
 * that takes a tool off to the left.
 */
#include "game/stations/StationPlacement.h"

#include "engine/actions/IntervalActions.h"
#include "game/app/GameGlobals.h"

eng::Vec2 Spot::point() const {
  if (placement == Placement::OffStage) return kOffStagePoint;
  eng::Vec2 p = DesignPoint(x, y);
  switch (placement) {
    case Placement::Lowered:
      p.y -= LongdeviceScaleYDiff;
      break;
    case Placement::HalfRaised:
      p.y += LongdeviceScaleYDiff / 2.0f;
      break;
    case Placement::Button:
      p.x -= LongdeviceScaleXDiff / 2.0f;
      p.y += LongdeviceScaleYDiff / 2.0f;
      break;
    default:
      break;
  }
  return p;
}

std::shared_ptr<eng::MoveTo> ExitLeft(float seconds, float y) {
  // Only x is mapped; `y` is used as it stands, so pass a layer height.
  return eng::MoveTo::create(seconds, {DesignPoint(-200.0f, 0.0f).x, y});
}
