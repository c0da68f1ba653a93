// The escape's progress save: the game state's common and slot parts stored through the save
// manager's copies, then both records written. In lq_game, beside those copies.
#include <ctime>

#include "game/save/SaveManager.h"

bool SaveManager::saveEscapeStatus(bool stamp, bool commonOnly) {
    const int now = static_cast<int>(std::time(nullptr));
    storeCommonData(COMMON_PROGRESS | COMMON_CLEARS, now);
    const bool commonWritten = writeCommonData();
    if (commonOnly) return commonWritten;

    SlotScene scene;
    scene.endSceneType = SaveData::SCENE_TYPE_GAME;
    scene.endTime = stamp ? now : 0;
    storeSlotData(SLOT_CHAPTER | SLOT_CHAPTER_PART | SLOT_SCENE_TYPE | SLOT_END_TIME | SLOT_VIEW | SLOT_SWITCHES |
                      SLOT_COUNTERS | SLOT_ITEMS | SLOT_MEMO,
                  scene);
    const bool slotWritten = writeSaveData();
    // Either record failing is a failed save: the old files stay, and the writer has warned.
    return commonWritten && slotWritten;
}
