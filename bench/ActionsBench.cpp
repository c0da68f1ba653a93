// One frame's update of many nodes, each running a sequence of moves and fades.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/actions/Composites.h"
#include "engine/actions/NodeAnimations.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace {

// Each call builds its own scene from a reset director, so runs with 1,000 and 10,000 nodes share
// nothing. One node's sequence lasts 0.5 + 0.25 + 0.5 + 0.25 = 1.5 seconds, or 90 frames, and its
// two moves cancel out, so nodes do not drift.
void BM_FrameUpdate(benchmark::State& state) {
    engine::Director& director = engine::Director::getInstance();
    director.reset();
    director.runWithScene(engine::Scene::create());
    engine::Scene* scene = director.getRunningScene();
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        engine::Node* node = engine::Node::create();
        scene->addChild(node);
        // Endless, so every frame measured has all nodes busy.
        node->runAction(engine::RepeatForever::create(engine::Sequence::create({
            engine::MoveBy::create(0.5, engine::Vec2(10, 0)),
            engine::FadeTo::create(0.25, 100),
            engine::MoveBy::create(0.5, engine::Vec2(-10, 0)),
            engine::FadeTo::create(0.25, 255),
        })));
    }
    // One frame runs untimed, which keeps one-time work of the first frame out of the measured
    // loop.
    director.mainLoop(1.0f / 60);
    for (auto _ : state) director.mainLoop(1.0f / 60);
    // Counts one item per node and frame, which makes the rates for both sizes comparable.
    state.SetItemsProcessed(state.iterations() * count);
    director.reset();
}

}  // namespace

BENCHMARK(BM_FrameUpdate)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
