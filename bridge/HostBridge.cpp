/*
 * Keeps one global host pointer and forwards outgoing calls and ad events to it when it is set.
 * Traffic from the host takes the other route: postHostCallback hands it to the director's queue
 * and needs no installed host.
 */
#include "bridge/HostBridge.h"

#include <utility>
#include <vector>

#include "engine/director/Director.h"

namespace bridge {
namespace {
HostBridge* gHost = nullptr;
}  // namespace

HostBridge* setHostBridge(HostBridge* host) { return std::exchange(gHost, host); }
HostBridge* hostBridge() { return gHost; }

bool callStaticVoid(std::string_view classPath, std::string_view method, std::string_view signature,
                    std::initializer_list<HostArg> args) {
  if (gHost == nullptr) return false;
  // The host receives a view of this local vector, valid only until the call returns.
  const std::vector<HostArg> copy(args);
  return gHost->callStaticVoid(classPath, method, signature, copy);
}

void reportAdEvent(std::string_view action, std::string_view placement) {
  if (gHost != nullptr) gHost->adEvent(action, placement);
}

void postHostCallback(std::function<void()> callback) {
  eng::Director::getInstance().postToMainThread(std::move(callback));
}

}  // namespace bridge
