// Input checks shared by the actions' create() functions: a bad value is reported with the
// action's name and replaced by the nearest harmless one, so the game runs on.
#pragma once

namespace eng {

// A negative or non-finite duration becomes 0 (after an error line).
float checkedDuration(float seconds, const char* action);
// A negative count becomes 0 (after an error line).
int checkedCount(int count, const char* action);

}  // namespace eng
