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
  // decode waits for go(): a scene asks for its pictures while it is built, before the scene
  // it replaces has let go of its own, and the new ones are decoded into that memory.
  struct Job {
    std::shared_ptr<Texture> texture;  // the picture's size, pixels pending
    // Set once the texture's pixels are there: empty, or why the picture could not be
    // decoded (its pixels then stay transparent).
    std::shared_ptr<const std::string> error;
  };
  // The caller keeps the texture until it is decoded (the loader holds no reference of its own,
  // so once a picture is decoded, only its users own it).
  std::unique_ptr<Job> start(std::vector<std::uint8_t>&& bytes, const std::string& name);
  // Starts the decodes asked for since the last call, into the memory of the large pictures
  // let go of since then where one is of about the size. The director calls it at the end of
  // every frame, once the scene that left the stage is gone; anything that waits for a picture
  // calls it first.
  static void go();
  // Blocks until the loader is done with `texture`'s pixels.
  static void waitUntilDecoded(const Texture& texture);

  int threads() const { return static_cast<int>(threads_.size()); }

  // Takes a large picture's pixels (64 K pixels and up) when the picture goes: kept for the
  // decodes that wait for go() (a scene being changed) or for the next scene's, and what is
  // not taken handed back to the system on a loader thread once the decodes are done. On a
  // phone, and more so here, the first touch of fresh memory costs more than decoding into it,
  // and touches from several decoding threads at once wait for each other in the kernel;
  // handing memory back takes the same lock, and on the main thread it cost the frame that
  // changes the scene several milliseconds. Small ones, or any once the loader is gone (at
  // exit), are freed at once.
  static void freeLater(PixelBuffer& pixels);
  // A kept buffer of room for `pixels` and not much more (empty, its memory already touched),
  // or an empty buffer without memory when none fits. For the decoding threads.
  static PixelBuffer takeSpare(std::size_t pixels);

 private:
  PictureLoader();
  struct Task {
    Texture* texture = nullptr;
    std::shared_ptr<std::string> error;
    std::vector<std::uint8_t> bytes;
  };
  void work();
  // The spare buffers beyond what is carried to the next scene, taken out (mutex_ held).
  std::vector<PixelBuffer> trimSpare();
  bool spareToFree() const;
  std::size_t sparePixels() const;

  std::mutex mutex_;
  std::condition_variable wake_;
  int busy_ = 0;  // threads decoding
  // Waiting users of pictures sleep on the loader's own condition, which outlives any of them.
  std::mutex readyMutex_;
  std::condition_variable ready_;
  std::deque<Task> held_;             // asked for, waiting for go()
  std::deque<Task> tasks_;            // to decode
  std::vector<PixelBuffer> garbage_;  // let go of, waiting for go()
  // For the decodes go() started; after them, what is beyond a little for the next scene is freed.
  std::vector<PixelBuffer> spare_;
  bool stop_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace eng
