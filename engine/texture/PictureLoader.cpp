#include "engine/texture/PictureLoader.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <optional>

#include "engine/image/Image.h"
#include "engine/texture/Texture.h"

namespace eng {
namespace {

// At most this many decoding threads: a scene's pictures are decoded in a few milliseconds
// by these, and more would only crowd the drawing threads.
constexpr unsigned kMaxThreads = 7;
// Pixels of pictures from this size up are kept for the next decodes, or freed on a loader
// thread.
constexpr std::size_t kFreeLaterPixels = 64 * 1024;

// Of the kept memory that the decodes did not take, this much stays for the next scene (a
// background and a table of our pictures, 9 MB): a screen that does not empty the texture
// cache as it goes leaves nothing for the next one to take.
constexpr std::size_t kCarriedPixels = 2304 * 1024;

// Cleared when the loader is destroyed at exit; pictures that outlive it free their own pixels.
std::atomic<bool> loaderAlive{false};

std::uint32_t bigEndian(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
         static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

// The size a PNG file gives in its header, when it starts with the signature and its header
// chunk and ends with its end chunk; false for anything else.
bool wholePngSize(std::span<const std::uint8_t> b, int& width, int& height) {
  static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  static const std::uint8_t kEnd[12] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xae, 0x42, 0x60, 0x82};
  if (b.size() < 8 + 25 + 12 || std::memcmp(b.data(), kSignature, 8) != 0 || bigEndian(b.data() + 8) != 13 ||
      std::memcmp(b.data() + 12, "IHDR", 4) != 0 || std::memcmp(b.data() + b.size() - 12, kEnd, 12) != 0)
    return false;
  const std::uint32_t w = bigEndian(b.data() + 16), h = bigEndian(b.data() + 20);
  if (w == 0 || h == 0 || w > static_cast<std::uint32_t>(kMaxImageSide) ||
      h > static_cast<std::uint32_t>(kMaxImageSide) || std::size_t{w} * h * 4 > kMaxImageBytes)
    return false;
  width = static_cast<int>(w), height = static_cast<int>(h);
  return true;
}

}  // namespace

PictureLoader& PictureLoader::shared() {
  static PictureLoader loader;
  return loader;
}

PictureLoader::PictureLoader() {
  const unsigned cores = std::thread::hardware_concurrency();
  const unsigned count = cores > 1 ? std::min(cores - 1, kMaxThreads) : 0;
  for (unsigned i = 0; i < count; ++i) threads_.emplace_back([this] { work(); });
  loaderAlive.store(!threads_.empty());
}

void PictureLoader::freeLater(PixelBuffer& pixels) {
  if (pixels.size() < kFreeLaterPixels || !loaderAlive.load()) return;
  PictureLoader& loader = shared();
  {
    std::lock_guard lock(loader.mutex_);
    // Kept for the decodes asked for and not yet started (a scene being changed); with none,
    // among the spare ones, of which a loader thread frees what is beyond a little.
    if (!loader.held_.empty()) {
      loader.garbage_.emplace_back().swap(pixels);
      return;
    }
    loader.spare_.emplace_back().swap(pixels);
    loader.spare_.back().clear();
  }
  loader.wake_.notify_one();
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
  return taken;
}

void PictureLoader::go() {
  PictureLoader& loader = shared();
  {
    std::lock_guard lock(loader.mutex_);
    if (loader.held_.empty() && loader.garbage_.empty()) return;
    for (PixelBuffer& pixels : loader.garbage_) {
      pixels.clear();
      loader.spare_.push_back(std::move(pixels));
    }
    loader.garbage_.clear();
    for (Task& task : loader.held_) loader.tasks_.push_back(std::move(task));
    loader.held_.clear();
  }
  loader.wake_.notify_all();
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
  std::lock_guard lock(mutex_);
  held_.push_back({job->texture.get(), std::move(error), std::move(bytes)});
  return job;
}

void PictureLoader::waitUntilDecoded(const Texture& texture) {
  if (texture.isDecoded()) return;
  go();
  PictureLoader& loader = shared();
  std::unique_lock lock(loader.readyMutex_);
  loader.ready_.wait(lock, [&] { return texture.isDecoded(); });
}

bool PictureLoader::spareToFree() const { return sparePixels() > kCarriedPixels; }

std::size_t PictureLoader::sparePixels() const {
  std::size_t total = 0;
  for (const PixelBuffer& pixels : spare_) total += pixels.capacity();
  return total;
}

std::vector<PixelBuffer> PictureLoader::trimSpare() {
  // The largest stay: they cost the most to touch afresh, and a scene's backgrounds are the
  // last of its pictures to be ready.
  std::sort(spare_.begin(), spare_.end(),
            [](const PixelBuffer& a, const PixelBuffer& b) { return a.capacity() > b.capacity(); });
  std::vector<PixelBuffer> freed;
  std::size_t kept = 0;
  for (PixelBuffer& pixels : spare_) {
    if (kept + pixels.capacity() <= kCarriedPixels) {
      kept += pixels.capacity();
    } else {
      freed.push_back(std::move(pixels));
    }
  }
  std::erase_if(spare_, [](const PixelBuffer& pixels) { return pixels.capacity() == 0; });
  return freed;
}

void PictureLoader::work() {
  std::unique_lock lock(mutex_);
  while (true) {
    // Kept memory that no decode took goes back once the decodes are done.
    wake_.wait(lock, [this] { return stop_ || !tasks_.empty() || (busy_ == 0 && spareToFree()); });
    if (stop_) return;
    if (tasks_.empty()) {
      std::vector<PixelBuffer> freed = trimSpare();
      lock.unlock();
      freed.clear();  // outside the lock
      lock.lock();
      continue;
    }
    Task task = std::move(tasks_.front());
    tasks_.pop_front();
    ++busy_;
    lock.unlock();
    task.texture->decodeInto(task.bytes, task.error.get());
    {
      // The last touch of the texture: once a user sees it decoded it may let it go.
      std::lock_guard ready(readyMutex_);
      task.texture->pending_.store(false, std::memory_order_release);
    }
    ready_.notify_all();
    lock.lock();
    if (--busy_ == 0 && tasks_.empty() && spareToFree()) wake_.notify_one();
  }
}

}  // namespace eng
