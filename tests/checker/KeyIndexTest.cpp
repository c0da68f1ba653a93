// The exploration's index of state keys: keys that share a hash, or whose slots run past the
// table's end, are told apart by their bytes, and the table keeps them all as it grows.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tools/checker/KeyIndex.h"

namespace {

TEST(KeyIndex, KeysThatShareAHashAreToldApartByTheirBytes) {
    checker::KeyIndex index;
    const std::string a("ab\0c", 4), b("ab\0d", 4), prefix("ab", 2);
    index.add(a, 7, 0);
    index.add(b, 7, 1);
    index.add("", 7, 2);
    EXPECT_EQ(index.find(a, 7), 0);
    EXPECT_EQ(index.find(b, 7), 1);
    EXPECT_EQ(index.find("", 7), 2);
    EXPECT_EQ(index.find(prefix, 7), -1) << "a key's start is not the key";
    EXPECT_EQ(index.find(a, 8), -1) << "the hash a key was added with finds it";
}

TEST(KeyIndex, KeepsEveryKeyAsItGrowsAndForgetsThemWhenCleared) {
    checker::KeyIndex index;
    std::vector<std::string> keys;
    // Long keys fill several blocks; a few hashes crowd the slots next to each other and wrap
    // round the table's end.
    for (int i = 0; i < 5000; ++i) {
        keys.push_back(std::string(static_cast<std::size_t>(i % 97) * 40, 'k') + std::to_string(i));
    }
    const auto hashOf = [](int i) { return static_cast<std::size_t>(i % 3 == 0 ? ~0u - 1 : i % 5); };
    for (int i = 0; i < 5000; ++i) {
        ASSERT_EQ(index.find(keys[i], hashOf(i)), -1) << i;
        index.add(keys[i], hashOf(i), i);
    }
    for (int i = 0; i < 5000; ++i) EXPECT_EQ(index.find(keys[i], hashOf(i)), i) << i;
    index.clear();
    EXPECT_EQ(index.find(keys[0], hashOf(0)), -1);
    index.add(keys[1], hashOf(1), 1);
    EXPECT_EQ(index.find(keys[1], hashOf(1)), 1);
}

}  // namespace
