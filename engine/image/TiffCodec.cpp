// TIFF reading from memory, for the pictures particle files embed: the TIFFs particle editors
// write. Either byte order, one picture in strips, 8 bits a sample: RGB or RGBA, grey or grey
// and alpha, alpha associated (premultiplied) or not; uncompressed, LZW (with or without the
// horizontal predictor), PackBits or Deflate. Anything else is refused with the reason. Every
// offset and length is checked against the file before it is read.
#include <libdeflate.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "engine/image/Image.h"

namespace eng {
namespace {

// Ceiling on sample bytes per byte of the whole file, tested before the sample buffer grows: a
// 1000-byte file may claim at most 4,096,000 bytes, the samples of a 1000 x 1024 RGBA picture.
constexpr std::size_t kMaxBytesPerByte = 4096;

// The tags the reader looks at.
enum Tag : std::uint16_t {
  kWidth = 256,
  kLength = 257,
  kBitsPerSample = 258,
  kCompression = 259,
  kPhotometric = 262,
  kStripOffsets = 273,
  kSamplesPerPixel = 277,
  kRowsPerStrip = 278,
  kStripByteCounts = 279,
  kPlanarConfig = 284,
  kPredictor = 317,
  kTileWidth = 322,
  kExtraSamples = 338,
  kSampleFormat = 339,
};

enum Compression : std::uint32_t {
  kNone = 1,
  kLzw = 5,
  kDeflate = 8,
  kPackBits = 32773,
  // Read exactly as kDeflate: both codes reach the default case of read()'s switch and are
  // inflated as a zlib stream.
  kOldDeflate = 32946
};

// A refusal's reason; the reader stops at the first.
struct Refusal {
  std::string text;
};

class Reader {
 public:
  // Holds only a view: the caller's bytes must outlive the Reader and its copies.
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  // Has to be set from the file's order mark before any other number is read. The mark itself
  // reads the same either way, because its two bytes are equal.
  bool bigEndian = false;

  std::uint16_t u16(std::size_t at) const {
    need(at, 2);
    const std::uint8_t* p = bytes_.data() + at;
    return bigEndian ? static_cast<std::uint16_t>(p[0] << 8 | p[1])
                     : static_cast<std::uint16_t>(p[1] << 8 | p[0]);
  }
  std::uint32_t u32(std::size_t at) const {
    // Each half is in the file's byte order, and so is the order of the halves: 08 00 00 00 in a
    // little-endian file gives a = 8, b = 0 and so 8.
    const std::uint32_t a = u16(at), b = u16(at + 2);
    return bigEndian ? a << 16 | b : b << 16 | a;
  }
  void need(std::size_t at, std::size_t length) const {
    // The subtraction runs only once `at` is known to be within the file, so it can't wrap;
    // testing at + length instead could overflow and pass. Zero bytes at the very end are
    // accepted.
    if (at > bytes_.size() || length > bytes_.size() - at)
      throw Refusal{"truncated TIFF: " + std::to_string(length) + " bytes at offset " + std::to_string(at) +
                    " lie past its end (" + std::to_string(bytes_.size()) + " bytes)"};
  }
  std::span<const std::uint8_t> slice(std::size_t at, std::size_t length) const {
    need(at, length);
    return bytes_.subspan(at, length);
  }
  std::size_t size() const { return bytes_.size(); }

 private:
  std::span<const std::uint8_t> bytes_;
};

// One directory entry's values, read as whole numbers (BYTE, SHORT or LONG).
struct Field {
  std::vector<std::uint32_t> values;
  // An entry with no values, or of a type readField() skips, gives the fallback just as a missing
  // tag does.
  std::uint32_t first(std::uint32_t fallback) const { return values.empty() ? fallback : values.front(); }
};

// An entry is 12 bytes: tag at 0, type at 2, count at 4, and at 8 the values or their offset.
Field readField(const Reader& in, std::size_t entry) {
  const std::uint16_t type = in.u16(entry + 2);
  const std::uint32_t count = in.u32(entry + 4);
  const std::size_t width = type == 1 ? 1 : type == 3 ? 2 : type == 4 ? 4 : 0;
  if (width == 0) return {};  // a type the reader never needs a value of
  // One value a strip at most; a count beyond the file's bytes is a lie.
  if (count > in.size()) throw Refusal{"bad TIFF: a field claims " + std::to_string(count) + " values"};
  const std::size_t bytes = width * count;
  // Values of four bytes or fewer sit in the entry itself; longer ones are elsewhere, at the
  // offset stored there. One SHORT (2 bytes) is inline, while three for RGB's bits per sample (6
  // bytes) are not.
  const std::size_t at = bytes <= 4 ? entry + 8 : in.u32(entry + 8);
  in.need(at, bytes);
  Field field;
  field.values.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t p = at + i * width;
    field.values.push_back(width == 1 ? in.slice(p, 1)[0] : width == 2 ? in.u16(p) : in.u32(p));
  }
  return field;
}

// TIFF's LZW: codes of 9 to 12 bits, most significant bit first, the width growing one code
// early; 256 clears the table, 257 ends the data.
void inflateLzw(std::span<const std::uint8_t> in, std::vector<std::uint8_t>& out, std::size_t limit) {
  // A stream opens with the clear code, 256 in 9 bits. Most significant bit first, that makes the
  // first byte 0x80; the old least-significant-first packing makes it 0x00 followed by a byte with
  // its low bit set.
  if (in.size() >= 2 && in[0] == 0 && (in[1] & 1)) throw Refusal{"unsupported TIFF: LZW of the old kind"};
  // A word is stored as the code of its prefix plus one last byte, so an entry has a fixed size
  // however long its word. `first` is copied along from the prefix, which saves walking the chain
  // to find it.
  struct Entry {
    std::uint16_t prefix;
    std::uint8_t first, last;
    std::uint16_t length;
  };
  std::vector<Entry> table(4096);
  for (int i = 0; i < 256; ++i)
    table[i] = {0xffff, static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i), 1};
  std::size_t next = 258;
  int width = 9;
  // Never holds more than 19 unread bits (at most 11 left over plus a new byte), so codes already
  // used may simply shift out of the top.
  std::uint32_t bits = 0;
  int have = 0;
  std::size_t pos = 0;
  // The code before this one, or -1 at the start and after a clear, when there is no word to
  // extend yet.
  int previous = -1;
  std::vector<std::uint8_t> word;
  // `limit` is a size for the whole of `out`, earlier strips included, not for this strip alone.
  // The last word may overshoot it and is trimmed after the loop.
  while (out.size() < limit) {
    while (have < width && pos < in.size()) {
      bits = bits << 8 | in[pos++];
      have += 8;
    }
    if (have < width) break;  // the data ends without its end code: what came is kept
    // With 16 bits held and a width of 9, the shift is 7 and the mask 511: the oldest 9 bits are
    // taken and 7 stay for the next code.
    const int code = static_cast<int>(bits >> (have - width) & ((1u << width) - 1));
    have -= width;
    if (code == 257) break;
    if (code == 256) {
      next = 258;
      width = 9;
      previous = -1;
      continue;
    }
    // The first code after a clear must be a plain byte. It adds no table entry, since an entry
    // needs a previous word.
    if (previous < 0) {
      if (code > 255) throw Refusal{"bad TIFF data: an LZW code before its table has it"};
      out.push_back(static_cast<std::uint8_t>(code));
      previous = code;
      continue;
    }
    std::uint8_t first = 0;
    if (static_cast<std::size_t>(code) < next) {
      first = table[code].first;
    } else if (static_cast<std::size_t>(code) == next) {
      // The code names the entry about to be made: the previous word followed by its own first
      // byte. Codes 65, 258 after a clear give "A", then entry 258 = "AA", so "AAA" in all.
      first = table[previous].first;
    } else {
      throw Refusal{"bad TIFF data: an LZW code before its table has it"};
    }
    // A full table stays as it is until a clear code, and 12-bit codes go on using it.
    if (next < table.size()) {
      const Entry& p = table[previous];
      table[next] = {static_cast<std::uint16_t>(previous), p.first, first,
                     static_cast<std::uint16_t>(p.length + 1)};
      ++next;
    }
    // The word of `code`, last byte first.
    word.clear();
    // The walk ends because a prefix is always a lower code than its entry, down to a single byte
    // whose prefix is 0xffff.
    for (int c = code; c != 0xffff; c = table[c].prefix) word.push_back(table[c].last);
    out.insert(out.end(), word.rbegin(), word.rend());
    previous = code;
    // Once entry 510 is stored, `next` is 511 and the next code is read with 10 bits, one entry
    // before 9 bits would run out.
    if (next + 1 >= (std::size_t{1} << width) && width < 12) ++width;
  }
  if (out.size() > limit) out.resize(limit);
}

void inflatePackBits(std::span<const std::uint8_t> in, std::vector<std::uint8_t>& out, std::size_t limit) {
  std::size_t pos = 0;
  while (pos < in.size() && out.size() < limit) {
    // The header byte is signed: 0..127 copies the next n + 1 bytes, -127..-1 repeats the next
    // byte 1 - n times, -128 is nothing.
    const int header = in[pos++];
    // The bytes FE AA give header 254, n = -2 and three copies of AA.
    const int n = header < 128 ? header : header - 256;
    if (n >= 0) {
      // A run cut off by the end of the strip copies what is there; read() then refuses the strip
      // for being short.
      const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(n) + 1, in.size() - pos);
      out.insert(out.end(), in.begin() + static_cast<std::ptrdiff_t>(pos),
                 in.begin() + static_cast<std::ptrdiff_t>(pos + count));
      pos += count;
    } else if (n != -128 && pos < in.size()) {
      out.insert(out.end(), static_cast<std::size_t>(1 - n), in[pos++]);
    }
  }
  if (out.size() > limit) out.resize(limit);
}

// The strip's bytes are at most `limit`: a strip whose rows run past the picture's last is
// still read whole, the rows beyond are dropped by the caller.
void inflateDeflate(std::span<const std::uint8_t> in, std::vector<std::uint8_t>& out, std::size_t limit) {
  struct Free {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
  };
  std::unique_ptr<libdeflate_decompressor, Free> inflater(libdeflate_alloc_decompressor());
  if (!inflater) throw Refusal{"TIFF: out of memory"};
  const std::size_t start = out.size();
  // Here `limit` counts this strip's bytes only, unlike in the other two inflaters. The buffer
  // grows to the full limit first and is cut back to what was really written.
  out.resize(start + limit);
  std::size_t got = 0;
  const libdeflate_result r =
      libdeflate_zlib_decompress(inflater.get(), in.data(), in.size(), out.data() + start, limit, &got);
  if (r != LIBDEFLATE_SUCCESS && r != LIBDEFLATE_SHORT_OUTPUT)
    throw Refusal{"bad TIFF data: the Deflate stream is damaged or larger than its strip"};
  out.resize(start + got);
}

// Works in a fixed order: header, directory, refusal of unsupported kinds, strips into one block
// of samples, predictor, then RGBA. Failures leave as exceptions, which decodeTiff() turns into
// its error text.
Image read(const Reader& in) {
  Reader r = in;
  const std::uint16_t order = r.u16(0);
  if (order != 0x4949 && order != 0x4d4d) throw Refusal{"not a TIFF file (no II or MM byte order)"};
  r.bigEndian = order == 0x4d4d;
  if (r.u16(2) != 42) throw Refusal{"not a TIFF file (no 42 after the byte order)"};
  const std::size_t ifd = r.u32(4);
  const std::uint16_t entries = r.u16(ifd);
  std::vector<std::pair<std::uint16_t, Field>> fields;
  for (std::size_t i = 0; i < entries; ++i) {
    const std::size_t entry = ifd + 2 + i * 12;
    // Values are read for every entry, even for tags nothing asks about, so one that points
    // outside the file refuses the whole picture.
    fields.emplace_back(r.u16(entry), readField(r, entry));
  }
  const auto field = [&](std::uint16_t tag) -> const Field* {
    // If a tag is repeated, its first entry counts.
    for (const auto& [t, f] : fields)
      if (t == tag) return &f;
    return nullptr;
  };
  const auto value = [&](std::uint16_t tag, std::uint32_t fallback) {
    const Field* f = field(tag);
    return f ? f->first(fallback) : fallback;
  };

  const std::size_t w = value(kWidth, 0), h = value(kLength, 0);
  if (w == 0 || h == 0) throw Refusal{"bad TIFF: no image width or length"};
  // The sides are tested first, which keeps the product at or below 16384 * 16384 * 4 = 2^30,
  // within even a 32-bit size.
  if (w > kMaxImageSide || h > kMaxImageSide || w * h * 4 > kMaxImageBytes)
    throw Refusal{"TIFF of " + std::to_string(w) + " x " + std::to_string(h) + " pixels is larger than the " +
                  std::to_string(kMaxImageSide) + " px / " + std::to_string(kMaxImageBytes >> 20) +
                  " MiB limit"};
  const std::uint32_t samples = value(kSamplesPerPixel, 1);
  // The fallback matches neither supported kind, so a file that doesn't state its photometric kind
  // is refused.
  const std::uint32_t photometric = value(kPhotometric, 0xffff);
  const std::uint32_t compression = value(kCompression, kNone);
  const std::uint32_t predictor = value(kPredictor, 1);
  const bool rgb = photometric == 2 && (samples == 3 || samples == 4);
  const bool grey = photometric == 1 && (samples == 1 || samples == 2);
  if (!rgb && !grey)
    throw Refusal{"unsupported TIFF: " + std::to_string(samples) + " samples of photometric kind " +
                  std::to_string(photometric) + " (RGB, RGBA, grey or grey and alpha only)"};
  if (const Field* bits = field(kBitsPerSample)) {
    for (std::uint32_t b : bits->values)
      if (b != 8) throw Refusal{"unsupported TIFF: " + std::to_string(b) + " bits a sample (8 only)"};
  } else {
    throw Refusal{"unsupported TIFF: 1 bit a sample (8 only)"};
  }
  if (value(kSampleFormat, 1) != 1) throw Refusal{"unsupported TIFF: samples that are not whole numbers"};
  if (value(kPlanarConfig, 1) != 1) throw Refusal{"unsupported TIFF: one plane a channel"};
  if (field(kTileWidth)) throw Refusal{"unsupported TIFF: tiles (strips only)"};
  if (predictor != 1 && predictor != 2)
    throw Refusal{"unsupported TIFF: predictor " + std::to_string(predictor)};
  if (compression != kNone && compression != kLzw && compression != kPackBits && compression != kDeflate &&
      compression != kOldDeflate)
    throw Refusal{"unsupported TIFF: compression " + std::to_string(compression) +
                  " (none, LZW, PackBits and Deflate only)"};
  const bool alpha = samples == 4 || samples == 2;
  // Without an ExtraSamples value the alpha is taken as straight and the colours are left alone.
  const bool premultiplied = alpha && value(kExtraSamples, 2) == 1;

  const Field* offsets = field(kStripOffsets);
  const Field* counts = field(kStripByteCounts);
  if (!offsets || offsets->values.empty()) throw Refusal{"bad TIFF: no strips"};
  if (!counts || counts->values.size() != offsets->values.size())
    throw Refusal{"bad TIFF: the strips' byte counts do not match their offsets"};
  const std::size_t rowBytes = w * samples;
  const std::size_t total = rowBytes * h;
  // A missing value means one strip for the whole picture. Clamping to 1..h also keeps
  // rowsPerStrip * rowBytes within the size already checked.
  const std::size_t rowsPerStrip = std::clamp<std::size_t>(value(kRowsPerStrip, 0xffffffffu), 1, h);

  // LZW, the most a byte can say, packs a few thousand bytes into one: a header that claims more
  // than that lies about its size, and nothing is allocated for it.
  if (total > r.size() * kMaxBytesPerByte)
    throw Refusal{"TIFF of " + std::to_string(w) + " x " + std::to_string(h) + " pixels in only " +
                  std::to_string(r.size()) + " bytes: the pixel data is missing (truncated file)"};
  std::vector<std::uint8_t> data;
  // Stops as soon as the picture is complete; further strips are not read.
  for (std::size_t s = 0; s < offsets->values.size() && data.size() < total; ++s) {
    const std::span<const std::uint8_t> strip = r.slice(offsets->values[s], counts->values[s]);
    const std::size_t want = std::min(rowsPerStrip * rowBytes, total - data.size());
    const std::size_t start = data.size();
    switch (compression) {
      case kNone:
        data.insert(data.end(), strip.begin(),
                    strip.begin() + static_cast<std::ptrdiff_t>(std::min(want, strip.size())));
        break;
      case kLzw:
        inflateLzw(strip, data, start + want);
        break;
      case kPackBits:
        inflatePackBits(strip, data, start + want);
        break;
      default:
        // libdeflate fails on a stream larger than its buffer instead of stopping there, so the
        // room is for a full strip. With 10 rows in strips of 4, the third may hold 4 rows
        // although only 2 are wanted; the rest is cut off next.
        inflateDeflate(strip, data, rowsPerStrip * rowBytes);
        if (data.size() > start + want) data.resize(start + want);
        break;
    }
    // The next strip is appended right where this one ends, so a short strip would shift all rows
    // after it.
    if (data.size() != start + want)
      throw Refusal{"bad TIFF data: strip " + std::to_string(s) + " holds " +
                    std::to_string(data.size() - start) + " of its " + std::to_string(want) +
                    " bytes (truncated file)"};
  }
  if (data.size() != total) throw Refusal{"bad TIFF data: the strips hold fewer rows than the picture has"};

  if (predictor == 2) {
    for (std::size_t y = 0; y < h; ++y) {
      std::uint8_t* row = data.data() + y * rowBytes;
      // Each sample is stored as its difference from the same channel one pixel to the left,
      // modulo 256: 250 followed by 10 gives 4. The sum must run left to right, and each row
      // starts afresh with its first pixel as stored.
      for (std::size_t i = samples; i < rowBytes; ++i)
        row[i] = static_cast<std::uint8_t>(row[i] + row[i - samples]);
    }
  }

  Image image;
  image.width = static_cast<int>(w);
  image.height = static_cast<int>(h);
  image.rgba.resize(w * h * 4);
  std::uint8_t* out = image.rgba.data();
  for (std::size_t p = 0; p < w * h; ++p, out += 4) {
    const std::uint8_t* px = data.data() + p * samples;
    const std::uint8_t a = alpha ? px[samples - 1] : 255;
    for (int c = 0; c < 3; ++c) {
      std::uint32_t v = rgb ? px[c] : px[0];
      // Undoes the premultiplication, rounded: v = 64 with a = 128 gives (16320 + 64) / 128 = 128.
      // Clear pixels become black rather than dividing by zero, and a colour above its alpha is
      // capped at 255.
      if (premultiplied && a != 255) v = a == 0 ? 0 : std::min<std::uint32_t>((v * 255 + a / 2) / a, 255);
      out[c] = static_cast<std::uint8_t>(v);
    }
    out[3] = a;
  }
  return image;
}

}  // namespace

std::optional<Image> decodeTiff(std::span<const std::uint8_t> bytes, std::string* error) {
  // The header alone takes 8 bytes: byte order, the number 42 and the directory's offset.
  if (bytes.size() < 8) {
    if (error) *error = "not a TIFF file (too short)";
    return std::nullopt;
  }
  try {
    return read(Reader(bytes));
  } catch (const Refusal& refusal) {
    if (error) *error = refusal.text;
  } catch (const std::bad_alloc&) {
    if (error) *error = "TIFF: out of memory";
  }
  return std::nullopt;
}

}  // namespace eng
