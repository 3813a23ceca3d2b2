/*
 * Turns a host call or an ad event into one trace event. The wrapped host is called first, because
 * "found" is its answer.
 */
#include "hosts/player/TracedHostBridge.h"

#include <vector>

namespace player {

void TraceHostCall(Trace& trace, std::string_view method, std::string_view signature,
                   std::span<const bridge::HostArg> args, bool found) {
  std::vector<Json> traced;
  for (const auto& a : args) {
    // Whatever is not an int is read as a string; std::get would throw on another type.
    traced.push_back(std::holds_alternative<int>(a) ? Json::integer(std::get<int>(a))
                                                    : Json::str(std::get<std::string>(a)));
  }
  trace.emit("host", {{"method", Json::str(method)},
                      {"signature", Json::str(signature)},
                      {"args", Json::list(traced)},
                      {"found", Json::boolean(found)}});
}

void TracedHostBridge::adEvent(std::string_view action, std::string_view placement) {
  // Anything the host itself traces during the call comes before this event.
  host_.adEvent(action, placement);
  trace_.emit("ad", {{"action", Json::str(action)}, {"placement", Json::str(placement)}});
}

}  // namespace player
