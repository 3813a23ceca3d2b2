// One frame of update for a scene of 1,000 sprites, each running a sequence of three timed
// actions (move, scale, turn; repeated so every frame does the same work). Goal: well under
// 100 microseconds per frame.
#include <benchmark/benchmark.h>

#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

void BM_Update1000(benchmark::State& state) {
  using namespace eng;
  Director::reset();
  Director& director = Director::getInstance();
  director.setFrameSize(1136, 640);
  director.getOpenGLView()->setDesignResolutionSize(1136, 640, ResolutionPolicy::FixedHeight);
  auto scene = Scene::create();
  auto layer = Layer::create();
  for (int i = 0; i < 1000; ++i) {
    auto sprite = Sprite::create();
    sprite->setContentSize({64, 64});
    const int column = i % 40, row = i / 40;
    sprite->setPosition(static_cast<float>(column) * 28.0f, static_cast<float>(row) * 25.0f);
    sprite->runAction(RepeatForever::create(Sequence::create(
        {MoveBy::create(0.7f, {30, 10}), ScaleTo::create(0.5f, 1.5f), RotateBy::create(0.9f, 90.0f)})));
    layer->addChild(sprite, i % 7);
  }
  scene->addChild(layer);
  director.runWithScene(scene);
  const float dt = 1.0f / 60.0f;
  for (auto _ : state) {
    director.mainLoop(dt);
  }
  state.counters["sprites"] = 1000;
  Director::reset();
}

}  // namespace

BENCHMARK(BM_Update1000)->Name("update/1000")->Unit(benchmark::kMicrosecond);
