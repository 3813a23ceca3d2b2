// Feeds arbitrary bytes to the TIFF reader of particle files' embedded pictures. Beyond not
// crashing, a refusal says why in one short printable line, and a picture is sized as it says.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/image/Image.h"
#include "fuzz/FuzzChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  auto image = eng::decodeTiff(std::span(data, size), &error);
  if (!image) {
    if (!fuzzcheck::isShortPrintableLine(error, 200)) __builtin_trap();
    return 0;
  }
  if (image->width <= 0 || image->height <= 0 ||
      image->rgba.size() !=
          static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height) * 4) {
    __builtin_trap();
  }
  return 0;
}
