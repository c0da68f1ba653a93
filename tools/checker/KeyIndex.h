// Byte strings found again by their hash, each with the number it was added with: the escape
// exploration's states by their keys. The keys are copied into blocks the index owns, and the
// table is open (a slot holds the hash, so that a probe seldom reads a key).
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace checker {

class KeyIndex {
public:
    static std::size_t hashOf(std::string_view key);
    // The number `key` was added with, -1 when it was not.
    int find(std::string_view key, std::size_t hash) const;
    // Adds a key not yet in the index.
    void add(std::string_view key, std::size_t hash, int number);
    void clear();

private:
    struct Slot {
        std::size_t hash = 0;
        const char* key = nullptr;
        std::size_t length = 0;
        int number = -1;  // -1: empty
    };
    void place(const Slot& slot);
    std::string_view keep(std::string_view key);

    std::vector<Slot> _slots;  // a power of two of them, at most half in use
    std::size_t _used = 0;
    std::vector<std::unique_ptr<char[]>> _blocks;
    char* _end = nullptr;  // where the last block's free room starts
    std::size_t _room = 0;
};

}  // namespace checker
