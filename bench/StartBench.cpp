// The headless player's start: a whole run of one frame (`player --headless --seconds 0`), from
// the exec to the exit, which waits for the splash's pictures to be decoded. The player is
// started again and again on one screen with a settled settings store, as a child's later
// launches find it, on one core and on all the cores this program may use; the figure is the
// median of the runs (`median_ms`, and `p90_ms`), the wall clock's.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int kRuns = 30;

// One run of the player; false when it could not be started or did not end well.
bool runPlayer(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int started = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&quiet);
  int status = 0;
  return started == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_Start(benchmark::State& state, const char* screen, bool oneCore) {
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("start-bench-" + std::to_string(getpid()));
  const std::vector<std::string> args = {PLAYER_PATH, "--headless", "--seconds", "0",      "--screen",
                                         screen,      "--assets",   ASSETS_DIR,  "--data", data.string()};
  // The player inherits this thread's cores.
  cpu_set_t all, one;
  sched_getaffinity(0, sizeof all, &all);
  CPU_ZERO(&one);
  for (int c = 0; c < CPU_SETSIZE; ++c) {
    if (CPU_ISSET(c, &all)) {
      CPU_SET(c, &one);
      break;
    }
  }
  if (oneCore) sched_setaffinity(0, sizeof one, &one);
  // The first launch writes the store; the runs measured are later launches.
  if (!runPlayer(args)) state.SkipWithError("the player did not run");
  std::vector<double> ms;
  for (auto _ : state) {
    ms.clear();
    for (int i = 0; i < kRuns && !state.error_occurred(); ++i) {
      const auto begin = std::chrono::steady_clock::now();
      if (!runPlayer(args)) state.SkipWithError("the player did not run");
      ms.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
    }
  }
  sched_setaffinity(0, sizeof all, &all);
  std::filesystem::remove_all(data);
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["p90_ms"] = ms[ms.size() * 9 / 10];
  state.counters["runs"] = static_cast<double>(ms.size());
}

const bool registered = [] {
  for (const char* screen : {"1136x640", "2340x1080"}) {
    for (const bool oneCore : {true, false}) {
      benchmark::RegisterBenchmark(
          ("start/" + std::string(screen) + (oneCore ? "/one_core" : "/all_cores")).c_str(), BM_Start, screen,
          oneCore)
          ->Iterations(1)
          ->Unit(benchmark::kMillisecond);
    }
  }
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
