/*
 * Gathers each frame's counts into lists that say() sums up in one log line and then empties.
 * endFrame() calls it when enough frames are in, the destructor for a shorter remainder.
 */
#include "engine/render/gles/GlesFrameFigures.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace eng::gles {
namespace {

// Sorts its own copy and picks the nearest rank: 600 values at 0.99 give lround(593.01), index
// 593. `values` must not be empty, which both callers of say() ensure.
int percentile(std::vector<int> values, double p) {
  std::sort(values.begin(), values.end());
  const auto i = static_cast<std::size_t>(std::lround(p * static_cast<double>(values.size() - 1)));
  return values[std::min(i, values.size() - 1)];
}

}  // namespace

void FrameFigures::endFrame() {
  last_ = current_;
  current_ = {};
  drawCalls_.push_back(last_.drawCalls);
  // 40 draw calls with 25 picture changes count as 15 here.
  withAtlas_.push_back(last_.drawCalls - last_.pictureChanges);
  uploads_ += last_.uploads;
  uploadedBytes_ += last_.uploadedBytes;
  if (static_cast<int>(drawCalls_.size()) >= kFramesPerLine) say();
}

FrameFigures::~FrameFigures() {
  if (!drawCalls_.empty()) say();
}

void FrameFigures::say() {
  Log::printf(LogLevel::Debug, "gles",
              "the last %zu frames: draw calls a frame %d at the median, %d at p99, %d at most (%d at p99 "
              "with the small pictures in one atlas); %d pictures uploaded, %.1f MB",
              drawCalls_.size(), percentile(drawCalls_, 0.5), percentile(drawCalls_, 0.99),
              *std::max_element(drawCalls_.begin(), drawCalls_.end()), percentile(withAtlas_, 0.99), uploads_,
              static_cast<double>(uploadedBytes_) / 1e6);
  drawCalls_.clear();
  withAtlas_.clear();
  uploads_ = 0;
  uploadedBytes_ = 0;
}

}  // namespace eng::gles
