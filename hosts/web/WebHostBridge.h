// The host activity as a browser can be it: the exit dialog asks in the page, share hands the
// screenshot to the page's share sheet (a download where the browser has none), save to gallery
// downloads it, and ad loading is logged. Only the host class path the game was built for
// answers, with the methods and signatures a device has; anything else is refused with a log
// line, never silently. Every call is a "host" event of the page.
#pragma once

#include <string>

#include "bridge/HostBridge.h"

namespace web {

class WebHostBridge : public bridge::HostBridge {
 public:
  explicit WebHostBridge(std::string classPath) : classPath_(std::move(classPath)) {}

  bool callStaticVoid(std::string_view classPath, std::string_view method, std::string_view signature,
                      std::span<const bridge::HostArg> args) override;
  void adEvent(std::string_view action, std::string_view placement) override;

 private:
  std::string classPath_;
};

}  // namespace web
