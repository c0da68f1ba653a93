// A resume in one process: the generated scene read into events, and the restore of a save point
// near its end by silent replay, from building the story scene to the frame drawn with the story
// at its point. 5,000, 10,000 and 20,000 events show whether the restore grows with the scene's
// length; BM_ResumeSlope runs the three in turn, round after round, for the growth.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BenchCaches.h"
#include "BenchFiles.h"
#include "BenchScenes.h"
#include "desktop/GameHost.h"
#include "engine/base/Ref.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/app/GameApplication.h"
#include "game/core/GameManager.h"
#include "game/save/SaveManager.h"
#include "game/story/NovelManager.h"
#include "game/story/SceneData.h"
#include "game/story_scene/NovelScene.h"

namespace {

using Clock = std::chrono::steady_clock;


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

// The game launched once for all the counts (one launch a process, as in the launch benchmark)
// and run through the title's first second, with the generated scenes laid over the demo: 5,000
// events as scene 901, 20,000 as 902, 10,000 as 905;
// and the skip's scenes of 500 and 5,000 lines as 903 and 904.
struct ResumeGame {
    bench::TemporaryDirectory data;
    bench::TemporaryDirectory overlay;
    std::unique_ptr<desktop::GameHost> host;
    GameApplication* application = nullptr;
    std::string error;

    static int sceneNo(int eventCount) {
        return bench::RESUME_SCENE_NO + (eventCount == 5000 ? 0 : eventCount == 20000 ? 1 : 4);
    }
    static int skipSceneNo(int lines) { return bench::RESUME_SCENE_NO + (lines == 500 ? 2 : 3); }
    static ResumeGame& get() {
        static ResumeGame game;
        return game;
    }
    ResumeGame() {
        std::filesystem::create_directories(overlay.path() + "scenes");
        for (const int count : {5000, 10000, 20000}) {
            char file[64];
            std::snprintf(file, sizeof file, "scenes/scene%03d.json", sceneNo(count));
            if (!bench::writeWholeFile(overlay.path() + file, bench::makeSceneJson(count, sceneNo(count)))) {
                error = "the scene was not written";
                return;
            }
        }
        for (const int lines : {500, 5000}) {
            char file[64];
            std::snprintf(file, sizeof file, "scenes/scene%03d.json", skipSceneNo(lines));
            if (!bench::writeWholeFile(overlay.path() + file, bench::makeSkipSceneJson(lines, skipSceneNo(lines)))) {
                error = "the skip scene was not written";
                return;
            }
        }
        desktop::Options options;
        options.headless = true;
        options.dataDir = data.path();
        options.contentRoots = {overlay.path(), LQ_BENCH_CONTENT_DIR};
        options.languageCode = "ja";
        options.languageGiven = true;
        host = std::make_unique<desktop::GameHost>(options);
        application = GameApplication::create();
        if (!host->start(*application, error)) return;
        // The title's first second: its entry fade, and the layouts it preloads one a frame.
        for (int i = 0; i < 60; ++i) host->frame();
        error.clear();
    }
};

double milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// What the title's "continue" finds and does, up to the story scene standing. It finds the story
// stopped, with no events and no story scene left (the scene it replaces is the loading scene);
// the slot pointed at scene `sceneNo` and at `point` (empty: the scene's start) with the answers
// given before it; the layouts the title preloads cached and no other picture or layout of the
// story. Then it builds the story scene as "continue" builds it. Only the building counts as the
// story scene's start: `start` is taken after everything the title left is in place.
struct SceneEntry {
    Clock::time_point start;
    Clock::time_point built;
    bool ok = false;
};

SceneEntry continueIntoScene(ResumeGame& game, int sceneNo, const std::string& point,
                             const std::vector<std::string>& choices) {
    NovelManager* player = NovelManager::getInstance();
    engine::Director& director = engine::Director::getInstance();
    player->resetNovelSceneData();
    director.replaceScene(engine::Scene::create());
    game.host->frame();   // the last run's story scene goes, with its stage
    // A stopped story keeps its list until the next one replaces it; a continue from the launched
    // title has none, so the last run's events go too (an empty list of no scene, no restore).
    player->startNovelEvent(OrvaneNovel::SceneData::create(), NovelManager::GAME_SCENE, [] {});
    player->resetNovelSceneData();

    SaveManager* saves = SaveManager::getInstance();
    if (!saves->getSaveData()) saves->setSaveData(SaveData::create());
    SaveData& slot = *saves->getSaveData();
    slot.setPlayingNovelSceneNo(sceneNo);
    slot.setPlayingNovelPoint(point);
    slot.setEndSceneType(SaveData::SCENE_TYPE_NOVEL_FIRST);
    slot.getSceneSelectedList() = choices;
    slot.getBackLogList().clear();
    bench::forgetCachedContent();
    game.application->preloadResource();
    engine::AutoreleasePool::getInstance().clear();

    SceneEntry entry;
    entry.start = Clock::now();
    engine::Scene* scene = NovelScene::createScene();
    auto* layer = scene ? dynamic_cast<NovelScene*>(scene->getChildByName(NovelScene::NODE_NAME)) : nullptr;
    if (layer) {
        layer->asyncLoadScenes();
        director.replaceScene(scene);
        entry.ok = true;
    }
    entry.built = Clock::now();
    return entry;
}

// One restore of the generated scene's save point, and where its time went. The frames: the
// first enters the scene (its start event), the ones between use their whole share of the frame
// for the replay (RESTORE_SLICE) and the last runs the rest up to the point, a part of a share.
struct Restore {
    double ms = 0;            // the story scene's start to the frame drawn at the point
    double buildMs = 0;       // building the story scene (reading its file among it)
    int frames = 0;
    int wholeSlices = 0;      // the frames between the first and the last
    double wholeMs = 0;       // their time, drawing and the frame's other work included
    int wholeEvents = 0;      // the events they replayed
    double lastMs = 0;        // the last frame
    int lastEvents = 0;
    std::string error;
};

Restore restoreSavePoint(ResumeGame& game, int eventCount) {
    Restore run;
    const int pointIndex = bench::savePointIndex(eventCount);
    GameManager::getInstance()->setSW(101, true);   // set by the scene before its point
    const SceneEntry entry = continueIntoScene(game, ResumeGame::sceneNo(eventCount), bench::SCENE_SAVE_POINT,
                                               bench::sceneChoices(eventCount));
    if (!entry.ok) {
        run.error = "the story scene was not built";
        return run;
    }
    NovelManager* player = NovelManager::getInstance();
    const int FRAME_CAP = eventCount;   // a frame an event is far over any budget already
    Clock::time_point frameStart = entry.built;
    int eventBefore = 0;
    double frameMs = 0;
    int frameEvents = 0;
    // The replay stops at the point's event until the cover has gone.
    do {
        game.host->frame();
        ++run.frames;
        const Clock::time_point now = Clock::now();
        // The frame before this one was neither the first nor (as this one came) the last.
        if (run.frames > 2) {
            ++run.wholeSlices;
            run.wholeMs += frameMs;
            run.wholeEvents += frameEvents;
        }
        frameMs = milliseconds(now - frameStart);
        frameEvents = player->getEventNum() - eventBefore;
        frameStart = now;
        eventBefore = player->getEventNum();
    } while (!(player->getIsLoadSkip() && player->getEventNum() == pointIndex) && run.frames < FRAME_CAP);
    run.ms = milliseconds(frameStart - entry.start);
    run.buildMs = milliseconds(entry.built - entry.start);
    run.lastMs = frameMs;
    run.lastEvents = frameEvents;
    if (run.frames >= FRAME_CAP) run.error = "the replay did not reach its save point";
    return run;
}

// The restore of the save point near the end of the generated scene, from the story scene's start
// to the frame drawn with the story at its point. The cover's fade afterwards (0.4 s of
// animation) is the look of the arrival, not the restore, and is left out.
void BM_ResumeReplay(benchmark::State& state) {
    const int eventCount = static_cast<int>(state.range(0));
    ResumeGame& game = ResumeGame::get();
    if (!game.error.empty()) {
        state.SkipWithError(game.error.c_str());
        return;
    }
    Restore sum;
    for (auto _ : state) {
        const Restore run = restoreSavePoint(game, eventCount);
        if (!run.error.empty()) {
            state.SkipWithError(run.error.c_str());
            break;
        }
        state.SetIterationTime(run.ms / 1000.0);
        sum.buildMs += run.buildMs;
        sum.frames += run.frames;
        sum.wholeSlices += run.wholeSlices;
        sum.wholeMs += run.wholeMs;
        sum.wholeEvents += run.wholeEvents;
        sum.lastMs += run.lastMs;
        sum.lastEvents += run.lastEvents;
    }
    const auto average = [](double value) { return benchmark::Counter(value, benchmark::Counter::kAvgIterations); };
    state.counters["build_ms"] = average(sum.buildMs);
    state.counters["frames"] = average(sum.frames);
    state.counters["whole_slices"] = average(sum.wholeSlices);
    // A replayed event's cost where the replay has the frames to itself: the whole slices' time
    // (the frames' drawing and release of what the slice made included) over their events.
    state.counters["whole_slice_us_per_event"] = sum.wholeEvents ? sum.wholeMs * 1000.0 / sum.wholeEvents : 0.0;
    state.counters["last_frame_ms"] = average(sum.lastMs);
    state.counters["last_frame_events"] = average(sum.lastEvents);
    // Every event of the list up to the point, its own included, is replayed: the scene's jumps
    // (the choices to the labels of their answers) go to the event after.
    state.counters["events"] = bench::savePointIndex(eventCount) + 1;
    state.SetComplexityN(eventCount);
}

// The growth: what an event more costs between 10,000 and 20,000 events against between 5,000
// and 10,000. It is the quotient of two differences of a few tens of milliseconds, so it follows
// whatever else the machine does; on a shared machine one run of each count in a row gave
// anything from 0.4 to 2.3. Here the three counts run in turn, each round in another order, so
// that a change in the machine's load falls on all three alike, and each count's figure is its
// fastest round: the others' work only ever adds to a restore's time, so the fastest is the
// nearest to the restore's own. The median of the rounds' own slopes is given beside it.
void BM_ResumeSlope(benchmark::State& state) {
    constexpr int ROUNDS = 15;
    constexpr std::array<int, 3> COUNTS = {5000, 10000, 20000};
    ResumeGame& game = ResumeGame::get();
    if (!game.error.empty()) {
        state.SkipWithError(game.error.c_str());
        return;
    }
    const auto slope = [](double t5, double t10, double t20) {
        return t10 > t5 ? ((t20 - t10) / 10000.0) / ((t10 - t5) / 5000.0) : 0.0;
    };
    for (auto _ : state) {
        std::array<double, 3> fastest = {1e300, 1e300, 1e300};
        std::vector<double> slopes;
        double total = 0;
        for (int round = 0; round < ROUNDS; ++round) {
            std::array<double, 3> ms{};
            for (std::size_t k = 0; k < COUNTS.size(); ++k) {
                const std::size_t i = (k + static_cast<std::size_t>(round)) % COUNTS.size();
                const Restore run = restoreSavePoint(game, COUNTS[i]);
                if (!run.error.empty()) {
                    state.SkipWithError(run.error.c_str());
                    return;
                }
                ms[i] = run.ms;
                fastest[i] = std::min(fastest[i], run.ms);
                total += run.ms;
            }
            slopes.push_back(slope(ms[0], ms[1], ms[2]));
        }
        state.SetIterationTime(total / 1000.0);
        std::nth_element(slopes.begin(), slopes.begin() + ROUNDS / 2, slopes.end());
        state.counters["rounds"] = ROUNDS;
        state.counters["fastest_5000_ms"] = fastest[0];
        state.counters["fastest_10000_ms"] = fastest[1];
        state.counters["fastest_20000_ms"] = fastest[2];
        state.counters["slope"] = slope(fastest[0], fastest[1], fastest[2]);
        state.counters["slope_round_median"] = slopes[ROUNDS / 2];
    }
}

// A skip from the scene's first line to the choice after its last: the story scene is built as a
// continue into the scene's start builds it, its first line shown whole, then the skip confirmed
// (what the dialog's OK does) and frames run, each updated and drawn in software, until the
// choice opens.
void BM_SkipPerLine(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    ResumeGame& game = ResumeGame::get();
    if (!game.error.empty()) {
        state.SkipWithError(game.error.c_str());
        return;
    }
    desktop::GameHost& host = *game.host;
    NovelManager* player = NovelManager::getInstance();
    double frames = 0;
    for (auto _ : state) {
        if (!continueIntoScene(game, ResumeGame::skipSceneNo(lines), "", {}).ok) {
            state.SkipWithError("the story scene was not built");
            break;
        }
        int frame = 0;
        // The new scene's first line (event 1, after its "talkwin"), shown whole.
        while (!(player->getEventNum() == 1 && player->getTextProcess() == NovelManager::TEXT_END) && frame < 3000) {
            host.frame();
            ++frame;
        }
        if (frame >= 3000) {
            state.SkipWithError("the first line did not end");
            break;
        }

        const Clock::time_point start = Clock::now();
        player->setIsSkip(true);
        player->setIsTouchEnable(false);
        player->stepNextEvent();
        frame = 0;
        while (!player->getIsSelectView() && frame < lines * 10) {
            host.frame();
            ++frame;
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        frames += frame;
        if (!player->getIsSelectView()) {
            state.SkipWithError("the skip did not reach the choice");
            break;
        }
    }
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
    state.counters["lines"] = lines;
}

}  // namespace

BENCHMARK(BM_ResumeSceneRead)->Arg(5000)->Arg(20000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
// Each restore continues from a stopped story, whatever ran before it. The 5,000-event restore's
// first run is the process's first: it also pays for what any first story scene of a process
// does (the heap's first growth, the message font's first letters); the medians of the
// repetitions leave it out.
BENCHMARK(BM_ResumeReplay)->Arg(5000)->Arg(10000)->Arg(20000)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResumeSlope)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SkipPerLine)->Arg(500)->Arg(5000)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
