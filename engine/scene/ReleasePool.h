// Keeps removed nodes alive until the call-back that removed them has returned. While any
// ReleaseGuard is alive (the director's frame, the input dispatch, an action or scheduler
// update), nodes released by their parents are parked here instead of being destroyed; they go
// when the outermost guard ends. Main thread only.
#pragma once

#include <memory>

namespace eng {

class Node;

class ReleaseGuard {
 public:
  ReleaseGuard();
  ~ReleaseGuard();
  ReleaseGuard(const ReleaseGuard&) = delete;
  ReleaseGuard& operator=(const ReleaseGuard&) = delete;

  // Takes over `node`: destroyed now when no guard is alive, else when the last guard ends.
  static void release(std::shared_ptr<Node> node);
  static bool isActive();
};

}  // namespace eng
