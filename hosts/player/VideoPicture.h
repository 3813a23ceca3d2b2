// A frame of the screen as the video encoder takes it: yuv420p in BT.709 (studio range), each
// side even, the screen's pixels kept one for one or shrunk by a whole factor (each video pixel
// the mean of a square of screen pixels). Made here, on the player's side of the pipe, because
// the encoder's own conversion runs on one thread and costs more than the game's frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace eng {
class BandWorkers;
}

namespace player {

// The bytes of one pixel in memory: the engine's own pictures are native-endian 0xAARRGGBB
// words (B, G, R, A on this machine), an eng::Image is R, G, B, A. Alpha is not read: the
// screen is opaque.
enum class PixelOrder { Bgra, Rgba };

// The video's side for a screen side shrunk `shrink` times (1 to 8): even and at least 2. At 1
// an odd side grows by one black row or column, since the encoder takes even sides only; when
// shrinking, the screen pixels left over at the right or bottom edge are dropped.
int VideoSide(int screenSide, int shrink);

class VideoPicture {
 public:
  // `threads` share the work of each picture, in bands of rows (the caller counts as one).
  // The picture starts black.
  VideoPicture(int screenWidth, int screenHeight, int shrink, int threads = 1);
  ~VideoPicture();
  VideoPicture(const VideoPicture&) = delete;
  VideoPicture& operator=(const VideoPicture&) = delete;

  // Converts one screen picture: `screenWidth` x `screenHeight` pixels, one 32-bit word each
  // (its bytes in `order` in memory), rows top to bottom `strideWords` apart.
  void convert(const std::uint32_t* words, std::size_t strideWords, PixelOrder order);

  // The planes Y, then U, then V, as the encoder reads them.
  const std::vector<std::uint8_t>& planes() const { return planes_; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  // A pair of video rows as screen pixels: shrunk, or an odd row padded with black.
  struct Scratch {
    std::vector<std::uint32_t> upper, lower;
  };
  // Video rows [first, end) (pairs: `first` even) into the planes.
  void convertRows(const std::uint32_t* words, std::size_t strideWords, PixelOrder order, int first, int end,
                   Scratch& scratch);
  // Video row `row` of a shrunk picture into `out`: each pixel the mean of its square of screen
  // pixels, its bytes in the screen's order.
  void shrinkRow(const std::uint32_t* words, std::size_t strideWords, int row,
                 std::vector<std::uint32_t>& out) const;

  int screenWidth_, screenHeight_, shrink_;
  int width_, height_;
  std::vector<std::uint8_t> planes_;
  std::vector<Scratch> scratch_;      // one a band
  std::vector<std::uint32_t> black_;  // the row under an odd screen
  std::unique_ptr<eng::BandWorkers> workers_;
};

}  // namespace player
