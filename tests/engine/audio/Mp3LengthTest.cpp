// The length of an MP3 read from its frame headers: the game's own sounds, a stream made long by
// repeating its frames, tags before and after, and bytes that are no sound at all.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/Mp3Length.h"

namespace eng {
namespace {

std::vector<std::uint8_t> asset(const std::string& name) {
  std::ifstream in(std::string(ASSETS_DIR) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Mp3Length, ReadsTheLengthOfTheGamesSoundsFromTheirFrames) {
  // name, seconds as a decoder measures them (ffprobe), give or take one frame
  const std::pair<const char*, double> sounds[] = {
      {"GlanderSound.mp3", 2.064}, {"TapSound.mp3", 0.157}, {"Cooking_BG.mp3", 24.059}};
  for (const auto& [name, seconds] : sounds) {
    SCOPED_TRACE(name);
    const auto length = readMp3Length(asset(name));
    ASSERT_TRUE(length.has_value());
    EXPECT_NEAR(length->seconds, seconds, 0.07);
  }
}

TEST(Mp3Length, CountsEveryFramePastTagsAndStraysSoALongStreamCannotHide) {
  const std::vector<std::uint8_t> one = asset("GlanderSound.mp3");
  const double once = readMp3Length(one)->seconds;
  std::vector<std::uint8_t> many;
  // A tag at the start (ten bytes of header, 20 of body), forty copies with stray bytes between,
  // a tag at the end.
  const std::uint8_t id3[10] = {'I', 'D', '3', 4, 0, 0, 0, 0, 0, 20};
  many.insert(many.end(), std::begin(id3), std::end(id3));
  many.insert(many.end(), 20, 0xff);
  for (int i = 0; i < 40; ++i) {
    many.insert(many.end(), one.begin(), one.end());
    many.insert(many.end(), {0x00, 0xff, 0xe3, 0x12});  // a false sync: no frame follows it
  }
  std::vector<std::uint8_t> tag(128, ' ');
  tag[0] = 'T', tag[1] = 'A', tag[2] = 'G';
  many.insert(many.end(), tag.begin(), tag.end());
  const auto length = readMp3Length(many);
  ASSERT_TRUE(length.has_value());
  EXPECT_NEAR(length->seconds, 40 * once, 0.01);
}

TEST(Mp3Length, FindsNoFrameInWhatIsNoSound) {
  const std::vector<std::vector<std::uint8_t>> cases = {{},
                                                        {0xff},
                                                        {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'},
                                                        std::vector<std::uint8_t>(5000, 0xff)};
  for (const auto& bytes : cases) EXPECT_FALSE(readMp3Length(bytes).has_value()) << bytes.size() << " bytes";
}

}  // namespace
}  // namespace eng
