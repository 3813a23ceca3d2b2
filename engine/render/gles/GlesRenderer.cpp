#include "engine/render/gles/GlesRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/BlendMode.h"
#include "engine/render/QuadMapping.h"
#include "engine/render/gles/GlesTextures.h"
#include "engine/texture/Texture.h"

namespace eng::gles {
namespace {

constexpr const char* kTag = "render";

bool finiteColor(Color4F c) {
  return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b) && std::isfinite(c.a);
}

// Maps (u, w) by the row-major 2 x 3 matrix m; `snap` rounds to whole pixels first, in double
// as the software backend rounds its boxes (a float would tip some .4999 edges over).
void setPoint(Vertex& v, const double* m, double u, double w, bool snap = false) {
  const double x = m[0] * u + m[1] * w + m[2], y = m[3] * u + m[4] * w + m[5];
  v.x = static_cast<float>(snap ? std::round(x) : x);
  v.y = static_cast<float>(snap ? std::round(y) : y);
}

}  // namespace

GlesRenderer::GlesRenderer(std::shared_ptr<GlesDevice> device, int width, int height)
    : device_(std::move(device)) {
  setSurfaceSize(width, height);
  generation_ = device_->generation();
}

GlesRenderer::GlesRenderer(std::shared_ptr<GlesDevice> device, std::shared_ptr<Texture> target)
    : device_(std::move(device)), target_(std::move(target)) {
  width_ = target_->width();
  height_ = target_->height();
  prepareFramebuffer();
}

GlesRenderer::~GlesRenderer() {
  if (!target_) return;
  device_->textures().forget(*target_);
  if (generation_ != device_->generation()) return;  // the names died with the old context
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (colour_) glDeleteTextures(1, &colour_);
}

void GlesRenderer::setSurfaceSize(int width, int height) {
  if (target_) return;
  if (width < 0 || height < 0) {
    Log::printf(LogLevel::Error, kTag, "GlesRenderer: surface size %d x %d is negative; using 0 x 0", width,
                height);
    width = height = 0;
  }
  flush();
  width_ = width;
  height_ = height;
}

// A texture target's framebuffer, made again after the context was lost; false when it cannot
// be made (an empty texture, or a GL without room for it).
bool GlesRenderer::prepareFramebuffer() {
  if (!target_) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return width_ > 0 && height_ > 0;
  }
  if (width_ <= 0 || height_ <= 0) return false;
  if (framebuffer_ && generation_ == device_->generation()) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    return !broken_;
  }
  generation_ = device_->generation();
  broken_ = false;
  // Starts from the pixels as they are: a pass that does not clear draws over them.
  colour_ = newTexture(width_, height_, target_->pixels());
  ++device_->counts().uploads;
  device_->counts().uploadedBytes += static_cast<std::uint64_t>(width_) * height_ * 4;
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    Log::printf(LogLevel::Error, kTag,
                "GlesRenderer: no framebuffer for a %d x %d picture; nothing is drawn into it", width_,
                height_);
    broken_ = true;
    return false;
  }
  device_->textures().adopt(*target_, colour_);
  return true;
}

PixelBox GlesRenderer::clipBox() const {
  if (!clips_.empty()) return clips_.back();
  return {0, 0, width_, height_};
}

void GlesRenderer::clear(Color4F color) {
  if (!finiteColor(color)) {
    Log::error(kTag, "GlesRenderer::clear: the colour is not a number; frame left as it was");
    return;
  }
  flush();
  if (!prepareFramebuffer()) return;
  const float a = std::clamp(color.a, 0.0f, 1.0f);
  const float r = std::clamp(color.r, 0.0f, 1.0f) * a, g = std::clamp(color.g, 0.0f, 1.0f) * a,
              b = std::clamp(color.b, 0.0f, 1.0f) * a;
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, width_, height_);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  if (offscreen())
    glClearColor(b, g, r, a);
  else
    glClearColor(r, g, b, a);
  glClear(GL_COLOR_BUFFER_BIT);
}

void GlesRenderer::add(const Batch& batch, const Vertex (&quad)[4]) {
  const bool full = vertices_.size() >= static_cast<std::size_t>(GlesDevice::kMaxQuads) * 4;
  if (batch.texture != batch_.texture || batch.op != batch_.op || full) {
    // Only the picture changed, between two that one atlas could hold: a call an atlas saves.
    if (!vertices_.empty() && !full && batch.op == batch_.op && fitsAtlas(batch) && fitsAtlas(batch_))
      ++device_->counts().pictureChanges;
    flush();
  }
  batch_ = batch;
  vertices_.insert(vertices_.end(), std::begin(quad), std::end(quad));
}

void GlesRenderer::drawTexture(const TextureQuad& quad) {
  const Texture* tex = quad.texture;
  CompositeOp op = CompositeOp::Over;
  QuadMapping q;
  if (!prepareQuad(quad, target_.get(), warned_, op, q) || clipBox().isEmpty()) return;

  Batch batch;
  batch.op = op;
  const GlesTextures::Placement placed = device_->textures().bind(*tex);
  batch.texture = placed.name;
  batch.textureWidth = placed.width;
  batch.textureHeight = placed.height;

  const double* m = q.toFrame;
  // Sub-image pixel corners of the quad, and for an unturned picture the frame corners snapped
  // to whole pixels as the software backend snaps them (GL would round a .5 edge the other way).
  double us[4], vs[4];
  Vertex v[4];
  if (q.axisAligned) {
    const double cu[4] = {q.ou, q.ou + q.w, q.ou + q.w, q.ou};
    const double cv[4] = {q.ov, q.ov, q.ov + q.h, q.ov + q.h};
    const double det = m[0] * m[4] - m[1] * m[3];
    for (int k = 0; k < 4; ++k) {
      setPoint(v[k], m, cu[k], cv[k], true);
      // Back through the inverse mapping, so the picture stays where it was.
      const double dx = v[k].x - m[2], dy = v[k].y - m[5];
      us[k] = (m[4] * dx - m[1] * dy) / det;
      vs[k] = (-m[3] * dx + m[0] * dy) / det;
    }
  } else {
    // Widened by the half pixel over which the edges fade.
    const double cu[4] = {q.ou - 0.5, q.ou + q.w + 0.5, q.ou + q.w + 0.5, q.ou - 0.5};
    const double cv[4] = {q.ov - 0.5, q.ov - 0.5, q.ov + q.h + 0.5, q.ov + q.h + 0.5};
    for (int k = 0; k < 4; ++k) {
      setPoint(v[k], m, cu[k], cv[k]);
      us[k] = cu[k], vs[k] = cv[k];
    }
  }
  const float a = static_cast<float>(q.alpha) / 255.0f;
  // In the picture's place in its GL texture (an atlas page shared with others, or its own).
  const double px = placed.x, py = placed.y;
  for (int k = 0; k < 4; ++k) {
    v[k].u = static_cast<float>(us[k] + q.subX0 + px);
    v[k].v = static_cast<float>(vs[k] + q.subY0 + py);
    v[k].r = quad.tint.r / 255.0f * a;
    v[k].g = quad.tint.g / 255.0f * a;
    v[k].b = quad.tint.b / 255.0f * a;
    v[k].a = a;
    v[k].bx0 = static_cast<float>(q.subX0 + px), v[k].by0 = static_cast<float>(q.subY0 + py);
    v[k].bx1 = static_cast<float>(q.subX1 + px), v[k].by1 = static_cast<float>(q.subY1 + py);
    v[k].fade = q.axisAligned ? 0.0f : 1.0f;
  }
  add(batch, v);
}

void GlesRenderer::fillRect(const Rect& rect, const AffineTransform& toFrame, Color4F color) {
  if (!isFinite(toFrame) || !finiteColor(color) || !(color.a > 0.0f) || rect.isEmpty()) return;
  if (clipBox().isEmpty()) return;
  const float a = std::clamp(color.a, 0.0f, 1.0f);
  Vertex v[4];
  const bool axisAligned = toFrame.b == 0.0f && toFrame.c == 0.0f;
  // A turned rectangle's edges fade over half a frame pixel: the shader measures in units
  // scaled to frame pixels along each side.
  const double sx = axisAligned ? 1.0 : std::hypot(toFrame.a, toFrame.b);
  const double sy = axisAligned ? 1.0 : std::hypot(toFrame.c, toFrame.d);
  if (!(sx > 0.0 && sy > 0.0)) return;
  const double grow[2] = {axisAligned ? 0.0 : 0.5 / sx, axisAligned ? 0.0 : 0.5 / sy};
  const double xs[4] = {rect.minX() - grow[0], rect.maxX() + grow[0], rect.maxX() + grow[0],
                        rect.minX() - grow[0]};
  const double ys[4] = {rect.minY() - grow[1], rect.minY() - grow[1], rect.maxY() + grow[1],
                        rect.maxY() + grow[1]};
  const double m[6] = {toFrame.a, toFrame.c, toFrame.tx, toFrame.b, toFrame.d, toFrame.ty};
  // Colour layers snap to whole pixels where the software backend snaps them: its box is the
  // rectangle mapped in float, then rounded.
  const Rect box = toFrame.applyToRect(rect);
  const double boxX[4] = {box.minX(), box.maxX(), box.maxX(), box.minX()};
  const double boxY[4] = {box.minY(), box.minY(), box.maxY(), box.maxY()};
  for (int k = 0; k < 4; ++k) {
    if (axisAligned) {
      v[k].x = static_cast<float>(std::round(boxX[k]));
      v[k].y = static_cast<float>(std::round(boxY[k]));
    } else {
      setPoint(v[k], m, xs[k], ys[k]);
    }
    v[k].u = static_cast<float>(xs[k] * sx);
    v[k].v = static_cast<float>(ys[k] * sy);
    v[k].r = std::clamp(color.r, 0.0f, 1.0f) * a;
    v[k].g = std::clamp(color.g, 0.0f, 1.0f) * a;
    v[k].b = std::clamp(color.b, 0.0f, 1.0f) * a;
    v[k].a = a;
    v[k].bx0 = static_cast<float>(rect.minX() * sx), v[k].by0 = static_cast<float>(rect.minY() * sy);
    v[k].bx1 = static_cast<float>(rect.maxX() * sx), v[k].by1 = static_cast<float>(rect.maxY() * sy);
    v[k].fade = axisAligned ? 0.0f : 1.0f;
  }
  add(Batch{}, v);
}

void GlesRenderer::pushClip(const Rect& framePixels) {
  flush();
  PixelBox box;
  const Rect& r = framePixels;
  if (std::isfinite(r.origin.x) && std::isfinite(r.origin.y) && std::isfinite(r.size.width) &&
      std::isfinite(r.size.height) && !r.isEmpty()) {
    box = {roundClamped(r.minX(), width_), roundClamped(r.minY(), height_), roundClamped(r.maxX(), width_),
           roundClamped(r.maxY(), height_)};
  }
  clips_.push_back(box.intersect(clipBox()));
}

void GlesRenderer::popClip() {
  if (clips_.empty()) {
    warnUnbalancedPop(warned_);
    return;
  }
  flush();
  clips_.pop_back();
}

void GlesRenderer::flush() {
  if (vertices_.empty()) return;
  const int quads = static_cast<int>(vertices_.size() / 4);
  const PixelBox clip = clipBox();
  if (!clip.isEmpty() && prepareFramebuffer()) {
    // A render texture whose pixels were changed on the CPU since its last pass is sent up first.
    if (target_) device_->textures().bind(*target_);
    glViewport(0, 0, width_, height_);
    glEnable(GL_SCISSOR_TEST);
    // Offscreen rows run top-down from GL's row 0, as Texture rows do; the screen's run bottom-up.
    glScissor(clip.x0, offscreen() ? clip.y0 : height_ - clip.y1, clip.width(), clip.height());
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_CULL_FACE);
    GlesDevice::setBlend(batch_.op);
    glActiveTexture(GL_TEXTURE0);
    if (batch_.texture)
      glBindTexture(GL_TEXTURE_2D, batch_.texture);
    else
      device_->bindWhite();
    const GlesProgram& p = device_->program();
    glUseProgram(p.id());
    glUniform3f(p.frameScale(), 2.0f / static_cast<float>(width_), 2.0f / static_cast<float>(height_),
                offscreen() ? 1.0f : -1.0f);
    glUniform2f(p.texelSize(), 1.0f / static_cast<float>(batch_.textureWidth),
                1.0f / static_cast<float>(batch_.textureHeight));
    glUniform1f(p.swapRedBlue(), offscreen() ? 1.0f : 0.0f);
    device_->drawQuads(vertices_.data(), quads);
  }
  vertices_.clear();
}

void GlesRenderer::readBack() {
  flush();
  if (!target_ || !prepareFramebuffer()) return;
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  // The swapped channels come back as the a8r8g8b8 words a Texture holds.
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, target_->pixels());
  target_->markChanged();
  device_->textures().markCurrent(*target_);
}

Image GlesRenderer::toImage() {
  if (target_) {
    readBack();
    return target_->toImage();
  }
  flush();
  Texture frame(width_, height_, "<frame>");
  if (width_ > 0 && height_ > 0 && prepareFramebuffer()) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    for (int y = 0; y < height_; ++y) {
      const std::uint8_t* row =
          &rgba[static_cast<std::size_t>(height_ - 1 - y) * static_cast<std::size_t>(width_) * 4];
      std::uint32_t* out = frame.pixels() + static_cast<std::ptrdiff_t>(y) * width_;
      for (int x = 0; x < width_; ++x, row += 4)
        out[x] = (std::uint32_t{row[3]} << 24) | (std::uint32_t{row[0]} << 16) |
                 (std::uint32_t{row[1]} << 8) | row[2];
    }
  }
  return frame.toImage();
}

}  // namespace eng::gles
