// A slot save of a chosen size, as a long play leaves it: many switches and counters, full
// inventories, a memo and a story position.
#pragma once

#include <cstddef>

class SaveData;

namespace bench {

// Fills the record until its property list is at least `bytes` long; returns that length.
std::size_t fillSlotSave(SaveData& data, std::size_t bytes);

constexpr std::size_t SLOT_SAVE_BYTES = 100u * 1024u;

}  // namespace bench
