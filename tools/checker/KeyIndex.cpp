/*
 * Looks byte strings up in an open hash table, probing slot after slot from the hash's own place
 * until the key or an empty slot turns up. The caller hashes a key once with hashOf and hands that
 * hash to find, then to add. Because add grows the table before it is over half full, every probe
 * meets an empty slot and ends.
 */
#include "tools/checker/KeyIndex.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace checker {

std::size_t KeyIndex::hashOf(std::string_view key) { return std::hash<std::string_view>()(key); }

int KeyIndex::find(std::string_view key, std::size_t hash) const {
    if (_slots.empty()) return -1;
    const std::size_t mask = _slots.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = _slots[i];
        if (slot.number < 0) return -1;
        if (slot.hash == hash && slot.length == key.size() && std::memcmp(slot.key, key.data(), key.size()) == 0) {
            return slot.number;
        }
    }
}

void KeyIndex::add(std::string_view key, std::size_t hash, int number) {
    // At 64 slots the 33rd key gives 66 > 64 and doubles them. Slots move with their stored
    // hashes; no key is read again.
    if ((_used + 1) * 2 > _slots.size()) {
        std::vector<Slot> old(std::max<std::size_t>(64, _slots.size() * 2));
        old.swap(_slots);
        for (const Slot& slot : old) {
            if (slot.number >= 0) place(slot);
        }
    }
    const std::string_view kept = keep(key);
    place(Slot{hash, kept.data(), kept.size(), number});
    ++_used;
}

void KeyIndex::place(const Slot& slot) {
    const std::size_t mask = _slots.size() - 1;
    std::size_t i = slot.hash & mask;
    while (_slots[i].number >= 0) i = (i + 1) & mask;
    _slots[i] = slot;
}

std::string_view KeyIndex::keep(std::string_view key) {
    constexpr std::size_t BLOCK = 1 << 16;
    // What is left of the previous block is given up. Kept bytes never move, so the slots'
    // pointers hold until clear.
    if (_room < key.size()) {
        _room = std::max(BLOCK, key.size());
        _blocks.emplace_back(new char[_room]);
        _end = _blocks.back().get();
    }
    if (!key.empty()) std::memcpy(_end, key.data(), key.size());
    const std::string_view kept(_end, key.size());
    _end += key.size();
    _room -= key.size();
    return kept;
}

void KeyIndex::clear() {
    _slots.clear();
    _used = 0;
    _blocks.clear();
    _end = nullptr;
    _room = 0;
}

}  // namespace checker
