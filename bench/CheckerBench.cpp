// The content checker: the whole demo in its three languages (with and without the escape
// exploration), and the cost of a message line,
// from a generated scene of 20,000 sound lines laid over the demo (checked in Japanese, against
// the demo alone in Japanese); the escape exploration's states a second, over a generated room
// of twelve switches that each two hot spots turn on and off (4,096 states), and over the demo's
// escape chapters.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "BenchCaches.h"
#include "BenchFiles.h"
#include "BenchScenes.h"
#include "engine/base/Ref.h"
#include "engine/files/FileUtils.h"
#include "game/core/ChapterData.h"
#include "game/core/GameManager.h"
#include "game/escape/DialManager.h"
#include "game/escape/ItemManager.h"
#include "tools/checker/ContentChecker.h"
#include "tools/checker/EscapeExplorer.h"

namespace {

constexpr int LINES = 20000;

void check(benchmark::State& state, const std::vector<std::string>& roots, const std::string& language,
           bool explore = true) {
    for (auto _ : state) {
        // Each run decodes and reads what a process's first run does.
        state.PauseTiming();
        bench::forgetCachedContent();
        state.ResumeTiming();
        checker::CheckerOptions options;
        options.contentRoots = roots;
        options.language = language;
        options.explore = explore;
        checker::ContentChecker checker(options);
        checker.run();
        benchmark::DoNotOptimize(checker.getExitCode());
        engine::AutoreleasePool::getInstance().clear();
    }
}

void BM_CheckerDemo(benchmark::State& state) { check(state, {LQ_BENCH_CONTENT_DIR}, ""); }

void BM_CheckerDemoJapanese(benchmark::State& state) { check(state, {LQ_BENCH_CONTENT_DIR}, "ja"); }

// Everything but the escape exploration, which BM_EscapeDemo measures.
void BM_CheckerDemoUnexplored(benchmark::State& state) { check(state, {LQ_BENCH_CONTENT_DIR}, "", false); }

void BM_CheckerLines(benchmark::State& state) {
    static bench::TemporaryDirectory overlay;
    static const bool written = [] {
        std::filesystem::create_directories(overlay.path() + "scenes");
        return bench::writeWholeFile(overlay.path() + "scenes/scene905.json", bench::makeFittingSceneJson(LINES, 905));
    }();
    if (!written) {
        state.SkipWithError("the scene was not written");
        return;
    }
    check(state, {overlay.path(), LQ_BENCH_CONTENT_DIR}, "ja");
    state.counters["lines"] = LINES;
}

constexpr int SWITCHES = 12;
constexpr int ROOM_VIEW = 901;

std::string switchRoomJson() {
    std::string events;
    for (int i = 1; i <= SWITCHES; ++i) {
        const std::string no = std::to_string(i);
        // A story of one label: the hot spot is tappable (an event of type NONE is not).
        const std::string story = ", \"ExecType\": 3, \"NovelEvent\": {\"Events\": [{\"Command\": \"label\", "
                                  "\"Args\": [\"x\"]}]}";
        events += "{\"Name\": \"on" + no + "\"" + story + ", \"HideConditions\": {\"SWNo\": " + no +
                  "}, \"ExecSW\": [{\"SWNo\": " + no + ", \"SW\": true}]},";
        events += "{\"Name\": \"off" + no + "\"" + story + ", \"ShowConditions\": {\"SWNo\": " + no +
                  "}, \"ExecSW\": [{\"SWNo\": " + no + ", \"SW\": false}]},";
    }
    events += "{\"Name\": \"exit\", \"ExecType\": 3, \"NovelEvent\": {\"Events\": [{\"Command\": \"end\", "
              "\"Args\": [\"2\"]}]}}";
    return "{\"ViewNo\": " + std::to_string(ROOM_VIEW) + ", \"Events\": [" + events + "]}";
}

void BM_EscapeStates(benchmark::State& state) {
    static bench::TemporaryDirectory room;
    static const bool written = [] {
        std::filesystem::create_directories(room.path() + "escapes");
        return bench::writeWholeFile(room.path() + "escapes/view" + std::to_string(ROOM_VIEW) + ".json",
                                     switchRoomJson());
    }();
    if (!written) {
        state.SkipWithError("the room was not written");
        return;
    }
    engine::FileUtils::getInstance().setSearchPaths({room.path()});
    std::size_t states = 0;
    for (auto _ : state) {
        checker::Report report;
        checker::EscapeExplorer explorer(report, checker::EscapeExplorer::DEFAULT_STATE_CAP);
        states = explorer.explore(1, ROOM_VIEW).states;
        engine::AutoreleasePool::getInstance().clear();
    }
    engine::FileUtils::getInstance().reset();
    state.counters["states"] = static_cast<double>(states);
    state.counters["states_per_second"] =
        benchmark::Counter(static_cast<double>(states), benchmark::Counter::kIsIterationInvariantRate);
}

// Every escape chapter of the demo explored as the checker explores it, with the tables the
// exploration reads and the chapters' hint stories.
void BM_EscapeDemo(benchmark::State& state) {
    engine::FileUtils::getInstance().setSearchPaths({LQ_BENCH_CONTENT_DIR});
    GameManager* game = GameManager::getInstance();
    game->readSettingsFile();
    ItemManager::getInstance()->readItemsFile();
    DialManager::getInstance()->readDialsFile();
    const checker::EscapeExplorer::HintStories hints = checker::EscapeExplorer::readHints();
    std::size_t states = 0;
    for (auto _ : state) {
        checker::Report report;
        checker::EscapeExplorer explorer(report, checker::EscapeExplorer::DEFAULT_STATE_CAP);
        states = 0;
        for (const auto& chapter : game->getChapterTable()) {
            if (chapter.second && chapter.second->getGameViewNo() > 0) {
                const auto hint = hints.find(chapter.first);
                states += explorer
                              .explore(chapter.first, chapter.second->getGameViewNo(),
                                       hint == hints.end() ? nullptr : hint->second.get())
                              .states;
            }
        }
        engine::AutoreleasePool::getInstance().clear();
    }
    engine::FileUtils::getInstance().reset();
    state.counters["states"] = static_cast<double>(states);
    state.counters["states_per_second"] =
        benchmark::Counter(static_cast<double>(states), benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

BENCHMARK(BM_EscapeStates)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EscapeDemo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckerDemo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckerDemoJapanese)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckerDemoUnexplored)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckerLines)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
