#include <gtest/gtest.h>

#include <atomic>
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

}  // namespace
}  // namespace eng
