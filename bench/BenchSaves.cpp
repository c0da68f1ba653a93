// Filling a slot save record to a size.
#include "BenchSaves.h"

#include <cstdio>

#include "engine/files/PropertyList.h"
#include "game/save/SaveData.h"

namespace bench {

std::size_t fillSlotSave(SaveData& data, std::size_t bytes) {
    data.setPlayingChapter(3);
    data.setPlayingChapterPart(1);
    data.setPlayingNovelSceneNo(301);
    data.setPlayingNovelPoint("4990");
    for (int character = 1; character <= 4; ++character) {
        for (int item = 0; item < 40; ++item) data.getItemList()[character].push_back(character * 100 + item);
    }
    for (int page = 0; page < 60; ++page) data.getMemoList().push_back(page);

    std::size_t size = engine::PropertyList::writeValueMapToString(data.writeValueMap()).size();
    char key[32];
    int n = 0;
    while (size < bytes) {
        // A batch between measurements: the property list is written again only once per batch.
        for (int i = 0; i < 200; ++i, ++n) {
            std::snprintf(key, sizeof key, "hint%05d", n);
            data.getVertsList()[key] = n * 7 % 1000;
            data.getSWList()[100 + n] = (n % 3) != 0;
        }
        size = engine::PropertyList::writeValueMapToString(data.writeValueMap()).size();
    }
    return size;
}

}  // namespace bench
