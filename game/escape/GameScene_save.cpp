// Saving the escape's progress at the moments the room asks for it, through the save manager's
// copy of the game state into the records.
#include "engine/base/Log.h"
#include "game/escape/GameScene.h"
#include "game/save/SaveManager.h"

bool GameScene::saveGameStatus(bool stamp, bool commonOnly) {
    if (_sceneMode == SCENE_NOVEL) {
        // Under a running story list the save waits for its end, so that a hot spot the list hid
        // is never saved without the reward the list gives after it.
        _pendingSave = true;
        _pendingStamp = _pendingStamp || stamp;
        _pendingCommonOnly = _pendingCommonOnly && commonOnly;
        return true;
    }
    SaveManager* saves = SaveManager::getInstance();
    const bool written = saves->saveEscapeStatus(stamp, commonOnly);
    if (!written) {
        engine::warn("escape scene: the progress could not be saved; the last save stays");
        saves->tellWriteFailed();
    }
    return written;
}

void GameScene::flushPendingSave() {
    if (!_pendingSave) return;
    const bool stamp = _pendingStamp;
    const bool commonOnly = _pendingCommonOnly;
    _pendingSave = false;
    _pendingStamp = false;
    _pendingCommonOnly = true;
    saveGameStatus(stamp, commonOnly);
}
