// The records that the kill test's writer saves, one per round of its loop: every field derives
// from the round number, so a save read back is either one whole round or damaged.
#pragma once

#include <vector>

#include "game/save/SaveCommonData.h"

namespace killwriter {

constexpr int SELECTED_COUNT = 200;  // enough to make each archive a few KB

inline void fill(SaveCommonData& data, int round) {
    data.setPlayTime(round);
    data.setLastDateTime(round);
    data.setPlayerLife(round % 4);
    data.getChapterUnlockedList() = {{101, round % 10}, {102, round}};
    std::vector<int>& selected = data.getNovelSelectedList();
    selected.clear();
    for (int i = 0; i < SELECTED_COUNT; ++i) selected.push_back(round + i);
}

// The round the record was saved in, or -1 when its fields do not agree with one another.
inline int roundOf(const SaveCommonData& data) {
    const int round = static_cast<int>(data.getPlayTime());
    SaveCommonData* expected = SaveCommonData::create();
    fill(*expected, round);
    const bool whole = data.getLastDateTime() == round && data.getPlayerLife() == round % 4 &&
                       data.getChapterUnlockedList() == expected->getChapterUnlockedList() &&
                       data.getNovelSelectedList() == expected->getNovelSelectedList();
    return whole ? round : -1;
}

}  // namespace killwriter
