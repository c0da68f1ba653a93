// The launch in phases, in one process: the data tables, the saves, and the whole launch of the
// headless game up to its first drawn frame.
#include <benchmark/benchmark.h>

#include <chrono>

#include "BenchFiles.h"
#include "desktop/GameHost.h"
#include "engine/base/Ref.h"
#include "game/app/GameApplication.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/escape/ItemManager.h"
#include "game/save/SaveManager.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The tables in the launch's order.
void BM_LaunchTables(benchmark::State& state) {
    bench::useDemoContent("");
    GameManager* game = GameManager::getInstance();
    for (auto _ : state) {
        game->readCharactersFile();
        game->readSettingsFile();
        ItemManager::getInstance()->readItemsFile();
        game->readDialsFile();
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
// start (view, tables, saves, preloading) and the first frame are counters.
void BM_LaunchInProcess(benchmark::State& state) {
    bench::TemporaryDirectory directory;
    double startSeconds = 0;
    double frameSeconds = 0;
    for (auto _ : state) {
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

}  // namespace

BENCHMARK(BM_LaunchTables)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LaunchSaves)->Unit(benchmark::kMillisecond);
// One launch a process: the director and the singletons are not torn down between launches (the
// game never does), and a second launch in the same process draws over what the first left.
BENCHMARK(BM_LaunchInProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
