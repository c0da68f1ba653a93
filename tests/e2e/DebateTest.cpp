// Chapter 9 of the demo in whole headless runs: the evidence file, the debate with its hearts,
// the choice form, the culprit selection, the tutorials and a resume inside the debate, in each
// language.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/files/FileUtils.h"
#include "game/save/SaveCommonData.h"
#include "game/save/SaveData.h"
#include "game/save/SaveManager.h"
#include "tests/e2e/support/GameRun.h"

using lqtest::GameRun;

namespace {

// The saves of a player who has read chapter 9's first part and stands at the start of its
// debate part (scene 902) holding the three pieces of evidence; `switches` as the slot keeps them.
void writeChapterNineSaves(const GameRun& game, const SaveData::SwitchTable& switches = {}) {
    engine::FileUtils& files = engine::FileUtils::getInstance();
    const std::string writable = files.getWritablePath();
    files.setWritablePath(game.getDataDir() + "/");
    SaveManager* saves = SaveManager::getInstance();
    SaveCommonData* common = SaveCommonData::create();
    common->setPlayTime(600.0);
    common->setPlayerLife(3);
    common->getChapterUnlockedList() = {{101, 2}, {901, 2}, {902, 2}};
    saves->setSaveCommonData(common);
    SaveData* slot = SaveData::create();
    slot->setPlayingChapter(9);
    slot->setEndSceneType(SaveData::SCENE_TYPE_NOVEL_SECOND);
    slot->setPlayingNovelSceneNo(902);
    slot->getItemList()[5] = {111, 112, 113};
    slot->getSWList() = switches;
    saves->setSaveData(slot);
    EXPECT_TRUE(saves->writeCommonData());
    EXPECT_TRUE(saves->writeSaveData());
    SaveManager::deleteInstance();
    engine::AutoreleasePool::getInstance().clear();
    files.setWritablePath(writable);
}


}  // namespace

TEST(Debate, ShotsForLooking) {
    GameRun game;
    writeChapterNineSaves(game);
    const std::string script = lqtest::script::INTO_STORY +
                               "wait 3\ntap-at 320 400\nwait 1\ndump /tmp/x/1.json\ntap-at 320 400\nwait 1\ndump /tmp/x/2.json\ntap-at 320 400\nwait 1\ndump /tmp/x/3.json\nshot /tmp/x/3.png\ntap-until NovelTutorialLayer 320,400 60\nwait 1\nshot /tmp/x/tutorial.png\ndump /tmp/x/t.json\n"
                               "tap NovelTutorialLayer/ButtonClose\nwait 0.5\nshot /tmp/x/start.png\nwait 2\n"
                               "shot /tmp/x/debate.png\ndump /tmp/x/d.json\n"
                               "drag ListViewItem/112 320,760 0.5\nshot /tmp/x/drop.png\nwait 0.3\nshot /tmp/x/objection.png\nwait 2\nshot /tmp/x/after.png\ndump /tmp/x/after.json\n";
    ASSERT_EQ(game.run(script, {"--warnings"}), 0) << game.getStderr();
}
