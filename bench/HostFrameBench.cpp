// What the host's frame call costs over the native render, at a phone's 2340 x 1080: the game
// launched and played up to its main screen (pictures, particles and moving cues), then the same
// moment drawn again and again, as the native player draws it (the renderer's own picture) and
// as the JNI frame does (straight into a buffer the host owns), on one thread and on eight. The
// time is the host's frame; the goal: overhead_pct under 5. And the frames the web page times,
// natively, for the page's cost against them (pageframes/..., docs/WEB.md).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/texture/Texture.h"
#include "hosts/core/EngineHost.h"

namespace {

constexpr int kWidth = 2340, kHeight = 1080;

// The game at its main screen on a fresh engine host drawing on `threads` threads.
hostcore::EngineHost& launchToMainScreen(int threads) {
  eng::FileUtils::getInstance().setSearchPaths({BENCH_ASSETS_DIR});
  hostcore::EngineHost& host = hostcore::EngineHost::instance();
  host.reset();
  host.setRenderThreads(threads);
  host.surfaceCreated(kWidth, kHeight);
  for (int i = 0; i < 9 * 60; ++i) host.advance(1.0f / 60.0f);
  return host;
}

void finish(hostcore::EngineHost& host) {
  host.finish();
  host.reset();
  eng::Director::reset();
}

// Each iteration draws the moment both ways, one right after the other, so that a busy machine
// slows both alike; the counters give each way's mean and the host's overhead in per cent.
void hostFrameOverNativeRender(benchmark::State& state, int threads) {
  hostcore::EngineHost& host = launchToMainScreen(threads);
  eng::SoftwareRenderer renderer(kWidth, kHeight, threads);
  std::vector<std::uint32_t> buffer(static_cast<std::size_t>(kWidth) * kHeight);
  using Clock = std::chrono::steady_clock;
  double nativeSeconds = 0.0, hostSeconds = 0.0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    renderer.clear({0, 0, 0, 1});
    eng::Director::getInstance().drawScene(renderer);
    renderer.flush();
    benchmark::DoNotOptimize(renderer.frame().pixels());
    const auto t1 = Clock::now();
    host.drawInto(buffer.data(), kWidth, kHeight);
    benchmark::DoNotOptimize(buffer.data());
    benchmark::ClobberMemory();
    const auto t2 = Clock::now();
    const double native = std::chrono::duration<double>(t1 - t0).count();
    const double hosted = std::chrono::duration<double>(t2 - t1).count();
    nativeSeconds += native;
    hostSeconds += hosted;
    state.SetIterationTime(hosted);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["native_ms"] = nativeSeconds / n * 1e3;
  state.counters["host_ms"] = hostSeconds / n * 1e3;
  state.counters["overhead_pct"] = (hostSeconds / nativeSeconds - 1.0) * 100.0;
  finish(host);
}

// The frames the web page times in its bench mode (docs/WEB.md), natively: a fresh launch, then
// the first `frames` frames of a sixtieth of a second from the splash to the main screen, each
// advanced and drawn into the host's buffer on one thread (only where it changed, as the page
// draws, or whole). The time is the mean frame; the launch is not counted.
void pageFrames(benchmark::State& state, int width, int height, bool whole) {
  constexpr int frames = 9 * 60;
  std::vector<std::uint32_t> buffer(static_cast<std::size_t>(width) * height);
  using Clock = std::chrono::steady_clock;
  for (auto _ : state) {
    eng::FileUtils::getInstance().setSearchPaths({BENCH_ASSETS_DIR});
    hostcore::EngineHost& host = hostcore::EngineHost::instance();
    host.reset();
    host.setRenderThreads(1);
    host.setRedrawChangedOnly(!whole);
    host.surfaceCreated(width, height);
    const auto t0 = Clock::now();
    for (int i = 0; i < frames; ++i) host.frame(1.0f / 60.0f, buffer.data(), width, height);
    benchmark::DoNotOptimize(buffer.data());
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count() / frames);
    finish(host);
  }
}

int registerAll() {
  for (const auto& size : {std::pair{1136, 640}, std::pair{2340, 1080}}) {
    const int w = size.first, h = size.second;  // named copies: clang 14 cannot capture structured bindings
    for (bool whole : {false, true}) {
      const std::string name =
          "pageframes/" + std::to_string(w) + "x" + std::to_string(h) + (whole ? "/whole" : "");
      benchmark::RegisterBenchmark(name.c_str(),
                                   [w, h, whole](benchmark::State& s) { pageFrames(s, w, h, whole); })
          ->Unit(benchmark::kMillisecond)
          ->UseManualTime()
          ->Iterations(3);
    }
  }
  for (int threads : {1, 8}) {
    const std::string name = "hostframe/2340x1080/threads:" + std::to_string(threads);
    benchmark::RegisterBenchmark(name.c_str(),
                                 [threads](benchmark::State& s) { hostFrameOverNativeRender(s, threads); })
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime();
  }
  return 0;
}

const int kRegistered = registerAll();

}  // namespace
