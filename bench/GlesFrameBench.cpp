// The frame benchmark's heavy scene drawn by the GLES backend, on whatever OpenGL ES the
// machine's EGL gives without a display (here Mesa's llvmpipe, a software rasteriser on the CPU:
// the figure says how the backend's own work compares, not what a phone's GPU does). Timed on
// the wall clock: the drawing happens on the rasteriser's threads, not the caller's.
//   frame/WxH/gles          clear, the scene, flush, then glFinish: the frame is drawn
//   frame/WxH/gles/readback the same, then the frame read back into memory (what a screenshot,
//                           and every render texture pass, costs on top)
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/HeavyScene.h"
#include "engine/director/Director.h"
#include "engine/render/gles/GlesDevice.h"
#include "engine/render/gles/GlesRenderer.h"
#include "engine/render/gles/HeadlessGlContext.h"
#include "engine/texture/Texture.h"

namespace {

void glesFrame(benchmark::State& state, int width, int height, bool readBack) {
  std::string error;
  auto context = eng::gles::HeadlessGlContext::create(&error);
  std::shared_ptr<eng::gles::GlesDevice> device;
  if (context) device = eng::gles::GlesDevice::create(&error);
  if (!device) {
    state.SkipWithError(("no OpenGL ES through EGL: " + error).c_str());
    return;
  }
  state.SetLabel(context->rendererName());
  buildHeavyScene(width, height);
  {
    auto frame = std::make_shared<eng::Texture>(width, height, "<frame>");
    eng::gles::GlesRenderer renderer(device, frame);
    eng::Director& director = eng::Director::getInstance();
    for (auto _ : state) {
      renderer.clear({0, 0, 0, 0});
      director.drawScene(renderer);
      renderer.flush();
      device->endFrame();
      if (readBack)
        renderer.readBack();
      else
        glFinish();
      benchmark::DoNotOptimize(frame->pixels());
    }
  }
  eng::Director::reset();
  device.reset();
}

int registerAll() {
  const std::pair<int, int> sizes[] = {{1136, 640}, {2340, 1080}};
  for (const auto& [w, h] : sizes) {
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    benchmark::RegisterBenchmark(("frame/" + size + "/gles").c_str(),
                                 [w = w, h = h](benchmark::State& s) { glesFrame(s, w, h, false); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark(("frame/" + size + "/gles/readback").c_str(),
                                 [w = w, h = h](benchmark::State& s) { glesFrame(s, w, h, true); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }
  return 0;
}

const int kRegistered = registerAll();

}  // namespace
