// Pictures scaled once: frame after frame, a renderer that draws still pictures from their
// scaled copies shows the same bytes as one that scales them every frame, whatever changes
// between frames (the picture's pixels, its mapping, the screen's scale, its opacity), on one
// thread, on bands and in changed regions; the copies go when what they show changes, and
// never hold more than their budget.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/render/SoftwareRenderer.h"
#include "tests/engine/render/PixelTestUtil.h"
#include "tests/engine/render/TestPictures.h"

namespace eng {
namespace {

using testing::quadOf;
using testing::topLeftAt;

constexpr int kWidth = 150, kHeight = 90;

// One frame: a small dot that moves every frame, under an opaque background scaled over the
// whole frame (so that in changed regions only the dot's few tiles are redrawn and nothing
// settles into a backdrop), a translucent disc scaled over it, all at some screen scale.
struct Frame {
  float screen = 1.0f;       // the frame's pixels per design unit, on top of each picture's own scale
  float discX = 40.25f;      // frame pixels
  float discOpacity = 1.0f;  // a fade keeps the copy
  Color3B discTint{255, 255, 255};
  bool changeBackground = false;  // a pixel of the background's picture is changed first
};

struct Pictures {
  std::shared_ptr<Texture> background = testing::cardPicture(100, 60);
  std::shared_ptr<Texture> disc = testing::dotPicture(48);
  std::shared_ptr<Texture> dot = testing::dotPicture(8);
};

void draw(SoftwareRenderer& r, const Pictures& p, const Frame& f, int frame) {
  r.clear({0.1f, 0.2f, 0.3f, 1});
  r.drawTexture(quadOf(p.dot, topLeftAt(5.0f + static_cast<float>(frame % 100), 70, 8)));
  r.drawTexture(quadOf(p.background, topLeftAt(0, 0, 60, 1.5f * f.screen)));
  TextureQuad disc = quadOf(p.disc, topLeftAt(f.discX, 10.5f, 48, 1.3f * f.screen), f.discOpacity);
  disc.tint = f.discTint;
  r.drawTexture(disc);
  r.flush();
}

struct Setup {
  const char* name;
  int threads;
  bool changedOnly;
};

class ScaledCopy : public ::testing::TestWithParam<Setup> {};

TEST_P(ScaledCopy, StillPicturesDrawnFromTheirCopiesShowTheSameBytesAndGoWhenTheyChange) {
  Pictures p;
  SoftwareRenderer copied(kWidth, kHeight, GetParam().threads);
  SoftwareRenderer scaled(kWidth, kHeight);
  copied.setRedrawChangedOnly(GetParam().changedOnly);
  copied.setScaledCopyBudget(4 * kWidth * kHeight);  // room for both, in every mode
  scaled.setScaledCopyBudget(0);

  struct Step {
    const char* what;
    Frame frame;
    int copiesAfter;  // pictures drawn from copies once the frame is drawn
  };
  const Frame still;
  Frame faded = still, tinted = still, moved = still, screen = still, changed = still;
  faded.discOpacity = 0.5f;
  tinted.discTint = {255, 120, 40};
  moved.discX = 40.5f;  // half a pixel: another phase, another copy
  screen.screen = 1.1f;
  changed.changeBackground = true;
  const int stillCopies = 2;
  const Step steps[] = {
      {"first frame", still, 0},
      {"second frame: the copies are made", still, stillCopies},
      {"third frame: drawn from them", still, stillCopies},
      {"the disc fades", faded, stillCopies},
      {"the disc is tinted", tinted, stillCopies},
      {"the disc moves half a pixel", moved, stillCopies - 1},
      {"it stays there", moved, stillCopies},
      {"the screen's scale changes", screen, 0},
      {"and stays", screen, stillCopies},
      {"back to the first screen", still, 0},
      {"the background's pixels change", changed, 1},
      {"they stay", still, stillCopies},
      {"still", still, stillCopies},
  };
  int frame = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    ++frame;
    if (step.frame.changeBackground) {
      p.background->pixels()[0] ^= 0x00ff00u;
      p.background->markChanged();
    }
    draw(copied, p, step.frame, frame);
    draw(scaled, p, step.frame, frame);
    const Texture& a = copied.frame();
    const Texture& b = scaled.frame();
    EXPECT_EQ(std::memcmp(a.pixels(), b.pixels(), static_cast<std::size_t>(a.stride()) * a.height()), 0);
    EXPECT_EQ(copied.scaledCopies().count(), step.copiesAfter);
    EXPECT_LE(copied.scaledCopies().pixelsHeld(), copied.scaledCopies().budget());
  }
  EXPECT_EQ(scaled.scaledCopies().count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Renderers, ScaledCopy,
                         ::testing::Values(Setup{"OneThread", 1, false}, Setup{"Bands", 3, false},
                                           Setup{"ChangedRegions", 1, true},
                                           Setup{"ChangedRegionsOnBands", 3, true}),
                         [](const auto& param) { return std::string(param.param.name); });

// A copy made while the frame redraws only a small changed region is still filled whole: the
// frames after it draw from every row of it.
TEST(ScaledCopyFill, ACopyMadeWhileOnlyARegionIsRedrawnHoldsTheWholePicture) {
  Pictures p;
  SoftwareRenderer copied(kWidth, kHeight, 3);
  SoftwareRenderer scaled(kWidth, kHeight);
  copied.setRedrawChangedOnly(true);
  scaled.setScaledCopyBudget(0);
  auto drawBoth = [&](float dotX, bool discOnTop) {
    for (SoftwareRenderer* r : {&copied, &scaled}) {
      r->clear({0, 0, 0, 1});
      r->drawTexture(quadOf(p.dot, topLeftAt(dotX, 20, 8)));  // under everything: no backdrop
      r->drawTexture(quadOf(p.background, topLeftAt(0, 0, 60, 1.5f)));
      if (discOnTop) r->drawTexture(quadOf(p.disc, topLeftAt(60.5f, 5.25f, 48, 1.7f), 0.8f));
      r->flush();
    }
  };
  // The dot moves under the background every frame, so only its few tiles are redrawn: the
  // background's copy is made in the second frame and must hold all its rows anyway.
  for (int frame = 0; frame < 4; ++frame) {
    SCOPED_TRACE(frame);
    drawBoth(4.0f + static_cast<float>(frame) * 3.0f, frame == 3);
    EXPECT_EQ(std::memcmp(copied.frame().pixels(), scaled.frame().pixels(),
                          static_cast<std::size_t>(kWidth) * kHeight * 4),
              0);
  }
  EXPECT_EQ(copied.scaledCopies().count(), 1);
  // Now the disc appears over a region that was never redrawn since the copy was made, and the
  // whole frame is redrawn: every row of the background comes from the copy.
  copied.setRedrawChangedOnly(false);
  scaled.setRedrawChangedOnly(false);
  drawBoth(13.0f, false);
  EXPECT_EQ(std::memcmp(copied.frame().pixels(), scaled.frame().pixels(),
                        static_cast<std::size_t>(kWidth) * kHeight * 4),
            0);
}

TEST(ScaledCopyBudget, PicturesBeyondTheBudgetAreScaledEveryFrameAndGoneOnesLeaveTheirMemory) {
  Pictures p;
  SoftwareRenderer r(kWidth, kHeight);
  SoftwareRenderer scaled(kWidth, kHeight);
  scaled.setScaledCopyBudget(0);
  // Room for the disc's copy (63 x 63 pixels) but not also the background's (150 x 90).
  r.setScaledCopyBudget(70 * 70);
  const Frame still;
  for (int i = 0; i < 3; ++i) {
    draw(r, p, still, i);
    draw(scaled, p, still, i);
  }
  EXPECT_EQ(r.scaledCopies().count(), 1);
  EXPECT_LE(r.scaledCopies().pixelsHeld(), 70u * 70u);
  EXPECT_EQ(std::memcmp(r.frame().pixels(), scaled.frame().pixels(),
                        static_cast<std::size_t>(kWidth) * kHeight * 4),
            0);

  // The disc goes: its copy is forgotten, its memory kept within the budget for the next one.
  r.clear({0, 0, 0, 1});
  r.drawTexture(quadOf(p.background, topLeftAt(0, 0, 60, 1.5f)));
  r.flush();
  EXPECT_EQ(r.scaledCopies().count(), 0);
  EXPECT_LE(r.scaledCopies().pixelsHeld(), 70u * 70u);

  // Turned off, nothing is held.
  r.setScaledCopyBudget(0);
  EXPECT_EQ(r.scaledCopies().pixelsHeld(), 0u);
  draw(r, p, still, 0);
  draw(r, p, still, 1);
  EXPECT_EQ(r.scaledCopies().count(), 0);
}

TEST(ScaledCopyBudget, ByDefaultFourFramesWorthOneInChangedRegionsNoneForARenderTexture) {
  auto target = std::make_shared<Texture>(kWidth, kHeight, "target");
  SoftwareRenderer r(target);
  EXPECT_EQ(r.scaledCopies().budget(), 0u);
  SoftwareRenderer own(kWidth, kHeight);
  EXPECT_EQ(own.scaledCopies().budget(), 4u * kWidth * kHeight);
  own.setRedrawChangedOnly(true);
  EXPECT_EQ(own.scaledCopies().budget(), 1u * kWidth * kHeight);
  own.setScaledCopyBudget(10);
  own.setRedrawChangedOnly(false);
  EXPECT_EQ(own.scaledCopies().budget(), 10u);
}

}  // namespace
}  // namespace eng
