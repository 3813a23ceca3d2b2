#include "engine/image/PngFastPath.h"

#include <libdeflate.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

namespace eng {
namespace {

std::uint32_t bigEndian(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
         static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

// A chunk's CRC covers its type and data; libpng refuses a critical chunk whose CRC is wrong.
bool crcMatches(const std::uint8_t* chunk, std::uint32_t length) {
  const uLong crc = crc32(0L, chunk + 4, static_cast<uInt>(length + 4));
  return crc == bigEndian(chunk + 8 + length);
}

// Branch-free: the choice is a pair of masks, so the loop does not stall on unpredictable pixels.
inline int paeth(int a, int b, int c) {
  const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
  const int useA = -static_cast<int>(pa <= pb && pa <= pc), useB = -static_cast<int>(pb <= pc);
  return (a & useA) | (~useA & ((b & useB) | (c & ~useB)));
}

// One row; `up` is null for the first row, which has no row above (all zeros).
template <std::size_t Bpp>
bool unfilterRow(std::uint8_t filter, const std::uint8_t* in, std::uint8_t* out, const std::uint8_t* up,
                 std::size_t rowBytes) {
  switch (up ? filter : (filter == 2 ? 0 : filter == 4 ? 1 : filter)) {  // Up and Paeth of zeros
    case 0:
      std::memmove(out, in, rowBytes);
      return true;
    case 1:
      for (std::size_t i = 0; i < Bpp; ++i) out[i] = in[i];
      for (std::size_t i = Bpp; i < rowBytes; ++i) out[i] = static_cast<std::uint8_t>(in[i] + out[i - Bpp]);
      return true;
    case 2: {
      // The row is read a block ahead of its writes (it moves down in place onto its own
      // bytes), which lets the compiler add whole vectors.
      constexpr std::size_t kBlock = 32;
      std::size_t i = 0;
      for (; i + kBlock <= rowBytes; i += kBlock) {
        std::uint8_t sum[kBlock], above[kBlock];
        std::memcpy(sum, in + i, kBlock);
        std::memcpy(above, up + i, kBlock);
        for (std::size_t k = 0; k < kBlock; ++k) sum[k] = static_cast<std::uint8_t>(sum[k] + above[k]);
        std::memcpy(out + i, sum, kBlock);
      }
      for (; i < rowBytes; ++i) out[i] = static_cast<std::uint8_t>(in[i] + up[i]);
      return true;
    }
    case 3:
      if (!up) {
        for (std::size_t i = 0; i < Bpp; ++i) out[i] = in[i];
        for (std::size_t i = Bpp; i < rowBytes; ++i)
          out[i] = static_cast<std::uint8_t>(in[i] + (out[i - Bpp] >> 1));
        return true;
      }
      for (std::size_t i = 0; i < Bpp; ++i) out[i] = static_cast<std::uint8_t>(in[i] + (up[i] >> 1));
      for (std::size_t i = Bpp; i < rowBytes; ++i)
        out[i] = static_cast<std::uint8_t>(in[i] + ((out[i - Bpp] + up[i]) >> 1));
      return true;
    case 4:
      for (std::size_t i = 0; i < Bpp; ++i) out[i] = static_cast<std::uint8_t>(in[i] + up[i]);
      for (std::size_t i = Bpp; i < rowBytes; ++i)
        out[i] = static_cast<std::uint8_t>(in[i] + paeth(out[i - Bpp], up[i], up[i - Bpp]));
      return true;
    default:
      return false;
  }
}

// Undoes the row filters in place: row y arrives at y * (rowBytes + 1), its filter byte first,
// and leaves at y * rowBytes. Every write lands before the bytes still to be read, and the row
// above is already final. False for an unknown filter.
template <std::size_t Bpp>
bool unfilter(std::uint8_t* data, std::size_t height, std::size_t rowBytes) {
  for (std::size_t y = 0; y < height; ++y) {
    const std::uint8_t* in = data + y * (rowBytes + 1);
    std::uint8_t* out = data + y * rowBytes;
    if (!unfilterRow<Bpp>(in[0], in + 1, out, y > 0 ? out - rowBytes : nullptr, rowBytes)) return false;
  }
  return true;
}

}  // namespace

std::optional<Image> decodePngFast(std::span<const std::uint8_t> b) {
  static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (b.size() < 8 + 25 || std::memcmp(b.data(), kSignature, 8) != 0) return std::nullopt;
  const std::uint8_t* ihdr = b.data() + 8;
  if (bigEndian(ihdr) != 13 || std::memcmp(ihdr + 4, "IHDR", 4) != 0 || !crcMatches(ihdr, 13))
    return std::nullopt;
  const std::uint32_t width = bigEndian(ihdr + 8), height = bigEndian(ihdr + 12);
  const std::uint8_t depth = ihdr[16], colorType = ihdr[17];
  if (depth != 8 || (colorType != 6 && colorType != 2) || ihdr[18] != 0 || ihdr[19] != 0 || ihdr[20] != 0)
    return std::nullopt;
  if (width == 0 || height == 0 || !fitsImageLimits(width, height)) return std::nullopt;
  const std::size_t channels = colorType == 6 ? 4 : 3;

  // The pixel data, gathered from its chunks; any chunk we do not know that matters (a critical
  // one, or transparency for RGB) sends the file to libpng.
  std::vector<std::uint8_t> compressed;
  bool ended = false;
  for (std::size_t pos = 8 + 25; !ended;) {
    if (b.size() - pos < 12) return std::nullopt;
    const std::uint8_t* chunk = b.data() + pos;
    const std::uint32_t length = bigEndian(chunk);
    if (length > b.size() - pos - 12) return std::nullopt;
    const bool critical = (chunk[4] & 0x20) == 0;
    if (std::memcmp(chunk + 4, "IDAT", 4) == 0) {
      if (!crcMatches(chunk, length)) return std::nullopt;
      compressed.insert(compressed.end(), chunk + 8, chunk + 8 + length);
    } else if (std::memcmp(chunk + 4, "IEND", 4) == 0) {
      ended = true;
    } else if (critical || std::memcmp(chunk + 4, "tRNS", 4) == 0) {
      return std::nullopt;
    }
    pos += 12 + std::size_t{length};
  }

  const std::size_t rowBytes = std::size_t{width} * channels;
  Image image;
  image.width = static_cast<int>(width);
  image.height = static_cast<int>(height);
  // The filtered rows are inflated straight into the picture's buffer and unfiltered in place.
  image.rgba.resize(std::size_t{height} * (std::size_t{width} * 4 + 1));
  struct Free {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
  };
  std::unique_ptr<libdeflate_decompressor, Free> inflater(libdeflate_alloc_decompressor());
  if (!inflater) return std::nullopt;
  // Exactly the filtered rows, and a sound checksum, or libpng takes over.
  if (libdeflate_zlib_decompress(inflater.get(), compressed.data(), compressed.size(), image.rgba.data(),
                                 std::size_t{height} * (rowBytes + 1), nullptr) != LIBDEFLATE_SUCCESS)
    return std::nullopt;
  const bool unfiltered = channels == 4 ? unfilter<4>(image.rgba.data(), height, rowBytes)
                                        : unfilter<3>(image.rgba.data(), height, rowBytes);
  if (!unfiltered) return std::nullopt;
  if (channels == 3) {
    // RGB to RGBA, from the last pixel back, so no pixel is overwritten before it is read.
    std::uint8_t* p = image.rgba.data();
    for (std::size_t i = std::size_t{width} * height; i-- > 0;) {
      p[i * 4 + 3] = 0xff;
      p[i * 4 + 2] = p[i * 3 + 2];
      p[i * 4 + 1] = p[i * 3 + 1];
      p[i * 4 + 0] = p[i * 3 + 0];
    }
  }
  image.rgba.resize(std::size_t{width} * height * 4);
  return image;
}

}  // namespace eng
