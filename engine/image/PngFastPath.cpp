#include "engine/image/PngFastPath.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sched.h>
#endif

#include "engine/image/Premultiply.h"

namespace eng {
namespace {

const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// A private chunk of our pictures that start the game: where each strip of rows begins in the
// pixel data, as (first row, offset in the zlib stream) pairs of big-endian words. The writer
// ends each strip's deflate data with a full flush (so it refers to nothing before it) and
// gives each strip's first row a filter that does not read the row above, so every strip can be
// inflated and unfiltered on a thread of its own. Any other decoder skips the chunk.
const char kStripChunk[5] = "stRP";

std::uint32_t bigEndian(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
         static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

// A chunk's CRC covers its type and data; libpng refuses a critical chunk whose CRC is wrong.
bool crcMatches(const std::uint8_t* chunk, std::uint32_t length) {
  const uLong crc = crc32(0L, chunk + 4, static_cast<uInt>(length + 4));
  return crc == bigEndian(chunk + 8 + length);
}

// Paeth's predictor for one pixel at a time: the channels of a pixel are the lanes of a small
// vector (widened, so the sums do not wrap), and the choice is a pair of lane masks. The left
// neighbour is the pixel just made, so a row is a chain of pixels and this is its link.
using Lanes = std::int16_t __attribute__((vector_size(8)));

inline Lanes absLanes(Lanes v) {
  const Lanes sign = v >> 15;
  return (v ^ sign) - sign;
}

inline Lanes paeth(Lanes a, Lanes b, Lanes c) {
  const Lanes pa = absLanes(b - c), pb = absLanes(a - c), pc = absLanes(a + b - c - c);
  const Lanes useA = (pa <= pb) & (pa <= pc), useB = pb <= pc;
  return (a & useA) | (~useA & ((b & useB) | (c & ~useB)));
}

using PixelBytes = std::uint8_t __attribute__((vector_size(4)));

template <std::size_t Bpp>
inline Lanes loadPixel(const std::uint8_t* p) {
  PixelBytes bytes{};
  std::memcpy(&bytes, p, Bpp);
  return __builtin_convertvector(bytes, Lanes);
}

template <std::size_t Bpp>
void paethRow(const std::uint8_t* in, std::uint8_t* out, const std::uint8_t* up, std::size_t rowBytes) {
  Lanes left{}, upLeft{};
  for (std::size_t i = 0; i < rowBytes; i += Bpp) {
    const Lanes above = loadPixel<Bpp>(up + i);
    const Lanes made = (loadPixel<Bpp>(in + i) + paeth(left, above, upLeft)) & 0xff;
    const PixelBytes bytes = __builtin_convertvector(made, PixelBytes);
    std::memcpy(out + i, &bytes, Bpp);
    left = made, upLeft = above;
  }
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
      paethRow<Bpp>(in, out, up, rowBytes);
      return true;
    default:
      return false;
  }
}

// Undoes the row filters in place: row y arrives at y * (rowBytes + 1), its filter byte first,
// and leaves at y * rowBytes. Every write lands before the bytes still to be read, and the row
// above is already final. `done(y)` is told of each row once it is final and no longer read as
// the row above, while it is still in the cache. False for an unknown filter.
template <std::size_t Bpp, class RowDone>
bool unfilter(std::uint8_t* data, std::size_t height, std::size_t rowBytes, RowDone done) {
  for (std::size_t y = 0; y < height; ++y) {
    const std::uint8_t* in = data + y * (rowBytes + 1);
    std::uint8_t* out = data + y * rowBytes;
    if (!unfilterRow<Bpp>(in[0], in + 1, out, y > 0 ? out - rowBytes : nullptr, rowBytes)) return false;
    if (y > 0) done(y - 1);
  }
  done(height - 1);
  return true;
}

// Where a strip of the strip table starts.
struct Strip {
  std::uint32_t row = 0;     // its first row
  std::uint32_t offset = 0;  // where its deflate data starts in the zlib stream
};

// What the file holds, when it is one for this path: its size, its channels and its pixel data
// gathered from its chunks.
struct Layout {
  std::uint32_t width = 0, height = 0;
  std::size_t channels = 0;
  std::vector<std::uint8_t> compressed;
  std::vector<Strip> strips;  // from the strip table, when the file has a sound one
  std::size_t rowBytes() const { return std::size_t{width} * channels; }
  std::size_t filteredBytes() const { return std::size_t{height} * (rowBytes() + 1); }
};

// The first strip starts at the first row, just after the zlib header; each later one further
// on in both, and every strip has data before the stream's checksum.
bool stripsFit(const Layout& layout) {
  const std::vector<Strip>& strips = layout.strips;
  if (strips.size() < 2 || strips.size() > layout.height || layout.compressed.size() < 2 + 4) return false;
  const std::size_t end = layout.compressed.size() - 4;
  // A zlib header of deflate with no preset dictionary (two bytes), as the inflater checks it.
  const unsigned cmf = layout.compressed[0], flg = layout.compressed[1];
  if ((cmf & 0x0f) != 8 || (cmf >> 4) > 7 || (flg & 0x20) != 0 || (cmf * 256 + flg) % 31 != 0) return false;
  if (strips[0].row != 0 || strips[0].offset != 2) return false;
  for (std::size_t i = 1; i < strips.size(); ++i) {
    if (strips[i].row <= strips[i - 1].row || strips[i].row >= layout.height ||
        strips[i].offset <= strips[i - 1].offset || strips[i].offset >= end)
      return false;
  }
  return true;
}

std::optional<Layout> readLayout(std::span<const std::uint8_t> b) {
  if (b.size() < 8 + 25 || std::memcmp(b.data(), kSignature, 8) != 0) return std::nullopt;
  const std::uint8_t* ihdr = b.data() + 8;
  if (bigEndian(ihdr) != 13 || std::memcmp(ihdr + 4, "IHDR", 4) != 0 || !crcMatches(ihdr, 13))
    return std::nullopt;
  Layout layout;
  layout.width = bigEndian(ihdr + 8), layout.height = bigEndian(ihdr + 12);
  const std::uint8_t depth = ihdr[16], colorType = ihdr[17];
  if (depth != 8 || (colorType != 6 && colorType != 2) || ihdr[18] != 0 || ihdr[19] != 0 || ihdr[20] != 0)
    return std::nullopt;
  if (layout.width == 0 || layout.height == 0 || !fitsImageLimits(layout.width, layout.height))
    return std::nullopt;
  layout.channels = colorType == 6 ? 4 : 3;
  // Any chunk we do not know that matters (a critical one, or transparency for RGB) sends the
  // file to libpng.
  bool ended = false;
  for (std::size_t pos = 8 + 25; !ended;) {
    if (b.size() - pos < 12) return std::nullopt;
    const std::uint8_t* chunk = b.data() + pos;
    const std::uint32_t length = bigEndian(chunk);
    if (length > b.size() - pos - 12) return std::nullopt;
    const bool critical = (chunk[4] & 0x20) == 0;
    if (std::memcmp(chunk + 4, "IDAT", 4) == 0) {
      if (!crcMatches(chunk, length)) return std::nullopt;
      layout.compressed.insert(layout.compressed.end(), chunk + 8, chunk + 8 + length);
    } else if (std::memcmp(chunk + 4, "IEND", 4) == 0) {
      ended = true;
    } else if (std::memcmp(chunk + 4, kStripChunk, 4) == 0 && crcMatches(chunk, length) && length % 8 == 0) {
      layout.strips.resize(length / 8);
      for (std::size_t i = 0; i < layout.strips.size(); ++i)
        layout.strips[i] = {bigEndian(chunk + 8 + i * 8), bigEndian(chunk + 12 + i * 8)};
    } else if (critical || std::memcmp(chunk + 4, "tRNS", 4) == 0) {
      return std::nullopt;
    }
    pos += 12 + std::size_t{length};
  }
  if (!stripsFit(layout)) layout.strips.clear();
  return layout;
}

struct FreeInflater {
  void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};
using Inflater = std::unique_ptr<libdeflate_decompressor, FreeInflater>;

// Inflates the filtered rows into `buffer` (at least filteredBytes()) and unfilters them in
// place; exactly the filtered rows and a sound checksum, or false.

template <class RowDone>
bool inflateRows(const Layout& layout, std::uint8_t* buffer, RowDone done) {
  Inflater inflater(libdeflate_alloc_decompressor());
  if (!inflater ||
      libdeflate_zlib_decompress(inflater.get(), layout.compressed.data(), layout.compressed.size(), buffer,
                                 layout.filteredBytes(), nullptr) != LIBDEFLATE_SUCCESS)
    return false;
  return layout.channels == 4 ? unfilter<4>(buffer, layout.height, layout.rowBytes(), done)
                              : unfilter<3>(buffer, layout.height, layout.rowBytes(), done);
}

// RGB rows at the start of `p` become four bytes a pixel, the fourth from `fourth(r, g, b)`,
// from the last pixel back, so no pixel is overwritten before it is read.
template <class Word>
void widenRgb(std::uint8_t* p, std::size_t count, Word word) {
  for (std::size_t i = count; i-- > 0;) {
    const std::uint32_t w = word(p[i * 3], p[i * 3 + 1], p[i * 3 + 2]);
    std::memcpy(p + i * 4, &w, 4);
  }
}

// The most filtered bytes a strip may hold (the writer makes them some 192 KB): an RGBA strip is
// inflated into memory its thread keeps, to stay in the cache while it is unfiltered.
constexpr std::size_t kMaxStripBytes = std::size_t{4} << 20;
// At most this many threads decode one picture's strips.
constexpr unsigned kMaxStripThreads = 8;

// The cores this process may run on: what work side by side can use.
unsigned usableCores() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<unsigned>(CPU_COUNT(&set));
#endif
  return std::max(1u, std::thread::hardware_concurrency());
}

// A row of RGB pixels as opaque 0xAARRGGBB words. Each pixel is read as a word (its three bytes
// and the next one, which the byte swap shifts out), all but the last, which has no next byte
// in the row.
void opaqueWords(const std::uint8_t* rgb, std::uint32_t* words, std::size_t count) {
  std::size_t x = 0;
  for (; x + 1 < count; ++x) {
    std::uint32_t w;
    std::memcpy(&w, rgb + x * 3, 4);
    words[x] =
        0xff000000u | (std::endian::native == std::endian::little ? __builtin_bswap32(w) >> 8 : w >> 8);
  }
  for (; x < count; ++x)
    words[x] =
        0xff000000u | std::uint32_t{rgb[x * 3]} << 16 | std::uint32_t{rgb[x * 3 + 1]} << 8 | rgb[x * 3 + 2];
}

// What a thread keeps from strip to strip.
struct StripMemory {
  std::vector<std::uint8_t> input;
  std::unique_ptr<std::uint8_t[]> rows;  // not cleared: the inflater writes every byte it is read for
  std::size_t rowsSize = 0;
  std::vector<std::uint8_t> above, current;  // RGB: the row above and the row being unfiltered
};

// One strip's rows, inflated, unfiltered and laid into their place in `words` premultiplied (or
// opaque, from RGB). `checksum` is the Adler-32 of its filtered bytes. False when the strip is
// not as the table says.
bool decodeStrip(const Layout& layout, std::size_t i, libdeflate_decompressor* inflater, StripMemory& memory,
                 std::uint32_t* words, std::uint32_t& checksum) {
  const bool last = i + 1 == layout.strips.size();
  const std::size_t firstRow = layout.strips[i].row;
  const std::size_t rowCount = (last ? layout.height : layout.strips[i + 1].row) - firstRow;
  const std::size_t rowBytes = layout.rowBytes();
  const std::size_t filtered = rowCount * (rowBytes + 1);
  if (filtered > kMaxStripBytes) return false;
  const std::size_t width = layout.width;
  std::uint32_t* out = words + firstRow * width;
  // RGB rows, filter bytes and all, take less room than the strip's own words: they are inflated
  // into the end of those, and each row made moves to the front, never past what is still to
  // be read. RGBA rows take a byte a row more, so into memory of the thread's own.
  std::uint8_t* rows = reinterpret_cast<std::uint8_t*>(out) + rowCount * width * 4 - filtered;
  if (layout.channels == 4) {
    if (memory.rowsSize < filtered) {
      memory.rows.reset(new std::uint8_t[filtered]);
      memory.rowsSize = filtered;
    }
    rows = memory.rows.get();
  }
  const auto from = layout.compressed.begin() + layout.strips[i].offset;
  const auto to =
      last ? layout.compressed.end() - 4 : layout.compressed.begin() + layout.strips[i + 1].offset;
  // A strip before the last ends on a flush, not on the stream's final block: an empty final
  // block after it ends the inflater's work there.
  memory.input.assign(from, to);
  if (!last) memory.input.insert(memory.input.end(), {0x03, 0x00});
  std::size_t used = 0, made = 0;
  if (libdeflate_deflate_decompress_ex(inflater, memory.input.data(), memory.input.size(), rows, filtered,
                                       &used, &made) != LIBDEFLATE_SUCCESS ||
      used != memory.input.size() || made != filtered)
    return false;
  checksum = libdeflate_adler32(1, rows, filtered);
  // A later strip's first row must not read the row above it, which another thread makes.
  if (i > 0 && rows[0] > 1) return false;
  if (layout.channels == 4) {
    return unfilter<4>(rows, rowCount, rowBytes, [&](std::size_t y) {
      std::memcpy(out + y * width, rows + y * rowBytes, rowBytes);
      premultiplyInPlace(out + y * width, width);
    });
  }
  memory.above.resize(rowBytes);
  memory.current.resize(rowBytes);
  for (std::size_t y = 0; y < rowCount; ++y) {
    const std::uint8_t* in = rows + y * (rowBytes + 1);
    if (!unfilterRow<3>(in[0], in + 1, memory.current.data(), y > 0 ? memory.above.data() : nullptr,
                        rowBytes))
      return false;
    opaqueWords(memory.current.data(), out + y * width, width);
    memory.above.swap(memory.current);
  }
  return true;
}

// The strips of a file with a strip table, side by side on up to one thread a core; false when
// any strip or the stream's checksum is not sound (the buffer's contents are then undefined).
bool decodeStrips(const Layout& layout, std::uint32_t* words) {
  const std::size_t count = layout.strips.size();
  std::vector<std::uint32_t> checksums(count);
  std::atomic<std::size_t> next{0};
  std::atomic<bool> failed{false};
  const unsigned threads =
      std::min<unsigned>({usableCores(), kMaxStripThreads, static_cast<unsigned>(count)});
  // The first strips taken lie a run of strips apart, each further one the next of its run: the
  // threads start on different parts of the texture, whose fresh memory the system clears at the
  // first touch of each huge page, rather than all waiting for the first page.
  const std::size_t run = (count + threads - 1) / threads, claims = run * threads;
  auto work = [&] {
    try {
      Inflater inflater(libdeflate_alloc_decompressor());
      StripMemory memory;
      if (!inflater) failed = true;
      for (std::size_t k = next++; k < claims && !failed; k = next++) {
        const std::size_t i = k % threads * run + k / threads;
        if (i < count && !decodeStrip(layout, i, inflater.get(), memory, words, checksums[i])) failed = true;
      }
    } catch (const std::bad_alloc&) {
      failed = true;
    }
  };
  std::vector<std::thread> helpers;
  try {
    for (unsigned t = 1; t < threads; ++t) helpers.emplace_back(work);
  } catch (const std::system_error&) {
    // No room for another thread: those there are take its strips.
  }
  work();
  for (std::thread& helper : helpers) helper.join();
  if (failed) return false;
  uLong whole = checksums[0];
  for (std::size_t i = 1; i < count; ++i) {
    const std::size_t rows =
        (i + 1 == count ? layout.height : layout.strips[i + 1].row) - layout.strips[i].row;
    whole = adler32_combine(whole, checksums[i], static_cast<z_off_t>(rows * (layout.rowBytes() + 1)));
  }
  return whole == bigEndian(layout.compressed.data() + layout.compressed.size() - 4);
}

}  // namespace

bool wholePngSize(std::span<const std::uint8_t> b, int& width, int& height) {
  static const std::uint8_t kEnd[12] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xae, 0x42, 0x60, 0x82};
  if (b.size() < 8 + 25 + 12 || std::memcmp(b.data(), kSignature, 8) != 0 || bigEndian(b.data() + 8) != 13 ||
      std::memcmp(b.data() + 12, "IHDR", 4) != 0 || std::memcmp(b.data() + b.size() - 12, kEnd, 12) != 0)
    return false;
  const std::uint32_t w = bigEndian(b.data() + 16), h = bigEndian(b.data() + 20);
  if (w == 0 || h == 0 || !fitsImageLimits(w, h)) return false;
  width = static_cast<int>(w), height = static_cast<int>(h);
  return true;
}

std::optional<Image> decodePngFast(std::span<const std::uint8_t> bytes) {
  std::optional<Layout> layout = readLayout(bytes);
  if (!layout) return std::nullopt;
  Image image;
  image.width = static_cast<int>(layout->width);
  image.height = static_cast<int>(layout->height);
  // The filtered rows are inflated straight into the picture's buffer and unfiltered in place
  // (RGB rows are then widened in it).
  image.rgba.resize(premultipliedDecodeBytes(image.width, image.height));
  if (!inflateRows(*layout, image.rgba.data(), [](std::size_t) {})) return std::nullopt;
  const std::size_t count = std::size_t{layout->width} * layout->height;
  if (layout->channels == 3) {
    widenRgb(image.rgba.data(), count, [](std::uint32_t r, std::uint32_t g, std::uint32_t b) {
      const std::uint8_t pixel[4] = {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                                     static_cast<std::uint8_t>(b), 0xff};
      std::uint32_t w;
      std::memcpy(&w, pixel, 4);
      return w;
    });
  }
  image.rgba.resize(count * 4);
  return image;
}

std::size_t premultipliedDecodeBytes(int width, int height) {
  if (width <= 0 || height <= 0) return 0;
  return std::size_t(width) * std::size_t(height) * 4 + std::size_t(height);
}

namespace {

// The file's layout when it is one for this path and of this size, and the buffer holds it.
std::optional<Layout> layoutFitting(std::span<const std::uint8_t> bytes, int width, int height,
                                    std::span<std::uint32_t> buffer) {
  std::optional<Layout> layout = readLayout(bytes);
  if (!layout || layout->width != static_cast<std::uint32_t>(width) ||
      layout->height != static_cast<std::uint32_t>(height) ||
      buffer.size_bytes() < premultipliedDecodeBytes(width, height))
    return std::nullopt;
  return layout;
}

}  // namespace

bool decodePngStripsPremultiplied(std::span<const std::uint8_t> bytes, int width, int height,
                                  std::span<std::uint32_t> buffer) {
  std::optional<Layout> layout = layoutFitting(bytes, width, height, buffer);
  return layout && !layout->strips.empty() && decodeStrips(*layout, buffer.data());
}

bool decodePngFastPremultiplied(std::span<const std::uint8_t> bytes, int width, int height,
                                std::span<std::uint32_t> buffer) {
  std::optional<Layout> layout = layoutFitting(bytes, width, height, buffer);
  if (!layout) return false;
  // A picture written in strips is decoded strip by strip side by side; should one not be as
  // its table says, the whole stream is decoded again in one go below.
  if (!layout->strips.empty() && decodeStrips(*layout, buffer.data())) return true;
  auto* data = reinterpret_cast<std::uint8_t*>(buffer.data());
  const std::size_t count = std::size_t(width) * std::size_t(height);
  if (layout->channels == 3) {
    if (!inflateRows(*layout, data, [](std::size_t) {})) return false;
    // Opaque: nothing to premultiply.
    widenRgb(data, count, [](std::uint32_t r, std::uint32_t g, std::uint32_t b) {
      return 0xff000000u | r << 16 | g << 8 | b;
    });
    return true;
  }
  // Each row is premultiplied as soon as the row below no longer reads it, while it is still
  // in the cache; rows start on whole words, since a row is four bytes a pixel.
  return inflateRows(*layout, data, [&](std::size_t y) {
    premultiplyInPlace(buffer.data() + y * std::size_t(width), std::size_t(width));
  });
}

}  // namespace eng
