#include "engine/render/BandCompositor.h"

#include <pixman.h>

#include <algorithm>
#include <cmath>

#include "engine/render/AffineBilinear.h"
#include "engine/render/RowBlend.h"
#include "engine/render/ScaledCopies.h"
#include "engine/texture/Texture.h"

namespace eng {

namespace {

// Wrappers of textures that were not drawn for this many frames are dropped (ten seconds at
// 60 fps): they cost a small allocation each, and scenes change their pictures rarely.
constexpr std::uint64_t kForgetAfterFrames = 600;
// Tint masks kept per band, all dropped when the next would pass it. Fades and colour changes
// make new ones every frame; a mask is a few hundred bytes and quick to make again, while 4096
// of them in each of the host's 48 bands held tens of megabytes.
constexpr std::size_t kMaxTintMasks = 256;

pixman_op_t pixmanOp(CompositeOp op) {
  switch (op) {
    case CompositeOp::Over:
      return PIXMAN_OP_OVER;
    case CompositeOp::Add:
      return PIXMAN_OP_ADD;
    case CompositeOp::OutReverse:
      return PIXMAN_OP_OUT_REVERSE;
    case CompositeOp::Src:
      return PIXMAN_OP_SRC;
    case CompositeOp::Multiply:
      return PIXMAN_OP_MULTIPLY;
    case CompositeOp::Skip:
      break;
  }
  return PIXMAN_OP_DST;
}

std::uint16_t widen(std::uint8_t v) { return static_cast<std::uint16_t>(v * 257); }

bool nearInteger(double v) { return std::fabs(v - std::round(v)) < 1e-6; }

pixman_fixed_t toFixed(float v) { return pixman_double_to_fixed(static_cast<double>(v)); }

// A 16.16 coordinate `n` steps on, wrapping as pixman's steps do.
std::int32_t stepped(std::int32_t v, std::int32_t by, int n) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(v) +
                                   static_cast<std::uint32_t>(by) * static_cast<std::uint32_t>(n));
}

// Calls run(x0, x1, y) for each run of columns [x0, x1) of row y of a w x h composite whose
// corner is at (dstX, dstY) that lies inside `within` (band coordinates; all of it when null).
template <class Run>
void forEachRun(pixman_region32_t* within, int dstX, int dstY, int w, int h, Run&& run) {
  if (!within) {
    for (int y = 0; y < h; ++y) run(0, w, y);
    return;
  }
  int n = 0;
  const pixman_box32_t* boxes = pixman_region32_rectangles(within, &n);
  for (int i = 0; i < n; ++i) {
    const pixman_box32_t& b = boxes[i];
    const int x0 = std::max(b.x1 - dstX, 0), x1 = std::min(b.x2 - dstX, w);
    if (x1 <= x0) continue;
    for (int y = std::max(b.y1 - dstY, 0); y < std::min(b.y2 - dstY, h); ++y) run(x0, x1, y);
  }
}

}  // namespace

BandCompositor::BandCompositor() { pixman_region32_init(&limit_); }

BandCompositor::~BandCompositor() {
  pixman_region32_fini(&limit_);
  releaseTarget();
  for (auto& [texture, w] : wrapped_) pixman_image_unref(w.image);
  for (pixman_image_t* m : alphaMasks_)
    if (m) pixman_image_unref(m);
  for (auto& [key, m] : tintMasks_) pixman_image_unref(m);
  if (scratchImage_) pixman_image_unref(scratchImage_);
}

void BandCompositor::releaseTarget() {
  drawInto(nullptr);
  if (target_) pixman_image_unref(target_);
  target_ = nullptr;
  band_ = {};
}

void BandCompositor::setTarget(std::uint32_t* pixels, int width, int height, int strideBytes, int bandY0,
                               int bandY1) {
  bandY0 = std::clamp(bandY0, 0, height);
  bandY1 = std::clamp(bandY1, bandY0, height);
  // The same rows of the same memory as last frame: the wrapper still fits.
  if (target_ && pixels == pixels_ && width == band_.x1 && strideBytes == stride_ && bandY0 == band_.y0 &&
      bandY1 == band_.y1)
    return;
  releaseTarget();
  pixels_ = pixels;
  stride_ = strideBytes;
  if (!pixels || width <= 0 || bandY1 <= bandY0) return;
  auto* first = reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(pixels) +
                                                 static_cast<std::ptrdiff_t>(bandY0) * strideBytes);
  target_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, bandY1 - bandY0, first, strideBytes);
  if (target_) band_ = {0, bandY0, width, bandY1};
}

void BandCompositor::execute(const DrawCommand& command) {
  if (!target_ || command.op == CompositeOp::Skip) return;
  PixelBox box = command.box.intersect(band_);
  if (box.isEmpty()) return;
  // A new copy gets all of this band's rows, wherever the frame is drawn: the next frames
  // draw from it everywhere.
  if (command.copy && command.copy->state == ScaledCopy::State::Filling) fillCopy(command);
  pixman_region32_t clip;
  pixman_region32_t* within = nullptr;
  if (limited_) {
    pixman_region32_init(&clip);
    pixman_region32_intersect_rect(&clip, &limit_, box.x0, box.y0 - band_.y0,
                                   static_cast<unsigned>(box.width()), static_cast<unsigned>(box.height()));
    const int rects = pixman_region32_n_rects(&clip);
    if (rects == 0) {
      pixman_region32_fini(&clip);
      return;
    }
    // A turned fill's coverage is worked out over its whole box, as a full redraw does, and
    // then clipped; everything else is drawn over the rectangles' extent, clipped to them when
    // there are several.
    if (rects > 1 || command.kind == DrawCommand::Kind::FillQuad) within = &clip;
    if (command.kind != DrawCommand::Kind::FillQuad) {
      const pixman_box32_t* e = pixman_region32_extents(&clip);
      box = {e->x1, e->y1 + band_.y0, e->x2, e->y2 + band_.y0};
    }
  }
  switch (command.kind) {
    case DrawCommand::Kind::Picture:
      drawPicture(command, box, within);
      break;
    case DrawCommand::Kind::Fill:
      drawFill(command, box, within);
      break;
    case DrawCommand::Kind::FillQuad:
      drawFillQuad(command, box, within);
      break;
  }
  if (limited_) pixman_region32_fini(&clip);
}

void BandCompositor::limitTo(const std::vector<PixelBox>& rects) {
  pixman_region32_fini(&limit_);
  pixman_region32_init(&limit_);
  limited_ = true;
  std::vector<pixman_box32_t> boxes;
  boxes.reserve(rects.size());
  for (const PixelBox& r : rects) {
    const PixelBox b = r.intersect(band_);
    if (!b.isEmpty()) boxes.push_back({b.x0, b.y0 - band_.y0, b.x1, b.y1 - band_.y0});
  }
  if (!boxes.empty()) pixman_region32_init_rects(&limit_, boxes.data(), static_cast<int>(boxes.size()));
}

pixman_image_t* BandCompositor::bandOf(std::uint32_t* frame) const {
  auto* first = reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(frame) +
                                                 static_cast<std::ptrdiff_t>(band_.y0) * stride_);
  return pixman_image_create_bits(PIXMAN_a8r8g8b8, band_.width(), band_.height(), first, stride_);
}

void BandCompositor::drawInto(std::uint32_t* backdrop) {
  if (aside_) {
    pixman_image_unref(target_);
    target_ = aside_;
    aside_ = nullptr;
  }
  if (!backdrop || !target_) return;
  pixman_image_t* other = bandOf(backdrop);
  if (!other) return;
  aside_ = target_;
  target_ = other;
}

void BandCompositor::copyFrom(const std::uint32_t* backdrop) {
  if (!target_ || !backdrop) return;
  // Only read from: pixman takes the rows as writable whatever it does with them.
  pixman_image_t* from = bandOf(const_cast<std::uint32_t*>(backdrop));
  if (!from) return;
  if (limited_) pixman_image_set_clip_region32(target_, &limit_);
  pixman_image_composite32(PIXMAN_OP_SRC, from, nullptr, target_, 0, 0, 0, 0, 0, 0, band_.width(),
                           band_.height());
  if (limited_) pixman_image_set_clip_region32(target_, nullptr);
  pixman_image_unref(from);
}

void BandCompositor::drawEverywhere() {
  limited_ = false;
  pixman_region32_fini(&limit_);
  pixman_region32_init(&limit_);
}

void BandCompositor::endFrame() {
  ++frame_;
  for (auto it = wrapped_.begin(); it != wrapped_.end();) {
    if (frame_ - it->second.lastFrame > kForgetAfterFrames) {
      pixman_image_unref(it->second.image);
      it = wrapped_.erase(it);
    } else {
      ++it;
    }
  }
}

pixman_image_t* BandCompositor::wrap(const Texture& texture) {
  Wrapped& w = wrapped_[&texture];
  // A wrapper only describes memory (pointer, size, stride), so it stays right for as long as
  // those match, even if the texture at this address was replaced by another one.
  if (!w.image || w.data != texture.pixels() || w.width != texture.width() || w.height != texture.height()) {
    if (w.image) pixman_image_unref(w.image);
    w.image = pixman_image_create_bits(PIXMAN_a8r8g8b8, texture.width(), texture.height(),
                                       const_cast<std::uint32_t*>(texture.pixels()), texture.stride());
    w.data = texture.pixels();
    w.width = texture.width();
    w.height = texture.height();
    if (w.image) pixman_image_set_filter(w.image, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  }
  w.lastFrame = frame_;
  return w.image;
}

pixman_image_t* BandCompositor::alphaMask(std::uint8_t alpha) {
  pixman_image_t*& m = alphaMasks_[alpha];
  if (!m) {
    const pixman_color_t c{0, 0, 0, widen(alpha)};
    m = pixman_image_create_solid_fill(&c);
  }
  return m;
}

// A component-alpha mask multiplies each channel of the picture by its own factor: the tint
// times the opacity for the colours, the opacity for alpha.
pixman_image_t* BandCompositor::tintMask(Color3B tint, std::uint8_t alpha) {
  const std::uint32_t key =
      (std::uint32_t{alpha} << 24) | (std::uint32_t{tint.r} << 16) | (std::uint32_t{tint.g} << 8) | tint.b;
  auto it = tintMasks_.find(key);
  if (it != tintMasks_.end()) return it->second;
  if (tintMasks_.size() >= kMaxTintMasks) {
    for (auto& [k, m] : tintMasks_) pixman_image_unref(m);
    tintMasks_.clear();
  }
  const pixman_color_t c{tintedChannel16(tint.r, alpha), tintedChannel16(tint.g, alpha),
                         tintedChannel16(tint.b, alpha), widen(alpha)};
  pixman_image_t* m = pixman_image_create_solid_fill(&c);
  pixman_image_set_component_alpha(m, 1);
  tintMasks_.emplace(key, m);
  return m;
}

bool BandCompositor::prepareSource(const DrawCommand& cmd, Source& s) {
  pixman_image_t* full = wrap(*cmd.texture);
  if (!full) return false;
  s.image = full;
  if (cmd.srcX != 0 || cmd.srcY != 0 || cmd.srcW != cmd.texture->width() ||
      cmd.srcH != cmd.texture->height()) {
    // Only the source rectangle may be sampled: a sub-image over the same memory keeps the
    // bilinear filter from reaching into neighbouring pixels of the texture.
    s.sub = pixman_image_create_bits(PIXMAN_a8r8g8b8, cmd.srcW, cmd.srcH,
                                     const_cast<std::uint32_t*>(firstPixel(cmd)), cmd.texture->stride());
    if (!s.sub) return false;
    pixman_image_set_filter(s.sub, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    s.image = s.sub;
  }
  pixman_image_set_repeat(s.image, cmd.axisAligned ? PIXMAN_REPEAT_PAD : PIXMAN_REPEAT_NONE);

  const double* m = cmd.inverse;
  // A picture shown 1:1 on whole pixels needs no transform at all, which lets pixman take its
  // plain copying paths (backgrounds, buttons at scale 1).
  if (m[0] == 1.0 && m[1] == 0.0 && m[3] == 0.0 && m[4] == 1.0 && nearInteger(m[2]) && nearInteger(m[5])) {
    pixman_image_set_transform(s.image, nullptr);
    s.shiftX = static_cast<int>(std::lround(m[2]));
    s.shiftY = static_cast<int>(std::lround(m[5]));
    return true;
  }
  pixman_f_transform ft;
  ft.m[0][0] = m[0], ft.m[0][1] = m[1], ft.m[0][2] = m[2];
  ft.m[1][0] = m[3], ft.m[1][1] = m[4], ft.m[1][2] = m[5];
  ft.m[2][0] = 0.0, ft.m[2][1] = 0.0, ft.m[2][2] = 1.0;
  if (!pixman_transform_from_pixman_f_transform(&s.transform, &ft)) {
    releaseSource(s);
    return false;  // beyond pixman's 16.16 range: far too small to show anything anyway
  }
  pixman_image_set_transform(s.image, &s.transform);
  s.transformed = true;
  return true;
}

void BandCompositor::releaseSource(Source& s) {
  if (s.sub) {
    pixman_image_unref(s.sub);
  } else if (s.image) {
    pixman_image_set_transform(s.image, nullptr);
  }
  s = {};
}

const std::uint32_t* BandCompositor::firstPixel(const DrawCommand& cmd) {
  return cmd.texture->pixels() + static_cast<std::ptrdiff_t>(cmd.srcY) * cmd.texture->width() + cmd.srcX;
}

void BandCompositor::fillCopy(const DrawCommand& cmd) {
  ScaledCopy& copy = *cmd.copy;
  const PixelBox rows = cmd.box.intersect(band_);
  if (rows.isEmpty() || copy.width != cmd.box.width() || copy.height != cmd.box.height()) return;
  Source s;
  if (!prepareSource(cmd, s)) return;
  std::uint32_t* first = copy.pixels.data() + static_cast<std::ptrdiff_t>(rows.y0 - cmd.box.y0) * copy.width;
  const int h = rows.height();
  pixman_image_t* into = pixman_image_create_bits(PIXMAN_a8r8g8b8, copy.width, h, first, copy.width * 4);
  if (into) {
    // This band's rows of the box, sampled as the scaled composite samples them.
    pixman_image_composite32(PIXMAN_OP_SRC, s.image, nullptr, into, cmd.box.x0 - cmd.anchorX + s.shiftX,
                             rows.y0 - cmd.anchorY + s.shiftY, 0, 0, 0, 0, copy.width, h);
    pixman_image_unref(into);
    const std::size_t n = static_cast<std::size_t>(copy.width) * static_cast<std::size_t>(h);
    if (!std::all_of(first, first + n, [](std::uint32_t p) { return p >= 0xff000000u; }))
      copy.translucent.store(true, std::memory_order_relaxed);
  }
  releaseSource(s);
}

BilinearSource BandCompositor::bilinearSource(const DrawCommand& cmd) {
  return {firstPixel(cmd), cmd.srcW, cmd.srcH, cmd.texture->width()};
}

bool BandCompositor::sampleStart(const Source& s, int x, int y, std::int32_t& u, std::int32_t& v) {
  pixman_vector_t p{{pixman_int_to_fixed(x) + pixman_fixed_1 / 2, pixman_int_to_fixed(y) + pixman_fixed_1 / 2,
                     pixman_fixed_1}};
  if (!pixman_transform_point_3d(&s.transform, &p)) return false;
  u = p.vector[0], v = p.vector[1];
  return true;
}

void BandCompositor::sampleTurned(const DrawCommand& cmd, const Source& s, int srcX, int srcY, int w, int h,
                                  pixman_region32_t* within, int dstX, int dstY, std::uint32_t* out,
                                  int outStride) const {
  const BilinearSource from = bilinearSource(cmd);
  const pixman_fixed_t ux = s.transform.matrix[0][0], uy = s.transform.matrix[1][0];
  forEachRun(within, dstX, dstY, w, h, [&](int x0, int x1, int y) {
    std::uint32_t* to = out + static_cast<std::ptrdiff_t>(y) * outStride + x0;
    std::int32_t u = 0, v = 0;
    if (!sampleStart(s, srcX + x0, srcY + y, u, v)) {
      std::fill(to, to + (x1 - x0), 0u);
      return;
    }
    fetchAffineBilinear(from, u, v, ux, uy, x1 - x0, to);
  });
}

void BandCompositor::blendSampled(const DrawCommand& cmd, const Source& s, int srcX, int srcY,
                                  const PixelBox& r, pixman_region32_t* within) {
  std::uint32_t* const pixels = pixman_image_get_data(target_);
  const std::ptrdiff_t stride = pixman_image_get_stride(target_) / 4;
  const BilinearSource from = bilinearSource(cmd);
  const pixman_fixed_t ux = s.transform.matrix[0][0], uy = s.transform.matrix[1][0];
  const std::uint32_t factors = blendFactors(cmd.tint, cmd.alpha);
  const int dstX = r.x0, dstY = r.y0 - band_.y0;
  std::array<std::uint32_t, kBlendChunk> samples;
  forEachRun(within, dstX, dstY, r.width(), r.height(), [&](int x0, int x1, int y) {
    std::int32_t u = 0, v = 0;
    // Beyond pixman's range the samples are transparent, which OVER and ADD leave as it was.
    if (!sampleStart(s, srcX + x0, srcY + y, u, v)) return;
    std::uint32_t* to = pixels + static_cast<std::ptrdiff_t>(dstY + y) * stride + dstX;
    for (int x = x0; x < x1; x += kBlendChunk) {
      const int n = std::min(kBlendChunk, x1 - x);
      fetchAffineBilinear(from, u, v, ux, uy, n, samples.data());
      blendRow(cmd.op, samples.data(), n, factors, to + x);
      u = stepped(u, ux, n), v = stepped(v, uy, n);
    }
  });
}

void BandCompositor::blendScratch(const DrawCommand& cmd, const PixelBox& r, pixman_region32_t* within) {
  std::uint32_t* const pixels = pixman_image_get_data(target_);
  const std::ptrdiff_t stride = pixman_image_get_stride(target_) / 4;
  const std::uint32_t factors = blendFactors(cmd.tint, cmd.alpha);
  const int dstX = r.x0, dstY = r.y0 - band_.y0;
  forEachRun(within, dstX, dstY, r.width(), r.height(), [&](int x0, int x1, int y) {
    blendRow(cmd.op, scratch_.data() + static_cast<std::ptrdiff_t>(y) * scratchWidth_ + x0, x1 - x0, factors,
             pixels + static_cast<std::ptrdiff_t>(dstY + y) * stride + dstX + x0);
  });
}

pixman_image_t* BandCompositor::scratchImage(int w, int h) {
  if (!scratchImage_ || w > scratchWidth_ || h > scratchHeight_) {
    if (scratchImage_) pixman_image_unref(scratchImage_);
    // Never larger than the band: every composite lies inside it.
    scratchWidth_ = std::max(w, scratchWidth_), scratchHeight_ = std::max(h, scratchHeight_);
    scratch_.resize(static_cast<std::size_t>(scratchWidth_) * static_cast<std::size_t>(scratchHeight_));
    scratchImage_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, scratchWidth_, scratchHeight_, scratch_.data(),
                                             scratchWidth_ * 4);
  }
  return scratchImage_;
}

void BandCompositor::drawPicture(const DrawCommand& cmd, const PixelBox& box, pixman_region32_t* clip) {
  if (!cmd.texture) return;
  Source s;
  pixman_image_t* copied = nullptr;
  if (cmd.copy) {
    // Already at its size on screen: composited as it is (execute filled this band's rows).
    copied = pixman_image_create_bits(PIXMAN_a8r8g8b8, cmd.copy->width, cmd.copy->height,
                                      cmd.copy->pixels.data(), cmd.copy->width * 4);
    if (!copied) return;
  } else if (!prepareSource(cmd, s)) {
    return;
  }

  const bool tinted = !(cmd.tint == Color3B{255, 255, 255});
  // pixman filters a scaled picture fast only when it copies it or lays it OVER, and has only
  // a general, slow path for a turned one. Those laid OVER or added go on with their tint and
  // opacity in one pass of our own, row by row: a turned one as our fetch samples it, a scaled
  // one from pixman's samples.
  const bool sampledFirst = s.transformed && (!cmd.axisAligned || cmd.op != CompositeOp::Over || tinted);
  const bool byRow = sampledFirst && blendsByRow(cmd.op);
  pixman_image_t* plainMask = byRow || cmd.alpha == 255 ? nullptr : alphaMask(cmd.alpha);
  pixman_image_t* colourMask = tinted && !byRow ? tintMask(cmd.tint, cmd.alpha) : nullptr;
  pixman_op_t op = pixmanOp(cmd.op);
  // An opaque picture laid OVER at full opacity covers what lies under it: a plain copy.
  if (replacesItsBox(cmd)) op = PIXMAN_OP_SRC;

  // `within`, when given, is where in r to draw, in band coordinates.
  auto composite = [&](const PixelBox& r, pixman_region32_t* within) {
    int srcX = r.x0 - cmd.anchorX + s.shiftX, srcY = r.y0 - cmd.anchorY + s.shiftY;
    const int dstX = r.x0, dstY = r.y0 - band_.y0, w = r.width(), h = r.height();
    pixman_image_t* from = s.image;
    if (copied) {
      from = copied;
      srcX = r.x0 - cmd.box.x0, srcY = r.y0 - cmd.box.y0;
    }
    if (sampledFirst) {
      if (byRow && !cmd.axisAligned) {
        blendSampled(cmd, s, srcX, srcY, r, within);
        return;
      }
      // Sampled once into scratch memory (a turned picture by our own fetch, a scaled one by
      // pixman's fast one) and composed from there untransformed.
      pixman_image_t* sampled = scratchImage(w, h);
      if (!sampled) return;
      if (!cmd.axisAligned) {
        sampleTurned(cmd, s, srcX, srcY, w, h, within, dstX, dstY, scratch_.data(), scratchWidth_);
      } else {
        if (within) {
          // Only what will be composed is sampled; the rest of the scratch is never read.
          pixman_region32_t local;
          pixman_region32_init(&local);
          pixman_region32_copy(&local, within);
          pixman_region32_translate(&local, -dstX, -dstY);
          pixman_image_set_clip_region32(sampled, &local);
          pixman_region32_fini(&local);
        }
        pixman_image_composite32(PIXMAN_OP_SRC, from, nullptr, sampled, srcX, srcY, 0, 0, 0, 0, w, h);
        if (within) pixman_image_set_clip_region32(sampled, nullptr);
      }
      if (byRow) {
        blendScratch(cmd, r, within);
        return;
      }
      from = sampled;
      srcX = srcY = 0;
    }
    if (within) pixman_image_set_clip_region32(target_, within);
    // The tinted colour is the picture times the colour mask. Laid on with ADD, it goes the
    // other way round (the colour through the picture as a component-alpha mask): the product
    // is the same, and pixman has a fast path for that one only.
    auto addTinted = [&] {
      pixman_image_set_component_alpha(from, 1);
      pixman_image_composite32(PIXMAN_OP_ADD, colourMask, from, target_, 0, 0, srcX, srcY, dstX, dstY, w, h);
      pixman_image_set_component_alpha(from, 0);
    };
    if (!tinted || cmd.op == CompositeOp::OutReverse) {
      pixman_image_composite32(op, from, plainMask, target_, srcX, srcY, 0, 0, dstX, dstY, w, h);
    } else if (cmd.op == CompositeOp::Over) {
      // Tinted OVER in two exact steps: make room for the picture's alpha, then add its tinted
      // colour. (One component-alpha OVER would also darken what shows through.)
      pixman_image_composite32(PIXMAN_OP_OUT_REVERSE, from, plainMask, target_, srcX, srcY, 0, 0, dstX, dstY,
                               w, h);
      addTinted();
    } else if (cmd.op == CompositeOp::Add) {
      addTinted();
    } else {
      pixman_image_composite32(op, from, colourMask, target_, srcX, srcY, 0, 0, dstX, dstY, w, h);
    }
    if (within) pixman_image_set_clip_region32(target_, nullptr);
  };

  if (cmd.outline.empty()) {
    composite(box, clip);
  } else {
    // One box per strip of rows, each only as wide as the outline within it, composited in one
    // call through a clip region. Strips are counted from the command's own top row, so a band
    // boundary cuts one strip in two rather than shifting them all.
    spans_.clear();
    PixelBox extent{box.x1, box.y0, box.x0, box.y1};
    const int first = cmd.box.y0 + (box.y0 - cmd.box.y0) / kStripRows * kStripRows;
    for (int y = first; y < box.y1; y += kStripRows) {
      const int y0 = std::max(y, box.y0), y1 = std::min(y + kStripRows, box.y1);
      // Rows y0..y1-1 are sampled at their centres, well inside the slab [y0, y1]; widening
      // to whole pixels keeps every pixel whose centre the outline holds.
      float lo = 0.0f, hi = 0.0f;
      if (!cmd.outline.slabSpan(static_cast<float>(y0), static_cast<float>(y1), lo, hi)) continue;
      const float left = static_cast<float>(box.x0), right = static_cast<float>(box.x1);
      const int x0 = static_cast<int>(std::clamp(std::floor(lo), left, right));
      const int x1 = static_cast<int>(std::clamp(std::ceil(hi), left, right));
      if (x1 <= x0) continue;
      spans_.push_back({x0, y0 - band_.y0, x1, y1 - band_.y0});
      extent.x0 = std::min(extent.x0, x0), extent.x1 = std::max(extent.x1, x1);
    }
    if (!spans_.empty()) {
      extent.y0 = spans_.front().y1 + band_.y0;
      extent.y1 = spans_.back().y2 + band_.y0;
      pixman_region32_t region;
      if (pixman_region32_init_rects(&region, spans_.data(), static_cast<int>(spans_.size()))) {
        if (clip) pixman_region32_intersect(&region, &region, clip);
        if (const pixman_box32_t* e = pixman_region32_extents(&region); e->x2 > e->x1 && e->y2 > e->y1)
          composite({e->x1, e->y1 + band_.y0, e->x2, e->y2 + band_.y0}, &region);
      }
      pixman_region32_fini(&region);
    }
  }
  if (copied) pixman_image_unref(copied);
  releaseSource(s);
}

void BandCompositor::drawFill(const DrawCommand& cmd, const PixelBox& box, pixman_region32_t* clip) {
  const pixman_color_t c{cmd.red, cmd.green, cmd.blue, cmd.alpha16};
  if (clip) {
    int n = 0;
    const pixman_box32_t* boxes = pixman_region32_rectangles(clip, &n);
    pixman_image_fill_boxes(pixmanOp(cmd.op), target_, &c, n, boxes);
    return;
  }
  const pixman_box32_t b{box.x0, box.y0 - band_.y0, box.x1, box.y1 - band_.y0};
  pixman_image_fill_boxes(pixmanOp(cmd.op), target_, &c, 1, &b);
}

void BandCompositor::drawFillQuad(const DrawCommand& cmd, const PixelBox& box, pixman_region32_t* clip) {
  pixman_image_t* mask = pixman_image_create_bits(PIXMAN_a8, box.width(), box.height(), nullptr, 0);
  if (!mask) return;
  auto p = [&](int i) {
    return pixman_point_fixed_t{toFixed(cmd.outline[i].x - static_cast<float>(box.x0)),
                                toFixed(cmd.outline[i].y - static_cast<float>(box.y0))};
  };
  const pixman_triangle_t tris[2] = {{p(0), p(1), p(2)}, {p(0), p(2), p(3)}};
  pixman_add_triangles(mask, 0, 0, 2, tris);
  const pixman_color_t c{cmd.red, cmd.green, cmd.blue, cmd.alpha16};
  pixman_image_t* solid = pixman_image_create_solid_fill(&c);
  if (solid) {
    if (clip) pixman_image_set_clip_region32(target_, clip);
    pixman_image_composite32(pixmanOp(cmd.op), solid, mask, target_, 0, 0, 0, 0, box.x0, box.y0 - band_.y0,
                             box.width(), box.height());
    if (clip) pixman_image_set_clip_region32(target_, nullptr);
    pixman_image_unref(solid);
  }
  pixman_image_unref(mask);
}

}  // namespace eng
