#include "engine/scene/ReleasePool.h"

#include <utility>
#include <vector>

#include "engine/scene/Node.h"

namespace eng {
namespace {

int& depth() {
  static int value = 0;
  return value;
}

std::vector<std::shared_ptr<Node>>& parked() {
  static std::vector<std::shared_ptr<Node>> nodes;
  return nodes;
}

}  // namespace

ReleaseGuard::ReleaseGuard() { ++depth(); }

ReleaseGuard::~ReleaseGuard() {
  if (depth() > 1) {
    --depth();
    return;
  }
  // Destructors of parked nodes may park more nodes; keep the guard up until all are gone.
  while (!parked().empty()) {
    std::vector<std::shared_ptr<Node>> batch;
    batch.swap(parked());
    batch.clear();
  }
  --depth();
}

void ReleaseGuard::release(std::shared_ptr<Node> node) {
  if (depth() > 0) {
    parked().push_back(std::move(node));
  }
  // Otherwise `node` dies here, when the caller's reference was the last.
}

bool ReleaseGuard::isActive() { return depth() > 0; }

}  // namespace eng
