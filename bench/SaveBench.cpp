// A 100 KB slot save written durably (record, property list, archive, temporary file, flush,
// rename, folder flush) and read back into a record.
#include <benchmark/benchmark.h>

#include "BenchFiles.h"
#include "BenchSaves.h"
#include "engine/base/Ref.h"
#include "game/save/SaveData.h"
#include "game/save/SaveManager.h"

namespace {

// Times a slot save of a set target size being written and read back through the one SaveManager.
// Each benchmark builds its own stage, which prepares demo content with a temporary folder, fills
// a record for slot 1 and hands it to the manager before the timed loop starts.
class SaveStage {
public:
    SaveStage() {
        bench::useDemoContent(_directory.path());
        SaveManager* saves = SaveManager::getInstance();
        saves->setSaveDataNo(1);
        SaveData* data = SaveData::create();
        _plistBytes = bench::fillSlotSave(*data, bench::SLOT_SAVE_BYTES);
        saves->setSaveData(data);
        engine::AutoreleasePool::getInstance().clear();
    }
    // The body runs before the members are destroyed, so the manager goes while the temporary
    // folder object is still alive.
    ~SaveStage() { SaveManager::deleteInstance(); }
    SaveStage(const SaveStage&) = delete;
    SaveStage& operator=(const SaveStage&) = delete;
    std::size_t plistBytes() const { return _plistBytes; }

private:
    bench::TemporaryDirectory _directory;
    std::size_t _plistBytes = 0;
};

void BM_SaveWrite(benchmark::State& state) {
    SaveStage stage;
    SaveManager* saves = SaveManager::getInstance();
    for (auto _ : state) {
        if (!saves->writeSaveData()) {
            state.SkipWithError("the save was not written");
            break;
        }
    }
    state.counters["plist_bytes"] = static_cast<double>(stage.plistBytes());
}

void BM_SaveRead(benchmark::State& state) {
    SaveStage stage;
    SaveManager* saves = SaveManager::getInstance();
    // Writes once outside the loop: reading needs a save, and the cost of making it stays out of
    // the timing.
    if (!saves->writeSaveData()) {
        state.SkipWithError("the save was not written");
        return;
    }
    for (auto _ : state) {
        if (!saves->readSaveData()) {
            state.SkipWithError("the save did not read");
            break;
        }
        // Keeps autoreleased objects from piling up over the iterations; this clearing is part of
        // the measured time.
        engine::AutoreleasePool::getInstance().clear();
    }
    state.counters["plist_bytes"] = static_cast<double>(stage.plistBytes());
}

}  // namespace

BENCHMARK(BM_SaveWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveRead)->Unit(benchmark::kMillisecond);
