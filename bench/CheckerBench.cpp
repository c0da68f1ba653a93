// The content checker: the whole demo in its three languages, and the cost of a message line,
// from a generated scene of 20,000 sound lines laid over the demo (checked in Japanese, against
// the demo alone in Japanese).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "BenchFiles.h"
#include "BenchScenes.h"
#include "engine/base/Ref.h"
#include "tools/checker/ContentChecker.h"

namespace {

constexpr int LINES = 20000;

void check(benchmark::State& state, const std::vector<std::string>& roots, const std::string& language) {
    for (auto _ : state) {
        checker::CheckerOptions options;
        options.contentRoots = roots;
        options.language = language;
        checker::ContentChecker checker(options);
        checker.run();
        benchmark::DoNotOptimize(checker.getExitCode());
        engine::AutoreleasePool::getInstance().clear();
    }
}

void BM_CheckerDemo(benchmark::State& state) { check(state, {LQ_BENCH_CONTENT_DIR}, ""); }

void BM_CheckerDemoJapanese(benchmark::State& state) { check(state, {LQ_BENCH_CONTENT_DIR}, "ja"); }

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

}  // namespace

BENCHMARK(BM_CheckerDemo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckerDemoJapanese)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckerLines)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
