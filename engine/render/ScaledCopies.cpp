#include "engine/render/ScaledCopies.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/texture/Texture.h"

namespace eng {

namespace {

// A spare nobody took for this many frames (two seconds at 60 fps) goes back to the system.
constexpr std::uint64_t kSpareFrames = 120;

std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
  return h ^ (v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
}

bool nearInteger(double v) { return std::fabs(v - std::round(v)) < 1e-6; }

}  // namespace

bool replacesItsBox(const DrawCommand& c) {
  return c.copy && c.copy->state == ScaledCopy::State::Ready && c.op == CompositeOp::Over && c.alpha == 255 &&
         c.tint == Color3B{255, 255, 255} && !c.copy->translucent.load(std::memory_order_relaxed);
}

std::size_t ScaledCopies::KeyHash::operator()(const Key& k) const {
  std::uint64_t h = mix(k.textureId, k.textureVersion);
  h = mix(h, static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.srcX)) << 32 |
                 static_cast<std::uint32_t>(k.srcY));
  h = mix(h, static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.srcW)) << 32 |
                 static_cast<std::uint32_t>(k.srcH));
  h = mix(h, static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.width)) << 32 |
                 static_cast<std::uint32_t>(k.height));
  for (std::uint64_t m : k.inverse) h = mix(h, m);
  return static_cast<std::size_t>(h);
}

bool ScaledCopies::candidate(const DrawCommand& c) {
  if (c.kind != DrawCommand::Kind::Picture || !c.texture || !c.axisAligned || c.op == CompositeOp::Skip)
    return false;
  if (static_cast<long>(c.box.width()) * c.box.height() < kMinPixels) return false;
  // The copy must start where the composite's samples start: at the box's corner.
  if (c.anchorX != c.box.x0 || c.anchorY != c.box.y0) return false;
  // Shown 1:1 on whole pixels, pixman copies it already.
  const double* m = c.inverse;
  return !(m[0] == 1.0 && m[1] == 0.0 && m[3] == 0.0 && m[4] == 1.0 && nearInteger(m[2]) &&
           nearInteger(m[5]));
}

ScaledCopies::Key ScaledCopies::keyOf(const DrawCommand& c) {
  Key k;
  k.textureId = c.texture->id();
  k.textureVersion = c.texture->version();
  k.srcX = c.srcX, k.srcY = c.srcY, k.srcW = c.srcW, k.srcH = c.srcH;
  k.width = c.box.width(), k.height = c.box.height();
  for (int i = 0; i < 6; ++i) k.inverse[i] = std::bit_cast<std::uint64_t>(c.inverse[i]);
  return k;
}

void ScaledCopies::setBudget(std::size_t pixels) {
  if (pixels == budget_) return;
  clear();
  budget_ = pixels;
}

void ScaledCopies::clear() {
  copies_.clear();
  spares_.clear();
  seen_.clear();
  seenNow_.clear();
  inUse_ = spareHeld_ = 0;
}

PixelBuffer ScaledCopies::take(std::size_t pixels) {
  // The smallest spare that holds it: its memory is already touched, fresh memory is not.
  auto best = spares_.end();
  for (auto it = spares_.begin(); it != spares_.end(); ++it) {
    if (it->pixels.capacity() >= pixels &&
        (best == spares_.end() || it->pixels.capacity() < best->pixels.capacity()))
      best = it;
  }
  if (best != spares_.end()) {
    PixelBuffer b = std::move(best->pixels);
    spareHeld_ -= b.capacity();
    spares_.erase(best);
    b.resize(pixels);
    return b;
  }
  // Room for a new one, the largest spares given back first.
  while (inUse_ + spareHeld_ + pixels > budget_ && !spares_.empty()) {
    auto largest = std::max_element(spares_.begin(), spares_.end(), [](const Spare& a, const Spare& b) {
      return a.pixels.capacity() < b.pixels.capacity();
    });
    spareHeld_ -= largest->pixels.capacity();
    spares_.erase(largest);
  }
  if (inUse_ + spareHeld_ + pixels > budget_) return {};
  return PixelBuffer(pixels);
}

void ScaledCopies::assign(DrawCommand& command) {
  if (budget_ == 0 || !candidate(command)) return;
  const Key key = keyOf(command);
  seenNow_.insert(key);
  if (auto it = copies_.find(key); it != copies_.end()) {
    ScaledCopy& copy = *it->second;
    // Drawn twice in one frame while it is being filled: the second draw samples for itself.
    if (copy.usedThisFrame && copy.state == ScaledCopy::State::Filling) return;
    copy.usedThisFrame = true;
    command.copy = &copy;
    return;
  }
  // Seen for the first time: a picture that moves every frame would never use its copy.
  if (!seen_.count(key)) return;
  const std::size_t pixels = static_cast<std::size_t>(key.width) * static_cast<std::size_t>(key.height);
  if (inUse_ + pixels > budget_) return;
  PixelBuffer buffer = take(pixels);
  if (buffer.size() != pixels) return;
  auto copy = std::make_unique<ScaledCopy>();
  copy->pixels = std::move(buffer);
  copy->width = key.width, copy->height = key.height;
  copy->usedThisFrame = true;
  inUse_ += copy->pixels.capacity();
  command.copy = copy.get();
  copies_.emplace(key, std::move(copy));
}

void ScaledCopies::endFrame(bool drawn) {
  // A frame left as it was (nothing changed in it) asked for no copies: all stay as they are.
  if (!drawn) return;
  ++frame_;
  for (auto it = copies_.begin(); it != copies_.end();) {
    ScaledCopy& copy = *it->second;
    if (!copy.usedThisFrame) {
      inUse_ -= copy.pixels.capacity();
      spareHeld_ += copy.pixels.capacity();
      spares_.push_back({std::move(copy.pixels), frame_});
      it = copies_.erase(it);
      continue;
    }
    if (copy.state == ScaledCopy::State::Filling) copy.state = ScaledCopy::State::Ready;
    copy.usedThisFrame = false;
    ++it;
  }
  std::erase_if(spares_, [this](const Spare& s) {
    if (frame_ - s.since <= kSpareFrames) return false;
    spareHeld_ -= s.pixels.capacity();
    return true;
  });
  seen_.swap(seenNow_);
  seenNow_.clear();
}

}  // namespace eng
