// The desktop player's stand-in for the host activity: the game's host calls are shown for what
// they are. The exit dialog asks for confirmation before the player quits; share and save copy
// the screenshot into the output folder and print where; ad loading is printed. Only the host
// class path the game was built for answers, with the methods and signatures a device has.
// Every call goes to the trace as "host" (method, signature, arguments, found).
#pragma once

#include <functional>
#include <string>

#include "bridge/HostBridge.h"
#include "hosts/player/Trace.h"

namespace player {

class DesktopHost : public bridge::HostBridge {
 public:
  // Asks the player whether to quit; true quits. Headless runs answer no.
  using Confirm = std::function<bool(const std::string& question)>;

  // `trace` outlives the host. `outDir` is created on first use.
  DesktopHost(std::string classPath, std::string outDir, Trace& trace, Confirm confirm);

  bool callStaticVoid(std::string_view classPath, std::string_view method, std::string_view signature,
                      std::span<const bridge::HostArg> args) override;
  void adEvent(std::string_view action, std::string_view placement) override;

  // The player confirmed the exit dialog.
  bool quitRequested() const { return quitRequested_; }

 private:
  // Copies `source` (which must lie in the writable folder) into the output folder; returns the copy's path
  // or "".
  std::string copyOut(const std::string& source, const std::string& prefix);

  std::string classPath_;
  std::string outDir_;
  Trace& trace_;
  Confirm confirm_;
  bool quitRequested_ = false;
  int copies_ = 0;
};

}  // namespace player
