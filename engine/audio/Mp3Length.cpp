#include "engine/audio/Mp3Length.h"

namespace eng {
namespace {

// Kilobits per second by version (0: MPEG-1, 1: MPEG-2 and 2.5), layer (0: I, 1: II, 2: III)
// and index; index 0 (free format) and 15 are not frames we can measure.
constexpr int kBitrates[2][3][16] = {
    {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},
     {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},
     {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0}},
    {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}},
};
constexpr int kSampleRates[3] = {44100, 48000, 32000};  // MPEG-1; halved for 2, quartered for 2.5

struct Frame {
  std::size_t bytes = 0;
  int samples = 0;
  int rate = 0;
};

// The frame whose header starts at `p`, if it is one.
bool frameAt(const std::uint8_t* p, std::size_t left, Frame& out) {
  if (left < 4 || p[0] != 0xff || (p[1] & 0xe0) != 0xe0) return false;
  const int version = (p[1] >> 3) & 3;  // 0: 2.5, 2: 2, 3: 1
  const int layer = (p[1] >> 1) & 3;    // 1: III, 2: II, 3: I
  const int bitrateIndex = p[2] >> 4;
  const int rateIndex = (p[2] >> 2) & 3;
  const int padding = (p[2] >> 1) & 1;
  if (version == 1 || layer == 0 || rateIndex == 3) return false;
  const int v = version == 3 ? 0 : 1;
  const int l = 3 - layer;  // 0: I, 1: II, 2: III
  const int kbps = kBitrates[v][l][bitrateIndex];
  if (kbps == 0) return false;
  out.rate = kSampleRates[rateIndex] >> (version == 3 ? 0 : version == 2 ? 1 : 2);
  if (l == 0) {
    out.samples = 384;
    const int bytes = (12 * kbps * 1000 / out.rate + padding) * 4;  // at most 448 kbps: no overflow
    out.bytes = static_cast<std::size_t>(bytes);
  } else {
    out.samples = (l == 2 && v == 1) ? 576 : 1152;
    const int bytes = out.samples / 8 * kbps * 1000 / out.rate + padding;
    out.bytes = static_cast<std::size_t>(bytes);
  }
  return out.bytes >= 4;
}

}  // namespace

std::optional<Mp3Length> readMp3Length(std::span<const std::uint8_t> bytes) {
  std::size_t i = 0, end = bytes.size();
  // ID3v2: "ID3", version, flags, a 28-bit size in four 7-bit bytes, then a footer if flagged.
  if (end >= 10 && bytes[0] == 'I' && bytes[1] == 'D' && bytes[2] == '3') {
    const std::size_t size = (std::size_t{bytes[6]} & 0x7f) << 21 | (std::size_t{bytes[7]} & 0x7f) << 14 |
                             (std::size_t{bytes[8]} & 0x7f) << 7 | (std::size_t{bytes[9]} & 0x7f);
    i = 10 + size + ((bytes[5] & 0x10) ? 10 : 0);
  }
  if (end >= 128 && bytes[end - 128] == 'T' && bytes[end - 127] == 'A' && bytes[end - 126] == 'G') end -= 128;
  Mp3Length out;
  double samples = 0.0;
  bool inSync = false;
  while (i < end) {
    Frame f, next;
    // Out of step, a header counts only when another one follows it where it ends: eleven set
    // bits turn up by chance in anything.
    const bool found =
        frameAt(bytes.data() + i, end - i, f) &&
        (inSync || i + f.bytes >= end || frameAt(bytes.data() + i + f.bytes, end - i - f.bytes, next));
    if (!found) {
      ++i;  // not a frame here: look for the next one, as a decoder does
      inSync = false;
      continue;
    }
    inSync = true;
    samples += static_cast<double>(f.samples) / f.rate;
    ++out.frames;
    i += f.bytes;
  }
  if (out.frames == 0) return std::nullopt;
  out.seconds = samples;
  return out;
}

}  // namespace eng
