// What a GLES frame asked of the GPU: draw calls and picture uploads, counted by the device over
// each frame (from one endFrame() to the next), for the benchmarks and a debug line in the log.
// A phone's GPU is bound by draw calls and uploads long before it is by pixels, and this machine's
// software GL says nothing of them in time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng::gles {

struct FrameCounts {
  int drawCalls = 0;
  // Draw calls that only a change of picture started (same blend, same clip, both pictures small
  // enough to share an atlas): those that packing the pictures into one atlas would save.
  int pictureChanges = 0;
  int uploads = 0;  // pictures sent up whole (first use, changed pixels, a render texture made)
  std::uint64_t uploadedBytes = 0;
};

// Frames counted one after another, with the figures of the last ones said in one debug line
// every kFramesPerLine frames, and of the rest when it goes.
class FrameFigures {
 public:
  static constexpr int kFramesPerLine = 600;

  FrameFigures() = default;
  // Says the frames counted since the last line, if any.
  ~FrameFigures();
  FrameFigures(const FrameFigures&) = delete;
  FrameFigures& operator=(const FrameFigures&) = delete;

  FrameCounts& current() { return current_; }
  const FrameCounts& lastFrame() const { return last_; }
  // Ends the frame being counted.
  void endFrame();

 private:
  void say();
  FrameCounts current_, last_;
  std::vector<int> drawCalls_, withAtlas_;
  int uploads_ = 0;
  std::uint64_t uploadedBytes_ = 0;
};

}  // namespace eng::gles
