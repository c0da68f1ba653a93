// The item catalogue and the inventories.
#include "game/escape/ItemManager.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/files/Json.h"
#include "game/core/GameManager.h"
#include "game/core/GameSettings.h"

namespace json = engine::json;

// Keeps one shared table of item records by number and, for each group, a list of references to
// those records. The loaders fill the table, and gaining an item looks its record up there, so the
// catalogue has to be read before an inventory can grow. Inventory calls pass their group through
// resolveGroup first, which ties negative groups to the current chapter. changePlayerItem joins
// gaining and losing to the selection that GameManager holds.
ItemManager* ItemManager::_instance = nullptr;

namespace {

const char ITEMS_FILE[] = "data/items.json";

}  // namespace

ItemManager* ItemManager::getInstance() {
    if (!_instance) _instance = new ItemManager();
    return _instance;
}

// Resetting the pointer lets the next getInstance build a new, empty manager. References obtained
// from getItemTable or getItemAllList must not be used afterwards.
void ItemManager::deleteInstance() {
    delete _instance;
    _instance = nullptr;
}

int ItemManager::resolveGroup(int group) {
    // A negative group is resolved again at each call, so the same -1 can name another list once
    // the chapter changes.
    if (group >= 0) return group;
    // Outside a chapter (no record for the current number) the character is the record's
    // default, 0.
    const OrvaneNovel::ChapterData* chapter = GameManager::getInstance()->getChapterData();
    return chapter ? chapter->getGameCharacterNo() : 0;
}

// --- the catalogue

bool ItemManager::readItemsFile() {
    std::string file = ITEMS_FILE;
    if (GameSettings::getLanguageType() != GameSettings::LANGUAGE_JAPANESE) {
        file = "lang/" + GameSettings::getLanguageDicKey() + "/" + file;
    }
    rapidjson::Document document;
    if (!json::parseFile(file, document)) return false;
    json::WarnScope scope(file);
    loadItems(document);
    return true;
}

bool ItemManager::readItemsJson(const std::string& text) {
    rapidjson::Document document;
    if (!json::parse(text, document)) return false;
    loadItems(document);
    return true;
}

void ItemManager::loadItems(const rapidjson::Value& root) {
    if (!root.IsObject()) {
        engine::warn("items: the root is not an object; no item read");
        return;
    }
    if (!json::member(root, "Items")) engine::warn("items: no \"Items\" array; no item read");
    for (const rapidjson::Value& element : json::optArray(root, "Items")) {
        if (!element.IsObject()) {
            engine::warn("items: an element of \"Items\" is not an object; skipped");
            continue;
        }
        ItemData* item = ItemData::create();
        // A record without "No" keeps the default 0 and is filed under key 0, where several such
        // records replace one another.
        item->readJson(element);
        // A repeated number: the later record wins, the earlier one is let go.
        _items[item->getNo()] = item;
    }
}

ItemData* ItemManager::getItemObject(int no) const {
    const auto it = _items.find(no);
    return it == _items.end() ? nullptr : it->second.get();
}

// --- inventories

void ItemManager::addPlayerItem(int no, int group, bool duplicates) {
    ItemData* item = getItemObject(no);
    if (!item) return;
    // Indexing creates a missing list, which is why the item is looked up first: an unknown number
    // leaves no empty group behind.
    ItemList& list = _inventories[resolveGroup(group)];
    if (!duplicates && std::find(list.begin(), list.end(), item) != list.end()) return;
    list.emplace_back(item);
}

void ItemManager::removePlayerItem(int no, int group) {
    const auto inventory = _inventories.find(resolveGroup(group));
    if (inventory == _inventories.end()) return;
    ItemList& list = inventory->second;
    // One entry goes per call: removing 7 from 7, 9, 7 leaves 9, 7.
    const auto it = std::find_if(list.begin(), list.end(), [no](const auto& held) { return held->getNo() == no; });
    if (it != list.end()) list.erase(it);
}

bool ItemManager::hasPlayerItem(int no, int group) const {
    // Uses find because the method is const and a question about a group must not create its list.
    const auto inventory = _inventories.find(resolveGroup(group));
    if (inventory == _inventories.end()) return false;
    const ItemList& list = inventory->second;
    return std::any_of(list.begin(), list.end(), [no](const auto& held) { return held->getNo() == no; });
}

ItemManager::ItemList ItemManager::getItemList(int group) { return _inventories[resolveGroup(group)]; }

void ItemManager::resetPlayerItem(bool all, int group) {
    if (all) {
        _inventories.clear();
        return;
    }
    const auto inventory = _inventories.find(resolveGroup(group));
    if (inventory != _inventories.end()) inventory->second.clear();
}

void ItemManager::changePlayerItem(int no, int group, int change) {
    if (change > 0) {
        addPlayerItem(no, group, false);
    } else if (change < 0) {
        removePlayerItem(no, group);
        GameManager* game = GameManager::getInstance();
        // The selection is compared by number alone, whichever group lost the item.
        if (game->getSelectedItemNo() == no) game->setSelectedItemNo(0);
    }
}

// The subtraction puts multiples of 20 in the lower tab: 40 gives 39 / 20 = 1, 41 gives 2 and 100
// gives 4. Zero and negative numbers leave at the first test with 0.
int ItemManager::getGroupIndex(int no) {
    if (no <= 20) return 0;
    if (no <= 100) return (no - 1) / 20;
    return 5;
}
