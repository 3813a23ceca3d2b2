// Decodes pictures on worker threads, so that the dozens a scene loads while it is built are
// decoded side by side rather than one after another. The texture is handed out at once, of
// the picture's size, and every use of its pixels waits until they are there. Owned by the
// process; the threads sleep while there is nothing to decode.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "engine/texture/PixelBuffer.h"

namespace eng {

class Texture;

class PictureLoader {
 public:
  static PictureLoader& shared();
  ~PictureLoader();
  PictureLoader(const PictureLoader&) = delete;
  PictureLoader& operator=(const PictureLoader&) = delete;

  // A decode of `bytes` in the background, or nullptr when it must be decoded at once: a
  // machine of one core, or bytes that are not a whole PNG file as far as its first and last
  // chunks tell (the decoder then says what is wrong, as the caller expects at once). The
  // bytes are taken only when the decode starts.
  struct Job {
    std::shared_ptr<Texture> texture;  // the picture's size, pixels pending
    // Set once the texture's pixels are there: empty, or why the picture could not be
    // decoded (its pixels then stay transparent).
    std::shared_ptr<const std::string> error;
  };
  // The loader holds the texture until it is decoded, and then lets go of it: once a picture is
  // decoded only its users own it, and one they let go of while it decodes goes after that.
  std::unique_ptr<Job> start(std::vector<std::uint8_t>&& bytes, const std::string& name);
  // Blocks until the loader is done with `texture`'s pixels.
  static void waitUntilDecoded(const Texture& texture);

  // Blocks until nothing is being decoded or freed (for tests and tools that measure).
  static void waitUntilIdle();

  int threads() const { return static_cast<int>(threads_.size()); }

  // Takes a large picture's pixels: kept among the spares for the next pictures, or else handed
  // back to the system on a loader thread, once no picture waits to be decoded, one buffer at a
  // time. Handing memory back costs the scene that leaves the stage several milliseconds on the
  // main thread otherwise; on every loader thread at once, beside the next scene's decodes, it
  // made each of them several times slower. Small ones, or any once the loader is gone (at
  // exit), are freed at once.
  static void freeLater(PixelBuffer& pixels);
  // A large buffer freed earlier and kept, of room for `pixels` and not much more (empty, with
  // its memory already touched), or an empty buffer without memory when none fits.
  static PixelBuffer takeSpare(std::size_t pixels);

 private:
  PictureLoader();
  struct Task {
    std::shared_ptr<Texture> texture;
    std::shared_ptr<std::string> error;
    std::vector<std::uint8_t> bytes;
  };
  void work();
  // Keeps `pixels` among the spare buffers (mutex_ held); returns what is to be freed.
  std::vector<PixelBuffer> keep(PixelBuffer pixels);

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  int busy_ = 0;  // threads working on a task
  // Waiting users of pictures sleep on the loader's own condition, which outlives any of them.
  std::mutex readyMutex_;
  std::condition_variable ready_;
  std::deque<Task> tasks_;
  std::deque<PixelBuffer> garbage_;  // pixels to free once nothing waits to be decoded
  bool freeing_ = false;             // a thread is handing memory back
  std::vector<PixelBuffer> spare_;   // freed large buffers kept for the next pictures
  std::size_t sparePixels_ = 0;
  bool stop_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace eng
