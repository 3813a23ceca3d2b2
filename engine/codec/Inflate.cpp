/*
 * Recognises a compressed buffer by its header and inflates it through zlib into a growing vector.
 * decompressIfNeeded() sniffs first and hands only gzip or zlib data to inflateBytes(), which
 * loops until the stream ends, fails or passes the limit. The zlib state lives in a scoped object,
 * so every return path releases it.
 */
#include "engine/codec/Inflate.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

namespace eng {
namespace {

void setError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

const char* containerName(Compression c) {
  switch (c) {
    case Compression::Gzip:
      return "gzip";
    case Compression::Zlib:
      return "zlib";
    case Compression::None:
      break;
  }
  // None stands for raw deflate when inflating, hence this name in error texts.
  return "deflate";
}

// RAII for a z_stream set up for inflation.
class Inflater {
 public:
  explicit Inflater(int windowBits) { ok_ = inflateInit2(&stream_, windowBits) == Z_OK; }
  ~Inflater() {
    if (ok_) inflateEnd(&stream_);
  }
  // zlib's internal state refers back to its z_stream, so a copy would not work and would be ended
  // twice.
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;

  bool ok() const { return ok_; }
  z_stream& stream() { return stream_; }

 private:
  // Zeroed because zlib reads the allocator and input fields during set-up; null allocators select
  // its defaults.
  z_stream stream_{};
  bool ok_ = false;
};

}  // namespace

Compression sniffCompression(std::span<const std::uint8_t> bytes) {
  if (bytes.size() >= 2 && bytes[0] == 0x1f && bytes[1] == 0x8b) return Compression::Gzip;
  if (bytes.size() >= 2) {
    const unsigned cmf = bytes[0];
    const unsigned flg = bytes[1];
    const bool deflate = (cmf & 0x0f) == 8 && (cmf >> 4) <= 7;
    // For the common header 78 9c, 120 * 256 + 156 is 30876, which is 31 * 996.
    const bool checked = (cmf * 256 + flg) % 31 == 0;
    const bool presetDictionary = (flg & 0x20) != 0;
    if (deflate && checked && !presetDictionary) return Compression::Zlib;
  }
  return Compression::None;
}

std::optional<std::vector<std::uint8_t>> inflateBytes(std::span<const std::uint8_t> bytes,
                                                      Compression container, std::size_t limit,
                                                      std::string* error) {
  // zlib selects the format by this number: adding 16 expects a gzip wrapper, and a negative value
  // expects no header at all.
  const int windowBits = container == Compression::Gzip ? 15 + 16 : container == Compression::Zlib ? 15 : -15;
  Inflater inflater(windowBits);
  if (!inflater.ok()) {
    setError(error, "zlib could not start inflating");
    return std::nullopt;
  }
  z_stream& zs = inflater.stream();
  std::vector<std::uint8_t> out;
  // The first guess is four times the input, at least 4096 bytes and never above the limit; 1000
  // input bytes start with 4096.
  out.resize(std::min<std::size_t>(limit, std::max<std::size_t>(bytes.size() * 4, 4096)));
  std::size_t produced = 0;
  std::size_t consumed = 0;
  std::uint8_t probe = 0;  // one byte past the cap: tells "ends exactly at the cap" from "goes on"
  for (;;) {
    // zlib counts in 32-bit units: feed and drain at most UINT_MAX bytes at a time.
    const std::size_t inChunk = std::min<std::size_t>(bytes.size() - consumed, UINT_MAX);
    zs.next_in = const_cast<Bytef*>(bytes.data() + consumed);
    zs.avail_in = static_cast<uInt>(inChunk);
    // Growth doubles and stops at the limit. Once the buffer is full there, atCap is true and zlib
    // gets only the probe byte to write to.
    if (produced == out.size() && out.size() < limit) out.resize(std::min(limit, out.size() * 2));
    const bool atCap = produced == out.size();
    const std::size_t outChunk = atCap ? 1 : std::min<std::size_t>(out.size() - produced, UINT_MAX);
    zs.next_out = atCap ? &probe : out.data() + produced;
    zs.avail_out = static_cast<uInt>(outChunk);
    const int rc = inflate(&zs, Z_NO_FLUSH);
    consumed += inChunk - zs.avail_in;
    const std::size_t made = outChunk - zs.avail_out;
    // A byte in the probe proves the output is longer than the limit. A stream that ends exactly
    // at the limit writes none and succeeds.
    if (atCap && made > 0) {
      setError(error, std::string(containerName(container)) + " data inflates to more than " +
                          std::to_string(limit) + " bytes");
      return std::nullopt;
    }
    produced += made;
    if (rc == Z_STREAM_END) break;
    // A stream that asks for a preset dictionary also ends here, as none is ever supplied.
    if (rc == Z_NEED_DICT || rc == Z_DATA_ERROR || rc == Z_MEM_ERROR || rc == Z_STREAM_ERROR) {
      setError(error, std::string(containerName(container)) + " data is corrupt" +
                          (zs.msg ? std::string(" (") + zs.msg + ")" : std::string()));
      return std::nullopt;
    }
    // No progress possible: the input ran out before the stream's end.
    if (rc == Z_BUF_ERROR && consumed == bytes.size() && zs.avail_out > 0) {
      setError(error, std::string(containerName(container)) + " data is truncated");
      return std::nullopt;
    }
  }
  // Cuts off the unused tail of the last growth step.
  out.resize(produced);
  return out;
}

std::optional<std::vector<std::uint8_t>> decompressIfNeeded(std::span<const std::uint8_t> bytes,
                                                            std::size_t limit, std::string* error,
                                                            Compression* found) {
  const Compression c = sniffCompression(bytes);
  if (found) *found = c;
  // Plain data is copied whole; the limit applies only to inflated output.
  if (c == Compression::None) return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
  return inflateBytes(bytes, c, limit, error);
}

}  // namespace eng
