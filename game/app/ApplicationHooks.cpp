// The application's answers to the game state.
#include "game/app/ApplicationHooks.h"

#include "game/audio/AudioManager.h"
#include "game/escape/ItemData.h"
#include "game/escape/ItemManager.h"
#include "game/platform/NativeBridge.h"
#include "game/save/SaveManager.h"
#include "game/story/ScriptManager.h"

// Passes each question or request of the game state on to the manager or native bridge that
// handles it, keeping no state of its own. The one object is built on the first call and lasts
// until the program exits, so the pointer GameApplication::connectGame gives to GameManager stays
// valid during play.
ApplicationHooks& ApplicationHooks::getInstance() {
    static ApplicationHooks hooks;
    return hooks;
}

MemoItem* ApplicationHooks::getItemObject(int no) { return ItemManager::getInstance()->getItemObject(no); }

// An item that is not an ItemData has no number to read and gives 0.
int ApplicationHooks::getItemNo(const MemoItem& item) {
    const auto* record = dynamic_cast<const ItemData*>(&item);
    return record ? record->getNo() : 0;
}

// When no item has this number, returns false and leaves image as it was.
bool ApplicationHooks::getItemImageDetail(int no, std::string& image) {
    const ItemData* item = ItemManager::getInstance()->getItemObject(no);
    if (!item) return false;
    image = item->getImageDetail();
    return true;
}

void ApplicationHooks::resetInventory() { ItemManager::getInstance()->resetPlayerItem(true, -1); }

// The result is not returned, so a failed write reaches the caller only through tellWriteFailed.
void ApplicationHooks::saveChapterReset() {
    SaveManager* saves = SaveManager::getInstance();
    if (!saves->saveChapterReset()) saves->tellWriteFailed();
}

void ApplicationHooks::setCharacterData(const std::map<int, engine::RefPtr<OrvaneNovel::CharacterData>>& characters) {
    ScriptManager::getInstance()->setCharacterData(characters);
}

void ApplicationHooks::playSe(const std::string& name) { AudioManager::getInstance()->playSe(name, false); }

void ApplicationHooks::sendAnalyticsScreen(const std::string& name) { PlatformEx::NativeBridge::sendAnalyticsScreen(name); }

void ApplicationHooks::sendAnalyticsEvent(const std::string& screen, const std::string& category,
                                          const std::string& action, const std::string& label, int value) {
    PlatformEx::NativeBridge::sendAnalyticsEvent(screen, category, action, label, value);
}

// The bridge gets C strings, so text after an embedded null character is lost.
void ApplicationHooks::openShareDialog(const std::string& text, const std::string& picturePath) {
    PlatformEx::NativeBridge::openShareDialog(text.c_str(), picturePath.c_str());
}
