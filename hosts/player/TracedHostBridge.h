// The host's calls as the trace tells them ("host": method, signature, arguments, found; "ad":
// what the ad network asked of the kit), for any host: the desktop player's own and the Java
// host's, which this wraps and passes every call on to.
#pragma once

#include "bridge/HostBridge.h"
#include "hosts/player/Trace.h"

namespace player {

// Writes one "host" event.
void TraceHostCall(Trace& trace, std::string_view method, std::string_view signature,
                   std::span<const bridge::HostArg> args, bool found);

class TracedHostBridge : public bridge::HostBridge {
 public:
  // Neither is owned; both outlive the bridge.
  TracedHostBridge(bridge::HostBridge& host, Trace& trace) : host_(host), trace_(trace) {}

  bool callStaticVoid(std::string_view classPath, std::string_view method, std::string_view signature,
                      std::span<const bridge::HostArg> args) override {
    const bool found = host_.callStaticVoid(classPath, method, signature, args);
    TraceHostCall(trace_, method, signature, args, found);
    return found;
  }
  void adEvent(std::string_view action, std::string_view placement) override;

 private:
  bridge::HostBridge& host_;
  Trace& trace_;
};

}  // namespace player
