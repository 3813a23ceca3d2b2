// Opening a web address: the engine checks the address and hands it to whatever host is
// attached (the device's browser intent, the desktop player's console). The engine itself never
// starts a browser and never passes an address to a shell.
#pragma once

#include <functional>
#include <string>

namespace eng {

class UrlOpener {
 public:
  // Receives a checked http(s) address; returns whether the host took it. Runs on the caller's
  // (the main) thread.
  using Handler = std::function<bool(const std::string& address)>;

  // Hands `address` to the host handler and returns its answer. Anything that is not an
  // absolute http:// or https:// address with a host, or that holds spaces or control bytes, is
  // refused with an error line and never reaches the handler (returns false).
  static bool openURL(const std::string& address);

  // Installs the host's handler and returns the previous one. An empty handler restores the
  // default, which logs that no host is attached and returns false.
  static Handler setHandler(Handler handler);

  // Empty when `address` may be opened, else what is wrong with it.
  static std::string checkAddress(const std::string& address);
};

}  // namespace eng
