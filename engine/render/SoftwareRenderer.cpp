#include "engine/render/SoftwareRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <thread>

#include "engine/base/Log.h"
#include "engine/render/BandCompositor.h"
#include "engine/render/BandWorkers.h"
#include "engine/render/BlendMode.h"
#include "engine/render/QuadMapping.h"
#include "engine/texture/Texture.h"

namespace eng {

namespace {

constexpr const char* kTag = "render";
// Bands a thread, in rounds of one band each (see kRoundShare below).
constexpr int kBandsPerThread = 6;
// Unturned pictures are cut to their visible hull only from this many pixels up, and only when
// that leaves at most this share of their quad.
constexpr int kTrimArea = 64 * 64;
constexpr double kTrimShare = 0.9;
// Bands are handed out in order, so the first round is large and the last one small: threads
// that drew slower bands (estimates are rough, cores are shared) catch up on the small ones.
constexpr double kRoundShare[kBandsPerThread] = {0.5, 0.2, 0.12, 0.08, 0.06, 0.04};
constexpr double roundsTotal() {
  double total = 0.0;
  for (double share : kRoundShare) total += share;
  return total;
}
static_assert(roundsTotal() > 0.999 && roundsTotal() < 1.001, "the rounds share out the whole frame");
// Scaled copies a renderer of its own frame keeps, in frames' worth of pixels: redrawn whole,
// a station's frame has three to four screens of still layers (the wall, the table, the
// furniture); with changed regions the settled ones lie in the backdrop, and what stays above
// changing pictures is far less.
constexpr std::size_t kCopyFrames = 4;
constexpr std::size_t kCopyFramesChangedOnly = 1;
// A frame whose changes cover more than this share of it is redrawn whole.
constexpr double kWholeShare = 0.7;

std::uint16_t channel16(float v) {
  return static_cast<std::uint16_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 65535.0f));
}

void setColor(DrawCommand& cmd, Color4F c) {
  const float a = std::clamp(c.a, 0.0f, 1.0f);
  cmd.red = channel16(c.r * a);
  cmd.green = channel16(c.g * a);
  cmd.blue = channel16(c.b * a);
  cmd.alpha16 = channel16(a);
}

bool finiteColor(Color4F c) {
  return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b) && std::isfinite(c.a);
}

}  // namespace

SoftwareRenderer::SoftwareRenderer(int width, int height, int threads) {
  if (width < 0 || height < 0) {
    Log::printf(LogLevel::Error, kTag, "SoftwareRenderer: frame size %d x %d is negative; using 0 x 0", width,
                height);
    width = height = 0;
  }
  target_ = std::make_shared<Texture>(width, height, "<frame>");
  ownFrame_ = true;
  copies_.setBudget(defaultCopyBudget());
  setThreadCount(threads);
  if (bands_.empty()) rebuildBands();
}

SoftwareRenderer::SoftwareRenderer(std::shared_ptr<Texture> target, int threads)
    : target_(std::move(target)) {
  if (!target_) {
    Log::error(kTag, "SoftwareRenderer: no target texture given; drawing into an empty 0 x 0 frame");
    target_ = std::make_shared<Texture>(0, 0, "<frame>");
  }
  setThreadCount(threads);
  if (bands_.empty()) rebuildBands();
}

SoftwareRenderer::~SoftwareRenderer() = default;

int SoftwareRenderer::width() const { return target_->width(); }
int SoftwareRenderer::height() const { return target_->height(); }

void SoftwareRenderer::setThreadCount(int threads) {
  if (threads < 1 || threads > kMaxThreads) {
    Log::printf(LogLevel::Error, kTag, "SoftwareRenderer: thread count %d is outside 1..%d; keeping %d",
                threads, kMaxThreads, threads_);
    return;
  }
  if (threads == threads_ && !bands_.empty()) return;
  flush();
  threads_ = threads;
  rebuildBands();
}

int SoftwareRenderer::machineThreads() {
  const unsigned cores = std::thread::hardware_concurrency();
  return static_cast<int>(std::clamp(cores, 1u, 8u));
}

void SoftwareRenderer::setRedrawChangedOnly(bool on) {
  if (on == changedOnly_) return;
  flush();
  changedOnly_ = on;
  changes_.reset();
  backdrop_.release();
  if (!copyBudgetChosen_) copies_.setBudget(defaultCopyBudget());
}

std::size_t SoftwareRenderer::defaultCopyBudget() const {
  if (!ownFrame_) return 0;
  return (changedOnly_ ? kCopyFramesChangedOnly : kCopyFrames) * static_cast<std::size_t>(target_->width()) *
         static_cast<std::size_t>(target_->height());
}

void SoftwareRenderer::setScaledCopyBudget(std::size_t pixels) {
  copyBudgetChosen_ = true;
  if (pixels == copies_.budget()) return;
  flush();
  copies_.setBudget(pixels);
}

void SoftwareRenderer::rebuildBands() {
  workers_.reset();
  bands_.clear();
  const int count = threads_ == 1 ? 1 : threads_ * kBandsPerThread;
  const int h = target_->height();
  for (int i = 0; i < count; ++i) {
    auto band = std::make_unique<BandCompositor>();
    band->setTarget(targetPixels(), target_->width(), h, target_->stride(), h * i / count,
                    h * (i + 1) / count);
    bands_.push_back(std::move(band));
  }
  if (threads_ > 1) workers_ = std::make_unique<BandWorkers>(threads_, count);
}

std::uint32_t* SoftwareRenderer::targetPixels() const {
  return external_ != nullptr ? external_ : target_->pixels();
}

void SoftwareRenderer::setExternalPixels(std::uint32_t* pixels) {
  if (pixels == external_) return;
  flush();
  external_ = pixels;
  // The next frame is compared with nothing: it is drawn whole. A host's buffer goes without
  // the backdrop (see flush), so its memory goes back.
  changes_.reset();
  backdrop_.release();
  for (auto& band : bands_) {
    const PixelBox rows = band->band();
    band->setTarget(targetPixels(), target_->width(), target_->height(), target_->stride(), rows.y0, rows.y1);
  }
}

PixelBox SoftwareRenderer::clipBox() const {
  if (!clips_.empty()) return clips_.back();
  return {0, 0, target_->width(), target_->height()};
}

void SoftwareRenderer::submit(const DrawCommand& command) {
  if (command.box.isEmpty()) return;
  // With scaled copies the frame is recorded even on one thread: which pictures are still is
  // known at flush, and a copy that covers what lies under it spares drawing that.
  if (threads_ == 1 && !changedOnly_ && copies_.budget() == 0) {
    bands_.front()->execute(command);
    drewAtOnce_ = true;
  } else {
    recorded_.push_back(command);
  }
}

void SoftwareRenderer::clear(Color4F color) {
  if (!finiteColor(color)) {
    Log::error(kTag, "SoftwareRenderer::clear: the colour is not a number; frame left as it was");
    return;
  }
  DrawCommand cmd;
  cmd.kind = DrawCommand::Kind::Fill;
  cmd.op = CompositeOp::Src;
  cmd.box = {0, 0, target_->width(), target_->height()};
  setColor(cmd, color);
  submit(cmd);
}

void SoftwareRenderer::drawTexture(const TextureQuad& quad) {
  const Texture* tex = quad.texture;
  CompositeOp op = CompositeOp::Over;
  QuadMapping q;
  if (!prepareQuad(quad, target_.get(), warned_, op, q)) return;
  const int subX0 = q.subX0, subX1 = q.subX1, subY0 = q.subY0, subY1 = q.subY1;
  const double ou = q.ou, ov = q.ov, w = q.w, h = q.h;
  const double m00 = q.toFrame[0], m01 = q.toFrame[1], m02 = q.toFrame[2];
  const double m10 = q.toFrame[3], m11 = q.toFrame[4], m12 = q.toFrame[5];
  const double det = m00 * m11 - m01 * m10;

  // Destination box of an unturned picture: around the source rectangle's corners.
  double x0 = std::numeric_limits<double>::max(), y0 = x0, x1 = -x0, y1 = -x0;
  for (const auto& [pu, pv] : {std::pair{ou, ov}, {ou + w, ov}, {ou, ov + h}, {ou + w, ov + h}}) {
    const double X = m00 * pu + m01 * pv + m02, Y = m10 * pu + m11 * pv + m12;
    x0 = std::min(x0, X), x1 = std::max(x1, X), y0 = std::min(y0, Y), y1 = std::max(y1, Y);
  }
  DrawCommand cmd;
  cmd.axisAligned = q.axisAligned;
  const double toFrame[6] = {m00, m01, m02, m10, m11, m12};
  auto at = [](double u, double v) { return Vec2(static_cast<float>(u), static_cast<float>(v)); };
  // Cuts an outline in sub-image pixels to where the picture has visible pixels; false when it
  // shows nothing at all. A picture that replaces what lies under it (one, zero) is never cut:
  // its transparent pixels must be written too.
  auto cutToHull = [&](ConvexOutline& o) {
    if (op == CompositeOp::Src) return true;
    const VisibleHull& hull = tex->visibleHull(subX0, subY0, subX1 - subX0, subY1 - subY0);
    if (hull.empty) return false;
    const auto& dirs = VisibleHull::directions();
    for (std::size_t k = 0; k < VisibleHull::kDirections; ++k) {
      o.clip(dirs[k][0], dirs[k][1], hull.high[k]);
      o.clip(-dirs[k][0], -dirs[k][1], -hull.low[k]);
    }
    return !o.empty();
  };
  if (cmd.axisAligned) {
    // The pixels whose centres lie inside the quad, as a GPU would rasterise it.
    cmd.box = {roundClamped(x0, target_->width()), roundClamped(y0, target_->height()),
               roundClamped(x1, target_->width()), roundClamped(y1, target_->height())};
    // A large picture with empty corners (a round one) is composited only where it shows; on
    // a small one, or one that fills its quad, the strips would cost more than they save.
    if (op != CompositeOp::Src && cmd.box.width() * cmd.box.height() >= kTrimArea) {
      ConvexOutline o{at(ou, ov), at(ou + w, ov), at(ou + w, ov + h), at(ou, ov + h)};
      const double whole = o.area();
      if (!cutToHull(o)) return;
      if (o.area() < kTrimShare * whole) {
        o.transform(toFrame);
        cmd.outline = o;
      }
    }
  } else {
    // In sub-image pixels: the quad, widened by the half pixel over which its edges fade.
    ConvexOutline o{at(ou - 0.5, ov - 0.5), at(ou + w + 0.5, ov - 0.5), at(ou + w + 0.5, ov + h + 0.5),
                    at(ou - 0.5, ov + h + 0.5)};
    if (!cutToHull(o)) return;
    o.transform(toFrame);
    float bx0 = 0, by0 = 0, bx1 = 0, by1 = 0;
    o.bounds(bx0, by0, bx1, by1);
    pixelSpan(bx0, bx1, target_->width(), cmd.box.x0, cmd.box.x1);
    pixelSpan(by0, by1, target_->height(), cmd.box.y0, cmd.box.y1);
    cmd.outline = o;
  }
  cmd.box = cmd.box.intersect(clipBox());
  if (cmd.box.isEmpty()) return;

  cmd.kind = DrawCommand::Kind::Picture;
  cmd.op = op;
  cmd.texture = tex;
  cmd.srcX = subX0, cmd.srcY = subY0, cmd.srcW = subX1 - subX0, cmd.srcH = subY1 - subY0;
  cmd.anchorX = cmd.box.x0, cmd.anchorY = cmd.box.y0;
  // Frame to sub-image, measured from the anchor.
  const double i00 = m11 / det, i01 = -m01 / det, i10 = -m10 / det, i11 = m00 / det;
  const double i02 = -(i00 * m02 + i01 * m12), i12 = -(i10 * m02 + i11 * m12);
  cmd.inverse[0] = i00, cmd.inverse[1] = i01;
  cmd.inverse[2] = i00 * cmd.anchorX + i01 * cmd.anchorY + i02;
  cmd.inverse[3] = i10, cmd.inverse[4] = i11;
  cmd.inverse[5] = i10 * cmd.anchorX + i11 * cmd.anchorY + i12;
  cmd.alpha = static_cast<std::uint8_t>(q.alpha);
  cmd.tint = quad.tint;
  submit(cmd);
}

void SoftwareRenderer::fillRect(const Rect& rect, const AffineTransform& toFrame, Color4F color) {
  if (!isFinite(toFrame) || !finiteColor(color) || !(color.a > 0.0f) || rect.isEmpty()) return;
  DrawCommand cmd;
  cmd.op = CompositeOp::Over;
  setColor(cmd, color);
  if (toFrame.b == 0.0f && toFrame.c == 0.0f) {
    // Axis-aligned (colour layers): edges snap to the nearest pixel and pixman fills boxes.
    const Rect r = toFrame.applyToRect(rect);
    cmd.kind = DrawCommand::Kind::Fill;
    cmd.box = {roundClamped(r.minX(), target_->width()), roundClamped(r.minY(), target_->height()),
               roundClamped(r.maxX(), target_->width()), roundClamped(r.maxY(), target_->height())};
  } else {
    cmd.kind = DrawCommand::Kind::FillQuad;
    cmd.outline = {toFrame.apply({rect.minX(), rect.minY()}), toFrame.apply({rect.maxX(), rect.minY()}),
                   toFrame.apply({rect.maxX(), rect.maxY()}), toFrame.apply({rect.minX(), rect.maxY()})};
    const Rect r = toFrame.applyToRect(rect);
    pixelSpan(r.minX(), r.maxX(), target_->width(), cmd.box.x0, cmd.box.x1);
    pixelSpan(r.minY(), r.maxY(), target_->height(), cmd.box.y0, cmd.box.y1);
  }
  cmd.box = cmd.box.intersect(clipBox());
  submit(cmd);
}

void SoftwareRenderer::pushClip(const Rect& framePixels) {
  PixelBox box;
  const Rect& r = framePixels;
  if (std::isfinite(r.origin.x) && std::isfinite(r.origin.y) && std::isfinite(r.size.width) &&
      std::isfinite(r.size.height) && !r.isEmpty()) {
    box = {roundClamped(r.minX(), target_->width()), roundClamped(r.minY(), target_->height()),
           roundClamped(r.maxX(), target_->width()), roundClamped(r.maxY(), target_->height())};
  }
  clips_.push_back(box.intersect(clipBox()));
}

void SoftwareRenderer::popClip() {
  if (clips_.empty()) {
    warnUnbalancedPop(warned_);
    return;
  }
  clips_.pop_back();
}

// A command wholly inside the box of a later one that replaces every pixel of its box (an
// opaque copy laid on as a plain copy, a clear) is not drawn: nothing of it would show. The
// clear under a station's wall is the usual one. A copy still to be filled is drawn anyway.
void SoftwareRenderer::skipCovered(std::vector<DrawCommand>& commands) {
  std::vector<PixelBox> covers;
  for (std::size_t i = commands.size(); i-- > 0;) {
    DrawCommand& c = commands[i];
    const bool filling = c.copy && c.copy->state == ScaledCopy::State::Filling;
    const bool covered = std::any_of(covers.begin(), covers.end(),
                                     [&c](const PixelBox& b) { return c.box.intersect(b) == c.box; });
    if (covered && !filling) {
      c.op = CompositeOp::Skip;
      continue;
    }
    const bool replaces = (c.kind == DrawCommand::Kind::Fill && c.op == CompositeOp::Src) ||
                          (c.kind == DrawCommand::Kind::Picture && c.outline.empty() && replacesItsBox(c));
    if (replaces) covers.push_back(c.box);
  }
}

// Rough cost of composing one pixel of a command, in nanoseconds as measured on a server
// core: pixman filters a turned picture several times slower than a scaled one laid OVER,
// which is slower than a copy; additive and tinted pictures take two passes.
static double pixelCost(const DrawCommand& cmd) {
  if (cmd.kind == DrawCommand::Kind::FillQuad) return 2.0;
  if (cmd.kind != DrawCommand::Kind::Picture) return 0.3;
  if (!cmd.axisAligned) return 12.0;
  const double* m = cmd.inverse;
  if (m[0] == 1.0 && m[1] == 0.0 && m[3] == 0.0 && m[4] == 1.0) return 0.5;
  return cmd.op == CompositeOp::Over && cmd.tint == Color3B{255, 255, 255} ? 1.8 : 6.0;
}

// Adds a command's estimated cost to every row it covers, as differences from the row above.
// Every call into pixman has a fixed cost, spread over its rows; a trimmed picture is one
// call whose strips each cost a little more and are only as wide as its outline there.
static void addRowCosts(const DrawCommand& cmd, std::vector<double>& diff) {
  constexpr double kCallCost = 1000.0, kStripCost = 150.0;
  const double perPixel = pixelCost(cmd);
  auto add = [&](int y0, int y1, double perRow) {
    diff[static_cast<std::size_t>(y0)] += perRow;
    diff[static_cast<std::size_t>(y1)] -= perRow;
  };
  add(cmd.box.y0, cmd.box.y1, kCallCost / cmd.box.height());
  if (cmd.kind != DrawCommand::Kind::Picture || cmd.outline.empty()) {
    add(cmd.box.y0, cmd.box.y1, perPixel * cmd.box.width());
    return;
  }
  // Measured in a few slabs only: the estimate runs before any thread starts.
  const int slabRows = std::max(32, (cmd.box.height() + 7) / 8);
  for (int y = cmd.box.y0; y < cmd.box.y1; y += slabRows) {
    const int end = std::min(y + slabRows, cmd.box.y1);
    float lo = 0.0f, hi = 0.0f;
    if (!cmd.outline.slabSpan(static_cast<float>(y), static_cast<float>(end), lo, hi)) continue;
    const double width = std::clamp(static_cast<double>(hi - lo), 0.0, static_cast<double>(cmd.box.width()));
    add(y, end, perPixel * width + kStripCost / BandCompositor::kStripRows);
  }
}

void SoftwareRenderer::placeBands(const Pass& pass) {
  const int h = target_->height();
  const int count = static_cast<int>(bands_.size());
  // Rows by estimated work, each band holding its round's share, so that no thread is left
  // with all the turned pictures while the others wait.
  std::vector<double> diff(static_cast<std::size_t>(h) + 1, 0.0);
  auto addWithin = [&diff](const DrawCommand& cmd, const std::vector<PixelBox>* within) {
    if (!within) {
      addRowCosts(cmd, diff);
      return;
    }
    for (const PixelBox& rect : *within) {
      DrawCommand part = cmd;
      part.box = cmd.box.intersect(rect);
      if (!part.box.isEmpty()) addRowCosts(part, diff);
    }
  };
  const std::vector<DrawCommand>& commands = *pass.commands;
  for (std::size_t i = 0; i < commands.size(); ++i) {
    if (commands[i].op == CompositeOp::Skip) continue;
    addWithin(commands[i], static_cast<int>(i) < pass.layers ? pass.fill : pass.within);
  }
  if (pass.layers > 0) {
    DrawCommand copy;  // costs as a fill does
    copy.kind = DrawCommand::Kind::Fill;
    copy.box = {0, 0, target_->width(), h};
    addWithin(copy, pass.within);
  }
  double total = 0.0, row = 0.0;
  for (int y = 0; y < h; ++y) total += (row += diff[static_cast<std::size_t>(y)]);
  int y = 0, begin = 0;
  double done = 0.0;
  row = 0.0;
  const int threads = count / kBandsPerThread;
  double share = 0.0;
  for (int i = 0; i < count; ++i) {
    share += kRoundShare[i / threads] / threads;
    const double goal = total * share;
    while (y < h && (done < goal || i == count - 1)) done += (row += diff[static_cast<std::size_t>(y++)]);
    const int end = std::max(y, begin);
    bands_[static_cast<std::size_t>(i)]->setTarget(targetPixels(), target_->width(), h, target_->stride(),
                                                   begin, end);
    begin = end;
  }
}

// Inside `within` (disjoint rectangles; everywhere when null) each command is drawn once per
// band, clipped to the rectangles it meets, with its anchor and mapping as they are, so every
// pixel is sampled exactly as in a full redraw. With a backdrop, the first `layers` commands
// are drawn into it where it lacks them (`fill`), and it is copied in before the rest.
void SoftwareRenderer::drawBand(BandCompositor& band, const Pass& pass) {
  const std::vector<DrawCommand>& commands = *pass.commands;
  const std::size_t layers = static_cast<std::size_t>(pass.layers);
  if (layers > 0) {
    band.limitTo(*pass.fill);
    band.drawInto(pass.backdrop);
    for (std::size_t i = 0; i < layers; ++i) band.execute(commands[i]);
    band.drawInto(nullptr);
    band.drawEverywhere();
  }
  if (pass.within) band.limitTo(*pass.within);
  if (layers > 0) band.copyFrom(pass.backdrop);
  for (std::size_t i = layers; i < commands.size(); ++i) band.execute(commands[i]);
  band.drawEverywhere();
}

void SoftwareRenderer::drawRecorded(const Pass& pass) {
  if (pass.commands->empty()) return;
  if (!workers_) {
    drawBand(*bands_.front(), pass);
    return;
  }
  workers_->wake();  // they get up while the bands are placed
  placeBands(pass);
  const std::function<void(int)> job = [this, &pass](int band) {
    drawBand(*bands_[static_cast<std::size_t>(band)], pass);
  };
  workers_->run(job);
}

void SoftwareRenderer::flush() {
  // frame() and toImage() flush too; with nothing drawn since, the last frame stays the last.
  if (recorded_.empty() && !drewAtOnce_) return;
  const PixelBox whole{0, 0, target_->width(), target_->height()};
  damage_.clear();
  Pass pass{&recorded_};
  bool drawn = drewAtOnce_;
  // The backdrop's layers are kept composed there: they need no copies of their own.
  auto draw = [&] {
    for (std::size_t i = static_cast<std::size_t>(pass.layers); i < recorded_.size(); ++i)
      copies_.assign(recorded_[i]);
    if (!changedOnly_) skipCovered(recorded_);
    drawRecorded(pass);
    drawn = true;
  };
  if (changedOnly_) {
    const bool startsCleared = !recorded_.empty() && recorded_.front().kind == DrawCommand::Kind::Fill &&
                               recorded_.front().op == CompositeOp::Src && recorded_.front().box == whole;
    if (startsCleared) {
      changes_.compare(recorded_, whole.x1, whole.y1);
      damage_ = changes_.rects();
      double area = 0.0;
      for (const PixelBox& r : damage_) area += static_cast<double>(r.width()) * r.height();
      // A host's buffer may not hold the last frame (a JVM may hand over a fresh copy of its
      // array at the same address): into it a changed frame is drawn whole, and without the
      // backdrop, which is kept for our own frame.
      const bool intoHostBuffer = external_ != nullptr && !damage_.empty();
      pass.layers = external_ != nullptr
                        ? 0
                        : backdrop_.update(changes_.settled(), whole.x1, whole.y1, FrameDamage::kTile);
      if (intoHostBuffer || area > kWholeShare * whole.width() * whole.height()) {
        // Cut into pieces, the calls would cost more than the pixels they spare.
        damage_.assign(1, whole);
      } else {
        pass.within = &damage_;
      }
      if (pass.layers > 0) {
        pass.fill = &backdrop_.missing(damage_);
        pass.backdrop = backdrop_.pixels();
      }
      if (!damage_.empty()) draw();
    } else {
      // What lay under this frame's first call is last frame's picture; only a full redraw
      // gives the same pixels.
      changes_.reset();
      backdrop_.reset();
      damage_.push_back(whole);
      draw();
    }
  } else {
    damage_.push_back(whole);
    if (!recorded_.empty()) draw();
  }
  copies_.endFrame(drawn);
  recorded_.clear();
  drewAtOnce_ = false;
  if (!damage_.empty()) target_->markChanged();
  for (auto& band : bands_) band->endFrame();
}

const Texture& SoftwareRenderer::frame() {
  flush();
  return *target_;
}

std::shared_ptr<Texture> SoftwareRenderer::frameTexture() {
  flush();
  return target_;
}

Image SoftwareRenderer::toImage() {
  flush();
  return target_->toImage();
}

}  // namespace eng
