// A station played from its script, frame by frame in virtual time, with every frame drawn as
// the screen would be: the game's own update and drawing cost, by renderer.
//   replay/View_7/WxH/none      the frames run, nothing drawn (the update's share)
//   replay/View_7/WxH/software  each frame drawn by the software renderer, one thread
//   replay/View_7/WxH/gles      each frame drawn by the GLES renderer and finished (glFinish);
//                               on Mesa's llvmpipe, a CPU rasteriser, so it says little about a
//                               phone's GPU
// The eating station: render textures (the bites, the photo), particles, pop-ups. "per_frame"
// is the wall-clock time a frame took on average. The GLES rows also count what each frame asks
// of the GPU: draw calls (p50, p99, max), the draw calls left if the small pictures shared one
// atlas (p99), and picture uploads a frame; gpu/View_N/WxH plays every station once that way, for
// those counts alone.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/gles/GlesFrameFigures.h"
#include "engine/storage/UserDefault.h"
#include "engine/texture/TextureCache.h"
#include "game/app/DeploymentSettings.h"
#include "game/app/GameGlobals.h"
#include "game/app/SceneTable.h"
#include "hosts/desktop/FrameRenderer.h"
#include "hosts/player/PlayerScript.h"
#include "hosts/player/ScriptTimeline.h"

namespace {
namespace fs = std::filesystem;

// None leaves the renderer pointer null, so the frame loop stops after the update. Software and
// Gles share one drawing path, except that Gles also waits for glFinish.
enum class Drawing { None, Software, Gles };

void replay(benchmark::State& state, const std::string& station, const std::string& script, int width,
            int height, Drawing drawing) {
  std::string error;
  const auto commands = player::LoadScript(std::string(GAME_SCRIPTS_DIR) + "/" + script, &error);
  auto settings = ParseBuiltInDeployment(SecretSources::process(), &error);
  if (!commands || !settings) {
    state.SkipWithError(error.c_str());
    return;
  }
  SetDeployment(std::move(*settings));
  const fs::path dir = fs::temp_directory_path() / ("pasta-replay-bench-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  auto& files = eng::FileUtils::getInstance();
  files.setSearchPaths({ASSETS_DIR});
  files.setWritablePath(dir.string());
  eng::UserDefault::getInstance().setStorePath((dir / "UserDefault.store").string());

  std::unique_ptr<player::FrameRenderer> renderer;
  if (drawing != Drawing::None) {
    renderer = player::FrameRenderer::create(
        drawing == Drawing::Gles ? player::RendererKind::Gles : player::RendererKind::Software, width, height,
        nullptr, &error);
    if (!renderer) {
      state.SkipWithError(error.c_str());
      return;
    }
    state.SetLabel(renderer->describe());
  }
  eng::Director& director = eng::Director::getInstance();
  std::uint64_t frames = 0;
  std::vector<double> drawCalls, withAtlas;
  double uploads = 0;
  for (auto _ : state) {
    state.PauseTiming();
    eng::Director::reset();
    eng::TextureCache::getInstance().removeAllTextures();
    resetGameGlobalsForTest();
    const DesignFit fit = AdaptScreenToPixels({static_cast<float>(width), static_cast<float>(height)});
    director.setFrameSize(static_cast<float>(width), static_cast<float>(height));
    director.getOpenGLView()->setDesignResolutionSize(kDesignSize.width, kDesignSize.height,
                                                      fit == DesignFit::FixedWidth
                                                          ? eng::ResolutionPolicy::FixedWidth
                                                          : eng::ResolutionPolicy::FixedHeight);
    director.runWithScene(CreateGameScene(station));
    player::ScriptTimeline timeline(*commands);
    state.ResumeTiming();
    auto& input = director.getEventDispatcher();
    for (std::uint64_t frame = 0; frame < timeline.endFrame(); ++frame, ++frames) {
      for (const player::TimedInput& e : timeline.due(frame)) {
        const eng::Vec2 at = director.convertToView(DesignPoint(e.x, e.y));
        if (e.kind == player::TimedInput::Kind::Down) input.touchBegan(0, at);
        if (e.kind == player::TimedInput::Kind::Move) input.touchMoved(0, at);
        if (e.kind == player::TimedInput::Kind::Up) input.touchEnded(0, at);
      }
      director.mainLoop(static_cast<float>(player::ScriptTimeline::kFrameSeconds));
      if (!renderer) continue;
      renderer->clear({0, 0, 0, 1});
      director.drawScene(renderer->renderer());
      renderer->flush();
      if (drawing == Drawing::Gles) glFinish();
      if (const eng::gles::FrameCounts* counts = renderer->gpuCounts()) {
        drawCalls.push_back(counts->drawCalls);
        withAtlas.push_back(counts->drawCalls - counts->pictureChanges);
        uploads += counts->uploads;
      }
    }
  }
  if (!drawCalls.empty()) {
    auto at = [](std::vector<double> v, double p) {
      std::sort(v.begin(), v.end());
      return v[std::min(v.size() - 1,
                        static_cast<std::size_t>(std::lround(p * static_cast<double>(v.size() - 1))))];
    };
    state.counters["draw_calls_p50"] = at(drawCalls, 0.5);
    state.counters["draw_calls_p99"] = at(drawCalls, 0.99);
    state.counters["draw_calls_max"] = at(drawCalls, 1.0);
    state.counters["atlas_draw_calls_p99"] = at(withAtlas, 0.99);
    state.counters["uploads_per_frame"] = uploads / static_cast<double>(drawCalls.size());
  }
  state.counters["per_frame"] = benchmark::Counter(static_cast<double>(frames),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  eng::Director::reset();
  eng::TextureCache::getInstance().removeAllTextures();
  renderer.reset();
  eng::RenderTarget::setFactory({});
  eng::UserDefault::resetInstance();
  files.reset();
  fs::remove_all(dir);
}

int registerAll() {
  const std::pair<int, int> sizes[] = {{1136, 640}, {2340, 1080}};
  for (const auto& [w, h] : sizes) {
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    for (const auto& [name, drawing] :
         {std::pair{"none", Drawing::None}, {"software", Drawing::Software}, {"gles", Drawing::Gles}}) {
      benchmark::RegisterBenchmark(
          ("replay/View_7/" + size + "/" + name).c_str(),
          [w = w, h = h, d = drawing](benchmark::State& s) { replay(s, "View_7", "view7.script", w, h, d); })
          ->Unit(benchmark::kSecond)
          ->UseRealTime()
          ->Iterations(1)
          ->Repetitions(3)
          ->ReportAggregatesOnly(true);
    }
  }
  for (const auto& [w, h] : sizes) {
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    for (int station = 1; station <= 7; ++station) {
      const std::string scene = "View_" + std::to_string(station);
      const std::string script = "view" + std::to_string(station) + ".script";
      benchmark::RegisterBenchmark(("gpu/" + scene + "/" + size).c_str(),
                                   [w = w, h = h, scene, script](benchmark::State& s) {
                                     replay(s, scene, script, w, h, Drawing::Gles);
                                   })
          ->Unit(benchmark::kSecond)
          ->UseRealTime()
          ->Iterations(1);
    }
  }
  return 0;
}

// Initialising this constant registers the benchmarks before main starts to run them; its value is
// of no use.
const int kRegistered = registerAll();

}  // namespace
