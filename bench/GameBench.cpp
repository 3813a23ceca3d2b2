// The real game replayed headless from the whole-game script on two phone screens, 1136 x 640
// and 2340 x 1080, and a large tablet, 2732 x 2048 (twice-size pictures): per screen of the game,
// what a frame costs to draw in full and with only its changed regions redrawn (p50, p99, max),
// the scene switches (the frame's update, which builds the next scene, plus drawing it on the band
// threads as a host does: the worst, and the median of all), and the resident memory over twenty
// whole games in one process, on the design's own screen and on a large tablet (2732 x 2048,
// which draws the twice-size pictures).
//
// GAME_BENCH_SWITCHES=1 prints every scene switch to standard error as it is measured;
// GAME_BENCH_CLOCK=cpu times the frame rows by the drawing thread's own clock;
// GAME_BENCH_ONLY=full or =dirty draws each frame with that renderer alone (for a profiler: the
// other one's rows stay empty).
//
// Each frame is drawn by both renderers, in turns of which goes first, so that the machine's
// swings in speed fall on both alike. The replay of a screen size runs once and feeds all its
// rows.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/render/SoftwareRenderer.h"
#include "engine/texture/TextureCache.h"
#include "hosts/desktop/Player.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The screens of the whole game, in the order the script reaches them.
const char* const kScreens[] = {"SplashScreen", "MainScreen", "View_1", "Loding_Screen",
                                "LevelScreen",  "View_2",     "View_3", "View_4",
                                "View_5",       "View_6",     "View_7"};

struct Size {
  int width, height;
  std::string name() const { return std::to_string(width) + "x" + std::to_string(height); }
};
const Size kSizes[] = {{1136, 640}, {2340, 1080}, {2732, 2048}};
const Size kMemorySizes[] = {{1136, 640}, {2732, 2048}};

struct Costs {
  std::vector<double> full, dirty;  // milliseconds
};

struct Replay {
  std::map<std::string, Costs> screens;
  Costs all;
  double worstSwitch = 0.0;  // milliseconds
  double worstSwitchUpdate = 0.0, worstSwitchDraw = 0.0, worstSwitchUpdateCpu = 0.0, worstSwitchWait = 0.0;
  std::string worstSwitchTo;
  std::vector<double> switches;  // every switch, milliseconds
  std::uint64_t frames = 0;
  int status = 0;
  std::vector<std::string> fromOwnScript;  // stations the whole game did not reach
};

double residentMegabytes(const char* field);  // from /proc/self/status

double since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Milliseconds of this thread's own processor time (its page faults included), for the frame
// rows under GAME_BENCH_CLOCK=cpu: on a machine its neighbours load, the wall clock also counts
// the time the thread waited for its core.
double threadMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1.0e6;
}

// Times `draw` by the wall clock, or by the thread's clock under GAME_BENCH_CLOCK=cpu.
template <class Draw>
double timed(Draw&& draw) {
  static const bool cpu = [] {
    const char* clock = std::getenv("GAME_BENCH_CLOCK");
    return clock && std::string(clock) == "cpu";
  }();
  if (cpu) {
    const double start = threadMs();
    draw();
    return threadMs() - start;
  }
  const auto start = Clock::now();
  draw();
  return since(start);
}

// The player tells of host calls and ads on standard output; while it plays, that goes nowhere,
// so that standard output holds the benchmark's table (or JSON) alone.
class QuietStdout {
 public:
  QuietStdout() {
    std::fflush(stdout);
    saved_ = ::dup(STDOUT_FILENO);
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) {
      ::dup2(null, STDOUT_FILENO);
      ::close(null);
    }
  }
  ~QuietStdout() {
    std::fflush(stdout);
    if (saved_ >= 0) {
      ::dup2(saved_, STDOUT_FILENO);
      ::close(saved_);
    }
  }
  QuietStdout(const QuietStdout&) = delete;
  QuietStdout& operator=(const QuietStdout&) = delete;

 private:
  int saved_ = -1;
};

fs::path scratchDir(const std::string& what) {
  return fs::temp_directory_path() / ("pasta-game-bench-" + std::to_string(::getpid()) + "-" + what);
}

// The whole-game script without its screenshots: encoding them is the player's work, not the
// game's, and would land in the frames that take them.
std::string scriptWithoutScreenshots(const fs::path& script, const fs::path& dir) {
  std::ifstream in(script);
  fs::create_directories(dir);
  const fs::path path = dir / script.filename();
  std::ofstream out(path);
  std::string line;
  while (std::getline(in, line)) {
    // Kept as a comment, so the lines keep their numbers for the player's messages.
    out << (line.rfind("screenshot", 0) == 0 ? "# " : "") << line << "\n";
  }
  return path.string();
}

player::PlayerOptions optionsFor(const Size& size, const fs::path& dir,
                                 const fs::path& script = WHOLE_GAME_SCRIPT, const std::string& start = {}) {
  player::PlayerOptions o;
  o.width = size.width;
  o.height = size.height;
  o.headless = true;
  o.seed = 1;
  fs::remove_all(dir);  // a first launch every time, as the script expects
  o.script = scriptWithoutScreenshots(script, dir);
  o.start = start;
  o.dataDir = (dir / "data").string();
  o.screenshotDir = (dir / "screenshots").string();
  o.outDir = (dir / "out").string();
  return o;
}

// The stations the whole-game script may not reach on a long phone (its touches are laid out
// for 1136 x 640), each played from the launch of the station by its own script.
struct StationScript {
  const char* scene;
  const char* script;
};
const StationScript kStationScripts[] = {{"View_1", "view1.script"}, {"View_2", "view2.script"},
                                         {"View_3", "view3.script"}, {"View_4", "view4.script"},
                                         {"View_5", "view5.script"}, {"View_6", "view6.script"},
                                         {"View_7", "view7.script"}};

// One whole game at `size`: the whole-game script, then, one after the other, the stations it
// does not reach at this size (its touches are laid out for 1136 x 640), each from the launch of
// the station by its own script. Returns the player's status; `fromOwnScript`, when given, gets
// those stations. `beforeStation` runs before each of them.
int playWholeGame(const Size& size, const fs::path& dir, const player::FrameObserver& observe,
                  std::vector<std::string>* fromOwnScript = nullptr,
                  const std::function<void()>& beforeStation = {}) {
  std::set<std::string> reached;
  int status = player::RunPlayer(optionsFor(size, dir), [&](const player::HeadlessFrame& frame) {
    reached.insert(std::string(frame.scene));
    observe(frame);
  });
  // Decided before any is played: one station's script ends by opening the next station.
  std::vector<const StationScript*> missed;
  for (const StationScript& station : kStationScripts) {
    if (!reached.count(station.scene)) missed.push_back(&station);
  }
  for (const StationScript* station : missed) {
    if (fromOwnScript) fromOwnScript->push_back(station->scene);
    if (status != 0) continue;
    if (beforeStation) beforeStation();
    status = player::RunPlayer(
        optionsFor(size, dir, fs::path(STATION_SCRIPTS_DIR) / station->script, station->scene), observe);
  }
  return status;
}

Replay replay(const Size& size) {
  Replay r;
  eng::SoftwareRenderer full(size.width, size.height);
  eng::SoftwareRenderer dirty(size.width, size.height);
  dirty.setRedrawChangedOnly(true);
  eng::SoftwareRenderer host(size.width, size.height, eng::SoftwareRenderer::machineThreads());
  host.setRedrawChangedOnly(true);
  const char* onlyVar = std::getenv("GAME_BENCH_ONLY");
  const std::string only = onlyVar ? onlyVar : "";
  std::string last;
  auto observe = [&](const player::HeadlessFrame& frame) {
    // The host's renderer draws only the frames that bring a new scene (they are all new), and
    // draws them first: the first draw of a scene waits for the last of its pictures. It also
    // draws the replay's first frame, untimed, so that the first touch of its own frame's
    // memory falls there, as a host's does, and not into the first switch.
    if (last.empty() && r.frames == 0) frame.draw(host);
    if (frame.scene != last && !last.empty()) {
      const auto start = Clock::now();
      // Timed apart: how long the draw waits for the last of the scene's pictures.
      eng::TextureCache::getInstance().finishLoading();
      const double waitMs = since(start);
      frame.draw(host);
      const double drawMs = since(start), updateMs = frame.updateSeconds * 1000.0;
      const double cpuMs = frame.updateCpuSeconds * 1000.0;
      if (std::getenv("GAME_BENCH_SWITCHES")) {
        std::fprintf(stderr,
                     "%s: switch into %s: update %.1f ms (%.1f ms on its thread's clock), draw %.1f ms "
                     "(of it %.1f ms waiting for pictures), %.0f MB resident\n",
                     size.name().c_str(), std::string(frame.scene).c_str(), updateMs, cpuMs, drawMs, waitMs,
                     residentMegabytes("VmRSS:"));
      }
      r.switches.push_back(updateMs + drawMs);
      if (updateMs + drawMs > r.worstSwitch) {
        r.worstSwitch = updateMs + drawMs, r.worstSwitchUpdate = updateMs, r.worstSwitchDraw = drawMs;
        r.worstSwitchUpdateCpu = cpuMs, r.worstSwitchWait = waitMs;
        r.worstSwitchTo = std::string(frame.scene);
      }
    }
    Costs& screen = r.screens[std::string(frame.scene)];
    auto drawFull = [&] {
      if (only == "dirty") return;
      const double ms = timed([&] { frame.draw(full); });
      screen.full.push_back(ms), r.all.full.push_back(ms);
    };
    auto drawDirty = [&] {
      if (only == "full") return;
      const double ms = timed([&] { frame.draw(dirty); });
      screen.dirty.push_back(ms), r.all.dirty.push_back(ms);
    };
    if (frame.number % 2 == 0) {
      drawFull(), drawDirty();
    } else {
      drawDirty(), drawFull();
    }
    last = std::string(frame.scene);
    ++r.frames;
  };
  const fs::path dir = scratchDir(size.name());
  QuietStdout quiet;
  r.status = playWholeGame(size, dir, observe, &r.fromOwnScript, [&] { last.clear(); });
  fs::remove_all(dir);
  return r;
}

const Replay& replayOf(const Size& size) {
  static std::map<std::string, std::unique_ptr<Replay>> done;
  auto& slot = done[size.name()];
  if (!slot) slot = std::make_unique<Replay>(replay(size));
  return *slot;
}

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const auto i = static_cast<std::size_t>(std::lround(p * static_cast<double>(v.size() - 1)));
  return v[std::min(i, v.size() - 1)];
}

void report(benchmark::State& state, const std::vector<double>& ms) {
  const double p50 = percentile(ms, 0.5);
  for (auto _ : state) state.SetIterationTime(p50 / 1000.0);
  state.counters["p50_ms"] = p50;
  state.counters["p99_ms"] = percentile(ms, 0.99);
  state.counters["max_ms"] = ms.empty() ? 0.0 : *std::max_element(ms.begin(), ms.end());
  state.counters["frames"] = static_cast<double>(ms.size());
}

void stationCost(benchmark::State& state, Size size, const std::string& screen, bool changedOnly) {
  const Replay& r = replayOf(size);
  if (r.status != 0) {
    state.SkipWithError("the replay failed; run the player with the whole-game script to see why");
    return;
  }
  const Costs* costs = &r.all;
  if (screen != "all") {
    auto it = r.screens.find(screen);
    if (it == r.screens.end()) {
      state.SkipWithError("the script does not reach this screen at this size");
      return;
    }
    costs = &it->second;
    if (std::find(r.fromOwnScript.begin(), r.fromOwnScript.end(), screen) != r.fromOwnScript.end()) {
      state.SetLabel("from its own script: the whole game does not reach it at this size");
    }
  }
  report(state, changedOnly ? costs->dirty : costs->full);
  if (changedOnly) {
    const double full = percentile(costs->full, 0.5);
    state.counters["p50_of_full"] = full > 0.0 ? percentile(costs->dirty, 0.5) / full : 0.0;
    const double full99 = percentile(costs->full, 0.99);
    state.counters["p99_of_full"] = full99 > 0.0 ? percentile(costs->dirty, 0.99) / full99 : 0.0;
  }
}

void sceneSwitch(benchmark::State& state, Size size) {
  const Replay& r = replayOf(size);
  for (auto _ : state) state.SetIterationTime(r.worstSwitch / 1000.0);
  state.counters["worst_ms"] = r.worstSwitch;
  state.counters["median_ms"] = percentile(r.switches, 0.5);
  state.counters["update_ms"] = r.worstSwitchUpdate;  // building the scene, its pictures decoded
  state.counters["draw_ms"] = r.worstSwitchDraw;
  state.counters["wait_ms"] = r.worstSwitchWait;             // of the draw: the last pictures' decoding
  state.counters["update_cpu_ms"] = r.worstSwitchUpdateCpu;  // the main thread's own clock
  state.counters["threads"] = eng::SoftwareRenderer::machineThreads();
  state.SetLabel("worst: into " + r.worstSwitchTo);
}

double residentMegabytes(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field, 0) == 0) return std::stod(line.substr(std::string(field).size())) / 1024.0;
  }
  return 0.0;
}

// The peak resident memory (VmHWM) starts again from what is resident now; false where the
// kernel does not allow it.
bool resetPeakMemory() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  clear.flush();
  return static_cast<bool>(clear);
}

// Twenty whole games one after the other (each the whole-game script and the stations it misses
// at this size), drawn as a host draws them (band threads, changed regions only): memory must
// come back to where it was, game after game. The peak is the
// games' own: the station replays that ran before in this process are not counted.
// GAME_BENCH_SWITCHES=1 also prints the resident memory at every scene switch.
void twentyGames(benchmark::State& state, Size size) {
  const fs::path dir = scratchDir("memory-" + size.name());
  const bool switches = std::getenv("GAME_BENCH_SWITCHES") != nullptr;
  std::vector<double> after;
  if (!resetPeakMemory()) state.SetLabel("peak since the process started: it could not be reset");
  for (auto _ : state) {
    const auto start = Clock::now();
    for (int game = 0; game < 20; ++game) {
      eng::SoftwareRenderer host(size.width, size.height, eng::SoftwareRenderer::machineThreads());
      host.setRedrawChangedOnly(true);
      QuietStdout quiet;
      std::string last;
      auto observe = [&](const player::HeadlessFrame& frame) {
        frame.draw(host);
        if (switches && frame.scene != last) {
          std::fprintf(stderr, "memory %s: game %d: into %s: %.1f MB resident, peak %.1f MB\n",
                       size.name().c_str(), game + 1, std::string(frame.scene).c_str(),
                       residentMegabytes("VmRSS:"), residentMegabytes("VmHWM:"));
        }
        last = std::string(frame.scene);
      };
      if (playWholeGame(size, dir, observe) != 0) {
        state.SkipWithError("a game of the replay failed");
        return;
      }
      after.push_back(residentMegabytes("VmRSS:"));
      std::fprintf(stderr, "memory %s: after game %d: %.1f MB resident\n", size.name().c_str(), game + 1,
                   after.back());
    }
    state.SetIterationTime(since(start) / 1000.0);
  }
  fs::remove_all(dir);
  state.counters["rss_first_MB"] = after.front();
  state.counters["rss_last_MB"] = after.back();
  state.counters["rss_peak_MB"] = residentMegabytes("VmHWM:");
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  for (const Size& size : kSizes) {
    for (bool changedOnly : {false, true}) {
      const std::string mode = changedOnly ? "dirty" : "full";
      std::vector<std::string> screens(std::begin(kScreens), std::end(kScreens));
      screens.push_back("all");
      for (const std::string& screen : screens) {
        benchmark::RegisterBenchmark(("station/" + size.name() + "/" + mode + "/" + screen).c_str(),
                                     stationCost, size, screen, changedOnly)
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
      }
    }
    benchmark::RegisterBenchmark(("switch/" + size.name()).c_str(), sceneSwitch, size)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  }
  for (const Size& size : kMemorySizes) {
    benchmark::RegisterBenchmark(("memory/" + size.name() + "/twenty-games").c_str(), twentyGames, size)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  }
#ifdef NDEBUG
  const std::string assertions = "assertions off";
#else
  const std::string assertions = "assertions ON: timings are not a release build's";
#endif
  benchmark::AddCustomContext(
      "engine_build",
      std::string(BENCH_BUILD_TYPE[0] ? BENCH_BUILD_TYPE : "no build type") + ", " + assertions);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
