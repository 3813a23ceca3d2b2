#include "hosts/player/VideoPicture.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/render/BandWorkers.h"

namespace player {
namespace {

// BT.709 in studio range (Y 16..235, U and V 16..240), in 16.16 fixed point: the weights of
// R, G and B, already scaled from 0..255 to the range's span. Every colour lands inside the
// range, so no result needs clamping.
constexpr std::int32_t kYR = 11966, kYG = 40255, kYB = 4064;
constexpr std::int32_t kUR = -6598, kUG = -22188, kUB = 28785;
constexpr std::int32_t kVR = 28785, kVG = -26148, kVB = -2637;
constexpr std::int32_t kHalf = 1 << 15;

// Two bytes of a pixel word side by side, each in a 16-bit lane: bytes 0 and 2 (blue and red of a
// B, G, R, A pixel), and, shifted by 8, bytes 1 and 3. Sums of up to 256 pixels fit in a lane.
constexpr std::uint32_t kLanes = 0x00FF00FF;

// Rows of the video a band takes (even: row pairs share their U and V): a few, so that a thread
// that finishes early takes another.
constexpr int kBandRows = 16;

// A row of pixel words into Y: the red byte of a word is at bit `RedShift`, blue at 16 - RedShift.
// Written as one plain pass over the words, so that the compiler does several pixels at once.
template <int RedShift>
void lumaRow(const std::uint32_t* __restrict words, int width, std::uint8_t* __restrict y) {
  constexpr int kBlueShift = 16 - RedShift;
  for (int x = 0; x < width; ++x) {
    const std::uint32_t p = words[x];
    const auto r = static_cast<std::int32_t>((p >> RedShift) & 0xFF);
    const auto g = static_cast<std::int32_t>((p >> 8) & 0xFF);
    const auto b = static_cast<std::int32_t>((p >> kBlueShift) & 0xFF);
    y[x] = static_cast<std::uint8_t>(16 + ((kYR * r + kYG * g + kYB * b + kHalf) >> 16));
  }
}

// A pair of rows of pixel words into U and V: each sample the mean colour of a square of four.
template <int RedShift>
void chromaRows(const std::uint32_t* __restrict top, const std::uint32_t* __restrict bottom, int width,
                std::uint8_t* __restrict u, std::uint8_t* __restrict v) {
  for (int x = 0; x < width / 2; ++x) {
    const std::uint32_t a = top[2 * x], b = top[2 * x + 1], c = bottom[2 * x], d = bottom[2 * x + 1];
    const std::uint32_t outer = (a & kLanes) + (b & kLanes) + (c & kLanes) + (d & kLanes);
    const std::uint32_t inner =
        ((a >> 8) & kLanes) + ((b >> 8) & kLanes) + ((c >> 8) & kLanes) + ((d >> 8) & kLanes);
    const auto r = static_cast<std::int32_t>((outer >> RedShift) & 0xFFFF);
    const auto g = static_cast<std::int32_t>(inner & 0xFFFF);
    const auto bl = static_cast<std::int32_t>((outer >> (16 - RedShift)) & 0xFFFF);
    // The sums are four times the mean: two more bits in the shift.
    u[x] = static_cast<std::uint8_t>(128 + ((kUR * r + kUG * g + kUB * bl + (kHalf << 2)) >> 18));
    v[x] = static_cast<std::uint8_t>(128 + ((kVR * r + kVG * g + kVB * bl + (kHalf << 2)) >> 18));
  }
}

}  // namespace

int VideoSide(int screenSide, int shrink) {
  if (shrink <= 1) return screenSide + (screenSide & 1);
  return std::max(2, (screenSide / shrink) & ~1);
}

VideoPicture::VideoPicture(int screenWidth, int screenHeight, int shrink, int threads)
    : screenWidth_(screenWidth),
      screenHeight_(screenHeight),
      shrink_(std::clamp(shrink, 1, 8)),
      width_(VideoSide(screenWidth, shrink_)),
      height_(VideoSide(screenHeight, shrink_)),
      planes_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 3 / 2),
      scratch_(static_cast<std::size_t>((height_ + kBandRows - 1) / kBandRows),
               Scratch{std::vector<std::uint32_t>(static_cast<std::size_t>(width_)),
                       std::vector<std::uint32_t>(static_cast<std::size_t>(width_))}),
      black_(static_cast<std::size_t>(width_)) {
  const auto luma = static_cast<std::ptrdiff_t>(width_) * height_;
  std::fill(planes_.begin(), planes_.begin() + luma, std::uint8_t{16});
  std::fill(planes_.begin() + luma, planes_.end(), std::uint8_t{128});
  const int bands = static_cast<int>(scratch_.size());
  if (threads > 1 && bands > 1)
    workers_ = std::make_unique<eng::BandWorkers>(std::min(threads, bands), bands);
}

VideoPicture::~VideoPicture() = default;

void VideoPicture::shrinkRow(const std::uint32_t* words, std::size_t strideWords, int row,
                             std::vector<std::uint32_t>& out) const {
  const int n = shrink_;
  const std::uint32_t* first =
      words + static_cast<std::size_t>(row) * static_cast<std::size_t>(n) * strideWords;
  // Shrinking drops what is left over at the edges, so every video pixel has its whole square.
  if (n == 2) {
    // The common case. Two neighbouring pixels read as one 64-bit word hold four 16-bit lanes
    // of bytes 0 and 2 (and four more shifted by 8); the two rows' words added, then the word's
    // halves added, give each lane the sum of its square of four.
    const std::uint32_t* second = first + strideWords;
    constexpr std::uint64_t kWide = 0x00FF00FF00FF00FFull;
    constexpr std::uint32_t kTwo = 2 * 0x00010001u;
    for (int x = 0; x < width_; ++x) {
      std::uint64_t a = 0, c = 0;
      std::memcpy(&a, first + 2 * x, 8);
      std::memcpy(&c, second + 2 * x, 8);
      const std::uint64_t outer = (a & kWide) + (c & kWide);
      const std::uint64_t inner = ((a >> 8) & kWide) + ((c >> 8) & kWide);
      const auto o = static_cast<std::uint32_t>(outer + (outer >> 32)) + kTwo;
      const auto i = static_cast<std::uint32_t>(inner + (inner >> 32)) + kTwo;
      out[x] = ((o >> 2) & kLanes) | (((i >> 2) & kLanes) << 8);
    }
    return;
  }
  const auto area = static_cast<std::uint32_t>(n * n);
  for (int x = 0; x < width_; ++x) {
    std::uint32_t outer = 0, inner = 0;
    for (int dy = 0; dy < n; ++dy) {
      const std::uint32_t* p =
          first + static_cast<std::size_t>(dy) * strideWords + static_cast<std::size_t>(x * n);
      for (int dx = 0; dx < n; ++dx) {
        outer += p[dx] & kLanes;
        inner += (p[dx] >> 8) & kLanes;
      }
    }
    auto mean = [area](std::uint32_t sum) { return (sum + area / 2) / area; };
    out[x] = mean(outer & 0xFFFF) | (mean(outer >> 16) << 16) | (mean(inner & 0xFFFF) << 8) |
             (mean(inner >> 16) << 24);
  }
}

void VideoPicture::convertRows(const std::uint32_t* words, std::size_t strideWords, PixelOrder order,
                               int first, int end, Scratch& scratch) {
  const auto w = static_cast<std::size_t>(width_);
  std::uint8_t* yPlane = planes_.data();
  std::uint8_t* uPlane = yPlane + w * static_cast<std::size_t>(height_);
  std::uint8_t* vPlane = uPlane + (w / 2) * static_cast<std::size_t>(height_ / 2);
  // Straight from the screen's rows, or (an odd side) from a copy with black past the edge.
  const bool oddWidth = width_ != screenWidth_;
  auto screenRow = [&](int y, std::vector<std::uint32_t>& pad) -> const std::uint32_t* {
    if (y >= screenHeight_) return black_.data();
    const std::uint32_t* line = words + static_cast<std::size_t>(y) * strideWords;
    if (!oddWidth) return line;
    std::copy(line, line + screenWidth_, pad.begin());
    return pad.data();
  };
  for (int row = first; row < end; row += 2) {
    const std::uint32_t* top = nullptr;
    const std::uint32_t* bottom = nullptr;
    if (shrink_ == 1) {
      top = screenRow(row, scratch.upper);
      bottom = screenRow(row + 1, scratch.lower);
    } else {
      shrinkRow(words, strideWords, row, scratch.upper);
      shrinkRow(words, strideWords, row + 1, scratch.lower);
      top = scratch.upper.data();
      bottom = scratch.lower.data();
    }
    std::uint8_t* y0 = yPlane + static_cast<std::size_t>(row) * w;
    std::uint8_t* u = uPlane + static_cast<std::size_t>(row / 2) * (w / 2);
    std::uint8_t* v = vPlane + static_cast<std::size_t>(row / 2) * (w / 2);
    // A B, G, R, A pixel has red at bit 16 of its word, an R, G, B, A one at bit 0.
    if (order == PixelOrder::Bgra) {
      lumaRow<16>(top, width_, y0);
      lumaRow<16>(bottom, width_, y0 + w);
      chromaRows<16>(top, bottom, width_, u, v);
    } else {
      lumaRow<0>(top, width_, y0);
      lumaRow<0>(bottom, width_, y0 + w);
      chromaRows<0>(top, bottom, width_, u, v);
    }
  }
}

void VideoPicture::convert(const std::uint32_t* words, std::size_t strideWords, PixelOrder order) {
  auto band = [&](int b) {
    const int first = b * kBandRows;
    convertRows(words, strideWords, order, first, std::min(first + kBandRows, height_),
                scratch_[static_cast<std::size_t>(b)]);
  };
  if (workers_) {
    workers_->run(band);
  } else {
    for (int b = 0; b < static_cast<int>(scratch_.size()); ++b) band(b);
  }
}

}  // namespace player
