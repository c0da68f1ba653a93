// The inline script parser: command syntax, markers in UTF-16 units, name references (bounded
// when names refer to names), the command index, and long texts.
#include "game/story/ScriptManager.h"

#include <ostream>

#include "StoryTest.h"
#include "engine/base/Utf.h"

namespace {

// One command of the index, flattened for comparison.
struct Found {
    // Offset of the command's marker in the resulting text, in UTF-16 units, not in bytes of the
    // UTF-8 string.
    int position;
    std::string command;
    ScriptCommand::OptionMap options;
    bool operator==(const Found& other) const {
        return position == other.position && command == other.command && options == other.options;
    }
};

// GoogleTest picks this operator up to print a Found when a comparison fails; without it the
// message would show raw bytes.
std::ostream& operator<<(std::ostream& out, const Found& found) {
    out << found.position << ":[" << found.command;
    for (const auto& option : found.options) out << " " << option.first << "=" << option.second;
    return out << "]";
}

// Entries come out in the index's own iteration order, and commands that share a position in the
// order of their list. Expected vectors must be written in that same order.
std::vector<Found> indexOf(const ScriptManager& manager) {
    std::vector<Found> found;
    for (const auto& entry : manager.getCommandIndex()) {
        for (const auto& command : entry.second) {
            found.push_back({entry.first, command->getCommand(), command->getOptions()});
        }
    }
    return found;
}

std::string repeat(const std::string& text, int times) {
    std::string result;
    for (int i = 0; i < times; ++i) result += text;
    return result;
}

class ScriptManagerTest : public StoryTest {
protected:
    // The manager is reached through getInstance(), so the table is installed anew before each
    // test. A table that an earlier test put in therefore does not carry over.
    void SetUp() override {
        StoryTest::SetUp();
        ScriptManager::CharacterTable table;
        const struct {
            int no;
            const char* name;
            const char* nickName;
            // The three texts serve different references: [c] inserts the name, [cn] the nickname
            // and [cf] the full name. An empty text counts as no name, and the reference then
            // stays a command.
            const char* fullName;
        } cast[] = {
            {1, "陽菜", "ヒナ", "朝霧陽菜"},
            {2, "ミ[c no=2]", "", ""},          // refers to itself
            {3, "[c no=1]さん", "", ""},        // refers to another
            {4, "", "[cn no=4][cn no=4]", ""},  // doubles at every level
            {5, "[w", "", ""},                  // opens a command that the text closes
            {6, "𠮷", "", ""},                  // two UTF-16 units
        };
        for (const auto& member : cast) {
            OrvaneNovel::CharacterData* character = OrvaneNovel::CharacterData::create();
            character->setNo(member.no);
            character->setName(member.name);
            character->setNickName(member.nickName);
            character->setFullName(member.fullName);
            table[member.no] = character;
        }
        // This must come before the pool is cleared: until the manager holds the characters, the
        // pool's references are all that keep them alive.
        manager()->setCharacterData(table);
        engine::AutoreleasePool::getInstance().clear();  // the parser's references keep them
    }
    static ScriptManager* manager() { return ScriptManager::getInstance(); }
};

}  // namespace

// A command leaves one "\r" in the text as its marker and an entry in the index at that place. A
// reference that resolves leaves only the name, with neither marker nor entry.
TEST_F(ScriptManagerTest, TakesCommandsOutAndIndexesTheirMarkers) {
    struct Case {
        const char* text;
        const char* result;
        std::vector<Found> index;
    };
    // Markers count towards later positions: in "[x][c no=1][y]" the first marker takes 0 and 陽菜
    // takes 1 and 2, so y is at 3. An option needs exactly one "=", so "a=b=c" and a bare "time"
    // are dropped, and the last of two equal keys wins. In the last row the name "[w" turns the
    // text into "[w time=2]X", which is then parsed as a w command.
    const Case cases[] = {
        {"A[w time=1]B", "A\rB", {{1, "w", {{"time", "1"}}}}},
        {"[w]", "\r", {{0, "w", {}}}},
        {"[w ]", "\r", {{0, "w", {}}}},
        {"[shake]", "\r", {{0, "shake", {}}}},
        {"[c no=3]", "陽菜さん", {}},
        {"[move x=10  y=-20]", "\r", {{0, "move", {{"x", "10"}, {"y", "-20"}}}}},
        {"[se name='abc']", "\r", {{0, "se", {{"name", "abc"}}}}},
        {"[se name=\"abc\"]", "\r", {{0, "se", {{"name", "abc"}}}}},
        {"[se name=\"'abc'\" ]", "\r", {{0, "se", {{"name", "abc"}}}}},
        {"[flash a=b=c]", "\r", {{0, "flash", {}}}},
        {"[flash time=1 time=2]", "\r", {{0, "flash", {{"time", "2"}}}}},
        {"[flash time count=2]", "\r", {{0, "flash", {{"count", "2"}}}}},
        {"[w time=]", "\r", {{0, "w", {{"time", ""}}}}},
        {"[w time=1\t]", "\r", {{0, "w", {{"time", "1"}}}}},
        {"[w\ttime=1]", "\r", {{0, "w\ttime=1", {}}}},  // only a space ends the name
        {"[ time=1]", "\r", {{0, "", {{"time", "1"}}}}},
        {"[]", "\r", {{0, "", {}}}},
        // Nothing to take out: the text comes back byte for byte.
        {"", "", {}},
        {"ただの台詞", "ただの台詞", {}},
        {"a]b", "a]b", {}},
        {"bad \xff byte", "bad \xff byte", {}},
        {"まだ[w time=1", "まだ[w time=1", {}},
        {"[w]まだ[", "\rまだ[", {{0, "w", {}}}},
        {"[w][shake]", "\r\r", {{0, "w", {}}, {1, "shake", {}}}},
        // A second "[" before the "]" belongs to the first command, which the first "]" ends.
        {"[a [b]c]", "\rc]", {{0, "a", {}}}},
        // Positions count UTF-16 units.
        {"あい[shake]", "あい\r", {{2, "shake", {}}}},
        {"𠮷[shake]", "𠮷\r", {{2, "shake", {}}}},
        {"[c no=6][shake]", "𠮷\r", {{2, "shake", {}}}},
        {"[c no=1]x[shake]", "陽菜x\r", {{3, "shake", {}}}},
        {"[x][c no=1][y]", "\r陽菜\r", {{0, "x", {}}, {3, "y", {}}}},
        // Name references.
        {"[cn no=1]と[cf no=1]", "ヒナと朝霧陽菜", {}},
        {"[c no=1abc]", "陽菜", {}},
        {"[c no='1']", "陽菜", {}},
        {"[c no=9]さん", "\rさん", {{0, "c", {{"no", "9"}}}}},  // unknown: the name vanishes
        {"[c]", "\r", {{0, "c", {}}}},
        {"[cn no=6]", "\r", {{0, "cn", {{"no", "6"}}}}},  // an empty name is no name
        {"[C no=1]", "\r", {{0, "C", {{"no", "1"}}}}},
        {"[c no=5] time=2]X", "\rX", {{0, "w", {{"time", "2"}}}}},  // the name is read with what follows
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Passing true empties the index first, so a case sees only its own commands.
        EXPECT_EQ(manager()->setTextScript(c.text, true), c.result);
        EXPECT_EQ(indexOf(*manager()), c.index);
        for (const Found& found : c.index) {
            // Each command leaves its own marker, so two commands of one text never share a
            // position and each list has exactly one element. The ASSERT guards the [0] below and
            // ends the whole test on failure, leaving the remaining cases unrun.
            ASSERT_EQ(manager()->getCommandFromIndex(found.position).size(), 1u);
            EXPECT_EQ(manager()->getCommandFromIndex(found.position)[0]->getCommand(), found.command);
        }
    }
}

TEST_F(ScriptManagerTest, NamesThatReferToThemselvesEnd) {
    const std::string self = manager()->setTextScript("[c no=2]", true);
    // Each round adds one ミ and a fresh reference. When the nesting limit is reached, the last
    // reference is left as an ordinary command, whose marker stands behind MAX_NAME_NESTING
    // letters of one unit each.
    EXPECT_EQ(self, repeat("ミ", ScriptManager::MAX_NAME_NESTING) + "\r");
    EXPECT_EQ(indexOf(*manager()), (std::vector<Found>{{ScriptManager::MAX_NAME_NESTING, "c", {{"no", "2"}}}}));
    EXPECT_TRUE(warned("character names refer to names")) << ::testing::PrintToString(_warnings);

    // Two references to itself: 2^depth names, unless the letter budget stops it first.
    const std::string doubled = manager()->setTextScript("[cn no=4]", true);
    // The nickname holds nothing but two references, so three levels would give 2, 4, then 8 of
    // them. Those left at the limit each become one "\r", and no letters appear in between.
    EXPECT_EQ(doubled, std::string(1u << ScriptManager::MAX_NAME_NESTING, '\r'));

    // Ten references to itself would reach ten million; the budget ends it.
    OrvaneNovel::CharacterData* wide = OrvaneNovel::CharacterData::create();
    wide->setNo(7);
    wide->setName(repeat("[c no=7]", 10));
    // setCharacterData replaces the whole table, so the present one is copied, extended and put
    // back to keep the other characters.
    ScriptManager::CharacterTable table = manager()->getCharacterData();
    table[7] = wide;
    manager()->setCharacterData(table);
    const std::string wideResult = manager()->setTextScript("[c no=7]", true);
    // Only the upper bound is checked, because the exact length depends on where the budget stops
    // the expansion.
    EXPECT_LE(wideResult.size(), ScriptManager::MAX_NAME_UNITS);
    EXPECT_EQ(wideResult.find_first_not_of('\r'), std::string::npos);
    // The text is all "\r", one byte and one UTF-16 unit each, so its byte length equals the
    // number of distinct positions in the index.
    EXPECT_EQ(manager()->getCommandIndex().size(), wideResult.size());
}

TEST_F(ScriptManagerTest, ThousandsOfCommandsAreAllIndexed) {
    const int count = 5000;
    // Each repetition becomes 陽菜, a marker and あ, which is four UTF-16 units. The marker of
    // repetition i is therefore at 4 * i + 2, for example at 3990 for i = 997.
    const std::string result = manager()->setTextScript(repeat("[c no=1][w time=0.1]あ", count), true);
    EXPECT_EQ(result, repeat("陽菜\rあ", count));
    ASSERT_EQ(manager()->getCommandIndex().size(), static_cast<std::size_t>(count));
    // A step of 997 samples six repetitions from 0 to 4985, enough to show a position that drifts
    // along the text.
    for (int i = 0; i < count; i += 997) {
        SCOPED_TRACE(i);
        const ScriptManager::CommandList commands = manager()->getCommandFromIndex(4 * i + 2);
        ASSERT_EQ(commands.size(), 1u);
        EXPECT_EQ(commands[0]->getOptions(), (ScriptCommand::OptionMap{{"time", "0.1"}}));
    }
    // A long text whose last "[" is never closed keeps its tail as written.
    const std::string open = repeat("[w]", count) + "[" + repeat("x", count);
    // The unclosed "[" is no command, so it gets no marker and the text behind it is kept, while
    // the closed commands before it are still taken out.
    EXPECT_EQ(manager()->setTextScript(open, true), std::string(count, '\r') + "[" + repeat("x", count));
}

TEST_F(ScriptManagerTest, ResetDecidesWhetherTheIndexStartsAgain) {
    manager()->setTextScript("[w]", true);
    // Without a reset the w entry stays. Positions count from the start of the new text, not on
    // from the previous one, so shake is also filed under 0.
    EXPECT_EQ(manager()->setTextScript("[shake]x", false), "\rx");
    EXPECT_EQ(indexOf(*manager()), (std::vector<Found>{{0, "w", {}}, {0, "shake", {}}}))
        << "a position may collect commands of several texts";
    EXPECT_EQ(manager()->setTextScript("no commands", true), "no commands");
    EXPECT_TRUE(manager()->getCommandIndex().empty());
    // A position without commands, even a negative one, gives an empty list, so callers need no
    // check beforehand.
    EXPECT_TRUE(manager()->getCommandFromIndex(0).empty());
    EXPECT_TRUE(manager()->getCommandFromIndex(-1).empty());
}

TEST_F(ScriptManagerTest, IsExistCommandLooksAtTheCommandsLeft) {
    struct Case {
        const char* text;
        const char* name;
        bool exists;
    };
    // Names must match in full and in case, and the search runs on the result of parsing. That is
    // why a resolved "[c no=1]" is not found, while "[c no=9]" is.
    const Case cases[] = {
        {"abc[shake]", "shake", true},  {"abc[shake]", "sha", false},
        {"abc[Shake]", "shake", false}, {"[w][se name=a]", "se", true},
        {"[c no=1]", "c", false},  // replaced by the name
        {"[c no=9]", "c", true},   // unknown character: left as a command
        {"[shake", "shake", false},     {"", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.name);
        // The old command is put in the index so that the loop below can tell whether
        // isExistCommand replaced it, even for an empty text.
        manager()->setTextScript("[old]", true);
        EXPECT_EQ(manager()->isExistCommand(c.text, c.name), c.exists);
        for (const Found& found : indexOf(*manager())) EXPECT_NE(found.command, "old") << "the index was replaced";
    }
}

TEST_F(ScriptManagerTest, ParsesOneCommandText) {
    struct Case {
        std::u16string text;
        const char* name;
        ScriptCommand::OptionMap options;
    };
    const Case cases[] = {
        {u"[se name=\"door\" vol=0.5]", "se", {{"name", "door"}, {"vol", "0.5"}}},
        {u"[陽菜 表情=笑顔]", "陽菜", {{"表情", "笑顔"}}},
        {u"[w]", "w", {}},
        {u"[", "", {}},
        {u"", "", {}},
        {u"[ ]", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::utf::utf16ToUtf8(c.text));
        // The text is passed with its brackets. Input without a name, such as "[" or an empty
        // string, still gives a command object, with an empty name and no options, and not null.
        ScriptCommand* command = manager()->getCommand(c.text);
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->getCommand(), c.name);
        EXPECT_EQ(command->getOptions(), c.options);
    }
    ScriptCommand* empty = manager()->getCommand(u"[w time=]");
    EXPECT_TRUE(manager()->isExistOption(empty, "time")) << "an empty value still counts";
    EXPECT_FALSE(manager()->isExistOption(empty, "count"));
}

TEST_F(ScriptManagerTest, NameReferencesUseTheCurrentCharacterTable) {
    struct Case {
        const char* command;
        const char* no;
        const char* replacement;
    };
    // An empty replacement means that the command is no usable reference: 8 is not in the table
    // yet, w is not a reference command, and 99999999999 is beyond the range of an int.
    const Case cases[] = {
        {"c", "1", "陽菜"}, {"cn", "1", "ヒナ"}, {"cf", "1", "朝霧陽菜"},  {"c", "8", ""},
        {"w", "1", ""},     {"c", "-1", ""},     {"c", "99999999999", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.no);
        EXPECT_EQ(manager()->getReplaceFromCommand(manager()->createCommand(c.command, {{"no", c.no}})), c.replacement);
    }
    // A reference without a "no" option is treated like one to an unknown character.
    EXPECT_EQ(manager()->getReplaceFromCommand(manager()->createCommand("c", {})), "");

    // A new table replaces the whole old one.
    OrvaneNovel::CharacterData* other = OrvaneNovel::CharacterData::create();
    other->setName("湊");
    // The character's own number is never set here, so the [c no=8] below can only resolve through
    // the table key. Character 1 is gone with the old table, and its reference becomes a marker.
    manager()->setCharacterData({{8, other}});
    engine::AutoreleasePool::getInstance().clear();
    EXPECT_EQ(manager()->setTextScript("[c no=8]と[c no=1]", true), "湊と\r");
}
