// Reference counting, values and UTF conversions.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Utf.h"
#include "engine/base/Value.h"

using namespace engine;

namespace {
// Checks the base types the engine builds on: who keeps a counted object alive, how a Value
// converts and copies, and how text passes between the UTF forms. Counted adds to a shared counter
// when built and takes from it when destroyed, so a test can see the moment an object dies without
// touching freed memory. The autorelease pool is shared by the process, and the tests that use it
// drain it themselves.
struct Counted : Ref {
    static int alive;
    Counted() { ++alive; }
    ~Counted() override { --alive; }
    bool init() { return true; }
};
int Counted::alive = 0;
}  // namespace

TEST(Ref, PoolReleasesOnceAndHoldersKeepObjectsAlive) {
    // Drains whatever was left in the pool, so the counts below concern only the two objects made
    // here.
    AutoreleasePool::getInstance().clear();
    Counted* loose = createAutoreleased<Counted>();
    Counted* kept = createAutoreleased<Counted>();
    RefPtr<Counted> holder(kept);
    EXPECT_EQ(Counted::alive, 2);
    // The pool gives up its one reference to each object. The loose one had no other and dies; the
    // kept one falls from 2 to 1, held by holder.
    AutoreleasePool::getInstance().clear();
    EXPECT_EQ(Counted::alive, 1);
    (void)loose;
    RefPtr<Counted> copy = holder;
    EXPECT_EQ(kept->getReferenceCount(), 2u);
    holder.reset();
    copy = nullptr;
    EXPECT_EQ(Counted::alive, 0);
}

// Destroying the first object puts a second one into the pool while clear is still running, so
// clear must go on until the pool is empty instead of walking a fixed list.
TEST(Ref, ObjectsAutoreleasedWhileThePoolDrainsAreDrainedToo) {
    struct Chain : Ref {
        ~Chain() override {
            // Ends the chain after the second object; without it each destructor would add another
            // and clear would never return.
            if (!last) {
                auto* next = new Chain();
                next->last = true;
                next->autorelease();
            }
        }
        bool last = false;
    };
    (new Chain())->autorelease();
    AutoreleasePool::getInstance().clear();
    EXPECT_EQ(AutoreleasePool::getInstance().size(), 0u);
}

TEST(Value, ConversionsNeverFail) {
    struct Case {
        Value value;
        bool b;
        int i;
        double d;
        std::string s;
    };
    // Strings are read differently by each conversion: "12abc" gives the leading 12 as a number
    // yet is false as a bool, while "true" is true but 0 as a number. A real loses its fraction as
    // an int, so 2.5 becomes 2.
    const Case cases[] = {
        {Value(), false, 0, 0.0, ""},
        {Value(true), true, 1, 1.0, "true"},
        {Value(42), true, 42, 42.0, "42"},
        {Value(2.5), true, 2, 2.5, "2.5"},
        {Value("12abc"), false, 12, 12.0, "12abc"},
        {Value("1"), true, 1, 1.0, "1"},
        {Value("true"), true, 0, 0.0, "true"},
        {Value(ValueVector{Value(1)}), false, 0, 0.0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.s);
        EXPECT_EQ(c.value.asBool(), c.b);
        EXPECT_EQ(c.value.asInt(), c.i);
        EXPECT_DOUBLE_EQ(c.value.asDouble(), c.d);
        EXPECT_EQ(c.value.asString(), c.s);
    }
    // Too large for 64 bits: the result stops at the limit, where a plain C++ cast would be
    // undefined.
    EXPECT_EQ(Value(1e300).asInt64(), INT64_MAX);
}

TEST(Value, ContainersCopyDeeplyAndCompare) {
    ValueMap inner{{"名前", Value("探偵")}, {"n", Value(3)}};
    Value a(ValueMap{{"inner", Value(inner)}, {"list", Value(ValueVector{Value(1), Value("x")})}});
    Value b = a;
    EXPECT_EQ(a, b);
    // Changes the copy two levels down. The original must still read 3 there, which a shared inner
    // map would break.
    b.asValueMap()["inner"].asValueMap()["n"] = Value(4);
    EXPECT_NE(a, b);
    EXPECT_EQ(valueAt(a.asValueMap().at("inner").asValueMap(), "n").asInt(), 3);
    EXPECT_TRUE(valueAt(a.asValueMap(), "missing").isNull());
    const Value number(5);
    EXPECT_TRUE(number.asValueMap().empty());  // a number read as a map is an empty one
}

TEST(Utf, ConversionsRoundTripAndCountLetters) {
    const std::string text = u8"探偵は𠮷野家へ";  // one letter outside the basic plane
    EXPECT_EQ(utf::codePointCount(text), 7u);
    const std::u16string wide = utf::utf8ToUtf16(text);
    EXPECT_EQ(wide.size(), 8u);  // the 𠮷 takes two UTF-16 units
    EXPECT_EQ(utf::utf16ToUtf8(wide), text);
    EXPECT_EQ(utf::utf32ToUtf8(utf::utf8ToUtf32(text)), text);
}

// Each byte that cannot be decoded counts as one letter of its own, so the cut three-byte letter
// with two bytes left gives 2 and the encoded surrogate gives 3.
TEST(Utf, MalformedInputBecomesReplacementLetters) {
    struct Case {
        std::string in;
        std::size_t letters;
        bool valid;
    };
    const Case cases[] = {
        {"abc", 3, true},           {"\xE6\x8E", 2, false},  // truncated three-byte letter
        {"\xC0\xAF", 2, false},                              // overlong
        {"\xED\xA0\x80", 3, false},                          // a surrogate encoded in UTF-8
        {"\xFF", 1, false},         {"", 0, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf::codePointCount(c.in), c.letters);
        EXPECT_EQ(utf::isValidUtf8(c.in), c.valid);
    }
    // A high surrogate with no partner becomes U+FFFD, which is these three bytes in UTF-8.
    EXPECT_EQ(utf::utf16ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}
