// Scene files parsed into event records, and the inline script parser on messages and on long
// texts.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchScenes.h"
#include "engine/base/Ref.h"
#include "game/core/CharacterData.h"
#include "game/story/SceneData.h"
#include "game/story/ScriptManager.h"

namespace {

// A scene file of range(0) bytes read into a scene of events.
void BM_SceneParse(benchmark::State& state) {
    const std::string text = bench::makeSceneJsonOfSize(static_cast<std::size_t>(state.range(0)));
    int events = 0;
    for (auto _ : state) {
        OrvaneNovel::SceneData* scene = OrvaneNovel::SceneData::create();
        scene->readSceneJson(text);
        events = scene->getEventCount();
        benchmark::DoNotOptimize(events);
        engine::AutoreleasePool::getInstance().clear();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
    state.counters["events"] = events;
}

void useCharacters() {
    ScriptManager::CharacterTable characters;
    const char* const names[] = {"蒼井", "柚月", "宗次郎", "お凛"};
    for (int no = 1; no <= 4; ++no) {
        OrvaneNovel::CharacterData* character = OrvaneNovel::CharacterData::create();
        character->setNo(no);
        character->setName(names[no - 1]);
        character->setNickName(names[no - 1]);
        character->setFullName(names[no - 1]);
        characters[no] = character;
    }
    ScriptManager::getInstance()->setCharacterData(characters);
}

// A message of range(0) letters with range(1) inline commands, processed as a new line is.
void BM_InlineParser(benchmark::State& state) {
    useCharacters();
    const std::string text = bench::makeScriptText(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    ScriptManager* scripts = ScriptManager::getInstance();
    for (auto _ : state) {
        benchmark::DoNotOptimize(scripts->setTextScript(text, true));
        engine::AutoreleasePool::getInstance().clear();
    }
    state.SetComplexityN(state.range(1));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
    state.counters["markers"] = static_cast<double>(scripts->getCommandIndex().size());
    ScriptManager::deleteInstance();
}

}  // namespace

BENCHMARK(BM_SceneParse)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);
// The message case, then texts of 10 letters a command up to 10,000 commands, for the growth.
BENCHMARK(BM_InlineParser)->Args({200, 20})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InlineParser)
    ->Args({12500, 1250})
    ->Args({25000, 2500})
    ->Args({50000, 5000})
    ->Args({100000, 10000})
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);
