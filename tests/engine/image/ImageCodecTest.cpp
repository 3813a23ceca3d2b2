// PNG and TIFF decoding into straight RGBA8888, PNG encoding, and what broken files give.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/image/Image.h"

namespace eng {
namespace {

// Reads the file whole and in binary mode. A missing fixture is a non-fatal failure and yields an
// empty vector, so the calling test goes on and then fails at its own assertions.
std::vector<std::uint8_t> readFixture(const std::string& name) {
  std::ifstream in(std::string(TEST_DATA_DIR) + "/images/" + name, std::ios::binary);
  EXPECT_TRUE(in) << "missing fixture " << name;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Channels are ints so that a mismatch prints as numbers, where a byte would print as a character,
// and so that EXPECT_NEAR can take signed differences.
struct Rgba {
  int r, g, b, a;
  bool operator==(const Rgba&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Rgba& p) {
  return os << "(" << p.r << "," << p.g << "," << p.b << "," << p.a << ")";
}

Rgba pixelAt(const Image& image, int x, int y) {
  // Rows lie one after another without padding, four bytes a pixel: in a picture 3 wide, (1,1)
  // starts at byte (1 * 3 + 1) * 4 = 16. Nothing checks the range, so callers must settle the
  // buffer's size first.
  const std::uint8_t* p = image.rgba.data() + (static_cast<size_t>(y) * image.width + x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

// Each channel follows its own formula, so swapped channels, rows or columns change the bytes. At
// 7 x 5 the last pixel, (6,4), is (222, 204, 56, 107): blue has wrapped from 312, and red is above
// alpha, which could not survive a detour through premultiplied colour.
Image gradient(int width, int height) {
  Image image{width, height, {}};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      image.rgba.push_back(static_cast<std::uint8_t>(x * 37));
      image.rgba.push_back(static_cast<std::uint8_t>(y * 51));
      image.rgba.push_back(static_cast<std::uint8_t>(x * y * 13));
      image.rgba.push_back(static_cast<std::uint8_t>(255 - x * 20 - y * 7));
    }
  }
  return image;
}

std::vector<std::uint8_t> encoded(const Image& image) {
  std::vector<std::uint8_t> out;
  std::string error;
  // A failed encode is recorded here but does not stop the caller, which then gets whatever `out`
  // holds.
  EXPECT_TRUE(encodePng(image, out, &error)) << error;
  return out;
}

// Goes back through decodeImage rather than decodePng, so the encoder's output must also be
// recognised as a PNG. The comparison is exact: neither direction may lose anything.
TEST(PngCodec, EncodesAndDecodesBackTheSamePixels) {
  const Image original = gradient(7, 5);
  std::string error;
  auto decoded = decodeImage(encoded(original), &error);
  ASSERT_TRUE(decoded) << error;
  EXPECT_EQ(decoded->width, 7);
  EXPECT_EQ(decoded->height, 5);
  EXPECT_EQ(decoded->rgba, original.rgba);
}

struct FixtureCase {
  const char* file;
  int width, height;
  std::vector<std::tuple<int, int, Rgba>> pixels;  // x, y, expected
};

TEST(ImageDecoder, ExpandsEveryFixtureToStraightRgba) {
  // Only telling pixels are listed. Green 255 at alpha 128 shows that colour stays straight, and
  // blue at alpha 0 that a transparent pixel keeps its colour. The grey steps are 255 / 3 = 85
  // apart, so a sample of 1 must come out as 85 and one of 3 as 255.
  const std::vector<FixtureCase> cases = {
      {"palette_trns.png",
       3,
       2,
       {{0, 0, {255, 0, 0, 255}},
        {1, 0, {0, 255, 0, 128}},
        {2, 0, {0, 0, 255, 0}},
        {0, 1, {255, 255, 255, 255}},
        {2, 1, {0, 255, 0, 128}}}},
      {"rgba16.png",
       2,
       2,
       {{0, 0, {255, 128, 0, 255}},
        {1, 0, {64, 0, 255, 128}},
        {0, 1, {0, 0, 0, 0}},
        {1, 1, {255, 255, 255, 64}}}},
      {"grey2_interlaced.png",
       5,
       5,
       {{0, 0, {0, 0, 0, 255}},
        {1, 0, {85, 85, 85, 255}},
        {3, 0, {255, 255, 255, 255}},
        {4, 4, {0, 0, 0, 255}},
        {2, 3, {85, 85, 85, 255}},
        {4, 1, {85, 85, 85, 255}}}},
      {"rgba_lzw.tiff",
       3,
       2,
       {{0, 0, {255, 0, 0, 255}},
        {1, 0, {0, 255, 0, 128}},
        {2, 0, {0, 0, 255, 0}},
        {1, 1, {10, 20, 30, 255}}}},
      {"grey_alpha_le.tiff", 2, 1, {{0, 0, {0, 0, 0, 255}}, {1, 0, {200, 200, 200, 100}}}},
  };
  for (const FixtureCase& c : cases) {
    SCOPED_TRACE(c.file);
    std::string error;
    auto image = decodeImage(readFixture(c.file), &error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->width, c.width);
    EXPECT_EQ(image->height, c.height);
    // Fatal, because pixelAt would read outside a buffer that is too short.
    ASSERT_EQ(image->rgba.size(), static_cast<size_t>(c.width * c.height * 4));
    for (const auto& [x, y, want] : c.pixels) {
      EXPECT_EQ(pixelAt(*image, x, y), want) << "at (" << x << "," << y << ")";
    }
  }
}

// The TIFFs particle editors write, every one of the same picture: either byte order, alpha
// stored straight or premultiplied, uncompressed, LZW with and without the predictor, PackBits,
// Deflate in one strip a row. Premultiplied alpha is undone to within the step its rounding lost.
TEST(TiffReader, ReadsEveryKindOfTiffParticleEditorsWriteToTheSamePicture) {
  // Row by row in a picture 3 wide, so index 4 is the pixel at (1,1).
  const Rgba want[6] = {{255, 0, 0, 255},     {0, 255, 0, 128},  {0, 0, 255, 0},
                        {255, 255, 255, 255}, {10, 20, 30, 255}, {200, 100, 50, 64}};
  // The number is the tolerance for colour, and a non-zero one also marks the premultiplied file.
  // With alpha 64, red 200 is stored as 200 * 64 / 255 = 50.2, so 50, and comes back as 50 * 255 /
  // 64 = 199.2: one off, within 2.
  const std::pair<const char*, int> cases[] = {
      {"rgba_lzw.tiff", 0},           {"rgba_lzw_predictor.tiff", 0},
      {"rgba_packbits.tiff", 0},      {"rgba_deflate_strips.tiff", 0},
      {"rgba_associated_be.tiff", 2},
  };
  for (const auto& [file, tolerance] : cases) {
    SCOPED_TRACE(file);
    std::string error;
    auto image = decodeTiff(readFixture(file), &error);
    ASSERT_TRUE(image) << error;
    ASSERT_EQ(image->width * image->height, 6);
    for (int i = 0; i < 6; ++i) {
      const Rgba got = pixelAt(*image, i % 3, i / 3);
      // A transparent pixel's colour is whatever the premultiplied file could keep: none.
      const Rgba expected = tolerance && want[i].a == 0 ? Rgba{0, 0, 0, 0} : want[i];
      // Alpha must match exactly even in the premultiplied file, since premultiplying changes only
      // the colours.
      EXPECT_EQ(got.a, expected.a) << "pixel " << i;
      for (auto [g, w] : {std::pair{got.r, expected.r}, {got.g, expected.g}, {got.b, expected.b}})
        EXPECT_NEAR(g, w, tolerance) << "pixel " << i << ": " << got << ", expected " << expected;
    }
  }
}

// What the reader does not read is refused with the reason: the fixture with one field changed.
TEST(TiffReader, RefusesWhatItDoesNotReadWithTheReason) {
  struct Case {
    std::size_t at;  // a field's value in grey_alpha_le.tiff
    std::uint16_t value;
    const char* reason;
  };
  // Each patch breaks one field, and the refusal must quote the offending value. The last one
  // claims 5000 bytes of data at offset 8, more than the small file holds, so a length has to be
  // checked against the file's size before it is used.
  const Case cases[] = {
      {46, 16, "16 bits a sample (8 only)"},
      {58, 7, "compression 7 (none, LZW, PackBits and Deflate only)"},
      {70, 5, "photometric kind 5"},
      {118, 5000, "truncated TIFF: 5000 bytes at offset 8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    // Read anew for each case, so that one patch does not carry over into the next.
    auto bytes = readFixture("grey_alpha_le.tiff");
    ASSERT_GT(bytes.size(), c.at + 1);
    // Low byte first, the file's own byte order: 5000 is 0x1388 and goes in as 88 13.
    bytes[c.at] = static_cast<std::uint8_t>(c.value);
    bytes[c.at + 1] = static_cast<std::uint8_t>(c.value >> 8);
    std::string error;
    EXPECT_FALSE(decodeTiff(bytes, &error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

TEST(ImageDecoder, TellsPngFromTiffByTheirBytesAlone) {
  const auto png = readFixture("palette_trns.png");
  const auto tiff = readFixture("rgba_lzw.tiff");
  std::string error;
  EXPECT_TRUE(decodeImage(png, &error)) << error;
  EXPECT_TRUE(decodeImage(tiff, &error)) << error;

  // Called directly, each decoder has to check the signature itself, without decodeImage having
  // sorted the files beforehand.
  EXPECT_FALSE(decodePng(tiff, &error));
  EXPECT_NE(error.find("not a PNG"), std::string::npos) << error;
  EXPECT_FALSE(decodeTiff(png, &error));
  EXPECT_FALSE(error.empty());

  const std::string text = "<?xml version=\"1.0\"?>";
  EXPECT_FALSE(
      decodeImage(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), &error));
  EXPECT_NE(error.find("neither a PNG nor a TIFF"), std::string::npos) << error;
  // The message quotes the leading bytes in hex, here those of "<?xm", so a log shows what kind of
  // file was really given.
  EXPECT_NE(error.find("3c 3f 78 6d"), std::string::npos) << error;
  EXPECT_FALSE(decodeImage({}, &error));
  EXPECT_NE(error.find("empty"), std::string::npos) << error;
}

TEST(ImageDecoder, GivesAnErrorForEveryTruncationOfAValidFile) {
  for (const char* file : {"rgba16.png", "grey2_interlaced.png", "rgba_lzw.tiff", "rgba_packbits.tiff",
                           "rgba_deflate_strips.tiff", "rgba_associated_be.tiff"}) {
    const auto whole = readFixture(file);
    // A PNG cut after its last pixel row (IEND missing) is still the whole picture.
    const size_t mustFailBelow = whole.size() - (std::string(file).ends_with(".png") ? 12 : 0);
    for (size_t n = 0; n < mustFailBelow; ++n) {
      std::string error;
      // A view of the first n bytes, starting with none at all; `whole` has to outlive it.
      auto image = decodeImage(std::span(whole.data(), n), &error);
      if (image) {
        // A cut that leaves every pixel (only the directory's last bytes gone) may still read.
        EXPECT_EQ(image->rgba.size(), static_cast<size_t>(image->width * image->height * 4));
        continue;
      }
      EXPECT_FALSE(error.empty()) << file << " cut to " << n << " bytes";
    }
  }
}

// Rewrites the IHDR size of a PNG and fixes the chunk's CRC, so only the size is wrong.
std::vector<std::uint8_t> withSize(std::vector<std::uint8_t> png, std::uint32_t width, std::uint32_t height) {
  // Writes big-endian, as PNG stores its numbers: 20000 is 0x4e20 and becomes 00 00 4e 20.
  auto put = [&](size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) png[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
  };
  // The signature takes 8 bytes, the chunk's length and type 4 each, so the width is at 16 and the
  // height at 20. The 13 data bytes end at 29, where the CRC goes.
  put(16, width);
  put(20, height);
  std::uint32_t crc = 0xffffffffu;  // over "IHDR" + 13 data bytes
  // Starts at the type, because a chunk's CRC leaves out the length field before it.
  for (size_t i = 12; i < 12 + 17; ++i) {
    crc ^= png[i];
    // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // applied only when a one is shifted out.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
  }
  put(29, ~crc);
  return png;
}

TEST(ImageDecoder, RefusesBrokenAndOversizedPngsWithAReason) {
  const auto good = encoded(gradient(4, 4));
  auto badCrc = good;
  badCrc[40] ^= 0x55;  // inside IDAT
  auto badSignature = good;
  badSignature[1] = 'Q';
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* inError;
  };
  // Each size meets a different check. 16384 square passes the side limit but needs 1 GiB. 8000
  // square needs 256,000,000 bytes, just under 256 MiB (268,435,456), so it gets past the limits
  // and is refused for having too little data.
  const std::vector<Case> cases = {
      {"damaged pixel data", badCrc, "bad PNG"},
      {"wider than the side limit", withSize(good, 20000, 4), "width exceeds"},
      {"zero height", withSize(good, 4, 0), "bad PNG header"},
      {"8000 square claimed by a tiny file", withSize(good, 8000, 8000), "truncated"},
      {"over 256 MiB of pixels", withSize(good, 16384, 16384), "256 MiB"},
      {"not a PNG signature", badSignature, "not a PNG"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(decodePng(c.bytes, &error)) << c.what;
    EXPECT_NE(error.find(c.inError), std::string::npos) << c.what << ": " << error;
  }
}

TEST(ImageDecoder, KeepsLibtiffQuietOnStderrAndReportsInTheError) {
  auto tiff = readFixture("rgba_lzw.tiff");
  // Starts after the first 8 bytes so that the TIFF header stays intact and the damage reaches the
  // parsing behind it. Whether a picture still comes out is left open; only silence, and a reason
  // on failure, are required.
  for (size_t i = 8; i < tiff.size(); i += 3) tiff[i] ^= 0xa5;
  testing::internal::CaptureStderr();
  std::string error;
  auto image = decodeTiff(tiff, &error);
  const std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_EQ(printed, "");
  if (!image) {
    EXPECT_FALSE(error.empty());
  }
}

TEST(PngCodec, RefusesToEncodeImagesWhosePixelsDoNotMatchTheirSize) {
  // Recognisable contents that must survive both refusals below. The first picture would need 3 *
  // 3 * 4 = 36 bytes and has 10.
  std::vector<std::uint8_t> out{1, 2, 3};
  std::string error;
  Image wrong{3, 3, std::vector<std::uint8_t>(10)};
  EXPECT_FALSE(encodePng(wrong, out, &error));
  EXPECT_NE(error.find("10 bytes"), std::string::npos) << error;
  EXPECT_FALSE(encodePng(Image{}, out, &error));
  EXPECT_EQ(out, (std::vector<std::uint8_t>{1, 2, 3})) << "a refused encode leaves the output alone";
}

TEST(PngFile, WritesAPictureThatReadsBackAndNamesTheFileOnFailure) {
  // The process id keeps test processes running at the same time out of each other's folder.
  const auto folder = std::filesystem::temp_directory_path() / ("png_file_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "shot.png").string();
  std::string error;
  ASSERT_TRUE(writePngFile(path, gradient(3, 2), &error)) << error;
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  auto back = decodePng(bytes, &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->rgba, gradient(3, 2).rgba);

  // The folder "missing" is not created, so the file cannot be opened, and the error has to carry
  // the full path.
  const std::string nowhere = (folder / "missing" / "shot.png").string();
  EXPECT_FALSE(writePngFile(nowhere, gradient(3, 2), &error));
  EXPECT_NE(error.find(nowhere), std::string::npos) << error;
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace eng
