// Reads the items file from fuzzed bytes, then moves every item read through the inventories:
// content files come from anyone who builds a scene folder, so the reader must take any text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/Ref.h"
#include "game/core/GameManager.h"
#include "game/escape/ItemManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ItemManager* items = ItemManager::getInstance();
    items->readItemsJson(std::string(reinterpret_cast<const char*>(data), size));
    for (const auto& entry : items->getItemTable()) {
        const int no = entry.first;
        items->addPlayerItem(no, -1, false);
        items->addPlayerItem(no, no, true);
        items->hasPlayerItem(no, ItemManager::getGroupIndex(no));
        items->changePlayerItem(no, -1, -1);
    }
    items->getItemAllList();
    items->resetPlayerItem(false, 0);
    items->resetPlayerItem(true, -1);

    // Nothing is kept for the next input.
    ItemManager::deleteInstance();
    GameManager::deleteInstance();
    engine::AutoreleasePool::getInstance().clear();
    return 0;
}
