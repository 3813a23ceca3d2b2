/*
 * Chooses a decoder from the leading bytes of the data, and saves pictures as PNG files. A match
 * on the signature only selects the codec, which may still reject the data and fill in its own
 * error.
 */
#include "engine/image/Image.h"

#include <cstdio>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace eng {
namespace {

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

bool startsWith(std::span<const std::uint8_t> bytes, const void* prefix, std::size_t n) {
  return bytes.size() >= n && std::memcmp(bytes.data(), prefix, n) == 0;
}

// The patterns contain a zero byte, so they are compared by an explicit length of 4; string
// functions would stop at the zero.
bool looksLikeTiff(std::span<const std::uint8_t> bytes) {
  // Little- or big-endian, classic (42) or BigTIFF (43).
  return startsWith(bytes, "II*\0", 4) || startsWith(bytes, "MM\0*", 4) || startsWith(bytes, "II+\0", 4) ||
         startsWith(bytes, "MM\0+", 4);
}

}  // namespace

std::optional<Image> decodeImage(std::span<const std::uint8_t> bytes, std::string* error) {
  if (startsWith(bytes, kPngSignature, sizeof kPngSignature)) return decodePng(bytes, error);
  if (looksLikeTiff(bytes)) return decodeTiff(bytes, error);
  if (error) {
    if (bytes.empty()) {
      *error = "no data (empty file)";
    } else {
      std::string first;
      for (std::size_t i = 0; i < bytes.size() && i < 8; ++i) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02x", bytes[i]);
        if (i) first += ' ';
        first += hex;
      }
      *error = std::string("neither a PNG nor a TIFF picture (first bytes ") + first + ")";
    }
  }
  return std::nullopt;
}

bool writePngFile(const std::string& path, const Image& image, std::string* error) {
  std::vector<std::uint8_t> encoded;
  std::string why;
  // The whole picture is encoded in memory before the file is touched, so a failed encoding leaves
  // the file on disk as it was.
  if (!encodePng(image, encoded, &why)) {
    const std::string line = "cannot write \"" + path + "\": " + why;
    if (error) {
      *error = line;
    } else {
      Log::error("engine", line);
    }
    return false;
  }
  return FileUtils::getInstance().writeFileAtomically(path, encoded, error);
}

}  // namespace eng
