// Hand-overs between the game's scenes: the next scene is made from the scene table and replaces
// the running one at the end of the frame, without transition. A name or a way out the table
// does not hold is reported with one log line instead of a crash, and the running scene stays.
#pragma once

#include <string_view>

#include "game/app/SceneTable.h"

// Replaces the running scene with a new `className` scene; returns false (after one error line
// naming the class and the scene left running) when the table has no such scene. The engine's
// input dispatch is then switched back on, so the screen that asked stays usable.
bool ReplaceSceneWith(std::string_view className);

// Takes `way` out of `from`, chosen by `when`, to the scene the table names; false (after one
// error line, input back on) when the table has no such way or the way leads to no scene.
bool TakeWayOut(std::string_view from, WayOut way, int when = kAlways);
