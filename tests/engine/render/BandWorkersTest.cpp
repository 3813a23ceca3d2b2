#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <vector>

#include "engine/render/BandWorkers.h"

namespace eng {
namespace {

// Every band runs exactly once per run, whether or not the workers were woken ahead, and a
// set of workers woken for a run that never comes still shuts down.
TEST(BandWorkers, RunsEveryBandOncePerRunAndShutsDownWhenWokenForNothing) {
  for (int threads : {1, 2, 8}) {
    BandWorkers workers(threads, 3 * threads);
    std::vector<std::atomic<int>> counts(static_cast<std::size_t>(3 * threads));
    const std::function<void(int)> job = [&](int band) {
      counts[static_cast<std::size_t>(band)].fetch_add(1);
    };
    constexpr int kRuns = 500;
    for (int run = 0; run < kRuns; ++run) {
      if (run % 2 == 0) workers.wake();
      workers.run(job);
    }
    for (const auto& c : counts) EXPECT_EQ(c.load(), kRuns) << threads << " threads";
  }
  BandWorkers woken(4, 8);
  woken.wake();
}

// A band that runs out of memory (or throws anything) on a worker thread must not end the
// process there: the failure comes out of run() on the caller's thread, once every band is
// done, and the workers draw the next frame as before.
TEST(BandWorkers, AFailureOnAnyThreadComesOutOfRunOnTheCallersThread) {
  for (int threads : {1, 4}) {
    BandWorkers workers(threads, 4 * threads);
    for (int failing : {0, 4 * threads - 1}) {
      std::atomic<int> ran{0};
      const std::function<void(int)> job = [&](int band) {
        ran.fetch_add(1);
        if (band == failing) throw std::bad_alloc();
      };
      EXPECT_THROW(workers.run(job), std::bad_alloc) << threads << " threads, band " << failing;
      EXPECT_EQ(ran.load(), 4 * threads) << "the other bands still ran";
    }
    std::atomic<int> ran{0};
    workers.run([&](int) { ran.fetch_add(1); });
    EXPECT_EQ(ran.load(), 4 * threads) << "the workers carry on after a failure";
  }
}

}  // namespace
}  // namespace eng
