// The quick PNG path gives libpng's pixels to the byte, and leaves every file it is not sure of
// to libpng.
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/image/PngFastPath.h"

namespace eng {
namespace {

// Decodes the same PNG bytes by the quick path and by libpng and requires identical results. The
// quick path is tried in two forms: as plain RGBA bytes, and straight into a buffer of
// premultiplied 32-bit words, for which libpng's pixels are converted here as the reference.
// Inputs are the shipped pictures, pictures encoded by libpng on the spot, and files the path has
// to decline. The helpers return an empty vector for a failure or a refusal, which cannot equal a
// decoded picture.
std::vector<std::uint8_t> readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << "cannot read " << path;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// libpng's own reading of the file as straight RGBA8888.
std::vector<std::uint8_t> libpngRgba(const std::vector<std::uint8_t>& bytes) {
  // libpng's simplified interface needs the structure zeroed and its version set before the first
  // call.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return {};
  // The begin call fills in the file's own format. Setting another one afterwards asks libpng to
  // convert, and it must be set before PNG_IMAGE_SIZE, which computes the buffer from it.
  image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
  return pixels;
}

// What a texture holds: 0xAARRGGBB words, each channel c * a / 255 rounded to nearest.
std::vector<std::uint32_t> premultipliedWords(const std::vector<std::uint8_t>& rgba) {
  std::vector<std::uint32_t> words(rgba.size() / 4);
  // Adding half the divisor makes the integer division round to nearest. For c = 50 and a = 64,
  // 3200 / 255 is 12.55, and (6400 + 255) / 510 gives 13. With a = 255 the channel comes back
  // unchanged.
  auto times = [](std::uint32_t c, std::uint32_t a) { return (2 * c * a + 255) / 510; };
  for (size_t i = 0; i < words.size(); ++i) {
    const std::uint8_t* p = &rgba[i * 4];
    // Alpha is stored as it is. The scaled channels never exceed 255, so no field spills into the
    // next one.
    words[i] =
        std::uint32_t{p[3]} << 24 | times(p[0], p[3]) << 16 | times(p[1], p[3]) << 8 | times(p[2], p[3]);
  }
  return words;
}

// The same file decoded straight into a texture's words, or nothing when the path declines.
std::vector<std::uint32_t> decodedInPlace(const std::vector<std::uint8_t>& bytes, int width, int height) {
  // The size is given in bytes and rounded up to whole words. It may exceed the picture, since
  // decoding needs working room in the same buffer. The fill pattern makes words that were never
  // written stand out instead of passing for clear pixels.
  std::vector<std::uint32_t> buffer((premultipliedDecodeBytes(width, height) + 3) / 4, 0xdeadbeefu);
  if (!decodePngFastPremultiplied(bytes, width, height, buffer)) return {};
  // Cuts off the working room, so that only the picture's own words are compared.
  buffer.resize(static_cast<size_t>(width) * height);
  return buffer;
}

// Noise over a ramp, so that libpng picks every row filter somewhere in the picture.
std::vector<std::uint8_t> encoded(int width, int height, int format, int channels) {
  std::vector<std::uint8_t> pixels(static_cast<size_t>(width) * height * channels);
  // A fixed seed gives the same picture in every run, so a failure can be repeated.
  std::uint32_t seed = 7;
  for (size_t i = 0; i < pixels.size(); ++i) {
    seed = seed * 1103515245u + 12345u;
    // The ramp is the same for all channels of a pixel and restarts after 97 pixels. About one
    // byte in five also gets noise added, wrapping at 256.
    pixels[i] = static_cast<std::uint8_t>((i / channels) % 97 + ((seed >> 16) % 5 == 0 ? (seed >> 8) : 0));
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = static_cast<png_uint_32>(format);
  png_alloc_size_t size = 0;
  // With no memory given, libpng only reports how much room is needed; the second call writes the
  // file and sets the size it really used.
  EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr));
  std::vector<std::uint8_t> out(size);
  EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr));
  out.resize(size);
  return out;
}

TEST(PngFastPath, DecodesEveryShippedPictureToLibpngsPixels) {
  int pictures = 0;
  // Looks only at the folder itself, not at folders inside it.
  for (const auto& entry : std::filesystem::directory_iterator(ASSETS_DIR)) {
    if (entry.path().extension() != ".png") continue;
    SCOPED_TRACE(entry.path().filename().string());
    const auto bytes = readFile(entry.path());
    const auto image = decodePngFast(bytes);
    // Declining is a failure here, although it would be legitimate for other files: shipped
    // pictures are expected to take the quick path.
    ASSERT_TRUE(image) << "left to libpng";
    const auto reference = libpngRgba(bytes);
    EXPECT_TRUE(image->rgba == reference);
    EXPECT_TRUE(decodedInPlace(bytes, image->width, image->height) == premultipliedWords(reference));
    ++pictures;
  }
  // Without this, an empty or wrong folder would pass with nothing compared.
  EXPECT_GT(pictures, 0);
}

TEST(PngFastPath, DecodesRgbAndRgbaOfAnySizeToLibpngsPixels) {
  for (const auto& [format, channels] : {std::pair{PNG_FORMAT_RGB, 3}, std::pair{PNG_FORMAT_RGBA, 4}}) {
    // In a picture one pixel wide no pixel has a left neighbour, and a single row has none above,
    // so the row filters meet their edges. 37 x 23 gives them room in both directions.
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

TEST(PngFastPath, LeavesOtherKindsAndUnsoundFilesToLibpng) {
  const std::string images = std::string(TEST_DATA_DIR) + "/images/";
  const auto sound = encoded(8, 8, PNG_FORMAT_RGBA, 4);
  // Shows that the undamaged file is accepted, so the refusals of its damaged copies below come
  // from the damage.
  ASSERT_TRUE(decodePngFast(sound));
  auto badCrc = sound;
  // The file ends with 12 bytes of end chunk, preceded by the 4 bytes of the pixel chunk's CRC, so
  // 20 bytes back lies in that chunk's data.
  badCrc[badCrc.size() - 20] ^= 0x40;  // inside the pixel data: its chunk's CRC no longer matches
  const std::vector<std::uint8_t> noEnd(sound.begin(), sound.end() - 12);
  // Signature and header chunk take 33 bytes, so 40 leaves only 7 of the next chunk's 8 bytes of
  // length and type.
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
  // PNG puts one filter byte before each row, so the unpacked rows take 8 * 33 = 264 bytes, while
  // 64 words hold only 256.
  std::vector<std::uint32_t> small(8 * 8);
  EXPECT_FALSE(decodePngFastPremultiplied(sound, 8, 8, small)) << "no room for the filter bytes";
}

}  // namespace
}  // namespace eng
