/*
 * Checks the base64 decoder and the decompression functions. The decoder gets short texts whose
 * plain form is known. The decompression tests pack their own data through deflated, then hand the
 * bytes to sniffCompression, inflateBytes or decompressIfNeeded. Refusals are judged by an empty
 * result plus a fragment of the error text, so rewording a message in the codecs can fail a test
 * here.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "engine/codec/Base64.h"
#include "engine/codec/Inflate.h"

namespace eng {
namespace {

std::vector<std::uint8_t> bytesOf(std::string_view s) { return {s.begin(), s.end()}; }

// Deflates with the given window bits: 15 zlib, 15 + 16 gzip, -15 raw.
std::vector<std::uint8_t> deflated(const std::vector<std::uint8_t>& data, int windowBits) {
  z_stream zs{};
  EXPECT_EQ(deflateInit2(&zs, 9, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY), Z_OK);
  // One deflate call with Z_FINISH returns Z_STREAM_END only if the whole output fits, so the
  // buffer is sized for the worst case up front.
  std::vector<std::uint8_t> out(deflateBound(&zs, data.size()) + 32);
  // Unless built with ZLIB_CONST, zlib declares next_in as non-const, though deflate only reads
  // from it.
  zs.next_in = const_cast<Bytef*>(data.data());
  zs.avail_in = static_cast<uInt>(data.size());
  zs.next_out = out.data();
  zs.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&zs, Z_FINISH), Z_STREAM_END);
  out.resize(zs.total_out);
  deflateEnd(&zs);
  return out;
}

TEST(Base64, DecodesTextWithOrWithoutPaddingAndSkipsLineBreaks) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // Each character carries 6 bits: "TWE" gives 18, which is two bytes and 2 spare bits, and "TQ"
  // gives 12, one byte and 4 spare bits.
  const Case cases[] = {
      {"", ""},
      {"TWFu", "Man"},
      {"TWE=", "Ma"},
      {"TWE", "Ma"},
      {"TQ==", "M"},
      {"TQ", "M"},
      {"TW\nFu\r\n", "Man"},
      {"  T W F u  ", "Man"},
      {"aGVsbG8sIHdvcmxk", "hello, world"},
      {"+/+/", "\xfb\xff\xbf"},
  };
  for (const Case& c : cases) {
    std::string error;
    auto out = decodeBase64(c.text, &error);
    ASSERT_TRUE(out) << "\"" << c.text << "\": " << error;
    EXPECT_EQ(std::string(out->begin(), out->end()), c.expected) << "decoding \"" << c.text << "\"";
  }
}

TEST(Base64, RefusesForeignCharactersAndMisplacedPaddingSayingWhere) {
  struct Case {
    const char* text;
    const char* mentions;
  };
  // Offsets count from zero, so the '*' in "TW*u" is at 2. A lone "T" holds 6 bits, too few for a
  // byte.
  const Case cases[] = {
      {"TW*u", "offset 2"},  {"T", "middle of a byte"}, {"TQ==TQ==", "after '=' padding"},
      {"=AAA", "misplaced"}, {"TWE==", "misplaced"},    {"TWFu-_", "not base64"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(decodeBase64(c.text, &error)) << "\"" << c.text << "\" was accepted";
    EXPECT_NE(error.find(c.mentions), std::string::npos) << "\"" << c.text << "\" gave: " << error;
  }
}

TEST(Inflate, TellsTheContainerByItsFirstBytesOnly) {
  const auto data = bytesOf("pasta pasta pasta pasta");
  EXPECT_EQ(sniffCompression(deflated(data, 15 + 16)), Compression::Gzip);
  EXPECT_EQ(sniffCompression(deflated(data, 15)), Compression::Zlib);
  EXPECT_EQ(sniffCompression(bytesOf("\x89PNG\r\n\x1a\n")), Compression::None);
  // The explicit length keeps the NUL that belongs to these TIFF headers; a plain literal would
  // end before it.
  EXPECT_EQ(sniffCompression(bytesOf(std::string("II*\0", 4))), Compression::None);
  EXPECT_EQ(sniffCompression(bytesOf(std::string("MM\0*", 4))), Compression::None);
  EXPECT_EQ(sniffCompression(bytesOf("x")), Compression::None);
  EXPECT_EQ(sniffCompression({}), Compression::None);
}

TEST(Inflate, RoundTripsGzipZlibAndRawDeflate) {
  std::vector<std::uint8_t> data;
  for (int i = 0; i < 100000; ++i) data.push_back(static_cast<std::uint8_t>(i * 7 % 251));
  struct Case {
    int windowBits;
    Compression container;
  };
  // A raw stream has no header to recognise, so it is passed as Compression::None and inflateBytes
  // must still inflate it. decompressIfNeeded below instead returns unpacked text unchanged.
  for (const Case c :
       {Case{15 + 16, Compression::Gzip}, Case{15, Compression::Zlib}, Case{-15, Compression::None}}) {
    std::string error;
    auto out = inflateBytes(deflated(data, c.windowBits), c.container, kDefaultInflateLimit, &error);
    ASSERT_TRUE(out) << "window bits " << c.windowBits << ": " << error;
    EXPECT_EQ(*out, data) << "window bits " << c.windowBits;
  }
  std::string error;
  auto plain = decompressIfNeeded(bytesOf("not packed"), kDefaultInflateLimit, &error);
  ASSERT_TRUE(plain);
  EXPECT_EQ(*plain, bytesOf("not packed"));
}

TEST(Inflate, StopsAtTheCapInsteadOfInflatingABomb) {
  const std::vector<std::uint8_t> zeros(8u << 20, 0);
  const auto bomb = deflated(zeros, 15 + 16);
  ASSERT_LT(bomb.size(), 64u << 10) << "the bomb should be small";
  std::string error;
  EXPECT_FALSE(decompressIfNeeded(bomb, 1u << 20, &error));
  EXPECT_NE(error.find("more than 1048576 bytes"), std::string::npos) << error;
  // 8u << 20 is 8388608, the exact size of zeros, so the limit is inclusive.
  EXPECT_TRUE(decompressIfNeeded(bomb, 8u << 20, &error)) << "exactly at the cap is allowed: " << error;
}

TEST(Inflate, ReportsTruncatedAndCorruptStreams) {
  const auto packed = deflated(bytesOf(std::string(5000, 'a') + std::string(5000, 'b')), 15 + 16);
  std::string error;
  const std::vector<std::uint8_t> cut(packed.begin(), packed.begin() + packed.size() / 2);
  EXPECT_FALSE(decompressIfNeeded(cut, kDefaultInflateLimit, &error));
  EXPECT_NE(error.find("truncated"), std::string::npos) << error;

  auto broken = packed;
  // Spares the 10-byte gzip header and the 8-byte trailer, so the data is still recognised as
  // gzip. The first body byte 0xff then selects block type 3, which deflate reserves, so inflating
  // fails at once.
  for (std::size_t i = 10; i < broken.size() - 8; ++i) broken[i] = 0xff;
  EXPECT_FALSE(decompressIfNeeded(broken, kDefaultInflateLimit, &error));
  EXPECT_NE(error.find("gzip data is corrupt"), std::string::npos) << error;
}

}  // namespace
}  // namespace eng
