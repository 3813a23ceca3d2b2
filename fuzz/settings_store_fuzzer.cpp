// libFuzzer target for the settings store's file reader: any bytes as a store file. Whatever
// records it keeps must write out as a whole file that reads back to the same records, and a
// damaged file always says what is wrong with it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/storage/SettingsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const eng::SettingsFileRead read = eng::readSettingsFile({reinterpret_cast<const char*>(data), size});
  if (read.whole() && (read.lost != 0 || read.suspect || read.foreign)) __builtin_trap();
  if (read.foreign && !read.values.empty()) __builtin_trap();
  const std::string written = eng::writeSettingsFile(read.values);
  const eng::SettingsFileRead again = eng::readSettingsFile(written);
  if (!again.whole() || again.values.size() != read.values.size()) __builtin_trap();
  for (const auto& [key, value] : read.values) {
    const auto it = again.values.find(key);
    if (it == again.values.end() || it->second.type != value.type || it->second.text != value.text)
      __builtin_trap();
  }
  if (eng::writeSettingsFile(again.values) != written) __builtin_trap();
  return 0;
}
