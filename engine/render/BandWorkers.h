// A fixed set of threads that draw the bands of one frame together: run(job) calls job(band)
// once for every band 0..bands-1, on the calling thread and the workers, and returns when all
// are done. Bands are handed out one at a time, so a thread that finishes a light band takes
// the next one. Owned by the software renderer; the threads live as long as it does.
#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace eng {

class BandWorkers {
 public:
  // `threads` >= 1 threads in all, counting the caller of run(); `bands` >= threads.
  BandWorkers(int threads, int bands);
  ~BandWorkers();
  BandWorkers(const BandWorkers&) = delete;
  BandWorkers& operator=(const BandWorkers&) = delete;

  int threads() const { return static_cast<int>(threads_.size()) + 1; }
  int bands() const { return bands_; }

  // Wakes the workers ahead of run(): a woken thread takes a while to get going (longer still
  // on a virtual machine), and the caller can place its bands in the meantime. Optional.
  void wake();
  // What a band throws (running out of memory, say) on any thread comes out of run() on the
  // caller's, once every band has run; the first of them, if several throw.
  void run(const std::function<void(int band)>& job);

 private:
  void workerLoop();
  void takeBands();

  // Workers sleep on `generation_` between frames (a futex wait, no lock to fight over when
  // they all wake), then watch `posted_` until the job of that generation is there. The caller
  // watches `busy_` until the last one is done.
  int bands_;
  std::vector<std::thread> threads_;
  const std::function<void(int)>* job_ = nullptr;
  std::atomic<std::uint64_t> generation_{0};
  std::atomic<std::uint64_t> posted_{0};
  std::atomic<int> busy_{0};
  std::atomic<bool> stop_{false};
  std::atomic<int> nextBand_{0};
  bool woken_ = false;
  std::mutex failureMutex_;
  std::exception_ptr failure_;
};

}  // namespace eng
