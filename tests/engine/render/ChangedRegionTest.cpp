// Redrawing only what changed: after each kind of change between two frames the picture is
// the same, byte for byte, as a full redraw of the second frame, the redrawn rectangles reach
// the change, and a corner where nothing changed is not redrawn.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/render/Backdrop.h"
#include "engine/render/SoftwareRenderer.h"
#include "tests/engine/render/PixelTestUtil.h"
#include "tests/engine/render/TestPictures.h"

namespace eng {
namespace {

using testing::quadOf;
using testing::solidTexture;
using testing::topLeftAt;

constexpr int kWidth = 160, kHeight = 96;
// Far from everything the frames below change.
constexpr PixelBox kQuietCorner{128, 64, 160, 96};
const std::vector<PixelBox> kWhole = {PixelBox{0, 0, kWidth, kHeight}};

// What one frame shows: a background, a soft dot, a turned card over it, a colour fill, and
// now and then a second dot.
struct Frame {
  float dotX = 12.0f;
  float dotOpacity = 1.0f;
  bool otherDotPicture = false;
  bool cardFirst = false;  // the card under the dot instead of over it
  float cardTurn = 0.5f;   // radians
  bool secondDot = false;
  bool cleared = true;
  float backgroundOpacity = 0.9f;
};

struct Pictures {
  std::shared_ptr<Texture> background = testing::cardPicture(kWidth, kHeight);
  std::shared_ptr<Texture> dot = testing::dotPicture(20);
  std::shared_ptr<Texture> otherDot = solidTexture(20, 20, 0x80402010u);
  std::shared_ptr<Texture> card = testing::cardPicture(24, 14);
};

void draw(SoftwareRenderer& r, const Pictures& p, const Frame& f) {
  if (f.cleared) r.clear({0, 0, 0, 1});
  r.drawTexture(quadOf(p.background, topLeftAt(0, 0, kHeight), f.backgroundOpacity));
  const float c = std::cos(f.cardTurn), s = std::sin(f.cardTurn);
  const TextureQuad card = quadOf(p.card, {c, s, s, -c, 30.0f, 30.0f});
  const TextureQuad dot =
      quadOf(f.otherDotPicture ? p.otherDot : p.dot, topLeftAt(f.dotX, 14, 20), f.dotOpacity);
  if (f.cardFirst) r.drawTexture(card);
  TextureQuad additive = dot;
  additive.blend = BlendFunc::additive();
  r.drawTexture(additive);
  if (!f.cardFirst) r.drawTexture(card);
  r.fillRect(Rect(0, 0, 10, 6), topLeftAt(50, 8, 6), {0.2f, 0.4f, 1.0f, 0.5f});
  if (f.secondDot) r.drawTexture(quadOf(p.dot, topLeftAt(70, 40, 20)));
  r.flush();
}

bool samePixels(SoftwareRenderer& a, SoftwareRenderer& b) {
  return std::memcmp(a.frame().pixels(), b.frame().pixels(),
                     static_cast<std::size_t>(kWidth) * kHeight * 4) == 0;
}

bool covers(const std::vector<PixelBox>& rects, int x, int y) {
  for (const PixelBox& r : rects) {
    if (x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1) return true;
  }
  return false;
}

bool meets(const std::vector<PixelBox>& rects, const PixelBox& box) {
  for (const PixelBox& r : rects) {
    if (!r.intersect(box).isEmpty()) return true;
  }
  return false;
}

struct Change {
  const char* what;
  Frame second;
  int x, y;  // a pixel the change alters
};

TEST(ChangedRegions, EachKindOfChangeRedrawsItsRegionOnlyAndMatchesAFullRedraw) {
  Frame moved, faded, otherPicture, reordered, turned, added;
  moved.dotX = 15.0f;
  faded.dotOpacity = 0.5f;
  otherPicture.otherDotPicture = true;
  reordered.cardFirst = true;
  turned.cardTurn = 0.6f;
  added.secondDot = true;
  const std::vector<Change> changes = {
      {"moved", moved, 14, 24},         {"faded", faded, 22, 24},   {"other picture", otherPicture, 22, 24},
      {"reordered", reordered, 31, 26}, {"turned", turned, 44, 30}, {"added", added, 80, 50},
  };
  for (int threads : {1, 3}) {
    for (const Change& change : changes) {
      SCOPED_TRACE(std::string(change.what) + " on " + std::to_string(threads) + " threads");
      Pictures pictures;
      SoftwareRenderer changed(kWidth, kHeight, threads), full(kWidth, kHeight);
      changed.setRedrawChangedOnly(true);
      draw(changed, pictures, Frame{});
      ASSERT_EQ(changed.damage(), kWhole) << "the first is whole";
      draw(changed, pictures, change.second);
      draw(full, pictures, change.second);
      EXPECT_TRUE(samePixels(changed, full));
      EXPECT_TRUE(covers(changed.damage(), change.x, change.y));
      EXPECT_FALSE(meets(changed.damage(), kQuietCorner));

      // And back: what went away is redrawn as well.
      draw(changed, pictures, Frame{});
      draw(full, pictures, Frame{});
      EXPECT_TRUE(samePixels(changed, full));
      EXPECT_TRUE(covers(changed.damage(), change.x, change.y));
    }
  }
}

TEST(ChangedRegions, APictureWhosePixelsChangeIsRedrawnWhereverItShows) {
  Pictures pictures;
  SoftwareRenderer changed(kWidth, kHeight), full(kWidth, kHeight);
  changed.setRedrawChangedOnly(true);
  draw(changed, pictures, Frame{});
  // As a render texture does after each end(): same picture, new pixels, a new version.
  for (int i = 0; i < 24 * 14; ++i) pictures.card->pixels()[i] = 0xff204060u;
  pictures.card->markChanged();
  draw(changed, pictures, Frame{});
  draw(full, pictures, Frame{});
  EXPECT_TRUE(samePixels(changed, full));
  EXPECT_TRUE(covers(changed.damage(), 44, 30));
  EXPECT_FALSE(meets(changed.damage(), kQuietCorner));
}

// The clear and the background stay while the dot moves: they are copied from the backdrop.
// Then the background fades (the backdrop is wrong and dropped), settles again, and the dot
// stops while the card turns (the backdrop starts again with the dot in it).
TEST(ChangedRegions, FramesOverASettledBackdropMatchAFullRedrawWhileItsLayersChange) {
  for (int threads : {1, 3}) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    Pictures pictures;
    SoftwareRenderer changed(kWidth, kHeight, threads), full(kWidth, kHeight);
    changed.setRedrawChangedOnly(true);
    const int frames = 12 + Backdrop::kGrowAfterFrames;
    for (int i = 0; i < frames; ++i) {
      SCOPED_TRACE("frame " + std::to_string(i));
      Frame f;
      f.dotX = 12.0f + static_cast<float>(std::min(i, 10));
      f.backgroundOpacity = i == 5 ? 0.6f : 0.9f;
      f.cardTurn = 0.5f + (i > 10 ? 0.01f * static_cast<float>(i) : 0.0f);
      f.secondDot = i % 7 == 3;
      draw(changed, pictures, f);
      draw(full, pictures, f);
      ASSERT_TRUE(samePixels(changed, full));
      if (i == 5) {
        EXPECT_EQ(changed.damage(), kWhole) << "the faded background is redrawn everywhere";
      }
    }
    EXPECT_FALSE(meets(changed.damage(), kQuietCorner));
  }
}

TEST(ChangedRegions, ABackdropHoldsOnlyTilesDrawnWholeAndForgetsThemWhenALayerChanges) {
  Backdrop backdrop;
  ASSERT_EQ(backdrop.update(4, 100, 50, 8), 4);
  using Boxes = std::vector<PixelBox>;
  EXPECT_EQ(backdrop.missing({{0, 0, 20, 16}}), (Boxes{{0, 0, 20, 8}, {0, 8, 20, 16}}));
  // The tiles from 16 to 24 were drawn only in part: they are still missing.
  EXPECT_EQ(backdrop.missing({{0, 0, 24, 8}}), (Boxes{{16, 0, 24, 8}}));
  EXPECT_TRUE(backdrop.missing({{8, 0, 24, 8}}).empty());
  // The frame's edge cuts the last column of tiles: held all the same.
  EXPECT_EQ(backdrop.missing({{96, 48, 100, 50}}), (Boxes{{96, 48, 100, 50}}));
  EXPECT_TRUE(backdrop.missing({{96, 48, 100, 50}}).empty());
  EXPECT_EQ(backdrop.update(4, 100, 50, 8), 4);
  EXPECT_TRUE(backdrop.missing({{0, 0, 16, 8}}).empty());
  // One of its layers changed: it holds nothing, and now the three that stayed.
  EXPECT_EQ(backdrop.update(3, 100, 50, 8), 3);
  EXPECT_EQ(backdrop.missing({{0, 0, 16, 8}}), (Boxes{{0, 0, 16, 8}}));
  EXPECT_EQ(backdrop.update(Backdrop::kMinLayers - 1, 100, 50, 8), 0) << "a clear alone is cheaper drawn";
}

TEST(ChangedRegions, AnUnchangedFrameDrawsNothingAndSaysSo) {
  Pictures pictures;
  SoftwareRenderer changed(kWidth, kHeight);
  changed.setRedrawChangedOnly(true);
  draw(changed, pictures, Frame{});
  EXPECT_TRUE(changed.frameChanged());
  const std::uint64_t version = changed.frame().version();
  draw(changed, pictures, Frame{});
  EXPECT_FALSE(changed.frameChanged());
  EXPECT_TRUE(changed.damage().empty());
  EXPECT_EQ(changed.frame().version(), version) << "a host that uploads by version uploads nothing";
  // Reading the frame flushes, but nothing new was drawn: the last frame's answer stands.
  (void)changed.toImage();
  EXPECT_FALSE(changed.frameChanged());
}

TEST(ChangedRegions, AFrameThatDoesNotStartClearedIsRedrawnWhole) {
  Pictures pictures;
  SoftwareRenderer changed(kWidth, kHeight), full(kWidth, kHeight);
  changed.setRedrawChangedOnly(true);
  Frame uncleared;
  uncleared.cleared = false;
  for (int i = 0; i < 2; ++i) {
    draw(changed, pictures, uncleared);
    draw(full, pictures, uncleared);
  }
  EXPECT_EQ(changed.damage(), kWhole);
  EXPECT_TRUE(samePixels(changed, full)) << "laid over the last frame, as a full redraw does";
}

TEST(ChangedRegions, ARendererThatRedrawsEverythingReportsEveryDrawnFrameAsChanged) {
  Pictures pictures;
  SoftwareRenderer full(kWidth, kHeight);
  draw(full, pictures, Frame{});
  draw(full, pictures, Frame{});
  EXPECT_TRUE(full.frameChanged());
  EXPECT_EQ(full.damage(), kWhole);
}

}  // namespace
}  // namespace eng
