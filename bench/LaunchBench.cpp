// The launch in phases, in one process: the data tables, the saves, the whole launch of the
// headless game up to its first drawn frame, and the layouts it leaves to the title's frames.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "BenchCaches.h"
#include "BenchFiles.h"
#include "desktop/GameHost.h"
#include "engine/base/Ref.h"
#include "engine/files/FileUtils.h"
#include "engine/layout/LayoutReader.h"
#include "engine/render/FontCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "game/app/GameApplication.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/escape/DialManager.h"
#include "game/escape/ItemManager.h"
#include "game/save/SaveManager.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Ends the scene an earlier launch in this process left running and forgets what it cached
// (pictures, parsed layouts, open fonts, found files), so that what comes next decodes and reads
// what a process's first launch does.
void forgetLaunch() {
    engine::Director::getInstance().reset();
    bench::forgetCachedContent();
    engine::FontCache::getInstance().removeAllFonts();
}

// The tables in the launch's order.
void BM_LaunchTables(benchmark::State& state) {
    bench::useDemoContent("");
    GameManager* game = GameManager::getInstance();
    for (auto _ : state) {
        game->readCharactersFile();
        game->readSettingsFile();
        ItemManager::getInstance()->readItemsFile();
        DialManager::getInstance()->readDialsFile();
        AudioManager::getInstance()->readAudioListFile("data/audio.json");
        game->readLanguageFile();
        engine::AutoreleasePool::getInstance().clear();
    }
}

// The saves as a continued game's launch reads them: stale files, the common save, the slot save,
// and their copies into the game state.
void BM_LaunchSaves(benchmark::State& state) {
    bench::TemporaryDirectory directory;
    bench::useDemoContent(directory.path());
    SaveManager* saves = SaveManager::getInstance();
    saves->setSaveDataNo(1);
    if (!saves->writeCommonData() || !saves->writeSaveData()) {
        state.SkipWithError("the saves were not written");
        return;
    }
    for (auto _ : state) {
        saves->removeStaleFiles();
        saves->readCommonData();
        saves->setInstanceFromCommonData();
        saves->readSaveData();
        saves->setInstanceFromData();
        engine::AutoreleasePool::getInstance().clear();
    }
    SaveManager::deleteInstance();
}

// A first start of the headless game (no saves yet, so the common save is written durably) up to
// its first drawn frame, without the process start and dynamic loading of the process row. The
// start (view, tables, saves, the title built) and the first frame are counters. The scene of an
// earlier repetition is ended and the caches are emptied first, so every repetition is cold.
void BM_LaunchInProcess(benchmark::State& state) {
    bench::TemporaryDirectory directory;
    double startSeconds = 0;
    double frameSeconds = 0;
    for (auto _ : state) {
        forgetLaunch();
        desktop::Options options;
        options.headless = true;
        options.dataDir = directory.path();
        options.contentRoots = {LQ_BENCH_CONTENT_DIR};
        options.languageCode = "ja";
        options.languageGiven = true;
        const Clock::time_point start = Clock::now();
        std::string error;
        {
            desktop::GameHost host(options);
            GameApplication* application = GameApplication::create();
            if (!host.start(*application, error)) {
                state.SkipWithError(error.c_str());
                delete application;
                break;
            }
            const Clock::time_point frameStart = Clock::now();
            startSeconds += std::chrono::duration<double>(frameStart - start).count();
            host.frame();
            frameSeconds += secondsSince(frameStart);
            state.SetIterationTime(secondsSince(start));
            delete application;
        }
    }
    state.counters["start_ms"] = benchmark::Counter(startSeconds * 1000.0, benchmark::Counter::kAvgIterations);
    state.counters["first_frame_ms"] = benchmark::Counter(frameSeconds * 1000.0, benchmark::Counter::kAvgIterations);
}

// The layouts the launch leaves to the title's frames (chapter select, the story's first
// figures), built cold one after the other as those frames build them, one a frame. The largest
// share of one frame is a counter.
void BM_LaunchPreload(benchmark::State& state) {
    bench::useDemoContent("");
    const std::vector<std::string> names = GameApplication::preloadLayouts();
    double slowestSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        forgetLaunch();
        state.ResumeTiming();
        double slowest = 0;
        for (const std::string& name : names) {
            const Clock::time_point start = Clock::now();
            engine::LayoutReader::createNode(name);
            slowest = std::max(slowest, secondsSince(start));
        }
        slowestSeconds += slowest;
        engine::AutoreleasePool::getInstance().clear();
    }
    state.counters["layouts"] = static_cast<double>(names.size());
    state.counters["slowest_ms"] = benchmark::Counter(slowestSeconds * 1000.0, benchmark::Counter::kAvgIterations);
}

}  // namespace

BENCHMARK(BM_LaunchTables)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LaunchSaves)->Unit(benchmark::kMillisecond);
// One launch an iteration: the game's singletons are not torn down between launches (the game
// never does); the director's scene and the caches are.
BENCHMARK(BM_LaunchInProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LaunchPreload)->Unit(benchmark::kMillisecond);
