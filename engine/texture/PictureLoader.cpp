#include "engine/texture/PictureLoader.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <new>
#include <optional>
#include <system_error>

#include "engine/image/PngFastPath.h"
#include "engine/texture/Texture.h"

namespace eng {
namespace {

// At most this many decoding threads: a scene's pictures are decoded in a few milliseconds
// by these, and more would only crowd the drawing threads.
constexpr unsigned kMaxThreads = 7;
// Pixels of pictures from this size up are freed on a loader thread.
constexpr std::size_t kFreeLaterPixels = 64 * 1024;
// Large pixel buffers kept for the next scene's pictures, up to this many pixels (16 MB): on a
// phone, and more so here, the first touch of fresh memory costs more than decoding into it,
// and touches from several decoding threads at once wait for each other in the kernel. A scene
// change frees the last scene's backgrounds just after the next one has taken the kept ones,
// so the same few megabytes go round.
constexpr std::size_t kSparePixels = 4 * 1024 * 1024;

// Cleared when the loader is destroyed at exit; pictures that outlive it free their own pixels.
std::atomic<bool> loaderAlive{false};

}  // namespace

PictureLoader& PictureLoader::shared() {
  static PictureLoader loader;
  return loader;
}

PictureLoader::PictureLoader() {
  const unsigned cores = std::thread::hardware_concurrency();
  const unsigned count = cores > 1 ? std::min(cores - 1, kMaxThreads) : 0;
  try {
    for (unsigned i = 0; i < count; ++i) threads_.emplace_back([this] { work(); });
  } catch (const std::system_error&) {
    // Short of memory for another thread's stack: the threads there are do the work.
  }
  loaderAlive.store(!threads_.empty());
}

void PictureLoader::freeLater(PixelBuffer& pixels) {
  if (pixels.size() < kFreeLaterPixels || !loaderAlive.load()) return;
  PictureLoader& loader = shared();
  PixelBuffer taken;
  taken.swap(pixels);
  bool toFree = false;  // a thread is woken only for memory to hand back
  {
    std::lock_guard lock(loader.mutex_);
    // Kept at once, so that the next scene's pictures, asked for in a moment, can be decoded
    // into memory already touched.
    try {
      for (PixelBuffer& freed : loader.keep(std::move(taken))) loader.garbage_.push_back(std::move(freed));
    } catch (const std::bad_alloc&) {
      // No room to note it: it is freed here, when `taken` goes.
    }
    toFree = !loader.garbage_.empty();
  }
  if (toFree) loader.wake_.notify_one();
}

PixelBuffer PictureLoader::takeSpare(std::size_t pixels) {
  PictureLoader& loader = shared();
  std::lock_guard lock(loader.mutex_);
  // The closest fit, and not one much larger: the rest of it would be memory held for nothing.
  auto best = loader.spare_.end();
  for (auto it = loader.spare_.begin(); it != loader.spare_.end(); ++it) {
    if (it->capacity() >= pixels && it->capacity() <= pixels + pixels / 4 &&
        (best == loader.spare_.end() || it->capacity() < best->capacity()))
      best = it;
  }
  if (best == loader.spare_.end()) return {};
  PixelBuffer taken = std::move(*best);
  loader.spare_.erase(best);
  loader.sparePixels_ -= taken.capacity();
  return taken;
}

PictureLoader::~PictureLoader() {
  loaderAlive.store(false);
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
}

std::unique_ptr<PictureLoader::Job> PictureLoader::start(std::vector<std::uint8_t>&& bytes,
                                                         const std::string& name) {
  int width = 0, height = 0;
  if (threads_.empty() || !wholePngSize(bytes, width, height)) return nullptr;
  auto job = std::make_unique<Job>();
  auto error = std::make_shared<std::string>();
  job->texture = Texture::pending(width, height, name);
  job->error = error;
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back({job->texture, std::move(error), std::move(bytes)});
  }
  wake_.notify_one();
  return job;
}

void PictureLoader::waitUntilDecoded(const Texture& texture) {
  if (texture.isDecoded()) return;
  PictureLoader& loader = shared();
  std::unique_lock lock(loader.readyMutex_);
  loader.ready_.wait(lock, [&] { return texture.isDecoded(); });
}

std::vector<PixelBuffer> PictureLoader::keep(PixelBuffer pixels) {
  // The largest are kept: they cost the most to touch afresh, and a scene's backgrounds are
  // the last of its pictures to be ready.
  std::vector<PixelBuffer> freed;
  if (pixels.capacity() > kSparePixels) {
    freed.push_back(std::move(pixels));
    return freed;
  }
  pixels.clear();
  const std::size_t kept = pixels.capacity();
  spare_.push_back(std::move(pixels));
  sparePixels_ += kept;
  std::sort(spare_.begin(), spare_.end(),
            [](const PixelBuffer& a, const PixelBuffer& b) { return a.capacity() > b.capacity(); });
  while (sparePixels_ > kSparePixels) {
    sparePixels_ -= spare_.back().capacity();
    freed.push_back(std::move(spare_.back()));
    spare_.pop_back();
  }
  return freed;
}

void PictureLoader::waitUntilIdle() {
  PictureLoader& loader = shared();
  std::unique_lock lock(loader.mutex_);
  loader.idle_.wait(lock,
                    [&] { return loader.busy_ == 0 && loader.tasks_.empty() && loader.garbage_.empty(); });
}

void PictureLoader::work() {
  std::unique_lock lock(mutex_);
  while (true) {
    // One thread at a time hands memory back: the others stay free for the decodes that come.
    wake_.wait(lock, [this] { return stop_ || !tasks_.empty() || (!garbage_.empty() && !freeing_); });
    if (stop_) return;
    ++busy_;
    const bool decoding = !tasks_.empty();
    if (decoding) {
      Task task = std::move(tasks_.front());
      tasks_.pop_front();
      lock.unlock();
      // Nothing thrown may end the process on this thread: the picture then shows nothing, and
      // its error line says why (decodeInto() itself says so when memory runs out).
      try {
        task.texture->decodeInto(task.bytes, task.error.get());
      } catch (const std::exception& e) {
        *task.error = std::string("its decoding failed: ") + e.what();
      }
      std::vector<std::uint8_t>().swap(task.bytes);
      {
        // The last touch of the texture: once a user sees it decoded it may let it go.
        std::lock_guard ready(readyMutex_);
        task.texture->pending_.store(false, std::memory_order_release);
      }
      ready_.notify_all();
      // The task goes here, unlocked: a texture its users let go of goes with it, and gives its
      // pixels to freeLater().
    } else {
      // Only when nothing waits to be decoded: handing memory back interrupts every thread of
      // the process and holds up the decodes' first touches of fresh memory.
      std::optional<PixelBuffer> pixels(std::move(garbage_.front()));
      garbage_.pop_front();
      freeing_ = true;
      lock.unlock();
      pixels.reset();
    }
    lock.lock();
    if (!decoding) {
      freeing_ = false;
      if (!garbage_.empty()) wake_.notify_one();
    }
    if (--busy_ == 0 && tasks_.empty() && garbage_.empty()) idle_.notify_all();
  }
}

}  // namespace eng
