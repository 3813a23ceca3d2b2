// libFuzzer target for the ad kit's option lists: any bytes as a list. A refusal is one short
// printable line and leaves the configuration alone; an accepted list describes itself as a
// list that reads back to the same configuration.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "adkit/AdKitConfig.h"
#include "fuzz/FuzzChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  adkit::AdKitConfig config;
  std::string error;
  if (!adkit::applyAdKitOptions(text, config, &error)) {
    if (!fuzzcheck::isShortPrintableLine(error, 300) || !(config == adkit::AdKitConfig{})) __builtin_trap();
    return 0;
  }
  const auto again = adkit::parseAdKitConfig(adkit::describeAdKitConfig(config), &error);
  if (!again || !(*again == config)) __builtin_trap();
  return 0;
}
