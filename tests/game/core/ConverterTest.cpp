// Text helpers: colours, booleans, numbers, replacing, trimming, time labels and splitting.
#include "game/core/Converter.h"

#include <climits>

#include <gtest/gtest.h>

// Every text goes through fromARGB and comes back as a colour whose fields are red, green, blue,
// alpha, while the text puts alpha first. "0x80FF0000" splits into 80, FF, 00 and 00, so alpha is
// 128, red 255 and the rest 0. The fields sit at fixed places: in "0x8GFF0000" the bad digit cuts
// alpha short at 8, yet red is still read as 255.
TEST(Converter, FromARGBReadsAlphaFirstAndFallsBackToOpaqueBlack) {
    struct Case {
        const char* text;
        engine::Color4B color;
    };
    // The fall-back is opaque, so a malformed text differs from "0x00000000", which is well formed
    // and gives alpha 0.
    const engine::Color4B black(0, 0, 0, 255);
    const Case cases[] = {
        {"0x80FF0000", {255, 0, 0, 128}},
        {"0xff102030", {0x10, 0x20, 0x30, 255}},
        {"0x00000000", {0, 0, 0, 0}},
        // A field is read up to its first bad digit; none at all gives 0.
        {"0x8GFF0000", {255, 0, 0, 8}},
        {"0xG0FF0000", {255, 0, 0, 0}},
        {"0x80FF00ZZ", {255, 0, 0, 128}},
        // Not the 0x form of exactly 10 bytes.
        {"80FF000000", black},
        {"0X80FF0000", black},
        {"0x80FF000", black},
        {"0x80FF00000", black},
        {"", black},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Converter::fromARGB(c.text), c.color);
    }
}

// The recognised words are paired with the opposite fall-back, so merely returning the fall-back
// would fail. The other rows expect the fall-back itself: "True" gives true because true was
// passed in, and "TRUE" gives false for the same reason.
TEST(Converter, StringToBoolIsExactAndCaseSensitive) {
    struct Case {
        const char* text;
        bool fallback;
        bool result;
    };
    const Case cases[] = {
        {"true", false, true}, {"1", false, true}, {"false", true, false}, {"0", true, false}, {"TRUE", false, false},
        {"True", true, true},  {"", true, true},   {" 1", false, false},   {"01", true, true}, {"yes", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Converter::stringToBool(c.text, c.fallback), c.result);
    }
    // Without a second argument the fall-back is false.
    EXPECT_FALSE(Converter::stringToBool("maybe"));
}

// Reading is decimal: leading blanks and one sign are accepted, then digits up to the first other
// character. "0x10" therefore stops at the x and gives 0, and "1.9" gives 1. Values outside the
// range of int are clamped to INT_MAX or INT_MIN instead of wrapping.
TEST(Converter, ToIntTakesLeadingDigitsAndNeverThrows) {
    struct Case {
        const char* text;
        int value;
    };
    const Case cases[] = {
        {"42", 42},
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {"-7", -7},
        {"+5", 5},
        {"  \t3", 3},
        {"-", 0},
        {"1.9", 1},
        {"0x10", 0},
        {"2147483647", INT_MAX},
        {"99999999999999999999", INT_MAX},
        {"-99999999999999999999", INT_MIN},
        {"-2147483648", INT_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Converter::toInt(c.text), c.value);
    }
}

// The search goes on behind the inserted text. With "aaa", "a" and "aa" the three original letters
// are replaced once each, giving six; looking again at the inserted letters would never end.
TEST(Converter, ReplaceAllNeverRescansWhatItInserted) {
    struct Case {
        const char* text;
        const char* from;
        const char* to;
        const char* result;
    };
    const Case cases[] = {
        {"aaa", "a", "aa", "aaaaaa"},
        {"abcabc", "bc", "", "aa"},
        {"a\\nb\\n", "\\n", "\n", "a\nb\n"},
        {"名前は[name]です[name]", "[name]", "陽菜", "名前は陽菜です陽菜"},
        {"no match", "xyz", "q", "no match"},
        {"", "a", "b", ""},
        {"keep", "", "x", "keep"},  // an empty pattern changes nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Converter::replaceAll(c.text, c.from, c.to), c.result);
    }
}

TEST(Converter, TrimDropsOnlyTheEdgeBytesOfTheSet) {
    // The second argument of trim is a set of single bytes, not a sequence, so their order here
    // does not matter.
    const std::string blanks = " \t\v\r\n";
    struct Case {
        const char* text;
        const char* result;
    };
    const Case cases[] = {
        {" \t \t", ""}, {"", ""}, {"  a b \n", "a b"}, {"x", "x"}, {"\r\n>=\t", ">="}, {" 日本 ", "日本"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Converter::trim(c.text, blanks), c.result);
    }
    EXPECT_EQ(Converter::trim("--a-b--", "-"), "a-b");
}

// Minutes are not carried into hours: 6001 seconds are 100 * 60 + 1 and read "100:01". The 02 in
// the format is a least width, so three digits are not cut.
TEST(Converter, SecToMinSecStringFillsMinutesThenSeconds) {
    struct Case {
        int seconds;
        const char* result;
    };
    const Case cases[] = {{125, "02:05"}, {0, "00:00"},    {59, "00:59"},
                          {60, "01:00"},  {3600, "60:00"}, {6001, "100:01"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(Converter::secToMinSecString(c.seconds, "%02d:%02d"), c.result);
    }
    // The caller's format decides padding and separators; it receives the minutes first and the
    // seconds second.
    EXPECT_EQ(Converter::secToMinSecString(125, "%d分%d秒"), "2分5秒");
}

// A text with n separators gives n + 1 pieces: "a,,b," has three commas and four pieces. Empty
// text follows the same rule and gives one empty piece, not an empty list.
TEST(Converter, SplitKeepsEmptyPieces) {
    struct Case {
        const char* text;
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        {"", {""}},          {"a", {"a"}},
        {"a,b", {"a", "b"}}, {"a,", {"a", ""}},
        {",a", {"", "a"}},   {"a,,b,", {"a", "", "b", ""}},
        {",", {"", ""}},     {"扉,鍵", {"扉", "鍵"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Converter::split(c.text, ','), c.pieces);
        // The overload taking a string as separator must agree with the one taking a char.
        EXPECT_EQ(Converter::split(c.text, std::string(",")), c.pieces);
    }
}
