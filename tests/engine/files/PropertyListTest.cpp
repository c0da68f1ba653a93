// XML property lists: round trips, the reader's rules on odd documents, and the shared test files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <set>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/files/PropertyList.h"
#include "tests/support/TempDir.h"

using namespace engine;
using lqtest::TempDir;
using namespace std::string_literals;

namespace {

// Drives PropertyList's static readers and writers through gtest cases, passing data as strings
// and as files. Small builders wrap a fragment in the XML header and a root dictionary, so a case
// spells out only the part under test. everyKind() supplies one map that covers the value types,
// and everyKindReadBack() the form it must return in. Tests on odd input hold a Warnings object,
// which takes over the process-wide warning sink for its lifetime. That sink and the FileUtils
// search paths are the state shared between tests, so each is put back after use.
const std::string PLIST_DIR = std::string(LQ_TESTDATA_DIR) + "/plist/";
// The same two opening lines that WriterEmitsTheHeaderWithTabIndent expects from the writer, so
// hand-made documents start like written ones.
const char* const HEAD = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n";

// The body goes in as it stands, neither escaped nor checked. The refusal cases depend on that to
// place broken markup, stray bytes or nothing at all inside the plist element.
std::string doc(const std::string& body) { return std::string(HEAD) + body + "\n</plist>\n"; }
std::string dict(const std::string& body) { return doc("<dict>" + body + "</dict>"); }

// Collects content warnings while it lives.
struct Warnings {
    // In the order they were reported. Tests look at the count and, for a broken file, at the text
    // of the first line.
    std::vector<std::string> lines;
    Warnings() {
        // The sink keeps a pointer to this object, so a copy or a moved-to instance would not
        // receive the lines. Declare it as a local and leave it in place.
        setWarningSink([this](const std::string& line) { lines.push_back(line); });
    }
    // Clears the sink instead of restoring an earlier one, so two overlapping instances do not
    // nest: the end of the inner one also stops the outer one collecting.
    ~Warnings() { setWarningSink(nullptr); }
};

// Nested arrays `depth` deep inside the root dictionary (which is level 1).
std::string nestedArrays(int depth) {
    // The loop starts at 1 because the dictionary already counts as a level. A depth of 3 gives
    // two arrays, "<array><array></array></array>", and a depth of 1 gives a key with no value.
    // The innermost array is always empty.
    std::string open, close;
    for (int i = 1; i < depth; ++i) {
        open += "<array>";
        close += "</array>";
    }
    return dict("<key>Deep</key>" + open + close);
}

// Built around values that are easy to lose in text: line endings, markup characters, a string of
// spaces only, both ends of the 64-bit range, reals that need many digits, and empty containers. A
// new entry here is covered by each test that uses the map, but one that reads back in another
// form also needs a line in everyKindReadBack().
ValueMap everyKind() {
    // Negative, zero and positive keys, each with a value of a different type, so both the sign of
    // the key and the type of its value are put to the test.
    ValueMapIntKey byNumber;
    byNumber[-5] = "minus five";
    byNumber[0] = 0;
    byNumber[941] = true;
    ValueMap inner;
    // An empty list and an empty map sit inside a list here, where there is no key to mark their
    // place.
    inner["List"] = ValueVector{1, "二", 3.5, false, ValueVector{}, ValueMap{}};
    inner["Empty"] = ValueMap{};
    // A literal carriage return is read as a line feed, so "Lines" and "EscapedEnds" come back
    // intact only if the writer escapes it. "Markup" holds both a bare "&" and a ready-made
    // "&amp;", which must return as five characters and not as one. "IntAboveInt32" is past
    // 2147483647, and "Tiny" is the smallest positive double.
    return ValueMap{
        {"Japanese", "「これは証拠です」と彼は言った。"},
        {"Chinese", "這是證據／这是证据"},
        {"名前", "キーも日本語"},
        {"Markup", "<tag attr=\"1\"> & ]]> &amp; 'quote'"},
        {"Lines", "first\r\nsecond\rthird\n\ttabbed"},
        {"EscapedEnds", "&middle>\r"},
        {"Spaces", "   "},
        {"EmptyText", ""},
        {"Emoji", "\xF0\x9F\x94\x8D"},
        {"IntMax", std::numeric_limits<std::int64_t>::max()},
        {"IntMin", std::numeric_limits<std::int64_t>::min()},
        {"IntAboveInt32", std::int64_t{3349908136}},
        {"Zero", 0},
        {"Negative", -1},
        {"Tenth", 0.1},
        {"Volume", 0.6f},
        {"Seventeen", 5555.0495000000001},
        {"Tiny", 5e-324},
        {"Huge", std::numeric_limits<double>::max()},
        {"NegativeZero", -0.0},
        {"WholeReal", 2.0},
        {"Yes", true},
        {"No", false},
        {"EmptyList", ValueVector{}},
        {"EmptyMap", ValueMap{}},
        {"Nested", inner},
        {"ByNumber", byNumber},
    };
}

// What everyKind() reads back as: integer keys come back as text keys.
ValueMap everyKindReadBack() {
    // Starts from the same map and replaces a single entry, so every other value is expected back
    // unchanged. The replacement repeats the contents of byNumber and has to be edited along with
    // it.
    ValueMap expected = everyKind();
    expected["ByNumber"] = ValueMap{{"-5", "minus five"}, {"0", 0}, {"941", true}};
    return expected;
}

}  // namespace

// --- round trips

TEST(PropertyList, EveryKindOfValueRoundTripsExactly) {
    const std::string xml = PropertyList::writeValueMapToString(everyKind());
    ValueMap back;
    ASSERT_TRUE(PropertyList::readValueMapFromString(xml, back));
    const ValueMap expected = everyKindReadBack();
    // The loop below visits only the expected keys. Without this check an extra entry in the
    // result would go unnoticed.
    ASSERT_EQ(back.size(), expected.size());
    for (const auto& [key, value] : expected) {
        SCOPED_TRACE(key);
        // Comparing key by key, with the key in the trace, names the entry that differs, where
        // comparing whole maps would only say that something does.
        EXPECT_EQ(valueAt(back, key), value) << valueAt(back, key).asString();
    }
    // Byte for byte, and a real of -0.0 keeps its sign.
    EXPECT_EQ(valueAt(back, "Japanese").asString(), "「これは証拠です」と彼は言った。");
    // -0.0 compares equal to 0.0, so the equality check in the loop cannot notice a lost sign.
    EXPECT_TRUE(std::signbit(valueAt(back, "NegativeZero").asDouble()));
    // 0.6f has no exact decimal form in a few digits. Exact equality holds only if the writer
    // emits enough digits to give the same float back.
    EXPECT_EQ(valueAt(back, "Volume").asFloat(), 0.6f);
}

// Fixes the layout to the byte: one tab per level, key and value on lines of their own, and empty
// containers as a single self-closing element. The keys A to F are in alphabetical order and also
// in the order of the initialiser, so the test does not settle which of the two the writer
// follows.
TEST(PropertyList, WriterEmitsTheHeaderWithTabIndent) {
    const std::string xml = PropertyList::writeValueMapToString(
        ValueMap{{"A", 1}, {"B", ValueVector{}}, {"C", ValueMap{{"D", true}}}, {"E", 0.5}, {"F", "x&y"}});
    EXPECT_EQ(xml,
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<plist version=\"1.0\">\n"
              "<dict>\n"
              "\t<key>A</key>\n\t<integer>1</integer>\n"
              "\t<key>B</key>\n\t<array/>\n"
              "\t<key>C</key>\n\t<dict>\n\t\t<key>D</key>\n\t\t<true/>\n\t</dict>\n"
              "\t<key>E</key>\n\t<real>0.5</real>\n"
              "\t<key>F</key>\n\t<string>x&amp;y</string>\n"
              "</dict>\n"
              "</plist>\n");
    // The text before "<dict>" is reused from the first result as the expected header, so an empty
    // root must collapse to "<dict/>" under the same two opening lines.
    EXPECT_EQ(PropertyList::writeValueMapToString(ValueMap{}),
              xml.substr(0, xml.find("<dict>")) + "<dict/>\n</plist>\n");
}

// Here the integer-keyed map is the root itself, passed straight to the file writer, whereas
// everyKind() has one only as a nested value. Either way the reader hands back text keys, so a
// caller that needs numbers must convert them.
TEST(PropertyList, IntegerKeyedMapIsWrittenWithDecimalTextKeys) {
    const ValueMapIntKey table{{-5, 1}, {7, ValueVector{11, 12}}, {101, 9}};
    TempDir dir;
    ASSERT_TRUE(PropertyList::writeValueMapToFile(table, dir.file("table.plist")));
    ValueMap back;
    ASSERT_TRUE(PropertyList::readValueMapFromFile(dir.file("table.plist"), back));
    EXPECT_EQ(back, (ValueMap{{"-5", 1}, {"7", ValueVector{11, 12}}, {"101", 9}}));
}

TEST(PropertyList, FileRoundTripByFullPathAndThroughTheLookup) {
    TempDir dir;
    const std::string path = dir.file("save001.plist");
    ASSERT_TRUE(PropertyList::writeValueMapToFile(everyKind(), path));
    ValueMap byPath;
    ASSERT_TRUE(PropertyList::readValueMapFromFile(path, byPath));
    EXPECT_EQ(byPath, everyKindReadBack());

    // FileUtils is a singleton, so a changed search path would carry over into later tests. The
    // old list is saved here and put back below.
    FileUtils& files = FileUtils::getInstance();
    const std::vector<std::string> savedPaths = files.getSearchPaths();
    files.setSearchPaths({dir.path()});
    ValueMap byName;
    // EXPECT rather than ASSERT on purpose: a failing ASSERT returns from the test at once and
    // would skip the line that restores the search paths.
    EXPECT_TRUE(PropertyList::readValueMapFromFile("save001.plist", byName));
    EXPECT_EQ(byName, byPath);
    files.setSearchPaths(savedPaths);

    // The writer reports failure when the target folder does not exist; it does not create the
    // missing folders.
    EXPECT_FALSE(PropertyList::writeValueMapToFile(everyKind(), dir.file("no/such/folder/x.plist")));
}

TEST(PropertyList, UnwritableValuesAreLeftOutAndTheFileStillReads) {
    Warnings warnings;
    // Null, NaN and infinity have no form in the file. The finite entries beside them show that
    // the loss stays confined to the single value.
    const ValueMap map{{"Null", Value()},
                       {"NaN", std::numeric_limits<double>::quiet_NaN()},
                       {"Inf", std::numeric_limits<double>::infinity()},
                       {"List", ValueVector{Value(), 1}},
                       {"Kept", 1}};
    ValueMap back;
    ASSERT_TRUE(PropertyList::readValueMapFromString(PropertyList::writeValueMapToString(map), back));
    // A dropped dictionary entry takes its key with it. A dropped list item closes the gap, so
    // {null, 1} becomes {1} and later items move down an index.
    EXPECT_EQ(back, (ValueMap{{"List", ValueVector{1}}, {"Kept", 1}}));
    EXPECT_FALSE(warnings.lines.empty());
}

// Text that XML cannot carry (broken UTF-8, control characters) must not make the whole save
// unreadable: those characters alone are replaced.
TEST(PropertyList, TextXmlCannotHoldIsWrittenWithReplacementCharacters) {
    Warnings warnings;
    // 0xC3 opens a two-byte sequence but "z" cannot continue it, so just that byte is replaced and
    // the "z" survives. The "s" suffix on the control text is needed because a plain literal would
    // end at its NUL. A bad byte in a key is handled like one in a value.
    const ValueMap map{{"Broken\xFF", "a\xC3z"}, {"Control", "b\x01\x00y"s}, {"Good", "良い"}};
    ValueMap back;
    ASSERT_TRUE(PropertyList::readValueMapFromString(PropertyList::writeValueMapToString(map), back));
    // EF BF BD is U+FFFD in UTF-8. The two control characters become two replacements, one for
    // each, not one for the run.
    EXPECT_EQ(back, (ValueMap{{"Broken\xEF\xBF\xBD", "a\xEF\xBF\xBDz"},
                              {"Control", "b\xEF\xBF\xBD\xEF\xBF\xBDy"},
                              {"Good", "良い"}}));
    EXPECT_FALSE(warnings.lines.empty());
}

TEST(PropertyList, RootArrayRoundTripsAndIsNoDictionary) {
    const ValueVector list{1, "two", ValueMap{{"three", 3.0}}};
    const std::string xml = PropertyList::writeValueVectorToString(list);
    ValueVector back;
    ASSERT_TRUE(PropertyList::readValueVectorFromString(xml, back));
    EXPECT_EQ(back, list);
    // Filled beforehand to show that a refused read still empties the output, so a caller never
    // goes on with old data after a false return.
    ValueMap map{{"stale", 1}};
    EXPECT_FALSE(PropertyList::readValueMapFromString(xml, map));
    EXPECT_TRUE(map.empty());
}

// --- the reader's rules

TEST(PropertyList, ReaderSkipsWhatItCannotReadAndKeepsTheRest) {
    struct Case {
        const char* name;
        std::string xml;
        ValueMap expected;
    };
    // Each case puts something unreadable or unusual beside entries that must survive. With
    // Orphan, A, 1, Last, the key A takes the place of Orphan, and Last has no value at the end,
    // which leaves only A. Numbers must match as a whole and fit their type: 9223372036854775808
    // is one past the 64-bit maximum and is dropped instead of wrapped or clamped, and -1e309 is
    // beyond the range of a double. White space is trimmed around integers, removed throughout
    // data, and kept exactly in strings.
    const Case cases[] = {
        {"key without value", dict("<key>Orphan</key><key>A</key><integer>1</integer><key>Last</key>"), {{"A", 1}}},
        {"value without key", dict("<integer>7</integer><key>A</key><integer>1</integer>"), {{"A", 1}}},
        {"unknown element", dict("<key>Extra</key><color>red</color><key>A</key><integer>1</integer>"), {{"A", 1}}},
        {"key holding an element",
         dict("<key>x<b/></key><integer>5</integer><key>A</key><integer>1</integer>"),
         {{"A", 1}}},
        {"string holding an element",
         dict("<key>S</key><string>a<b/></string><key>A</key><integer>1</integer>"),
         {{"A", 1}}},
        {"duplicate key: the last wins",
         dict("<key>A</key><integer>99</integer><key>A</key><integer>2</integer>"),
         {{"A", 2}}},
        {"integers",
         dict("<key>Spaced</key><integer> 42\n</integer><key>Plus</key><integer>+7</integer>"
              "<key>Max</key><integer>9223372036854775807</integer>"
              "<key>Min</key><integer>-9223372036854775808</integer>"
              "<key>Above</key><integer>9223372036854775808</integer>"
              "<key>Unsigned</key><integer>18446744073709551615</integer>"
              "<key>Huge</key><integer>99999999999999999999</integer>"
              "<key>Suffix</key><integer>1x</integer><key>Hex</key><integer>0x10</integer>"
              "<key>Empty</key><integer/><key>Real</key><integer>1.5</integer>"
              "<key>Signs</key><integer>+-1</integer>"),
         {{"Spaced", 42},
          {"Plus", 7},
          {"Max", std::numeric_limits<std::int64_t>::max()},
          {"Min", std::numeric_limits<std::int64_t>::min()}}},
        {"reals",
         dict("<key>Exp</key><real>1e4</real><key>Int</key><real>1</real>"
              "<key>Exact</key><real>5555.0495000000001</real><key>NaN</key><real>nan</real>"
              "<key>Inf</key><real>inf</real><key>Over</key><real>-1e309</real>"
              "<key>Hex</key><real>0x1p-2</real><key>Word</key><real>half</real>"),
         {{"Exp", 10000.0}, {"Int", 1.0}, {"Exact", 5555.0495000000001}}},
        {"booleans: the element decides",
         dict("<key>T</key><true>garbage</true><key>F</key><false></false>"),
         {{"T", true}, {"F", false}}},
        {"date and data as text",
         dict("<key>D</key><date>2010-02-25T09:02:16Z</date>"
              "<key>B</key><data>\n\tAAEC\n\tAwQ=\n</data>"),
         {{"D", "2010-02-25T09:02:16Z"}, {"B", "AAECAwQ="}}},
        {"CDATA and references",
         dict("<key><![CDATA[a&b]]></key><string>x<![CDATA[<y>]]>z &#169;&#x1F50D;</string>"),
         {{"a&b", "x<y>z \xC2\xA9\xF0\x9F\x94\x8D"}}},
        {"comments between pairs", dict("<!-- c --><key>A</key><!-- c --><integer>1</integer>"), {{"A", 1}}},
        {"an ampersand inside a comment", dict("<!-- a & b --><key>A</key><string>&amp;</string>"), {{"A", "&"}}},
        {"text around a comment", dict("<key>S</key><string> a<!-- c --> b </string>"), {{"S", " a b "}}},
        {"white space alone as a key and a string", dict("<key> </key><string>\n\t</string>"), {{" ", "\n\t"}}},
        {"white space beside a comment and a CDATA section",
         dict("<key>C</key><string>  <!-- c -->  </string><key>D</key><string> <![CDATA[x]]>\t</string>"),
         {{"C", "    "}, {"D", " x\t"}}},
        {"empty dict", dict(""), {}},
        {"leading UTF-8 byte-order mark", "\xEF\xBB\xBF" + dict("<key>A</key><integer>1</integer>"), {{"A", 1}}},
        {"no plist element around the root", "<dict><key>A</key><integer>1</integer></dict>", {{"A", 1}}},
    };
    Warnings warnings;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The stale entry must be gone afterwards, which shows that a read replaces the map and
        // does not merge into it.
        ValueMap out{{"stale", 1}};
        ASSERT_TRUE(PropertyList::readValueMapFromString(c.xml, out));
        EXPECT_EQ(out, c.expected);
        ValueMap parsedInPlace{{"stale", 1}};
        // A temporary string, unlike the const one above, could be parsed within its own buffer.
        // Both ways of passing the text must give the same map.
        ASSERT_TRUE(PropertyList::readValueMapFromString(std::string(c.xml), parsedInPlace));
        EXPECT_EQ(parsedInPlace, c.expected);
    }
}

TEST(PropertyList, ReaderRefusesDocumentsItMustNotTrust) {
    struct Case {
        const char* name;
        std::string xml;
    };
    std::string big = dict("<key>A</key><string>");
    big += std::string(PropertyList::MAX_BYTES, 'x') + "</string>";
    // Unlike the skipped values in the previous test, these faults condemn the whole document. The
    // first 60 characters of the truncated case are HEAD without its final newline, so it has an
    // open plist element and no root. C0 BC is a two-byte spelling of "<", which UTF-8 forbids.
    // Entity declarations are refused even when the entity used is declared. The literals that
    // contain a NUL need the "s" suffix to keep the bytes after it.
    const Case cases[] = {
        {"empty text", ""},
        {"binary property list", "bplist00\xD1\x01\x02"s},
        {"truncated", dict("<key>A</key><integer>1</integer>").substr(0, 60)},
        {"mismatched tags", doc("<dict><key>A</key><string>x</dict></string>")},
        {"no root value", doc("")},
        {"root is an array", doc("<array><integer>1</integer></array>")},
        {"root is an integer", doc("<integer>1</integer>")},
        {"reference without semicolon", dict("<key>test&amp</key><string>v</string>")},
        {"undeclared entity", dict("<key>A</key><string>&lol9;</string>")},
        {"reference to a control character", dict("<key>A</key><string>&#1;</string>")},
        {"undeclared entity after a comment holding an ampersand",
         dict("<!-- & --><key>A</key><string>&lol9;</string>")},
        {"entity declarations",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE plist [<!ENTITY a \"aaaa\">]>\n<plist><dict><key>A</key>"
         "<string>&a;</string></dict></plist>"},
        {"NUL byte", dict("<key>A</key><string>a\0b</string>"s)},
        {"invalid UTF-8", dict("<key>A</key><string>\xFF\xFE\xC3</string>")},
        {"overlong UTF-8", dict("<key>A</key><string>\xC0\xBC</string>")},
        {"UTF-16 with byte-order mark", "\xFF\xFE<\0p\0"s},
        {"larger than the cap", big},
    };
    Warnings warnings;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ValueMap out{{"stale", 1}};
        EXPECT_FALSE(PropertyList::readValueMapFromString(c.xml, out));
        // A refusal has to clear the output as well, so the stale entry must not survive.
        EXPECT_TRUE(out.empty());
        EXPECT_FALSE(PropertyList::readValueMapFromString(std::string(c.xml), out));
    }
    // Each case is read twice, so this asks for an average of at least one warning per case. It is
    // a total and does not show which case reported what.
    EXPECT_GE(warnings.lines.size(), std::size(cases));
}

// The text is checked several bytes at a time: a byte is judged the same wherever it stands
// against those steps, up to the document's last bytes.
TEST(PropertyList, EachByteIsJudgedTheSameAtEveryOffset) {
    struct Case {
        const char* name;
        std::string inserted;
        bool reads;
        std::string readsAs;
    };
    // The verdict concerns only the inserted bytes, since the text around them is plain ASCII. E9
    // 8D are the first two of the three bytes of 鍵, so the "y" that follows arrives where a
    // continuation byte is due. readsAs differs from the input for the carriage return alone,
    // among the cases that read.
    const Case cases[] = {
        {"tab", "\t", true, "\t"},
        {"line feed", "\n", true, "\n"},
        {"carriage return, read as a line feed", "\r", true, "\n"},
        {"a Japanese letter", "鍵", true, "鍵"},
        {"a four-byte letter", "\xF0\x9F\x94\x8D", true, "\xF0\x9F\x94\x8D"},
        {"control character", "\x01", false, ""},
        {"unit separator", "\x1F", false, ""},
        {"NUL", "\0"s, false, ""},
        {"lone continuation byte", "\x80", false, ""},
        {"letter cut short", "\xE9\x8D", false, ""},
        {"byte never in UTF-8", "\xFF", false, ""},
    };
    Warnings warnings;
    for (const Case& c : cases) {
        // Sixteen successive offsets put the inserted bytes at every position within a step of up
        // to 16 bytes, whatever the length of the text in front. A check that works in wider steps
        // would need a larger bound here.
        for (std::size_t offset = 0; offset < 16; ++offset) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(offset));
            const std::string before(offset, 'x'), after(20, 'y');
            ValueMap out;
            const std::string xml = dict("<key>A</key><string>" + before + c.inserted + after + "</string>");
            ASSERT_EQ(PropertyList::readValueMapFromString(xml, out), c.reads);
            if (c.reads) {
                EXPECT_EQ(valueAt(out, "A").asString(), before + c.readsAs + after);
            }
        }
        SCOPED_TRACE(std::string(c.name) + " among the last bytes");
        ValueMap out;
        // The bytes now come after the closing plist tag, with nothing behind them, where a check
        // in steps is left with a remainder. Text after the root does not cause a refusal by
        // itself, as the letters in the table show, so the verdict still rests on the bytes.
        EXPECT_EQ(PropertyList::readValueMapFromString(dict("<key>A</key><true/>") + c.inserted, out), c.reads);
    }
}

TEST(PropertyList, NestingIsBoundedSoHostileDepthCannotOverflowTheStack) {
    Warnings warnings;
    ValueMap out;
    // Exactly MAX_DEPTH levels must still read; the refusal below begins one level deeper, which
    // pins the limit from both sides.
    ASSERT_TRUE(PropertyList::readValueMapFromString(nestedArrays(PropertyList::MAX_DEPTH), out));
    Value innermost = valueAt(out, "Deep");
    // Starts at 1 for the outermost array, then adds one for each step inward, until the empty
    // innermost array ends the loop. For a depth of 3 the value is [[]]: one step in, levels is 2,
    // which equals 3 - 1.
    int levels = 1;
    while (innermost.getType() == Value::Type::VECTOR && !innermost.asValueVector().empty()) {
        // Copied out first because the element belongs to innermost. Assigning it directly would
        // overwrite the vector that is being read from.
        const Value next = innermost.asValueVector().front();
        innermost = next;
        ++levels;
    }
    EXPECT_EQ(levels, PropertyList::MAX_DEPTH - 1);  // below the root dictionary
    EXPECT_FALSE(PropertyList::readValueMapFromString(nestedArrays(PropertyList::MAX_DEPTH + 1), out));
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(PropertyList::readValueMapFromFile(PLIST_DIR + "made-here/deep-nesting-100000.plist", out));
}

TEST(PropertyList, MissingFileFailsQuietlyAndABrokenOneWarns) {
    TempDir dir;
    Warnings warnings;
    ValueMap out;
    // A missing file is told apart from a damaged one: it gives false with no warning. This has to
    // run before the broken file is read, while the list of lines is still empty.
    EXPECT_FALSE(PropertyList::readValueMapFromFile(dir.file("absent.plist"), out));
    EXPECT_TRUE(warnings.lines.empty());
    dir.write("broken.plist", "<plist><dict><key>A</key>");
    EXPECT_FALSE(PropertyList::readValueMapFromFile(dir.file("broken.plist"), out));
    // ASSERT, because the next line reads element 0. One broken file must give exactly one
    // warning, and that warning must name the file.
    ASSERT_EQ(warnings.lines.size(), 1u);
    EXPECT_NE(warnings.lines[0].find("broken.plist"), std::string::npos);
}

// --- the shared test files

TEST(PropertyList, EveryTestFileReadsWithoutACrashAndTheRightVerdict) {
    // The files whose root is a dictionary that reads; everything else must be refused as a map.
    const std::set<std::string> accepted = {
        "libplist/1.plist",
        "libplist/2.plist",
        "libplist/3.plist",
        "libplist/4.plist",
        "libplist/7.plist",
        "libplist/cdata.plist",
        "libplist/empty_keys.plist",
        "libplist/entities.plist",
        "libplist/order.plist",
        "libplist/offxml.plist",
        "plist-js/TestSummaries.plist",
        "plist-js/iTunes-small.xml",
        "plist-js/airplay.xml",
        "plist-js/utf8data.xml",
        "plist-js/xml-comments.plist",
        "plist-js/sample2.plist",
        "plist-js/Xcode-Info.plist",
        "made-here/save000.plist",
        "made-here/save001.plist",
        "made-here/empty-dict.plist",
        "made-here/wrong-type-string-for-integer.plist",
        "made-here/wrong-type-containers.plist",
        "made-here/wrong-type-item-list-values.plist",
        "made-here/integer-overflow.plist",
        "made-here/integer-out-of-int32.plist",
        "made-here/integer-not-a-number.plist",
        "made-here/real-nan-inf.plist",
        "made-here/out-of-range-values.plist",
        "made-here/booleans-odd.plist",
        "made-here/key-without-value.plist",
        "made-here/value-without-key.plist",
        "made-here/unknown-element.plist",
        "made-here/duplicate-key.plist",
        "made-here/big-backlog-50k-entries.plist",
        "made-here/utf8-bom.plist",
    };
    Warnings warnings;
    int seen = 0;
    for (const char* folder : {"libplist", "plist-js", "made-here"}) {
        for (const std::string& name : FileUtils::listDirectory(PLIST_DIR + folder)) {
            // Licence texts lie among the samples. They are left out of both the verdict and the
            // count.
            if (name == "COPYING.LESSER" || name == "LICENSE") continue;
            const std::string relative = std::string(folder) + "/" + name;
            SCOPED_TRACE(relative);
            ++seen;
            ValueMap map;
            // Compares the verdict with membership in the list, so a file wrongly accepted fails
            // just like one wrongly refused. A new file that should read must be added to the list
            // above.
            EXPECT_EQ(PropertyList::readValueMapFromFile(PLIST_DIR + relative, map), accepted.count(relative) == 1);
            ValueVector vector;
            // The result is ignored on purpose. Reading each file as an array as well only has to
            // finish without a crash, whatever the root turns out to be.
            PropertyList::readValueVectorFromFile(PLIST_DIR + relative, vector);
        }
    }
    // Stops the test from passing on an empty or incomplete folder, where the loop would check
    // little or nothing. Adding or removing a sample means changing this number.
    EXPECT_EQ(seen, 54);
}

TEST(PropertyList, TestFilesHoldTheValuesTheirReadmeNames) {
    Warnings warnings;
    // Uses EXPECT because a failing ASSERT does a plain return, which does not compile in a lambda
    // that returns a map. After a failed read the checks go on with the map as the reader left it,
    // and the path in the message tells which file it was.
    const auto read = [](const std::string& relative) {
        ValueMap map;
        EXPECT_TRUE(PropertyList::readValueMapFromFile(PLIST_DIR + relative, map)) << relative;
        return map;
    };

    const ValueMap one = read("libplist/1.plist");
    EXPECT_EQ(valueAt(one, "Some Int"), Value(0));
    EXPECT_EQ(valueAt(one, "Some Real"), Value(10000.0));
    EXPECT_EQ(valueAt(one, "Boolean"), Value(false));
    EXPECT_EQ(valueAt(one, "Another Boolean"), Value(true));
    EXPECT_EQ(valueAt(one, "Some Date"), Value("1970-01-01T00:00:00Z"));
    EXPECT_EQ(valueAt(one, "Keys & \"entities\""), Value(""));
    EXPECT_EQ(valueAt(one, "Some UTF8 strings").asValueVector().size(), 9u);

    EXPECT_EQ(read("libplist/cdata.plist").count("cdata&key"), 1u);
    // The empty string counts as a key like any other, and its entry is kept.
    EXPECT_EQ(read("libplist/empty_keys.plist"), (ValueMap{{"", "empty key with comment"}}));
    const ValueMap entities = read("libplist/entities.plist");
    EXPECT_EQ(valueAt(valueAt(entities, "some test entitites").asValueMap(), "copyright"), Value("\xC2\xA9"));

    const ValueMap airplay = read("plist-js/airplay.xml");
    EXPECT_EQ(valueAt(airplay, "duration").asDouble(), 5555.0495000000001);
    EXPECT_EQ(valueAt(airplay, "position").asDouble(), 4.6269989039999997);
    EXPECT_EQ(valueAt(airplay, "rate"), Value(1.0));

    const ValueMap save = read("made-here/save001.plist");
    EXPECT_EQ(valueAt(save, "BackLogList").asValueVector().at(0), Value("「これは証拠です」"));
    EXPECT_EQ(valueAt(save, "BackLogList").asValueVector().at(1), Value("A line with <angle> & \"quotes\""));
    EXPECT_EQ(valueAt(save, "EndSceneType"), Value(9));
    EXPECT_EQ(valueAt(valueAt(save, "HintCntList").asValueMap(), "1"), Value(2));
    EXPECT_EQ(valueAt(valueAt(save, "SWList").asValueMap(), "202"), Value(false));
    EXPECT_EQ(valueAt(save, "PlayingNovelPoint"), Value("label_after_dial"));
    // The byte-order mark must leave no trace: the map equals that of save001.plist entry for
    // entry.
    EXPECT_EQ(read("made-here/utf8-bom.plist"), save);

    const ValueMap common = read("made-here/save000.plist");
    EXPECT_EQ(valueAt(common, "PlayTime"), Value(3600.25));
    EXPECT_EQ(valueAt(common, "ConfigBgmVolume"), Value(0.6));
    EXPECT_EQ(valueAt(valueAt(common, "ChapterUnlockedList").asValueMap(), "941"), Value(2));

    EXPECT_EQ(valueAt(read("made-here/duplicate-key.plist"), "PlayingChapter"), Value(2));
    // The element decides the type, so text under a key that elsewhere holds an integer stays
    // text. Converting or rejecting it is left to the caller.
    EXPECT_EQ(valueAt(read("made-here/wrong-type-string-for-integer.plist"), "PlayingChapter"), Value("two"));
    const ValueMap orphan = read("made-here/key-without-value.plist");
    EXPECT_EQ(orphan.count("Orphan"), 0u);
    // Only the orphaned key is lost. The entries that come after it are not shifted onto the wrong
    // keys or dropped.
    EXPECT_EQ(orphan.size(), save.size());
    EXPECT_EQ(read("made-here/value-without-key.plist"), save);
    EXPECT_EQ(read("made-here/unknown-element.plist"), save);
    // read() has already checked that the call succeeded, so this is a valid dictionary whose
    // values were all skipped. An empty map alone is therefore no sign of failure.
    EXPECT_TRUE(read("made-here/real-nan-inf.plist").empty());
    EXPECT_EQ(valueAt(read("made-here/big-backlog-50k-entries.plist"), "BackLogList").asValueVector().size(), 50000u);

    ValueMap itunes = read("plist-js/iTunes-small.xml");
    EXPECT_FALSE(itunes.empty());

    ValueVector numbers;
    ASSERT_TRUE(PropertyList::readValueVectorFromFile(PLIST_DIR + "libplist/6.plist", numbers));
    ASSERT_EQ(numbers.size(), 4000u);
    EXPECT_EQ(numbers.front(), Value(1));
    ValueVector extremes;
    ASSERT_TRUE(PropertyList::readValueVectorFromFile(PLIST_DIR + "libplist/signedunsigned.plist", extremes));
    EXPECT_EQ(extremes,
              (ValueVector{-1, std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min()}));
}

TEST(PropertyList, IntegersOutsideInt32AreKeptExactly) {
    Warnings warnings;
    ValueMap wide, overflow, notNumber;
    ASSERT_TRUE(PropertyList::readValueMapFromFile(PLIST_DIR + "made-here/integer-out-of-int32.plist", wide));
    ASSERT_TRUE(PropertyList::readValueMapFromFile(PLIST_DIR + "made-here/integer-overflow.plist", overflow));
    ASSERT_TRUE(PropertyList::readValueMapFromFile(PLIST_DIR + "made-here/integer-not-a-number.plist", notNumber));
    EXPECT_EQ(valueAt(wide, "PlayingNovelSceneNo"), Value(std::int64_t{3349908136}));
    // Cut to 32 bits the number would turn into -945059160, so this also checks the accessor and
    // not just the stored value.
    EXPECT_EQ(valueAt(wide, "PlayingNovelSceneNo").asInt64(), 3349908136);
    EXPECT_EQ(overflow.count("PlayingNovelSceneNo"), 0u);  // skipped, never wrapped
    // The overflowing entry is the only difference in size between the two maps, so its neighbours
    // were kept.
    EXPECT_EQ(overflow.size(), wide.size() - 1);
    EXPECT_EQ(notNumber.count("PlayingChapterPart"), 0u);  // "1x" is not read as 1
    EXPECT_EQ(valueAt(notNumber, "PlayingChapter"), Value(2));
    EXPECT_FALSE(warnings.lines.empty());
}

// Lists in the plain form the writer lays out are read without the XML parser's tree; anything
// else goes through the parser. A comment after the root sends a document to the parser, so a
// document and the same with a comment appended must read alike, values and verdict, whichever
// way the first one went.
TEST(PropertyList, ReadingWithoutTheTreeAgreesWithTheParser) {
    std::vector<std::string> documents;
    for (const char* folder : {"libplist", "plist-js", "made-here"}) {
        for (const std::string& name : FileUtils::listDirectory(PLIST_DIR + folder)) {
            std::string text;
            // Unlike the verdict test, this walk does not leave out the licence files. They are no
            // property lists, but both ways of reading must agree on them too. A file that
            // readFile does not deliver is passed over.
            if (FileUtils::readFile(PLIST_DIR + folder + "/" + name, text, PropertyList::MAX_BYTES)) {
                documents.push_back(text);
            }
        }
    }
    documents.push_back(PropertyList::writeValueMapToString(everyKind()));
    // Generated lists of every kind of value, with texts full of what must be escaped.
    const char* const PIECES[] = {"a", "Z9", " ", "\t", "\n", "\r", "\r\n", "&", "<", ">", "\"", "'", "]]>",
                                  "あ", "證", "\xF0\x9F\x94\x8D", "&amp;", "-1", "0x1"};
    // A fixed seed makes the same sequence on every run, so a failing document can be produced
    // again.
    unsigned seed = 12345;
    const auto next = [&seed](unsigned bound) {
        // Unsigned arithmetic wraps modulo 2^32 by definition, which this generator relies on; a
        // signed seed would overflow with undefined behaviour.
        seed = seed * 1103515245u + 12345u;
        // The high half is used because the low bits of such a generator repeat after short
        // periods. It leaves 16 bits, so no result exceeds 65535 even when the bound is larger.
        return (seed >> 16) % bound;
    };
    const auto text = [&] {
        std::string out;
        // Joins zero to five pieces, so empty texts occur, and neighbours can combine into new
        // sequences such as "&" followed by "&amp;". The count is drawn once, before the loop.
        for (unsigned n = next(6); n > 0; --n) out += PIECES[next(std::size(PIECES))];
        return out;
    };
    // A std::function because the lambda calls itself by name, which a variable declared with auto
    // could not do in its own initialiser.
    std::function<Value(int)> value = [&](int depth) -> Value {
        // Past depth 3 the bound of 5 leaves out the list and the filled map, so the recursion
        // ends. The top-level call passes 1, which allows containers with contents at depths 1 to
        // 3 and only scalars or empty maps at depth 4.
        switch (next(depth > 3 ? 5 : 7)) {
            case 0:
                return Value(text());
            case 1:
                return Value(static_cast<std::int64_t>(next(1u << 30)) * (next(2) ? -4096 : 1));
            case 2:
                // The divisor runs from 1 to 999, so many results are fractions without a short
                // decimal form, which tests the digits as well as the layout.
                return Value(static_cast<double>(next(100000)) / (next(999) + 1));
            case 3:
                return Value(next(2) == 1);
            case 4:
                return Value(ValueMap{});
            case 5: {
                ValueVector list;
                for (unsigned n = next(5); n > 0; --n) list.push_back(value(depth + 1));
                return Value(std::move(list));
            }
            default: {
                ValueMap map;
                // Two equal random texts overwrite each other, so a map can end up with fewer
                // entries than were drawn.
                for (unsigned n = next(6); n > 0; --n) map[text()] = value(depth + 1);
                return Value(std::move(map));
            }
        }
    };
    for (int i = 0; i < 200; ++i) {
        ValueMap map;
        for (unsigned n = next(8); n > 0; --n) map[text()] = value(1);
        documents.push_back(PropertyList::writeValueMapToString(map));
    }
    // Other layouts of the same values, and documents near the plain form's edges.
    const std::string body = "<dict><key>A</key><integer>1</integer><key>B</key><string>x &lt; y</string></dict>";
    // Each variant departs from the writer's layout in some small way: missing or unusual headers,
    // attributes, spaces inside tags, numeric references such as &#0000000000065; for "A",
    // repeated keys, or nesting at the limit and one past it. Some of them are refused. No
    // expected values are listed, because the check below only asks that both ways agree.
    for (const std::string& variant : {
             body,
             "<plist>" + body + "</plist>",
             "<plist version=\"1.0\">\r\n" + body + "\r\n</plist>",
             "<?xml version=\"1.0\"?><plist>" + body + "</plist>",
             " <?xml version=\"1.0\" encoding=\"UTF-8\"?>" + body,
             "<plist version=\"2\">" + body + "</plist>",
             body + "trailing",
             "<plist>" + body + body + "</plist>",
             dict("<key/><string/><key>C</key><string>\r</string><key>D</key><string>&#13;&#x1F50D;&#12354;</string>"),
             dict("<key>E</key><dict ></dict><key>F</key><integer> 5 </integer><key>G</key><true>x</true>"),
             dict("<key>H</key><data> AAEC\n\tAwQ= </data><key>I</key><date>2010</date><key>J</key><real>1e4</real>"),
             dict("<key>K</key><array><integer>1</integer><string>2</string></array><key>L</key><integer>1x</integer>"),
             dict("<key>M</key><Dict/><key>N</key><string a=\"1\">x</string>"),
             dict("<key>O</key><string>&#0000000000065;</string>"),
             dict("<key>P</key><string>&nbsp;</string>"),
             "<!DOCTYPE plist [<!ENTITY a \"b\">]>" + body,
             dict("<key>A</key><integer>1</integer><key>A</key><integer>2</integer><key>Lone</key>"),
             nestedArrays(PropertyList::MAX_DEPTH),
             nestedArrays(PropertyList::MAX_DEPTH + 1),
         }) {
        documents.push_back(variant);
    }
    Warnings warnings;
    int read = 0;
    for (const std::string& document : documents) {
        // Cut to 200 characters because some shared files are very large and would swamp the
        // failure message.
        SCOPED_TRACE(document.substr(0, 200));
        ValueMap direct, parsed;
        const bool directRead = PropertyList::readValueMapFromString(document, direct);
        // The empty comment adds no value and removes none, so any difference between the two
        // results comes from the way the text was read.
        const bool parsedRead = PropertyList::readValueMapFromString(document + "<!---->", parsed);
        EXPECT_EQ(directRead, parsedRead);
        // Compared after a refusal too, where both maps must have been left in the same state.
        EXPECT_EQ(direct, parsed);
        read += directRead;
    }
    // Agreement alone would also hold if both ways refused everything. The 200 generated maps,
    // everyKind() and the 35 accepted shared files come to 236, which passes the bound even before
    // any variant counts.
    EXPECT_GT(read, 230);
}
