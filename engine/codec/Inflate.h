// Decompression of the deflate streams that files embed: gzip (RFC 1952), zlib (RFC 1950) and
// raw deflate, through zlib. Which one a buffer holds is told from its first bytes, never from a
// file name. Every call has a cap on the output, so a small "zip bomb" cannot eat the memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace eng {

enum class Compression { None, Gzip, Zlib };

// Default output cap in bytes: a 2048 x 2048 RGBA picture stored uncompressed, with room to spare.
inline constexpr std::size_t kDefaultInflateLimit = 32u << 20;

// Gzip when the buffer opens with the magic 1f 8b; zlib when its two header bytes pass the
// format's check (deflate method, window of at most 32 KiB, header divisible by 31, no preset
// dictionary); otherwise None. PNG and TIFF signatures never pass the zlib check.
Compression sniffCompression(std::span<const std::uint8_t> bytes);

// Inflates `bytes` as the given container (None means raw deflate with no header). Trailing
// bytes after the end of the stream are ignored; a truncated or corrupt stream, or one that
// would inflate past `limit` bytes, gives nullopt and the reason in `error`.
std::optional<std::vector<std::uint8_t>> inflateBytes(std::span<const std::uint8_t> bytes,
                                                      Compression container, std::size_t limit,
                                                      std::string* error);

// Sniffs the container and inflates gzip or zlib; anything else is returned unchanged (plain).
// `found`, if given, receives what was sniffed.
std::optional<std::vector<std::uint8_t>> decompressIfNeeded(std::span<const std::uint8_t> bytes,
                                                            std::size_t limit, std::string* error,
                                                            Compression* found = nullptr);

}  // namespace eng
