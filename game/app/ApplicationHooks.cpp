// The application's answers to the game state.
#include "game/app/ApplicationHooks.h"

#include "game/audio/AudioManager.h"
#include "game/escape/ItemData.h"
#include "game/escape/ItemManager.h"
#include "game/save/SaveManager.h"
#include "game/story/ScriptManager.h"

ApplicationHooks& ApplicationHooks::getInstance() {
    static ApplicationHooks hooks;
    return hooks;
}

MemoItem* ApplicationHooks::getItemObject(int no) { return ItemManager::getInstance()->getItemObject(no); }

int ApplicationHooks::getItemNo(const MemoItem& item) {
    const auto* record = dynamic_cast<const ItemData*>(&item);
    return record ? record->getNo() : 0;
}

void ApplicationHooks::resetInventory() { ItemManager::getInstance()->resetPlayerItem(true, -1); }

void ApplicationHooks::saveChapterReset() { SaveManager::getInstance()->saveChapterReset(); }

void ApplicationHooks::setCharacterData(const std::map<int, engine::RefPtr<OrvaneNovel::CharacterData>>& characters) {
    ScriptManager::getInstance()->setCharacterData(characters);
}

void ApplicationHooks::playSe(const std::string& name) { AudioManager::getInstance()->playSe(name, false); }
