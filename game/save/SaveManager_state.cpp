// The save manager's copies between the records and the game state, the inventories and the
// volumes. They live in lq_game; the rest of the save manager needs none of it.
#include "game/save/SaveManager.h"

#include <ctime>
#include <string>
#include <vector>

#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/escape/ItemData.h"
#include "game/escape/ItemManager.h"

// --- the game state

bool SaveManager::setInstanceFromCommonData() {
    // Unlike the store functions below, a load makes no record: with none, it returns before
    // anything in the game state changes.
    if (!_saveCommonData) return false;
    const SaveCommonData& data = *_saveCommonData;
    GameManager* game = GameManager::getInstance();
    game->setPlayerLife(data.getPlayerLife());
    game->setPlayerRecoverTime(data.getPlayerRecoverTime());
    game->setStartDateTime(data.getStartDateTime());
    game->setLastDateTime(data.getLastDateTime());
    game->setPlayTime(data.getPlayTime());
    game->setConfigBgmVolume(data.getConfigBgmVolume());
    game->setConfigSeVolume(data.getConfigSeVolume());
    game->setConfigVoiceVolume(data.getConfigVoiceVolume());

    // The audio manager gets the music and effect volumes here; the voice volume goes to the game
    // state alone.
    AudioManager* audio = AudioManager::getInstance();
    audio->initVolume(data.getConfigBgmVolume(), data.getConfigSeVolume());
    audio->setBgmVolume(data.getConfigBgmVolume(), true);
    audio->setSeVolume(data.getConfigSeVolume());

    game->setConfigFlashDisabled(data.getConfigFlashDisabled());
    game->setConfigHighPerformance(data.getConfigHighPerformance());
    // Both tables are replaced whole, so an entry that only the game state held is gone after the
    // load.
    game->getChapterStateTable() = data.getChapterUnlockedList();
    game->getClearTable() = data.getGameClearList();
    // Through addSelectedNum, so that a damaged list with repeats keeps the game state's list
    // free of them.
    game->getSelectedNumList().clear();
    for (int no : data.getNovelSelectedList()) game->addSelectedNum(no);
    return true;
}

// Copies only what the game state and the inventories take. EndTime, the memo list and the story
// position stay in the record, to be read from there.
bool SaveManager::setInstanceFromData() {
    if (!_saveData) return false;
    const SaveData& data = *_saveData;
    GameManager* game = GameManager::getInstance();
    game->setChapterNo(data.getPlayingChapter());
    game->setChapterPartNo(data.getPlayingChapterPart());
    game->setGameViewNo(data.getPlayingGameViewNo());
    game->setSceneType(data.getEndSceneType());
    game->getVertsTable() = data.getVertsList();
    game->getSWTable() = data.getSWList();

    ItemManager* items = ItemManager::getInstance();
    // The reset comes before the loop because the loop only adds: items held before the load would
    // otherwise mix with the saved ones. A group saved empty makes no addPlayerItem call.
    items->resetPlayerItem(true, -1);
    for (const auto& [character, list] : data.getItemList()) {  // ascending character numbers
        for (int no : list) items->addPlayerItem(no, character, false);
    }
    return true;
}

// The item and memo lists are emptied in the record only; the game state and inventories keep
// theirs. Chapter, part, view and EndTime stay as the record had them. If the write fails, the
// record in memory is already changed.
bool SaveManager::saveChapterReset() {
    if (!getSlotRecord()) return false;
    storeSlotData(SLOT_COUNTERS | SLOT_SWITCHES);
    _saveData->getItemList().clear();
    _saveData->getMemoList().clear();
    return writeSaveData();
}

// --- the game state into the records

void SaveManager::storeCommonData(unsigned parts, int now) {
    // A record made here starts with chapter state 101 = 2, which COMMON_CHAPTER_STATES then
    // replaces with the game state's table. StartDateTime is not among the parts, so the record
    // keeps its own.
    SaveCommonData* record = getCommonRecord();
    if (!record) return;
    GameManager* game = GameManager::getInstance();
    // A caller that stamps several fields passes one time, as saveEscapeStatus does, so that
    // LastDateTime and a stamped EndTime agree to the second.
    if (parts & COMMON_LAST_DATE_TIME) record->setLastDateTime(now ? now : static_cast<int>(std::time(nullptr)));
    if (parts & COMMON_PLAY_TIME) record->setPlayTime(game->getPlayTime());
    if (parts & COMMON_LIFE) record->setPlayerLife(game->getPlayerLife());
    if (parts & COMMON_RECOVER_TIME) record->setPlayerRecoverTime(game->getPlayerRecoverTime());
    if (parts & COMMON_CLEARS) record->getGameClearList() = game->getClearTable();
    if (parts & COMMON_CHAPTER_STATES) record->getChapterUnlockedList() = game->getChapterStateTable();
    if (parts & COMMON_SELECTED_NUMBERS) record->getNovelSelectedList() = game->getSelectedNumList();
    if (parts & COMMON_SETTINGS) {
        record->setConfigBgmVolume(game->getConfigBgmVolume());
        record->setConfigSeVolume(game->getConfigSeVolume());
        record->setConfigVoiceVolume(game->getConfigVoiceVolume());
        record->setConfigFlashDisabled(game->getConfigFlashDisabled());
        record->setConfigHighPerformance(game->getConfigHighPerformance());
    }
}

// Members whose bit is not set keep their earlier values; `scene` is looked at only for
// SLOT_SCENE_TYPE and SLOT_END_TIME.
void SaveManager::storeSlotData(unsigned parts, const SlotScene& scene) {
    SaveData* record = getSlotRecord();
    if (!record) return;
    GameManager* game = GameManager::getInstance();
    if (parts & SLOT_CHAPTER) record->setPlayingChapter(game->getChapterNo());
    if (parts & SLOT_CHAPTER_PART) record->setPlayingChapterPart(game->getChapterPartNo());
    if (parts & SLOT_SCENE_TYPE) {
        const int type =
            scene.endSceneType == SlotScene::GAME_STATE_SCENE_TYPE ? game->getSceneType() : scene.endSceneType;
        // The check covers the game state's type as well as a given one, so the cast only ever
        // sees a number that isSceneType accepts.
        record->setEndSceneType(SaveData::isSceneType(type) ? static_cast<SaveData::SceneType>(type)
                                                            : SaveData::SCENE_TYPE_NONE);
    }
    if (parts & SLOT_END_TIME) record->setEndTime(scene.endTime);
    if (parts & SLOT_VIEW) record->setPlayingGameViewNo(game->getGameViewNo());
    if (parts & SLOT_SWITCHES) record->getSWList() = game->getSWTable();
    if (parts & SLOT_COUNTERS) record->getVertsList() = game->getVertsTable();
    if (parts & SLOT_ITEMS) {
        SaveData::ItemTable& items = record->getItemList();
        // Cleared first, so a group the item manager no longer lists does not linger in the save.
        items.clear();
        for (const auto& [group, list] : ItemManager::getInstance()->getItemAllList()) {
            // The lookup itself creates the group. A list of item 5, a null and item 7 is stored
            // as {5, 7}; an empty list is stored as {}.
            std::vector<int>& numbers = items[group];  // an emptied group is kept, empty
            for (const auto& item : list) {
                if (item) numbers.push_back(item->getNo());
            }
        }
    }
    if (parts & SLOT_MEMO) {
        std::vector<int>& memo = record->getMemoList();
        memo.clear();
        for (const auto& item : game->getMemoList()) {
            // The inner `record` is the memo's item and hides the slot record. A null entry or one
            // that is not an ItemData fails the cast and is skipped.
            if (const auto* record = dynamic_cast<const ItemData*>(item.get())) memo.push_back(record->getNo());
        }
    }
}

// The default scene has EndTime 0, so passing SLOT_END_TIME through this form resets a time stored
// earlier.
void SaveManager::storeSlotData(unsigned parts) { storeSlotData(parts, SlotScene()); }

// Only the scene number changes; a point, choices and backlog stored earlier remain.
void SaveManager::storeStoryScene(int sceneNo) {
    if (SaveData* record = getSlotRecord()) record->setPlayingNovelSceneNo(sceneNo);
}

void SaveManager::storeStoryPosition(int sceneNo, const std::string& point,
                                     const std::vector<std::string>& sceneSelected,
                                     const std::vector<std::string>& backLog) {
    SaveData* record = getSlotRecord();
    if (!record) return;
    record->setPlayingNovelSceneNo(sceneNo);
    record->setPlayingNovelPoint(point);
    // Both lists replace the stored ones, so the caller passes them complete, not just what was
    // added since the last save.
    record->getSceneSelectedList() = sceneSelected;
    record->getBackLogList() = backLog;
}
