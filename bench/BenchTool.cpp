// The game's own side of the whole-process comparisons: small commands that each do one thing
// the game does, so a separate process can be timed against another tool on the same file.
//
//   lq_bench_tool scene EVENTS FILE       write a generated scene of EVENTS events
//   lq_bench_tool scene-bytes BYTES FILE  write a generated scene of at least BYTES bytes
//   lq_bench_tool parse FILE              read a scene file into event records
//   lq_bench_tool save-plist FILE         write the property list of a 100 KB slot save
//   lq_bench_tool save-write DIR PLIST    the slot save of that property list, written durably into DIR/save/
//   lq_bench_tool save-read DIR           read DIR's slot save back into a record
//   lq_bench_tool skip-scene LINES FILE  a first scene (101) of LINES lines and a choice, for the skip
//   lq_bench_tool resume-save DIR EVENTS  the saves of a play of the generated scene of EVENTS events
//                                         (scene 901) that saved at its point near the end, into DIR/save/
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "BenchFiles.h"
#include "BenchSaves.h"
#include "BenchScenes.h"
#include "engine/files/FileUtils.h"
#include "engine/files/PropertyList.h"
#include "game/save/SaveCommonData.h"
#include "game/save/SaveData.h"
#include "game/save/SaveManager.h"
#include "game/story/SceneData.h"

namespace {

constexpr std::size_t READ_CAP = 64u * 1024u * 1024u;

int usage() {
    std::fputs(
        "usage: lq_bench_tool scene EVENTS FILE | scene-bytes BYTES FILE | parse FILE | save-plist FILE |\n"
        "                     skip-scene LINES FILE | save-write DIR PLIST | save-read DIR | resume-save DIR EVENTS\n",
        stderr);
    return 2;
}

int failed(const char* what) {
    std::fprintf(stderr, "lq_bench_tool: %s\n", what);
    return 1;
}

int run(int argc, char** argv) {
    if (argc < 3) return usage();
    const std::string command = argv[1];
    if (command == "scene" && argc == 4) {
        return bench::writeWholeFile(argv[3], bench::makeSceneJson(std::atoi(argv[2]))) ? 0 : failed("cannot write");
    }
    if (command == "skip-scene" && argc == 4) {
        const std::string text = bench::makeSkipSceneJson(std::atoi(argv[2]), 101);
        return bench::writeWholeFile(argv[3], text) ? 0 : failed("cannot write");
    }
    if (command == "scene-bytes" && argc == 4) {
        const std::string text = bench::makeSceneJsonOfSize(static_cast<std::size_t>(std::atol(argv[2])));
        return bench::writeWholeFile(argv[3], text) ? 0 : failed("cannot write");
    }
    if (command == "parse" && argc == 3) {
        std::string text;
        if (!engine::FileUtils::readFile(argv[2], text, READ_CAP)) return failed("cannot read");
        OrvaneNovel::SceneData* scene = OrvaneNovel::SceneData::create();
        if (!scene->readSceneJson(text)) return failed("not a scene");
        std::printf("%d events\n", scene->getEventCount());
        return 0;
    }
    if (command == "save-plist" && argc == 3) {
        SaveData* data = SaveData::create();
        bench::fillSlotSave(*data, bench::SLOT_SAVE_BYTES);
        const std::string xml = engine::PropertyList::writeValueMapToString(data->writeValueMap());
        return bench::writeWholeFile(argv[2], xml) ? 0 : failed("cannot write");
    }
    if (command == "save-write" && argc == 4) {
        engine::FileUtils::getInstance().setWritablePath(argv[2]);
        std::string xml;
        if (!engine::FileUtils::readFile(argv[3], xml, READ_CAP)) return failed("cannot read the property list");
        SaveData* data = SaveData::create();
        {
            engine::ValueMap dictionary;  // gone before the write, which takes up its memory
            if (!engine::PropertyList::readValueMapFromString(std::move(xml), dictionary)) {
                return failed("not a property list");
            }
            data->readValueMap(dictionary, argv[3]);
        }
        SaveManager* saves = SaveManager::getInstance();
        saves->setSaveDataNo(1);
        saves->setSaveData(data);
        return saves->writeSaveData() ? 0 : failed("the save was not written");
    }
    if (command == "resume-save" && argc == 4) {
        const int events = std::atoi(argv[3]);
        engine::FileUtils::getInstance().setWritablePath(argv[2]);
        SaveManager* saves = SaveManager::getInstance();
        saves->setSaveDataNo(1);
        SaveCommonData* common = SaveCommonData::create();
        common->setPlayTime(600.0);  // a game under way: the title's continue reads the slot
        saves->setSaveCommonData(common);
        SaveData* slot = SaveData::create();
        slot->setPlayingChapter(1);
        slot->setEndSceneType(SaveData::SCENE_TYPE_NOVEL_FIRST);
        slot->setPlayingNovelSceneNo(bench::RESUME_SCENE_NO);
        slot->setPlayingNovelPoint(bench::SCENE_SAVE_POINT);
        slot->getSceneSelectedList() = bench::sceneChoices(events);
        slot->getSWList()[101] = true;  // set by the scene before its point
        saves->setSaveData(slot);
        return saves->writeCommonData() && saves->writeSaveData() ? 0 : failed("the saves were not written");
    }
    if (command == "save-read" && argc == 3) {
        engine::FileUtils::getInstance().setWritablePath(argv[2]);
        SaveManager* saves = SaveManager::getInstance();
        saves->setSaveDataNo(1);
        return saves->readSaveData() ? 0 : failed("the save did not read");
    }
    return usage();
}

}  // namespace

int main(int argc, char** argv) {
    const int code = run(argc, argv);
    // A short-lived tool: once its output is out, the system takes back its memory at once,
    // where freeing the records one by one (the 100,000 events of a 10 MB scene) would cost
    // milliseconds of the measured process. Only this tool ends so; the game tears down.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(code);
}
