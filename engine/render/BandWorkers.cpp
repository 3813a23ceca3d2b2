#include "engine/render/BandWorkers.h"

#include <algorithm>
#include <thread>
#include <utility>

namespace eng {

namespace {

// How long a woken thread watches for its work before it sleeps again, in pause instructions
// (some tens of microseconds): long enough to cover placing the bands, short enough that a
// stray wake costs next to nothing.
constexpr int kWatchSpins = 20000;

// One step of watching a value: a pause, and now and then a yield, so that watching costs the
// machine little when it has fewer cores than threads.
inline void pause(int spin) {
  if (spin % 256 == 255) {
    std::this_thread::yield();
    return;
  }
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

// Waits until `value` holds `wanted`, watching it for a while before sleeping on it.
template <typename T>
void awaitValue(const std::atomic<T>& value, T wanted) {
  for (int spin = 0; spin < kWatchSpins; ++spin) {
    if (value.load(std::memory_order_acquire) == wanted) return;
    pause(spin);
  }
  for (T now = value.load(std::memory_order_acquire); now != wanted;
       now = value.load(std::memory_order_acquire))
    value.wait(now, std::memory_order_acquire);
}

}  // namespace

BandWorkers::BandWorkers(int threads, int bands) : bands_(std::max(bands, std::max(threads, 1))) {
  const int extra = std::max(threads, 1) - 1;
  threads_.reserve(static_cast<std::size_t>(extra));
  for (int i = 0; i < extra; ++i) threads_.emplace_back([this] { workerLoop(); });
}

BandWorkers::~BandWorkers() {
  stop_.store(true);
  wake();
  posted_.store(generation_.load(), std::memory_order_release);
  posted_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void BandWorkers::takeBands() {
  for (int band = nextBand_.fetch_add(1); band < bands_; band = nextBand_.fetch_add(1)) {
    try {
      (*job_)(band);
    } catch (...) {
      std::lock_guard lock(failureMutex_);
      if (!failure_) failure_ = std::current_exception();
    }
  }
}

void BandWorkers::wake() {
  if (threads_.empty() || woken_) return;
  woken_ = true;
  generation_.fetch_add(1, std::memory_order_release);
  generation_.notify_all();
}

void BandWorkers::run(const std::function<void(int)>& job) {
  wake();
  woken_ = false;
  job_ = &job;
  nextBand_.store(0);
  busy_.store(static_cast<int>(threads_.size()));
  posted_.store(generation_.load(), std::memory_order_release);  // publishes job_ to the workers
  posted_.notify_all();
  takeBands();
  // The others are on their last bands by now: watching for them beats being put to sleep and
  // woken again.
  if (!threads_.empty()) awaitValue(busy_, 0);
  job_ = nullptr;
  if (std::exception_ptr failure = std::exchange(failure_, nullptr)) std::rethrow_exception(failure);
}

void BandWorkers::workerLoop() {
  std::uint64_t seen = 0;
  for (;;) {
    generation_.wait(seen, std::memory_order_acquire);
    seen = generation_.load(std::memory_order_acquire);
    awaitValue(posted_, seen);
    if (stop_.load()) return;
    takeBands();
    if (busy_.fetch_sub(1, std::memory_order_acq_rel) == 1) busy_.notify_one();
  }
}

}  // namespace eng
