// The story scene a resume reads: 5,000 and 20,000 generated events parsed into a scene. The
// replay of the events up to the save point joins here once the story player can restore.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchScenes.h"
#include "engine/base/Ref.h"
#include "game/story/SceneData.h"

namespace {

void BM_ResumeSceneRead(benchmark::State& state) {
    const std::string text = bench::makeSceneJson(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        OrvaneNovel::SceneData* scene = OrvaneNovel::SceneData::create();
        scene->readSceneJson(text);
        benchmark::DoNotOptimize(scene->getEventCount());
        engine::AutoreleasePool::getInstance().clear();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
}

}  // namespace

BENCHMARK(BM_ResumeSceneRead)->Arg(5000)->Arg(20000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
