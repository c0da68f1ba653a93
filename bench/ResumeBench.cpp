// A resume in one process: the generated scene read into events, and the restore of a save point
// near its end by silent replay, from building the story scene to the frame drawn with the story
// at its point. 5,000 and 20,000 events show whether the replay grows with the scene's length.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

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

// The slot save in memory is pointed at the scene's save point, as a play that saved there
// leaves it; then the story scene is built the way "continue" does and frames run until the
// replay has reached the point. The cover's fade afterwards (0.4 s of animation) is the look of
// the arrival, not the restore, and is left out.
void BM_ResumeReplay(benchmark::State& state) {
    const int eventCount = static_cast<int>(state.range(0));
    const int pointIndex = bench::savePointIndex(eventCount);
    const int sceneNo = ResumeGame::sceneNo(eventCount);
    ResumeGame& game = ResumeGame::get();
    if (!game.error.empty()) {
        state.SkipWithError(game.error.c_str());
        return;
    }
    desktop::GameHost& host = *game.host;

    NovelManager* player = NovelManager::getInstance();
    engine::Director& director = engine::Director::getInstance();
    double frames = 0;
    for (auto _ : state) {
        SaveManager* saves = SaveManager::getInstance();
        if (!saves->getSaveData()) saves->setSaveData(SaveData::create());
        SaveData& slot = *saves->getSaveData();
        slot.setPlayingNovelSceneNo(sceneNo);
        slot.setPlayingNovelPoint(bench::SCENE_SAVE_POINT);
        slot.setEndSceneType(SaveData::SCENE_TYPE_NOVEL_FIRST);
        slot.getSceneSelectedList() = bench::sceneChoices(eventCount);
        slot.getBackLogList().clear();
        GameManager::getInstance()->setSW(101, true);   // set by the scene before its point
        // Every count restores from what a continue from the title finds: the layouts the title
        // preloads cached, no other picture or layout of the story decoded yet. So the counts
        // differ by their events alone.
        bench::forgetCachedContent();
        game.application->preloadResource();

        const Clock::time_point start = Clock::now();
        engine::Scene* scene = NovelScene::createScene();
        if (auto* layer = scene ? dynamic_cast<NovelScene*>(scene->getChildByName("NovelScene")) : nullptr) {
            layer->asyncLoadScenes();
        }
        director.replaceScene(scene);
        int frame = 0;
        const int FRAME_CAP = eventCount;   // a frame an event is far over any budget already
        // The replay stops at the point's event until the cover has gone.
        do {
            host.frame();
            ++frame;
        } while (!(player->getIsLoadSkip() && player->getEventNum() == pointIndex) && frame < FRAME_CAP);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        frames += frame;
        if (frame >= FRAME_CAP) {
            state.SkipWithError("the replay did not reach its save point");
            break;
        }
        // Lets the arrival finish so that the next iteration starts from a playing story.
        for (int i = 0; i < 60; ++i) host.frame();
    }
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
    state.counters["events"] = pointIndex + 1;   // replayed, the point's own included
    state.SetComplexityN(eventCount);
}

// A skip from the scene's first line to the choice after its last: the story scene is built as a
// new game's, its first line shown whole, then the skip confirmed (what the dialog's OK does) and
// frames run, each updated and drawn in software, until the choice opens.
void BM_SkipPerLine(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    ResumeGame& game = ResumeGame::get();
    if (!game.error.empty()) {
        state.SkipWithError(game.error.c_str());
        return;
    }
    desktop::GameHost& host = *game.host;
    NovelManager* player = NovelManager::getInstance();
    engine::Director& director = engine::Director::getInstance();
    double frames = 0;
    for (auto _ : state) {
        SaveManager* saves = SaveManager::getInstance();
        if (!saves->getSaveData()) saves->setSaveData(SaveData::create());
        SaveData& slot = *saves->getSaveData();
        slot.setPlayingNovelSceneNo(ResumeGame::skipSceneNo(lines));
        slot.setPlayingNovelPoint("");
        slot.setEndSceneType(SaveData::SCENE_TYPE_NOVEL_FIRST);
        player->resetNovelSceneData();   // the last iteration's choice is still open
        engine::Scene* scene = NovelScene::createScene();
        if (auto* layer = scene ? dynamic_cast<NovelScene*>(scene->getChildByName("NovelScene")) : nullptr) {
            layer->asyncLoadScenes();
        }
        director.replaceScene(scene);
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
// Each restore replaces the scene the last one left.
// The 5,000-event restore is the process's first: it also pays for what any first story scene of
// a process does (the heap's first growth, the message font's first letters). Each restore
// replays its scene from the first event: the story's list used to keep the event number the
// last restore stopped at, so the 10,000 and 20,000 restores replayed from the middle and a
// second 5,000 one started past its scene's end.
BENCHMARK(BM_ResumeReplay)->Arg(5000)->Arg(10000)->Arg(20000)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
// After the restores: its scenes end on an open choice.
BENCHMARK(BM_SkipPerLine)->Arg(500)->Arg(5000)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
