// The item catalogue (every item of the game, by number) and the player's inventories (one
// ordered list of items per group).
#pragma once

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include <rapidjson/document.h>

#include "engine/base/Ref.h"
#include "game/escape/ItemData.h"

// A group is an inventory owner. Every operation that takes a group reads a negative one as the
// current chapter's playable character (the chapter record's GameCharacterNo).
class ItemManager {
public:
    using ItemList = std::vector<engine::RefPtr<ItemData>>;
    using ItemTable = std::unordered_map<int, engine::RefPtr<ItemData>>;
    using Inventories = std::map<int, ItemList>;  // group → items in the order they were gained

    static ItemManager* getInstance();
    static void deleteInstance();  // releases every record and every list
    ItemManager(const ItemManager&) = delete;
    ItemManager& operator=(const ItemManager&) = delete;

    // --- the catalogue
    // "data/items.json", or "lang/<key>/data/items.json" for a language other than Japanese (no
    // fall-back: a language without its own file has no items). false when the file is missing
    // or not valid JSON; nothing is added then.
    bool readItemsFile();
    bool readItemsJson(const std::string& text);
    ItemData* getItemObject(int no) const;  // null when the catalogue has no such item
    const ItemTable& getItemTable() const { return _items; }

    // --- inventories
    // Appends the catalogue's record of `no` to the group's list (creating the list); with
    // `duplicates` false, a group that holds it already is left alone. Unknown items do nothing.
    void addPlayerItem(int no, int group, bool duplicates);
    // Removes the first record of `no` from the group's list, if any.
    void removePlayerItem(int no, int group);
    bool hasPlayerItem(int no, int group) const;
    // A copy of the group's list; a group without one gets an empty list, kept from then on.
    ItemList getItemList(int group);
    const Inventories& getItemAllList() const { return _inventories; }
    // all false: the group's list is emptied, the group stays. all true: every group goes
    // (`group` is then ignored).
    void resetPlayerItem(bool all, int group);
    // The inventory half of the escape scene's getPlayerItem: change above 0 gains the item,
    // below 0 loses it (and a lost item that was selected is selected no more), 0 touches nothing.
    void changePlayerItem(int no, int group, int change);

    // The evidence file's tab that lists item `no`: 0 up to 20, one tab per 20 items up to 100,
    // 5 above 100.
    static int getGroupIndex(int no);

private:
    ItemManager() = default;
    ~ItemManager() = default;

    static int resolveGroup(int group);
    void loadItems(const rapidjson::Value& root);

    static ItemManager* _instance;
    ItemTable _items;
    Inventories _inventories;
};
