// Replays draw commands with pixman into a band of rows of a premultiplied a8r8g8b8 target.
// Each band (one per drawing thread) owns its own pixman wrappers of textures and its own mask
// images, because pixman keeps a picture's transform and filter on the image itself: two
// threads must never set them on the same image. Owned by the software renderer.
#pragma once

#include <pixman.h>

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/AffineBilinear.h"
#include "engine/render/DrawCommand.h"

namespace eng {

class BandCompositor {
 public:
  // Rows per strip of a trimmed picture: short enough that a strip's empty ends stay small;
  // all strips go to pixman in one call, as the boxes of a clip region.
  static constexpr int kStripRows = 16;
  // Samples taken at a time by the one-pass blend, on the stack: a few kilobytes.
  static constexpr int kBlendChunk = 512;

  BandCompositor();
  ~BandCompositor();
  BandCompositor(const BandCompositor&) = delete;
  BandCompositor& operator=(const BandCompositor&) = delete;

  // Rows [bandY0, bandY1) of a target of `width` x `height` pixels whose first row starts at
  // `pixels` (stride in bytes). The target memory must outlive the compositor or the next call.
  void setTarget(std::uint32_t* pixels, int width, int height, int strideBytes, int bandY0, int bandY1);
  const PixelBox& band() const { return band_; }

  // Draws the part of the command that falls inside this band (and inside the rectangles
  // given to limitTo, if any).
  void execute(const DrawCommand& command);

  // Until drawEverywhere(), draws only inside `rects` (disjoint, frame pixels): a redraw of the
  // changed regions. Each command is still one call into pixman, clipped to the rectangles it
  // meets, so its fixed cost is paid once however many of them it crosses.
  void limitTo(const std::vector<PixelBox>& rects);
  void drawEverywhere();

  // Draws into `backdrop`, a picture laid out as the target (its rows of the same width and
  // stride), until drawInto(nullptr) goes back to the target.
  void drawInto(std::uint32_t* backdrop);
  // Copies `backdrop` into the target, inside limitTo's rectangles.
  void copyFrom(const std::uint32_t* backdrop);

  // Forgets the wrappers of textures not drawn for a while; call once per frame.
  void endFrame();

 private:
  struct Wrapped {
    pixman_image_t* image = nullptr;
    const std::uint32_t* data = nullptr;
    int width = 0, height = 0;
    std::uint64_t lastFrame = 0;
  };

  // The picture's pixels as pixman samples them: the texture, or a sub-image of its source
  // rectangle, with the command's mapping set on it (none for a picture shown 1:1, which is
  // shifted by whole pixels instead).
  struct Source {
    pixman_image_t* image = nullptr;
    pixman_image_t* sub = nullptr;
    int shiftX = 0, shiftY = 0;
    bool transformed = false;
    pixman_transform_t transform{};
  };
  bool prepareSource(const DrawCommand& command, Source& source);
  void releaseSource(Source& source);
  static const std::uint32_t* firstPixel(const DrawCommand& command);
  // Samples this band's rows of a new scaled copy.
  void fillCopy(const DrawCommand& command);
  static BilinearSource bilinearSource(const DrawCommand& command);
  // Where the centre of composite pixel (x, y) falls in the picture, 16.16; false beyond range.
  static bool sampleStart(const Source& source, int x, int y, std::int32_t& u, std::int32_t& v);
  // Samples a turned picture into `out` (w x h, rows `outStride` words apart), inside `within`
  // (band coordinates) when given; (srcX, srcY) is where the composite at (dstX, dstY) starts
  // in the picture.
  void sampleTurned(const DrawCommand& command, const Source& source, int srcX, int srcY, int w, int h,
                    pixman_region32_t* within, int dstX, int dstY, std::uint32_t* out, int outStride) const;
  // Samples a turned or scaled picture over `box` (inside `within` when given) and lays it on
  // by its operator (OVER or ADD) through its tint and opacity, in one pass.
  void blendSampled(const DrawCommand& command, const Source& source, int srcX, int srcY, const PixelBox& box,
                    pixman_region32_t* within);
  // Lays the scratch's samples of a scaled picture over `box` on in the same one pass.
  void blendScratch(const DrawCommand& command, const PixelBox& box, pixman_region32_t* within);
  // The scratch, at least w x h, as one pixman image kept from call to call.
  pixman_image_t* scratchImage(int w, int h);
  // `clip`, when given, is where in `box` to draw (band coordinates, at least two rectangles).
  void drawPicture(const DrawCommand& command, const PixelBox& box, pixman_region32_t* clip);
  void drawFill(const DrawCommand& command, const PixelBox& box, pixman_region32_t* clip);
  void drawFillQuad(const DrawCommand& command, const PixelBox& box, pixman_region32_t* clip);
  pixman_image_t* wrap(const Texture& texture);
  pixman_image_t* alphaMask(std::uint8_t alpha);
  pixman_image_t* tintMask(Color3B tint, std::uint8_t alpha);
  void releaseTarget();
  // This band's rows of a picture of the target's size and stride, as a pixman image.
  pixman_image_t* bandOf(std::uint32_t* frame) const;

  pixman_image_t* target_ = nullptr;
  pixman_image_t* aside_ = nullptr;  // the target while drawInto draws elsewhere
  const std::uint32_t* pixels_ = nullptr;
  int stride_ = 0;
  PixelBox band_;
  std::unordered_map<const Texture*, Wrapped> wrapped_;
  std::array<pixman_image_t*, 256> alphaMasks_{};
  std::unordered_map<std::uint32_t, pixman_image_t*> tintMasks_;
  std::vector<std::uint32_t> scratch_;      // transformed pictures sampled before composing
  pixman_image_t* scratchImage_ = nullptr;  // over scratch_, rows scratchWidth_ words apart
  int scratchWidth_ = 0, scratchHeight_ = 0;
  std::vector<pixman_box32_t> spans_;  // a trimmed picture's strips
  pixman_region32_t limit_;            // limitTo's rectangles within the band, band coordinates
  bool limited_ = false;
  std::uint64_t frame_ = 0;
};

}  // namespace eng
