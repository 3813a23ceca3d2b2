// Premultiplying when a picture is made, and un-premultiplying when it is saved.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/image/Image.h"
#include "engine/texture/Texture.h"

namespace eng {
namespace {

Image onePixel(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  return {1, 1, {r, g, b, a}};
}

TEST(Texture, PremultipliesIntoNativeArgbOnceWhenMadeFromAnImage) {
  struct Case {
    Image image;
    std::uint32_t argb;
  };
  // Each colour becomes colour * alpha / 255. Alpha 51 is a fifth of 255, so 10, 20, 30 become 2,
  // 4, 6 under alpha 0x33; alpha 1 leaves 255 as 1, and alpha 0 wipes the colour out.
  const std::vector<Case> cases = {
      {onePixel(255, 128, 0, 255), 0xffff8000u}, {onePixel(255, 255, 255, 128), 0x80808080u},
      {onePixel(200, 100, 50, 0), 0x00000000u},  {onePixel(255, 0, 255, 1), 0x01010001u},
      {onePixel(10, 20, 30, 51), 0x33020406u},
  };
  for (const Case& c : cases) {
    auto texture = Texture::fromImage(c.image, "px");
    ASSERT_EQ(texture->width(), 1);
    EXPECT_EQ(texture->pixels()[0], c.argb)
        << std::hex << "got 0x" << texture->pixels()[0] << " want 0x" << c.argb;
  }
}

TEST(Texture, ComesBackFromToImageWithinRoundingOfWhatWentIn) {
  // One pixel for each alpha from 0 to 255. Red runs the other way, so the faintest pixels carry
  // the strongest red, where rounding has the least to work with.
  Image image{256, 1, {}};
  for (int a = 0; a < 256; ++a) {
    image.rgba.insert(image.rgba.end(),
                      {static_cast<std::uint8_t>(255 - a), 77, 255, static_cast<std::uint8_t>(a)});
  }
  const Image back = Texture::fromImage(image, "ramp")->toImage();
  ASSERT_EQ(back.width, 256);
  ASSERT_EQ(back.rgba.size(), image.rgba.size());
  for (int a = 0; a < 256; ++a) {
    const std::uint8_t* in = &image.rgba[a * 4];
    const std::uint8_t* out = &back.rgba[a * 4];
    ASSERT_EQ(out[3], a);
    // No colour survives alpha 0, and the tolerance below divides by a, so this case has to leave
    // the loop first.
    if (a == 0) {
      EXPECT_EQ(out[0] | out[1] | out[2], 0) << "fully transparent comes back as transparent black";
      continue;
    }
    // Premultiplied storage keeps about a steps per channel; error shrinks as alpha grows.
    const int tolerance = (255 + a - 1) / a / 2 + 1;
    // The tolerance is half of 255 / a rounded up, plus one: alpha 100 gives 3, then 1 + 1 = 2,
    // and alpha 1 gives 127 + 1 = 128. Opaque pixels must come back exactly.
    for (int c = 0; c < 3; ++c) {
      EXPECT_LE(std::abs(out[c] - in[c]), a == 255 ? 0 : tolerance) << "alpha " << a << " channel " << c;
    }
  }
}

TEST(Texture, MakesAnEmptyPictureFromAnImageWhosePixelsDoNotMatchItsSize) {
  // A 4 x 4 picture needs 64 bytes and this one has 7. The name is kept although the size falls to
  // nothing.
  auto texture = Texture::fromImage(Image{4, 4, std::vector<std::uint8_t>(7)}, "bad");
  EXPECT_EQ(texture->width(), 0);
  EXPECT_EQ(texture->height(), 0);
  EXPECT_EQ(texture->name(), "bad");
  // The last pair is refused for both sides together: 16384 x 16384 at four bytes a pixel would
  // take a whole gibibyte.
  for (auto [w, h] : {std::pair{-1, 5}, std::pair{20000, 1}, std::pair{16384, 16384}}) {
    Texture refused(w, h, "huge");
    EXPECT_EQ(refused.width(), 0) << w << " x " << h;
    EXPECT_EQ(refused.height(), 0) << w << " x " << h;
  }
  Texture blank(3, 2);
  // Index 5 is the last of the 3 x 2 pixels, and the stride counts bytes, 3 * 4 = 12.
  EXPECT_EQ(blank.pixels()[5], 0u);
  EXPECT_EQ(blank.stride(), 12);
}

}  // namespace
}  // namespace eng
