// Writing the saves a run starts from.
#include "tests/e2e/support/StartingSaves.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/Ref.h"
#include "engine/files/FileUtils.h"
#include "game/save/SaveManager.h"

namespace lqtest {

// Redirects the shared file utilities to the run's data directory, writes both saves through the
// shared SaveManager, then drops the manager and drains the pool before restoring the path. `fill`
// runs after the defaults, so it can override them. Call this before starting the game.
void writeStartingSaves(const GameRun& game, const std::function<void(SaveCommonData&, SaveData&)>& fill) {
    engine::FileUtils& files = engine::FileUtils::getInstance();
    const std::string writable = files.getWritablePath();
    files.setWritablePath(game.getDataDir() + "/");
    SaveManager* saves = SaveManager::getInstance();
    SaveCommonData* common = SaveCommonData::create();
    SaveData* slot = SaveData::create();
    common->setPlayTime(600.0);
    common->setPlayerLife(3);
    fill(*common, *slot);
    saves->setSaveCommonData(common);
    saves->setSaveData(slot);
    EXPECT_TRUE(saves->writeCommonData());
    EXPECT_TRUE(saves->writeSaveData());
    SaveManager::deleteInstance();
    engine::AutoreleasePool::getInstance().clear();
    files.setWritablePath(writable);
}

}  // namespace lqtest
