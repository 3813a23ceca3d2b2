// The one tolerance every timed thing of the engine compares with. Frame steps arrive as floats
// (1/60 s is 0.016666668) and durations are written in decimals that floats cannot hold, so a
// sum of frame steps can land a hair below the duration it should reach: 72 steps of 1/60 s
// must end a 1.2 s delay. Anything within this many seconds of its end counts as ended.
#pragma once

namespace eng {

inline constexpr double kTimeTolerance = 1e-6;  // seconds

}  // namespace eng
