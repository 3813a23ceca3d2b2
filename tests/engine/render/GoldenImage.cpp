/*
 * Compares a rendered picture with a reference pixel by pixel and leaves evidence on disk when
 * they differ. matchesGolden finds the reference from the name, then either overwrites it or
 * decodes it and hands it to matchesPicture, which does the comparing. Apart from a failed update,
 * every failure passes through keepFailure, whose list of saved files ends the assertion message.
 * Trouble while saving those files is added to the message and does not hide the original failure.
 */
#include "tests/engine/render/GoldenImage.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace eng::testing {

namespace {

namespace fs = std::filesystem;

std::string goldenPath(const std::string& name) {
  return std::string(TEST_DATA_DIR) + "/golden/" + name + ".png";
}

// On failure the reason goes into `say`, so a caller lists a path only when its file was written.
bool writeOrSay(const std::string& path, const Image& image, std::ostream& say) {
  std::string error;
  if (writePngFile(path, image, &error)) return true;
  say << " (could not write " << path << ": " << error << ")";
  return false;
}

// `diff` is null when no pixels were compared: the reference is missing, does not decode or has
// another size.
std::string keepFailure(const std::string& name, const Image& actual, const Image* diff,
                        const std::string& reference) {
  std::ostringstream say;
  std::error_code ec;
  const fs::path dir = fs::current_path() / "golden-failures";
  fs::create_directories(dir, ec);
  const std::string actualPath = (dir / (name + ".actual.png")).string();
  if (writeOrSay(actualPath, actual, say)) say << "\n  actual: " << actualPath;
  if (diff) {
    const std::string diffPath = (dir / (name + ".diff.png")).string();
    if (writeOrSay(diffPath, *diff, say)) say << "\n  diff:   " << diffPath;
  }
  say << "\n  reference: " << reference;
  return say.str();
}

std::string rewrites(const std::string& name) {
  return goldenPath(name) + "\n  (UPDATE_GOLDEN=1 rewrites the reference)";
}

}  // namespace

::testing::AssertionResult matchesGolden(const Image& actual, const std::string& name,
                                         GoldenTolerance tolerance) {
  const std::string path = goldenPath(name);
  const char* update = std::getenv("UPDATE_GOLDEN");
  // Just the value 1 updates; UPDATE_GOLDEN=0 or UPDATE_GOLDEN=yes still compares.
  if (update && std::string(update) == "1") {
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    std::ostringstream say;
    if (!writeOrSay(path, actual, say)) return ::testing::AssertionFailure() << say.str();
    std::cout << "[ golden ] wrote " << path << "\n";
    return ::testing::AssertionSuccess();
  }

  std::ifstream in(path, std::ios::binary);
  if (!in) {
    return ::testing::AssertionFailure()
           << "no reference picture " << path << keepFailure(name, actual, nullptr, rewrites(name));
  }
  // The extra parentheses around the first argument keep this from being parsed as a function
  // declaration.
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
  std::string error;
  const std::optional<Image> expected = decodePng(bytes, &error);
  if (!expected) {
    return ::testing::AssertionFailure() << "reference " << path << " does not decode: " << error
                                         << keepFailure(name, actual, nullptr, rewrites(name));
  }
  return matchesPicture(actual, *expected, name, rewrites(name), tolerance);
}

::testing::AssertionResult matchesPicture(const Image& actual, const Image& expectedImage,
                                          const std::string& name, const std::string& reference,
                                          GoldenTolerance tolerance) {
  const Image* expected = &expectedImage;
  // The loop below uses one index for both pictures, so unequal sizes must end here or it would
  // read the wrong pixels or run past a buffer.
  if (expected->width != actual.width || expected->height != actual.height) {
    return ::testing::AssertionFailure()
           << "size " << actual.width << " x " << actual.height << " differs from the " << expected->width
           << " x " << expected->height << " of the reference"
           << keepFailure(name, actual, nullptr, reference);
  }

  Image diff = *expected;
  std::size_t bad = 0;
  int worst = 0, worstX = 0, worstY = 0;
  const std::size_t count = static_cast<std::size_t>(actual.width) * static_cast<std::size_t>(actual.height);
  for (std::size_t i = 0; i < count; ++i) {
    int d = 0;
    // The largest difference of the four channels, alpha included, decides for the pixel. The
    // bytes are promoted to int, so the subtraction may go negative before abs.
    for (int c = 0; c < 4; ++c) d = std::max(d, std::abs(actual.rgba[i * 4 + c] - expected->rgba[i * 4 + c]));
    std::uint8_t* out = &diff.rgba[i * 4];
    if (d > tolerance.channel) {
      ++bad;
      out[0] = 255, out[1] = 0, out[2] = 0, out[3] = 255;
    } else {
      const int grey = (out[0] + out[1] + out[2]) / 3;
      // Squeezes the reference into 128..191 (black gives 128, white 128 + 63), pale enough for
      // the red pixels to stand out.
      out[0] = out[1] = out[2] = static_cast<std::uint8_t>(128 + grey / 4);
      out[3] = 255;
    }
    // Tracked even within the tolerance; on a tie the first pixel in row order stays.
    if (d > worst) {
      worst = d;
      worstX = static_cast<int>(i % static_cast<std::size_t>(actual.width));
      worstY = static_cast<int>(i / static_cast<std::size_t>(actual.width));
    }
  }
  // Rounds down: at 160 x 120 the default share gives 38.4, so 38 differing pixels pass and 39
  // fail.
  const auto allowed = static_cast<std::size_t>(tolerance.pixelShare * static_cast<double>(count));
  if (bad > allowed) {
    return ::testing::AssertionFailure()
           << bad << " of " << count << " pixels differ by more than " << tolerance.channel << " (allowed "
           << allowed << "); the worst by " << worst << " at (" << worstX << ", " << worstY << ")"
           << keepFailure(name, actual, &diff, reference);
  }
  return ::testing::AssertionSuccess();
}

}  // namespace eng::testing
