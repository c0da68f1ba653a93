// The save manager's copies between the records and the game state, the inventories and the
// volumes. They live in lq_game; the rest of the save manager needs none of it.
#include "game/save/SaveManager.h"

#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/escape/ItemManager.h"

// --- the game state

bool SaveManager::setInstanceFromCommonData() {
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

    AudioManager* audio = AudioManager::getInstance();
    audio->initVolume(data.getConfigBgmVolume(), data.getConfigSeVolume());
    audio->setBgmVolume(data.getConfigBgmVolume(), true);
    audio->setSeVolume(data.getConfigSeVolume());

    game->setConfigFlashDisabled(data.getConfigFlashDisabled());
    game->setConfigHighPerformance(data.getConfigHighPerformance());
    game->getChapterStateTable() = data.getChapterUnlockedList();
    game->getClearTable() = data.getGameClearList();
    // Through addSelectedNum, so that a damaged list with repeats keeps the game state's list
    // free of them.
    game->getSelectedNumList().clear();
    for (int no : data.getNovelSelectedList()) game->addSelectedNum(no);
    return true;
}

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
    items->resetPlayerItem(true, -1);
    for (const auto& [character, list] : data.getItemList()) {  // ascending character numbers
        for (int no : list) items->addPlayerItem(no, character, false);
    }
    return true;
}

bool SaveManager::saveChapterReset() {
    if (!_saveData) setSaveData(SaveData::create());
    if (!_saveData) return false;
    GameManager* game = GameManager::getInstance();
    _saveData->getVertsList() = game->getVertsTable();
    _saveData->getSWList() = game->getSWTable();
    _saveData->getItemList().clear();
    _saveData->getMemoList().clear();
    return writeSaveData();
}
