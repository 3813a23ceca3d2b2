// The quick PNG path gives libpng's pixels to the byte, and leaves every file it is not sure of
// to libpng.
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "engine/image/PngFastPath.h"

namespace eng {
namespace {

// As with any unreadable file, the result is empty and the failure non-fatal, so the caller
// carries on with no bytes.
std::vector<std::uint8_t> readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << "cannot read " << path;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// libpng's own reading of the file as straight RGBA8888.
std::vector<std::uint8_t> libpngRgba(const std::vector<std::uint8_t>& bytes) {
  // The simplified API wants a zeroed struct with its version set before the first call. Reading
  // the header fills in the size; the format is chosen after that and before PNG_IMAGE_SIZE, which
  // depends on it. An empty result means that libpng refused the file.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return {};
  image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
  return pixels;
}

// What a texture holds: 0xAARRGGBB words, each channel c * a / 255 rounded to nearest.
std::vector<std::uint32_t> premultipliedWords(const std::vector<std::uint8_t>& rgba) {
  std::vector<std::uint32_t> words(rgba.size() / 4);
  // Adding half the divisor before dividing rounds to nearest in whole numbers: (2ca + 255) / 510
  // is ca / 255 + 1/2, cut off. For c = 200 and a = 100 that is 40255 / 510 = 78, where the exact
  // value is 78.43.
  auto times = [](std::uint32_t c, std::uint32_t a) { return (2 * c * a + 255) / 510; };
  for (size_t i = 0; i < words.size(); ++i) {
    const std::uint8_t* p = &rgba[i * 4];
    // Alpha goes into the top byte unmultiplied. Straight (255, 0, 0, 128) becomes 0x80800000.
    words[i] =
        std::uint32_t{p[3]} << 24 | times(p[0], p[3]) << 16 | times(p[1], p[3]) << 8 | times(p[2], p[3]);
  }
  return words;
}

// The same file decoded straight into a texture's words (by `decode`: either way, or only in
// strips side by side), or nothing when the path declines.
using InPlaceDecoder = bool (*)(std::span<const std::uint8_t>, int, int, std::span<std::uint32_t>);
std::vector<std::uint32_t> decodedInPlace(const std::vector<std::uint8_t>& bytes, int width, int height,
                                          InPlaceDecoder decode = decodePngFastPremultiplied) {
  // The decoder needs more room than the finished picture takes, as it works inside the same
  // buffer; the byte count is rounded up to whole words. The filler makes any pixel left unwritten
  // show up in the comparison.
  std::vector<std::uint32_t> buffer((premultipliedDecodeBytes(width, height) + 3) / 4, 0xdeadbeefu);
  // Empty stands for a refusal, so a caller comparing with a reference must make sure that the
  // reference is not empty too.
  if (!decode(bytes, width, height, buffer)) return {};
  // Drops the working space behind the picture, leaving one word a pixel.
  buffer.resize(static_cast<size_t>(width) * height);
  return buffer;
}

std::vector<std::uint32_t> decodedInStrips(const std::vector<std::uint8_t>& bytes, int width, int height) {
  // With this decoder there is no falling back to a single pass, so a non-empty result proves that
  // the strip table was accepted.
  return decodedInPlace(bytes, width, height, decodePngStripsPremultiplied);
}

// Noise over a ramp, so that libpng picks every row filter somewhere in the picture.
std::vector<std::uint8_t> encoded(int width, int height, int format, int channels) {
  std::vector<std::uint8_t> pixels(static_cast<size_t>(width) * height * channels);
  // A fixed seed gives the same picture in each run.
  std::uint32_t seed = 7;
  for (size_t i = 0; i < pixels.size(); ++i) {
    seed = seed * 1103515245u + 12345u;
    // The ramp has the same value in all channels of a pixel and repeats after 97 pixels. Roughly
    // one byte in five gets noise added, and the sum wraps at 256. Alpha is treated like the
    // colours.
    pixels[i] = static_cast<std::uint8_t>((i / channels) % 97 + ((seed >> 16) % 5 == 0 ? (seed >> 8) : 0));
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = static_cast<png_uint_32>(format);
  png_alloc_size_t size = 0;
  // Without a buffer the call only reports the size needed. The second call writes the file and
  // sets `size` to the bytes really used, hence the resize after it.
  EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr));
  std::vector<std::uint8_t> out(size);
  EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr));
  out.resize(size);
  return out;
}

// Highest byte first, the order PNG uses for lengths, sizes and CRCs.
void putWord(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void putChunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
  putWord(out, static_cast<std::uint32_t>(data.size()));
  // Taken after the length is written: the CRC covers type and data but not the length, and the
  // length in turn counts the data alone.
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  putWord(out,
          static_cast<std::uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

// One row filtered with `filter` (0 none ... 4 Paeth) against the row above (zeros for the first).
std::vector<std::uint8_t> filteredRow(const std::uint8_t* row, const std::uint8_t* up, std::size_t bytes,
                                      int bpp, std::uint8_t filter) {
  std::vector<std::uint8_t> out{filter};
  for (std::size_t i = 0; i < bytes; ++i) {
    // a is the byte to the left, b the one above, c the one above left. Left means one whole pixel
    // back, `bpp` bytes, so that red is predicted from red. Neighbours outside the picture count
    // as zero.
    const int a = i >= static_cast<std::size_t>(bpp) ? row[i - bpp] : 0, b = up ? up[i] : 0,
              c = up && i >= static_cast<std::size_t>(bpp) ? up[i - bpp] : 0;
    // Paeth takes whichever neighbour is closest to a + b - c, with ties going to a, then b. For a
    // = 50, b = 60, c = 40 the estimate is 70, the distances are 20, 10 and 30, and b is chosen.
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    // The average is formed in ints, so a + b may pass 255 without wrapping before it is halved.
    const int predicted[5] = {0, a, b, (a + b) / 2, pa <= pb && pa <= pc ? a : pb <= pc ? b : c};
    // Predictions come from the unfiltered rows, which is what a decoder has rebuilt by then. The
    // difference wraps modulo 256: 5 - 10 is stored as 251.
    out.push_back(static_cast<std::uint8_t>(row[i] - predicted[filter]));
  }
  return out;
}

// A picture written in strips as the asset generator writes the first frame's: strips starting
// at `starts`, each ending on a full flush, row y filtered with filterOf(y). `lie` may change the
// table written before it goes into the file.
struct StripRow {
  // One entry of the strip table: the first row of a strip and the byte in the zlib stream at
  // which its compressed data begins.
  std::uint32_t row, offset;
};
// Makes the pixels, then filters and compresses strip by strip while noting the table, and wraps
// it all in PNG chunks last. `starts` must begin with 0, rise, and stay below `height`; `channels`
// is 3 or 4.
std::vector<std::uint8_t> striped(int width, int height, int channels,
                                  const std::vector<std::uint32_t>& starts,
                                  const std::function<std::uint8_t(int)>& filterOf,
                                  const std::function<void(std::vector<StripRow>&)>& lie = {}) {
  const std::size_t rowBytes = static_cast<std::size_t>(width) * channels;
  std::vector<std::uint8_t> pixels(rowBytes * height);
  std::uint32_t seed = 11;
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    seed = seed * 1103515245u + 12345u;
    pixels[i] = static_cast<std::uint8_t>((i / channels) % 89 + ((seed >> 16) % 4 == 0 ? (seed >> 8) : 0));
  }
  if (channels == 4) {
    // Steps of 8 bytes hit the alpha of every second pixel, giving the premultiplying a wide
    // spread of values to work on.
    for (std::size_t i = 3; i < pixels.size(); i += 8) pixels[i] = static_cast<std::uint8_t>(i % 256);
  }
  z_stream z{};
  EXPECT_EQ(deflateInit(&z, 6), Z_OK);
  // deflateBound allows for a single run without flushes, so each strip gets 64 bytes more for
  // what its flush adds. The + 1 is the filter byte in front of each row.
  std::vector<std::uint8_t> stream(deflateBound(&z, static_cast<uLong>((rowBytes + 1) * height)) +
                                   64 * starts.size());
  z.next_out = stream.data();
  z.avail_out = static_cast<uInt>(stream.size());
  std::vector<StripRow> table;
  for (std::size_t k = 0; k < starts.size(); ++k) {
    // The first strip begins at 2, behind the zlib header, which is not written yet and so does
    // not show in total_out. For later strips total_out is the end of the previous flush, which is
    // where the new data starts.
    table.push_back({starts[k], k == 0 ? 2u : static_cast<std::uint32_t>(z.total_out)});
    const int end = k + 1 < starts.size() ? static_cast<int>(starts[k + 1]) : height;
    std::vector<std::uint8_t> rows;
    for (int y = static_cast<int>(starts[k]); y < end; ++y) {
      // The row above is used across strip borders too, as the format demands. A strip can be
      // undone by itself only if filterOf gives its first row a filter that does not look up.
      const auto row = filteredRow(&pixels[y * rowBytes], y > 0 ? &pixels[(y - 1) * rowBytes] : nullptr,
                                   rowBytes, channels, filterOf(y));
      rows.insert(rows.end(), row.begin(), row.end());
    }
    z.next_in = rows.data();
    z.avail_in = static_cast<uInt>(rows.size());
    // A full flush ends on a byte boundary and drops the compression history, so inflating can
    // begin afresh there. It also takes in all of `rows` before that buffer goes away. The last
    // strip finishes the stream instead, which yields Z_STREAM_END.
    EXPECT_EQ(deflate(&z, k + 1 < starts.size() ? Z_FULL_FLUSH : Z_FINISH),
              k + 1 < starts.size() ? Z_OK : Z_STREAM_END);
  }
  stream.resize(z.total_out);
  deflateEnd(&z);
  // Only the table is altered. The stream is already complete, so libpng still reads the correct
  // picture from the file.
  if (lie) lie(table);

  std::vector<std::uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<std::uint8_t> header;
  putWord(header, static_cast<std::uint32_t>(width));
  putWord(header, static_cast<std::uint32_t>(height));
  // Bit depth 8, colour type 6 for RGBA or 2 for RGB, then standard compression and filtering and
  // no interlacing.
  header.insert(header.end(), {8, static_cast<std::uint8_t>(channels == 4 ? 6 : 2), 0, 0, 0});
  putChunk(file, "IHDR", header);
  std::vector<std::uint8_t> strips;
  for (const StripRow& s : table) putWord(strips, s.row), putWord(strips, s.offset);
  // The small first letter marks the chunk as ancillary, so a reader that does not know it may
  // skip it, as libpng does.
  putChunk(file, "stRP", strips);
  putChunk(file, "IDAT", stream);
  putChunk(file, "IEND", {});
  return file;
}

TEST(PngFastPath, DecodesEveryShippedPictureToLibpngsPixels) {
  int pictures = 0;
  for (const auto& entry : std::filesystem::directory_iterator(ASSETS_DIR)) {
    if (entry.path().extension() != ".png") continue;
    SCOPED_TRACE(entry.path().filename().string());
    const auto bytes = readFile(entry.path());
    const auto image = decodePngFast(bytes);
    // Falling back to libpng counts as a failure here: a picture added in a form the quick path
    // declines breaks this test.
    ASSERT_TRUE(image) << "left to libpng";
    const auto reference = libpngRgba(bytes);
    // Compared inside EXPECT_TRUE so that a mismatch does not dump whole pictures into the log.
    EXPECT_TRUE(image->rgba == reference);
    EXPECT_TRUE(decodedInPlace(bytes, image->width, image->height) == premultipliedWords(reference));
    ++pictures;
  }
  // Without this, a folder holding no PNG would pass unnoticed.
  EXPECT_GT(pictures, 0);
}

TEST(PngFastPath, DecodesRgbAndRgbaOfAnySizeToLibpngsPixels) {
  for (const auto& [format, channels] : {std::pair{PNG_FORMAT_RGB, 3}, std::pair{PNG_FORMAT_RGBA, 4}}) {
    // A picture one pixel wide has no left neighbour in any row, and 1 x 1 has none above either,
    // so the filters run on zeros there.
    for (const auto& [width, height] : {std::pair{1, 1}, std::pair{1, 9}, std::pair{37, 23}}) {
      SCOPED_TRACE(std::to_string(channels) + " channels, " + std::to_string(width) + " x " +
                   std::to_string(height));
      const auto bytes = encoded(width, height, static_cast<int>(format), channels);
      const auto image = decodePngFast(bytes);
      ASSERT_TRUE(image);
      EXPECT_EQ(image->width, width);
      EXPECT_EQ(image->height, height);
      EXPECT_TRUE(image->rgba == libpngRgba(bytes));
      EXPECT_TRUE(decodedInPlace(bytes, width, height) == premultipliedWords(libpngRgba(bytes)));
    }
  }
}

TEST(PngFastPath, DecodesPicturesWrittenInStripsSideBySideToLibpngsPixels) {
  // Every filter inside a strip; a strip's first row only none or sub.
  const auto filters = [](const std::vector<std::uint32_t>& starts) {
    return [starts](int y) -> std::uint8_t {
      if (y == 0) return 4;  // the picture's first row reads zeros above it, whatever its filter
      // Neither of these filters reads the row above, which belongs to another strip. With strips
      // at 0, 10, 20 and 30, row 10 gets sub, while rows 11 to 14 run through filters 1 to 4.
      for (std::uint32_t s : starts)
        if (static_cast<int>(s) == y) return y % 2 == 0 ? 1 : 0;
      return static_cast<std::uint8_t>(y % 5);
    };
  };
  struct Case {
    int width, height;
    std::vector<std::uint32_t> starts;
  };
  const std::vector<Case> cases = {
      {37, 40, {0, 10, 20, 30}},        // even strips
      {5, 9, {0, 1, 2, 8}},             // strips of one row, the last of one row
      {64, 33, {0, 31}},                // two strips
      {1, 6, {0, 2, 3}},                // a pixel a row
      {300, 200, {0, 7, 90, 91, 150}},  // uneven, more rows than the noise repeats over
  };
  for (int channels : {3, 4}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(channels) + " channels, " + std::to_string(c.width) + " x " +
                   std::to_string(c.height) + ", " + std::to_string(c.starts.size()) + " strips");
      const auto bytes = striped(c.width, c.height, channels, c.starts, filters(c.starts));
      const auto reference = libpngRgba(bytes);
      // If libpng refused the file, the reference would be empty and would equal a declined
      // decode, so the comparisons below would prove nothing.
      ASSERT_FALSE(reference.empty()) << "libpng reads it as any PNG";
      EXPECT_TRUE(decodedInStrips(bytes, c.width, c.height) == premultipliedWords(reference));
      EXPECT_TRUE(decodedInPlace(bytes, c.width, c.height) == premultipliedWords(reference));
      EXPECT_TRUE(decodePngFast(bytes)->rgba == reference);
    }
  }
}

TEST(PngFastPath, DecodesAFileWhoseStripTableLiesInOneGo) {
  const int width = 23, height = 30;
  const std::vector<std::uint32_t> starts = {0, 10, 20};
  const auto noneFirst = [&](int y) -> std::uint8_t {
    return y % 10 == 0 ? 0 : static_cast<std::uint8_t>(y % 5);
  };
  using Table = std::vector<StripRow>;
  // Each case holds a name, the filters and the change to the table. The first leaves the table
  // true but lets row 10 read row 9 from the strip before. Moving t[1].row from 10 to 9 gives the
  // middle strip eleven rows where its data holds ten.
  const std::vector<std::tuple<const char*, std::function<std::uint8_t(int)>, std::function<void(Table&)>>>
      cases = {
          {"a strip's first row reads the row above",
           [](int y) -> std::uint8_t { return y == 0 ? 0 : 2; },
           {}},
          {"an offset inside a strip", noneFirst, [](Table& t) { t[1].offset += 1; }},
          {"an offset of the strip after", noneFirst, [](Table& t) { t[1].offset = t[2].offset; }},
          {"a strip given a row too many", noneFirst, [](Table& t) { t[1].row -= 1; }},
          {"the first strip not at the start", noneFirst, [](Table& t) { t[0].offset = 3; }},
          {"rows out of order", noneFirst, [](Table& t) { std::swap(t[1].row, t[2].row); }},
          {"a row past the picture", noneFirst, [](Table& t) { t[2].row = height; }},
          {"one strip alone", noneFirst, [](Table& t) { t.resize(1); }},
          {"an offset past the stream", noneFirst, [](Table& t) { t[2].offset = 1u << 30; }},
      };
  for (int channels : {3, 4}) {
    for (const auto& [what, filterOf, lie] : cases) {
      SCOPED_TRACE(std::string(what) + ", " + std::to_string(channels) + " channels");
      const auto bytes = striped(width, height, channels, starts, filterOf, lie);
      const auto reference = libpngRgba(bytes);
      ASSERT_FALSE(reference.empty());
      // Strips alone must decline, yet the general entry has to deliver the right picture by
      // decoding the stream in one go, without relying on anything a failed attempt may have left
      // in the shared buffer.
      EXPECT_TRUE(decodedInStrips(bytes, width, height).empty());
      EXPECT_TRUE(decodedInPlace(bytes, width, height) == premultipliedWords(reference));
    }
  }
  EXPECT_TRUE(decodedInStrips(encoded(8, 8, PNG_FORMAT_RGBA, 4), 8, 8).empty()) << "no strip table";
}

TEST(PngFastPath, LeavesOtherKindsAndUnsoundFilesToLibpng) {
  const std::string images = std::string(TEST_DATA_DIR) + "/images/";
  const auto sound = encoded(8, 8, PNG_FORMAT_RGBA, 4);
  // Shows that the unchanged file is accepted, so the refusals of its altered copies below come
  // from the alteration.
  ASSERT_TRUE(decodePngFast(sound));
  auto badCrc = sound;
  // From the end, IEND takes 12 bytes and the CRC before it 4, so 20 back lies within the chunk's
  // data.
  badCrc[badCrc.size() - 20] ^= 0x40;  // inside the pixel data: its chunk's CRC no longer matches
  // The pixel data is complete here, but the quick path insists on the end chunk as well.
  const std::vector<std::uint8_t> noEnd(sound.begin(), sound.end() - 12);
  const std::vector<std::uint8_t> cut(sound.begin(), sound.begin() + 40);
  const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> cases = {
      {"16 bits a channel", readFile(images + "rgba16.png")},
      {"a palette with transparency", readFile(images + "palette_trns.png")},
      {"interlaced grey", readFile(images + "grey2_interlaced.png")},
      {"a wrong CRC", badCrc},
      {"no end chunk", noEnd},
      {"cut inside a chunk", cut},
      {"no PNG at all", {'G', 'I', 'F', '8'}},
  };
  for (const auto& [what, bytes] : cases) {
    EXPECT_FALSE(decodePngFast(bytes)) << what;
    EXPECT_TRUE(decodedInPlace(bytes, 8, 8).empty()) << what;
  }
  // Straight into a texture, the file must be of the texture's size.
  EXPECT_TRUE(decodedInPlace(sound, 8, 7).empty());
  EXPECT_TRUE(decodedInPlace(sound, 9, 8).empty());
  // 64 words hold exactly the 256 bytes of pixels. The filtered rows take 8 * (1 + 32) = 264, so
  // the call must refuse rather than write past the end.
  std::vector<std::uint32_t> small(8 * 8);
  EXPECT_FALSE(decodePngFastPremultiplied(sound, 8, 8, small)) << "no room for the filter bytes";
}

}  // namespace
}  // namespace eng
