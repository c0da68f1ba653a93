// The escape's progress save: the game state and the inventories copied into both records,
// which are then written. In lq_game, beside the other copies into the game state.
#include <ctime>

#include "game/core/GameManager.h"
#include "game/escape/ItemManager.h"
#include "game/save/SaveManager.h"

bool SaveManager::saveEscapeStatus(bool stamp, bool commonOnly) {
    GameManager* game = GameManager::getInstance();
    const int now = static_cast<int>(std::time(nullptr));

    if (!_saveCommonData) _saveCommonData.reset(SaveCommonData::create());
    if (_saveCommonData) {
        _saveCommonData->setLastDateTime(now);
        _saveCommonData->setPlayTime(game->getPlayTime());
        _saveCommonData->getGameClearList() = game->getClearTable();
    }
    const bool commonWritten = writeCommonData();
    if (commonOnly) return commonWritten;

    if (!_saveData) _saveData.reset(SaveData::create());
    if (!_saveData) return false;
    SaveData& slot = *_saveData;
    slot.setPlayingChapter(game->getChapterNo());
    slot.setPlayingChapterPart(game->getChapterPartNo());
    slot.setEndSceneType(SaveData::SCENE_TYPE_GAME);
    slot.setPlayingGameViewNo(game->getGameViewNo());
    slot.setEndTime(stamp ? now : 0);
    slot.getVertsList() = game->getVertsTable();
    slot.getSWList() = game->getSWTable();
    // Every group in ascending number, an emptied one as an empty list.
    slot.getItemList().clear();
    for (const auto& group : ItemManager::getInstance()->getItemAllList()) {
        std::vector<int>& numbers = slot.getItemList()[group.first];
        for (const auto& item : group.second) numbers.push_back(item->getNo());
    }
    slot.getMemoList().clear();
    for (const auto& memo : game->getMemoList()) {
        if (const auto* item = dynamic_cast<const ItemData*>(memo.get())) slot.getMemoList().push_back(item->getNo());
    }
    const bool slotWritten = writeSaveData();
    // Either record failing is a failed save: the old files stay, and the writer has warned.
    return commonWritten && slotWritten;
}
