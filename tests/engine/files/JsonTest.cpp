// Careful JSON reading: parse verdicts, and member reads that test presence and type.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/files/Json.h"
#include "tests/support/TempDir.h"

namespace json = engine::json;
using lqtest::TempDir;

namespace {

// Checks that JSON text is accepted or refused as a whole, and that member reads fall back to the
// caller's default when a member is absent or of another type. This struct collects warnings for
// as long as it lives, through the one sink the process has. Its destructor clears that sink and
// does not bring back an earlier one, so two of these must not overlap. Whether a wrong type warns
// depends on a WarnScope being alive, which also supplies the file name for the message.
struct Warnings {
    std::vector<std::string> lines;
    Warnings() {
        engine::setWarningSink([this](const std::string& line) { lines.push_back(line); });
    }
    ~Warnings() { engine::setWarningSink(nullptr); }
};

// A depth of 2 gives "[[]]".
std::string nestedArrays(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// Holds one member of each type. Big and Small lie outside the range of a 32-bit int, and Null is
// present without a usable value.
const char* const MEMBERS = R"({"S": "text", "I": 5, "D": 1.5, "B": true, "A": [1, 2], "O": {"k": 1},
    "Big": 5000000000, "Small": -5000000000, "Null": null})";

}  // namespace

TEST(Json, ParseVerdicts) {
    struct Case {
        const char* name;
        std::string text;
        bool ok;
    };
    // The NUL case passes its length of 9, eight characters and the NUL, because a string built
    // from the bare literal would end before the NUL and be valid.
    const Case cases[] = {
        {"object", "{\"a\": 1}", true},
        {"array with white space around", "  [1, 2]\n", true},
        {"leading byte-order mark", "\xEF\xBB\xBF{\"a\": 1}", true},
        {"Japanese text", "{\"a\": \"証拠\"}", true},
        {"100000-deep array", nestedArrays(100000), true},  // the iterative parser needs no stack
        {"trailing garbage", "{\"a\": 1} x", false},
        {"two documents", "{}{}", false},
        {"empty", "", false},
        {"only a byte-order mark", "\xEF\xBB\xBF", false},
        {"a broken byte-order mark", "\xEF\xBB{}", false},  // the parser would skip its bytes one by one
        {"two byte-order marks", "\xEF\xBB\xBF\xEF\xBB\xBF{}", false},
        {"missing value", "{\"a\": }", false},
        {"unclosed deep array", std::string(100000, '['), false},
        {"invalid UTF-8 in a string", "{\"a\": \"\xFF\"}", false},
        {"a NUL byte after the root", std::string("{\"a\": 1}\0", 9), false},  // the parser would stop at it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rapidjson::Document document;
        std::string error;
        EXPECT_EQ(json::parse(c.text, document, &error), c.ok) << error;
        if (!c.ok) {
            // A refused text leaves a null document, so a caller cannot go on with the part read
            // before the error, and the message gives the position.
            EXPECT_TRUE(document.IsNull());
            EXPECT_NE(error.find("at byte"), std::string::npos);
        }
    }
}

TEST(Json, ReadsOfTheRightTypeGiveTheValue) {
    rapidjson::Document document;
    ASSERT_TRUE(json::parse(MEMBERS, document));
    // Set up before the reads, along with the scope, so that the empty list at the end proves no
    // read warned.
    Warnings warnings;
    json::WarnScope scope("data/members.json");
    EXPECT_EQ(json::optString(document, "S", "-"), "text");
    EXPECT_EQ(json::optInt(document, "I", 0), 5);
    // 5000000000 does not fit, so the read gives the nearest int. It still counts as the right
    // type and does not fall back to the default.
    EXPECT_EQ(json::optInt(document, "Big", 0), INT_MAX);  // clamped, not wrapped
    EXPECT_EQ(json::optInt(document, "Small", 0), INT_MIN);
    EXPECT_EQ(json::optDouble(document, "D", 0.0), 1.5);
    EXPECT_EQ(json::optDouble(document, "I", 0.0), 5.0);  // any number
    EXPECT_EQ(json::optFloat(document, "D", 0.0f), 1.5f);
    EXPECT_TRUE(json::optBool(document, "B", false));
    EXPECT_EQ(json::optArray(document, "A").Size(), 2u);
    EXPECT_EQ(json::optInt(json::optObject(document, "O"), "k", 0), 1);
    // Presence alone is asked here, so a null member counts, though reading it as a string gives
    // the default.
    EXPECT_TRUE(json::has(document, "Null"));
    EXPECT_FALSE(json::has(document, "Absent"));
    EXPECT_EQ(json::optInt(document, "Absent", 7), 7);  // absent: the default, no warning
    EXPECT_TRUE(warnings.lines.empty());
}

TEST(Json, WrongTypeMembersCountAsAbsentAndWarnInsideAScope) {
    rapidjson::Document document;
    ASSERT_TRUE(json::parse(MEMBERS, document));
    struct Case {
        const char* name;
        // True when the read gave back the default passed to it. Each default differs from what a
        // conversion would give: the real 1.5 read as an int must yield -1, not 1.
        std::function<bool()> keepsDefault;
    };
    const Case cases[] = {
        {"string read as int", [&] { return json::optInt(document, "S", -1) == -1; }},
        {"real read as int", [&] { return json::optInt(document, "D", -1) == -1; }},
        {"int read as string", [&] { return json::optString(document, "I", "-") == "-"; }},
        {"string read as real", [&] { return json::optDouble(document, "S", -1.0) == -1.0; }},
        {"int read as bool", [&] { return json::optBool(document, "I", false) == false; }},
        {"null read as string", [&] { return json::optString(document, "Null", "-") == "-"; }},
        {"object read as array", [&] { return json::optArray(document, "O").Empty(); }},
        {"array read as object", [&] { return json::optObject(document, "A").ObjectEmpty(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            Warnings warnings;
            json::WarnScope scope("data/members.json");
            EXPECT_TRUE(c.keepsDefault());
            // An ASSERT, since the next line reads the first warning. One wrong read must warn
            // once and name the file of the scope.
            ASSERT_EQ(warnings.lines.size(), 1u);
            EXPECT_NE(warnings.lines[0].find("data/members.json"), std::string::npos);
        }
        // Created only after the block above has closed, because the destructor of the first
        // collector would otherwise clear this one's sink. With no scope alive the same read keeps
        // its default in silence.
        Warnings outside;
        EXPECT_TRUE(c.keepsDefault());
        EXPECT_TRUE(outside.lines.empty());
    }
    // Reads on a value that is not an object find nothing.
    EXPECT_EQ(json::member(document["A"], "S"), nullptr);
    // An array has no members, so the read gives the default instead of running into RapidJSON's
    // type assertion.
    EXPECT_EQ(json::optString(document["A"], "S", "-"), "-");
}

TEST(Json, ParseFileWarnsAboutMissingAndBrokenFiles) {
    TempDir dir;
    dir.write("good.json", "{\"a\": 1}");
    dir.write("broken.json", "{\"a\": ");
    engine::FileUtils& files = engine::FileUtils::getInstance();
    // The search paths belong to the whole process and this test has no fixture to restore them,
    // so it keeps them itself.
    const std::vector<std::string> saved = files.getSearchPaths();
    files.setSearchPaths({dir.path()});
    Warnings warnings;
    rapidjson::Document document;
    EXPECT_TRUE(json::parseFile("good.json", document));
    EXPECT_EQ(json::optInt(document, "a", 0), 1);
    EXPECT_TRUE(warnings.lines.empty());
    EXPECT_FALSE(json::parseFile("broken.json", document));
    // The document held the values of good.json until now; a failed read must clear them and not
    // leave them to pass for the broken file's content.
    EXPECT_TRUE(document.IsNull());
    EXPECT_FALSE(json::parseFile("absent.json", document));
    // Restored before the ASSERT below, which would leave the test early and skip it.
    files.setSearchPaths(saved);
    // One warning for each failed file, in the order of the calls, and none for the good one.
    ASSERT_EQ(warnings.lines.size(), 2u);
    EXPECT_NE(warnings.lines[0].find("broken.json"), std::string::npos);
    EXPECT_NE(warnings.lines[1].find("absent.json"), std::string::npos);
}
