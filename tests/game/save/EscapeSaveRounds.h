// The escape state that the escape save tests write, one per round: every field of the slot
// derives from the round number, so a slot read back is either one whole round or damaged.
#pragma once

#include <string>
#include <vector>

#include "game/core/GameManager.h"
#include "game/escape/ItemManager.h"
#include "game/save/SaveData.h"

namespace escaperounds {

constexpr int ITEM_COUNT = 60;  // items 1 to 60 are in the catalogue

inline std::string catalogue() {
    std::string json = "{\"Items\": [";
    for (int no = 1; no <= ITEM_COUNT; ++no)
        json += (no > 1 ? ", " : "") + std::string("{\"No\": ") + std::to_string(no) + "}";
    return json + "]}";
}

// Chapter 1 is played by character 1.
inline const char* settings() { return R"({"Settings": {"Chapter01": {"ChapterNo": 1, "GameCharacterNo": 1}}})"; }

inline std::vector<int> itemsOf(int round) {
    std::vector<int> items;
    for (int i = 0; i < 1 + round % 20; ++i) items.push_back(1 + (round + i * 7) % ITEM_COUNT);
    return items;
}

inline void fill(int round) {
    GameManager* game = GameManager::getInstance();
    game->setChapterNo(1);
    game->setGameViewNo(100 + round % 8);
    game->setVerts("round", round);
    game->setSW(round % 99 + 101, true);
    ItemManager* items = ItemManager::getInstance();
    items->resetPlayerItem(true, -1);
    for (int no : itemsOf(round)) items->addPlayerItem(no, 1, false);
}

// The round the slot was saved in, or -1 when its fields do not agree with one another.
inline int roundOf(const SaveData& slot) {
    const auto found = slot.getVertsList().find("round");
    if (found == slot.getVertsList().end()) return -1;
    const int round = found->second;
    std::vector<int> expected;
    for (int no : itemsOf(round)) {
        bool seen = false;
        for (int e : expected) seen = seen || e == no;
        if (!seen) expected.push_back(no);
    }
    const auto held = slot.getItemList().find(1);
    const bool whole = slot.getEndSceneType() == SaveData::SCENE_TYPE_GAME &&
                       slot.getPlayingGameViewNo() == 100 + round % 8 && held != slot.getItemList().end() &&
                       held->second == expected && slot.getSWList().count(round % 99 + 101) == 1;
    return whole ? round : -1;
}

}  // namespace escaperounds
