#include "engine/render/BandWorkers.h"

#include <algorithm>

namespace eng {

BandWorkers::BandWorkers(int threads, int bands) : bands_(std::max(bands, std::max(threads, 1))) {
  const int extra = std::max(threads, 1) - 1;
  threads_.reserve(static_cast<std::size_t>(extra));
  for (int i = 0; i < extra; ++i) threads_.emplace_back([this] { workerLoop(); });
}

BandWorkers::~BandWorkers() {
  stop_.store(true);
  generation_.fetch_add(1, std::memory_order_release);
  generation_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void BandWorkers::takeBands() {
  for (int band = nextBand_.fetch_add(1); band < bands_; band = nextBand_.fetch_add(1)) (*job_)(band);
}

void BandWorkers::run(const std::function<void(int)>& job) {
  if (threads_.empty()) {
    for (int band = 0; band < bands_; ++band) job(band);
    return;
  }
  job_ = &job;
  nextBand_.store(0);
  busy_.store(static_cast<int>(threads_.size()));
  generation_.fetch_add(1, std::memory_order_release);  // publishes job_ to the workers
  generation_.notify_all();
  takeBands();
  for (int busy = busy_.load(std::memory_order_acquire); busy != 0;
       busy = busy_.load(std::memory_order_acquire))
    busy_.wait(busy, std::memory_order_acquire);
  job_ = nullptr;
}

void BandWorkers::workerLoop() {
  std::uint64_t seen = 0;
  for (;;) {
    generation_.wait(seen, std::memory_order_acquire);
    seen = generation_.load(std::memory_order_acquire);
    if (stop_.load()) return;
    takeBands();
    if (busy_.fetch_sub(1, std::memory_order_acq_rel) == 1) busy_.notify_one();
  }
}

}  // namespace eng
