// Feeds arbitrary bytes to the picture decoder (PNG, and TIFF behind the same sniffing).
// Beyond not crashing, a decoded picture must be sized as it says, and a small one must come
// back unchanged through our own PNG encoder.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/image/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  auto image = eng::decodeImage(std::span(data, size), &error);
  if (!image) {
    if (error.empty()) __builtin_trap();  // a refusal always says why
    return 0;
  }
  if (image->width <= 0 || image->height <= 0 ||
      image->rgba.size() !=
          static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height) * 4) {
    __builtin_trap();
  }
  if (static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height) <= 256 * 256) {
    std::vector<std::uint8_t> png;
    if (!eng::encodePng(*image, png, &error)) __builtin_trap();
    auto again = eng::decodePng(png, &error);
    if (!again || again->rgba != image->rgba) __builtin_trap();
  }
  return 0;
}
