// The save records: initial values, every key with its property-list type, round trips, and
// damaged dictionaries read key by key.
#include "game/save/SaveCommonData.h"
#include "game/save/SaveData.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/files/PropertyList.h"
#include "engine/files/PropertyListWriter.h"
#include "game/save/SaveDataReader.h"
#include "tests/support/GameReset.h"

using engine::Value;
using engine::ValueMap;
using Type = engine::Value::Type;

namespace {

// The macro comes from the build. Wrapping it in std::string first makes the + with a literal
// work, and the closing slash lets a bare file name be appended.
const std::string MADE_HERE = std::string(LQ_TESTDATA_DIR) + "/plist/made-here/";

// A dictionary from the inside of a <dict>.
ValueMap dictionary(const std::string& body) {
    // A body that does not parse is reported with its text and the test goes on with whatever the
    // map holds. It is EXPECT because gtest's ASSERT macros return without a value and so cannot
    // stand in a function that returns one.
    ValueMap map;
    const std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>" + body + "</dict>\n</plist>\n";
    EXPECT_TRUE(engine::PropertyList::readValueMapFromString(xml, map)) << body;
    return map;
}

// What the writer's text reads back as.
ValueMap throughText(const ValueMap& map) {
    // Goes through real text so that the types seen are those a reader finds in a file, not those
    // the Value objects had in memory. A whole real written without its real tag, for instance,
    // would come back here as another type.
    ValueMap back;
    EXPECT_TRUE(engine::PropertyList::readValueMapFromString(engine::PropertyList::writeValueMapToString(map), back));
    return back;
}

// Collects every warning line logged during a test, so that a test can ask both that a bad key was
// reported and that a good save was read in silence.
class SaveRecords : public ::testing::Test {
protected:
    // The sink captures this fixture by pointer, so it must not outlive the test; TearDown takes
    // it out again.
    void SetUp() override {
        engine::setWarningSink([this](const std::string& line) { _warnings.push_back(line); });
    }
    // gtest also runs this after a failed ASSERT. The sink goes first, so nothing the reset logs
    // is pushed into the list, and no later test calls into a destroyed fixture.
    void TearDown() override {
        engine::setWarningSink({});
        lqtest::resetGame();
    }
    // A plain substring search, so a caller can give just the source name and key and leave the
    // rest of the wording open.
    bool warned(const std::string& text) const {
        for (const std::string& line : _warnings) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }
    // Grows over the whole test body: in a test that loops over cases, the lines of all its cases
    // lie here together.
    std::vector<std::string> _warnings;
};

// Each value differs from the one a fresh record holds, for example life 1 against 3 and volume
// 0.3 against 0.6, so a key lost on the way shows up as a difference. 123.25 and 3600.125 are
// exact in binary, which lets tests compare them with ==. The novel list is out of numeric order
// on purpose of the order check: 3, 1, 2 must not come back sorted.
void fillCommon(SaveCommonData& data) {
    data.setPlayerLife(1);
    data.setPlayerRecoverTime(123.25f);
    data.setStartDateTime(1700000000);
    data.setLastDateTime(1700003600);
    data.setPlayTime(3600.125);
    data.setConfigBgmVolume(0.3f);
    data.setConfigSeVolume(0.1f);
    data.setConfigVoiceVolume(1.0f);
    data.setConfigFlashDisabled(true);
    data.setConfigHighPerformance(true);
    data.getNovelSelectedList() = {3, 1, 2};
    data.getChapterUnlockedList() = {{101, 9}, {102, 2}, {941, 2}};
    data.getGameClearList()[1] = {{"ChallengeCount", 4}, {"ClearCount", 1}};
}

// As with the common record, nothing here equals a fresh record's value, and no list or table is
// left empty. The type test relies on that: it refuses an empty dictionary.
void fillPosition(SaveData& data) {
    data.setPlayingChapter(2);
    data.setPlayingChapterPart(1);
    data.setEndSceneType(SaveData::SCENE_TYPE_GAME);
    data.setEndTime(1700003600);
    data.setPlayingNovelSceneNo(12);
    data.setPlayingNovelPoint("label_after_dial");
    data.setPlayingGameViewNo(5);
    data.setPlayingGameViewNo2(-7);
    data.getSceneSelectedList() = {"1", "3"};
    // Text that needs care in XML: characters outside ASCII, markup characters that must be
    // escaped, and an empty entry that must stay an entry rather than vanish.
    data.getBackLogList() = {"「これは証拠です」", "A line with <angle> & \"quotes\"", ""};
    // Takes in a negative count, the largest int and a key outside ASCII.
    data.getVertsList() = {{"esctime", 345}, {"hint001", -2}, {"鍵", INT_MAX}};
    data.getSWList() = {{9, true}, {201, true}, {202, false}, {1000, true}};  // "1000" sorts before "201" as text
    // Group 2 has a key but no items. It must come back as a present, empty list, which is not the
    // same table as one without group 2.
    data.getItemList() = {{1, {11, 12, 15}}, {2, {}}};
    data.getMemoList() = {31, 32};
    data.getHintCntList() = {{1, 2}, {3, 1}};
}

}  // namespace

// These initial values matter beyond creation: the tests for damaged saves below expect the same
// ones, such as life 3, volume 0.6 and chapter 1, wherever a key cannot be used.
TEST_F(SaveRecords, FreshRecordsHoldTheInitialValues) {
    SaveCommonData* common = SaveCommonData::create();
    // Fatal, because every line after it dereferences the pointer.
    ASSERT_NE(common, nullptr);
    EXPECT_EQ(common->getPlayerLife(), 3);
    EXPECT_EQ(common->getPlayerRecoverTime(), 0.0f);
    EXPECT_EQ(common->getStartDateTime(), 0);
    EXPECT_EQ(common->getLastDateTime(), 0);
    EXPECT_EQ(common->getPlayTime(), 0.0);
    EXPECT_FLOAT_EQ(common->getConfigBgmVolume(), 0.6f);  // not the game state's 0.5
    EXPECT_FLOAT_EQ(common->getConfigSeVolume(), 0.6f);
    EXPECT_FLOAT_EQ(common->getConfigVoiceVolume(), 0.6f);
    EXPECT_FALSE(common->getConfigFlashDisabled());
    EXPECT_FALSE(common->getConfigHighPerformance());
    EXPECT_TRUE(common->getNovelSelectedList().empty());
    EXPECT_TRUE(common->getChapterUnlockedList().empty());
    EXPECT_TRUE(common->getGameClearList().empty());

    SaveData* position = SaveData::create();
    ASSERT_NE(position, nullptr);
    EXPECT_EQ(position->getPlayingChapter(), 1);
    EXPECT_EQ(position->getPlayingChapterPart(), 0);
    EXPECT_EQ(position->getEndSceneType(), SaveData::SCENE_TYPE_NONE);
    EXPECT_EQ(position->getEndTime(), 0);
    EXPECT_EQ(position->getPlayingNovelSceneNo(), 0);
    EXPECT_EQ(position->getPlayingNovelPoint(), "");
    EXPECT_EQ(position->getPlayingGameViewNo(), 0);
    EXPECT_EQ(position->getPlayingGameViewNo2(), 0);
    EXPECT_TRUE(position->getSceneSelectedList().empty() && position->getBackLogList().empty());
    EXPECT_TRUE(position->getVertsList().empty() && position->getSWList().empty());
    EXPECT_TRUE(position->getItemList().empty() && position->getMemoList().empty());
    EXPECT_TRUE(position->getHintCntList().empty());
}

// Pins the file format itself. Writing and reading could agree on a wrong type or a misspelt key
// and still pass a round trip; the literal names and types here would not.
TEST_F(SaveRecords, EveryKeyIsWrittenWithItsPropertyListType) {
    struct Case {
        const char* key;
        Type type;
        Type elements;
    };  // elements: of an array, or a dictionary's values
    // The full key list of the common save. A key added to the record must be added here too,
    // since the number of keys is compared as well.
    const Case common[] = {
        {"PlayerLife", Type::INTEGER, Type::NONE},
        {"PlayerRecoverTime", Type::REAL, Type::NONE},
        {"StartDateTime", Type::INTEGER, Type::NONE},
        {"LastDateTime", Type::INTEGER, Type::NONE},
        {"PlayTime", Type::REAL, Type::NONE},
        {"ConfigBgmVolume", Type::REAL, Type::NONE},
        {"ConfigSeVolume", Type::REAL, Type::NONE},
        {"ConfigVoiceVolume", Type::REAL, Type::NONE},
        {"ConfigFlashDisabled", Type::BOOLEAN, Type::NONE},
        {"ConfigHighPerformance", Type::BOOLEAN, Type::NONE},
        {"NovelSelectedList", Type::VECTOR, Type::INTEGER},
        {"ChapterUnlockedList", Type::MAP, Type::INTEGER},
        {"GameClearList", Type::MAP, Type::MAP},
    };
    // ItemList has arrays as its elements, so this table says nothing of what those arrays hold;
    // the end of the test looks inside one.
    const Case position[] = {
        {"PlayingChapter", Type::INTEGER, Type::NONE},
        {"PlayingChapterPart", Type::INTEGER, Type::NONE},
        {"EndSceneType", Type::INTEGER, Type::NONE},
        {"EndTime", Type::INTEGER, Type::NONE},
        {"PlayingNovelSceneNo", Type::INTEGER, Type::NONE},
        {"PlayingNovelPoint", Type::STRING, Type::NONE},
        {"PlayingGameViewNo", Type::INTEGER, Type::NONE},
        {"PlayingGameViewNo2", Type::INTEGER, Type::NONE},
        {"SceneSelectedList", Type::VECTOR, Type::STRING},
        {"BackLogList", Type::VECTOR, Type::STRING},
        {"VertsList", Type::MAP, Type::INTEGER},
        {"SWList", Type::MAP, Type::BOOLEAN},
        {"ItemList", Type::MAP, Type::VECTOR},
        {"MemoList", Type::VECTOR, Type::INTEGER},
        {"HintCntList", Type::MAP, Type::INTEGER},
    };
    SaveCommonData* commonData = SaveCommonData::create();
    fillCommon(*commonData);
    commonData->setPlayTime(0.0);  // whole reals must stay reals in the text
    // Sets one counter only, leaving ChallengeCount out, for the check further down that the
    // writer fills it in.
    commonData->getGameClearList()[2] = {{"ClearCount", 1}};
    SaveData* positionData = SaveData::create();
    fillPosition(*positionData);

    // Takes a pointer and a count because the two tables differ in length. The count check and the
    // look-up of each listed key work together: with equal sizes and every listed key found, no
    // unlisted key can be present.
    const auto check = [](const ValueMap& written, const Case* cases, std::size_t count) {
        EXPECT_EQ(written.size(), count) << "no key more, none less";
        for (std::size_t i = 0; i < count; ++i) {
            const Case& c = cases[i];
            SCOPED_TRACE(c.key);
            const Value& value = engine::valueAt(written, c.key);
            // Must stop before asValueVector or asValueMap is called on another type. Inside the
            // lambda it returns from the lambda only, so the remaining keys of this record are not
            // looked at but the test itself goes on.
            ASSERT_EQ(value.getType(), c.type);
            if (c.type == Type::VECTOR) {
                for (const Value& element : value.asValueVector()) EXPECT_EQ(element.getType(), c.elements);
            }
            if (c.type == Type::MAP) {
                // The loop below would pass without looking at anything if the dictionary were
                // empty.
                EXPECT_FALSE(value.asValueMap().empty());
                for (const auto& [key, element] : value.asValueMap()) EXPECT_EQ(element.getType(), c.elements) << key;
            }
        }
    };
    // Kept in a variable because the clear entry is looked up in it again below.
    const ValueMap writtenCommon = throughText(commonData->writeValueMap());
    check(writtenCommon, common, std::size(common));
    check(throughText(positionData->writeValueMap()), position, std::size(position));

    // A clear entry lacking a counter gets it as 0, both integers.
    const ValueMap& clear =
        engine::valueAt(engine::valueAt(writtenCommon, "GameClearList").asValueMap(), "2").asValueMap();
    // In memory the entry has one counter, yet two must be written.
    ASSERT_EQ(clear.size(), 2u);
    EXPECT_EQ(engine::valueAt(clear, "ChallengeCount"), Value(0));
    EXPECT_EQ(engine::valueAt(clear, "ClearCount"), Value(1));
    // Item lists are arrays of integers inside the dictionary.
    const ValueMap writtenPosition = throughText(positionData->writeValueMap());
    // Group numbers are dictionary keys, and property-list keys are text, so group 1 is looked up
    // as "1".
    const Value& items = engine::valueAt(engine::valueAt(writtenPosition, "ItemList").asValueMap(), "1");
    // Guards the index 2 on the next line.
    ASSERT_EQ(items.asValueVector().size(), 3u);
    EXPECT_EQ(items.asValueVector()[2], Value(15));
}

// Compares whole dictionaries first, which covers every written field at once, and then single
// getters. The getters are needed because two records that both lost a value would still write
// equal dictionaries.
TEST_F(SaveRecords, RecordToPropertyListToEqualRecord) {
    SaveCommonData* common = SaveCommonData::create();
    fillCommon(*common);
    SaveCommonData* commonBack = SaveCommonData::create();
    // The second argument is only a name for the source; the text read is the one just made in
    // memory. The name turns up in the warnings, as the damaged-save test below shows.
    commonBack->readValueMap(throughText(common->writeValueMap()), "save000.plist");
    EXPECT_EQ(commonBack->writeValueMap(), common->writeValueMap());
    EXPECT_EQ(commonBack->getPlayerRecoverTime(), 123.25f);
    // 0.1f is not exactly 0.1. Widened to a double it keeps its own value, and the text must carry
    // enough digits for the cast back to give the same float, so this is EXPECT_EQ and not
    // EXPECT_FLOAT_EQ.
    EXPECT_EQ(commonBack->getConfigSeVolume(), 0.1f);  // a float through a double, exactly
    EXPECT_EQ(commonBack->getPlayTime(), 3600.125);
    EXPECT_EQ(commonBack->getNovelSelectedList(), (std::vector<int>{3, 1, 2}));  // in order

    SaveData* position = SaveData::create();
    fillPosition(*position);
    SaveData* positionBack = SaveData::create();
    positionBack->readValueMap(throughText(position->writeValueMap()), "save001.plist");
    EXPECT_EQ(positionBack->writeValueMap(), position->writeValueMap());
    EXPECT_EQ(positionBack->getBackLogList(), position->getBackLogList());
    EXPECT_EQ(positionBack->getItemList(), position->getItemList());  // the empty list of group 2 too
    EXPECT_EQ(positionBack->getPlayingGameViewNo2(), -7);             // unchanged, whatever it is
    // gtest evaluates the streamed part only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(_warnings.empty()) << _warnings.front();
}

TEST_F(SaveRecords, NegativeKeysSurviveASaveAndARead) {
    // Inventory group -1 is the chapter's playable character; switches and hint counts may be
    // numbered below 0 by content. They are written with their sign and read back with it.
    SaveData* position = SaveData::create();
    // The lowest int is written as a subtraction because 2147483648 by itself does not fit an int,
    // and the minus sign is applied only after the literal has its type.
    position->getSWList() = {{-5, true}, {-2147483647 - 1, false}, {3, true}};
    position->getItemList() = {{-1, {11, 12}}, {2, {}}};
    position->getHintCntList() = {{-2, 4}};
    SaveData* back = SaveData::create();
    back->readValueMap(throughText(position->writeValueMap()), "save001.plist");
    EXPECT_EQ(back->getSWList(), position->getSWList());
    EXPECT_EQ(back->getItemList(), position->getItemList());
    EXPECT_EQ(back->getHintCntList(), position->getHintCntList());
    EXPECT_TRUE(_warnings.empty()) << _warnings.front();
}

// The slot save is written straight from the record; its text must be the one its dictionary
// gives, byte for byte: the same keys in the same order, number keys ordered as text.
TEST_F(SaveRecords, ThePositionWrittenStraightIsItsDictionaryWritten) {
    // Uses a new writer for each call, so nothing from one record's text can run into the next.
    const auto straight = [](const SaveData& data) {
        engine::PropertyListWriter writer;
        data.writePropertyList(writer);
        return writer.finish();
    };
    // A fresh record covers the empty forms: empty string, empty arrays and empty dictionaries,
    // which both ways must write alike.
    SaveData* fresh = SaveData::create();
    EXPECT_EQ(straight(*fresh), engine::PropertyList::writeValueMapToString(fresh->writeValueMap()));
    SaveData* full = SaveData::create();
    fillPosition(*full);
    EXPECT_EQ(straight(*full), engine::PropertyList::writeValueMapToString(full->writeValueMap()));
    // Keys of every length and sign, where the text's order and the numbers' part.
    SaveData* many = SaveData::create();
    // The tables are keyed by int but the text is ordered by characters. 100, 101, 1009 must be
    // written as "100", "1009", "101", and the minus sign sorts before digits, giving "-1", "-10",
    // "-2147483648", "-9". A writer that simply walked a table in number order would differ here.
    for (int no : {0, 1, 9, 10, 99, 100, 101, 1009, 1010, 99999, -1, -10, -9, INT_MAX, INT_MIN, 123456789}) {
        // Gives both true and false. For negative odd numbers the remainder is -1, not 1, so the
        // comparison with 0 is what keeps them false.
        many->getSWList()[no] = no % 2 == 0;
        // Each group holds its own number, so a list written under the wrong key changes the text.
        many->getItemList()[no] = {no};
        many->getHintCntList()[no] = 1;
    }
    // Keys need escaping as much as values do: one is empty, and one holds a carriage return and
    // an ampersand.
    many->getVertsList() = {{"", 1}, {"a", 2}, {"a\r&b", 3}};
    // The hex escape ends at y, which is no hex digit, so this is x, the control character 1, then
    // y. Only the agreement of the two writers is checked for it; the text is not read back.
    many->getBackLogList() = {"\r\n", "x\x01y"};
    EXPECT_EQ(straight(*many), engine::PropertyList::writeValueMapToString(many->writeValueMap()));
}

// Reading changes a record in place. A key that is absent leaves its field alone, while a list
// that is present replaces the old one whole and is not merged into it.
TEST_F(SaveRecords, AbsentKeysKeepTheRecordAndPresentListsReplaceIt) {
    SaveData* position = SaveData::create();
    fillPosition(*position);
    // The record is filled beforehand, so a field that was reset can be told from one that was
    // kept.
    position->readValueMap(dictionary("<key>PlayingChapter</key><integer>4</integer>"
                                      "<key>MemoList</key><array><integer>7</integer></array>"
                                      "<key>SWList</key><dict/>"),
                           "save001.plist");
    EXPECT_EQ(position->getPlayingChapter(), 4);
    EXPECT_EQ(position->getMemoList(), std::vector<int>{7});
    // An empty dictionary counts as present: the four switches set before are gone.
    EXPECT_TRUE(position->getSWList().empty());
    EXPECT_EQ(position->getPlayingGameViewNo(), 5);  // absent: as it was
    EXPECT_EQ(position->getItemList().at(1), (std::vector<int>{11, 12, 15}));

    // "A common save without ConfigFlashDisabled reads with flashes on."
    SaveCommonData* common = SaveCommonData::create();
    // Read into a fresh record, so what an absent key keeps is the initial value, here false.
    common->readValueMap(dictionary("<key>PlayerLife</key><integer>2</integer>"), "save000.plist");
    EXPECT_FALSE(common->getConfigFlashDisabled());
    EXPECT_EQ(common->getPlayerLife(), 2);
}

TEST_F(SaveRecords, BadCommonKeysReadAsTheirDefaultsOneByOne) {
    // The body is put inside a dictionary as it stands. The checks are generic lambdas, held in
    // std::function so that one table can carry them all.
    struct Case {
        const char* body;
        std::function<void(const SaveCommonData&)> check;
    };
    // Shows where the reader draws its lines. Life 0 is taken but 4 gives the default 3, not the
    // nearest allowed value. An integer is accepted where a real is wanted (90 reads as 90.0), but
    // a real is refused for an integer, even 2.0, and a boolean is never a number. 3349908136 is
    // above 2147483647 and gives 0; cut to 32 bits it would have become -945059160.
    const Case cases[] = {
        {"<key>PlayerLife</key><integer>-2147483648</integer>", [](auto& d) { EXPECT_EQ(d.getPlayerLife(), 3); }},
        {"<key>PlayerLife</key><integer>4</integer>", [](auto& d) { EXPECT_EQ(d.getPlayerLife(), 3); }},
        {"<key>PlayerLife</key><integer>0</integer>", [](auto& d) { EXPECT_EQ(d.getPlayerLife(), 0); }},
        {"<key>PlayerLife</key><string>2</string>", [](auto& d) { EXPECT_EQ(d.getPlayerLife(), 3); }},
        {"<key>PlayerLife</key><real>2.0</real>", [](auto& d) { EXPECT_EQ(d.getPlayerLife(), 3); }},
        {"<key>StartDateTime</key><integer>-1</integer>", [](auto& d) { EXPECT_EQ(d.getStartDateTime(), 0); }},
        {"<key>LastDateTime</key><integer>3349908136</integer>", [](auto& d) { EXPECT_EQ(d.getLastDateTime(), 0); }},
        {"<key>PlayTime</key><real>-1</real>", [](auto& d) { EXPECT_EQ(d.getPlayTime(), 0.0); }},
        {"<key>PlayTime</key><integer>90</integer>", [](auto& d) { EXPECT_EQ(d.getPlayTime(), 90.0); }},
        {"<key>PlayerRecoverTime</key><real>1e300</real>", [](auto& d) { EXPECT_EQ(d.getPlayerRecoverTime(), 0.0f); }},
        {"<key>ConfigBgmVolume</key><real>7.5</real>", [](auto& d) { EXPECT_FLOAT_EQ(d.getConfigBgmVolume(), 0.6f); }},
        {"<key>ConfigSeVolume</key><real>-1</real>", [](auto& d) { EXPECT_FLOAT_EQ(d.getConfigSeVolume(), 0.6f); }},
        {"<key>ConfigVoiceVolume</key><integer>1</integer>",
         [](auto& d) { EXPECT_EQ(d.getConfigVoiceVolume(), 1.0f); }},
        {"<key>ConfigVoiceVolume</key><true/>", [](auto& d) { EXPECT_FLOAT_EQ(d.getConfigVoiceVolume(), 0.6f); }},
        // Booleans are <true/> and <false/> alone; whatever such an element holds, it decides.
        {"<key>ConfigFlashDisabled</key><string>true</string>",
         [](auto& d) { EXPECT_FALSE(d.getConfigFlashDisabled()); }},
        {"<key>ConfigHighPerformance</key><integer>1</integer>",
         [](auto& d) { EXPECT_FALSE(d.getConfigHighPerformance()); }},
        {"<key>ConfigHighPerformance</key><true>no</true>", [](auto& d) { EXPECT_TRUE(d.getConfigHighPerformance()); }},
        {"<key>NovelSelectedList</key><dict/>", [](auto& d) { EXPECT_TRUE(d.getNovelSelectedList().empty()); }},
        {"<key>NovelSelectedList</key><array><integer>4</integer><string>5</string><integer>99999999999</integer>"
         "<integer>6</integer></array>",
         [](auto& d) {
             // Array elements are judged singly: the string and the number too large for an int
             // drop out, and 4 and 6 close up in their order.
             EXPECT_EQ(d.getNovelSelectedList(), (std::vector<int>{4, 6}));
         }},
        {"<key>ChapterUnlockedList</key><dict><key>abc</key><integer>2</integer><key>-5</key><integer>9</integer>"
         "<key>+7</key><integer>2</integer><key>101</key><integer>2147483647</integer><key>102</key><string>2</string>"
         "<key>99999999999</key><integer>2</integer></dict>",
         [](auto& d) {
             // A negative key is read with its sign, as every number-keyed table is.
             EXPECT_EQ(d.getChapterUnlockedList(), (std::map<int, int>{{-5, 9}, {101, INT_MAX}}));
         }},
        {"<key>GameClearList</key><dict><key>1</key><integer>3</integer>"
         "<key>2</key><dict><key>ClearCount</key><integer>1</integer></dict>"
         "<key>3</key><dict><key>ChallengeCount</key><integer>-4</integer><key>ClearCount</key><string>1</string></"
         "dict>"
         "</dict>",
         [](auto& d) {
             // Entry 1 is an integer, not a dictionary, and is dropped. Entry 3 is a dictionary
             // with two unusable counters, so it stays with both at 0. Entry 2 gets the counter it
             // lacks as 0.
             const SaveCommonData::ClearTable expected = {{2, {{"ChallengeCount", 0}, {"ClearCount", 1}}},
                                                          {3, {{"ChallengeCount", 0}, {"ClearCount", 0}}}};
             EXPECT_EQ(d.getGameClearList(), expected);
         }},
    };
    // Each case gets a new record, so a value read in one cannot hide a failure in the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        SaveCommonData* data = SaveCommonData::create();
        // Beside good keys, which still read (a key given twice keeps its last value).
        data->readValueMap(dictionary(std::string("<key>ConfigSeVolume</key><real>0.25</real>"
                                                  "<key>StartDateTime</key><integer>1700000000</integer>") +
                                      c.body),
                           "save000.plist");
        c.check(*data);
        const std::string body = c.body;
        // Skipped when the case itself is about this key. 0.25 is exact in a float and is not the
        // default, so seeing it proves the good key was read.
        if (body.find("ConfigSeVolume") == std::string::npos) {
            EXPECT_EQ(data->getConfigSeVolume(), 0.25f);
        }
        if (body.find("StartDateTime") == std::string::npos) {
            EXPECT_EQ(data->getStartDateTime(), 1700000000);
        }
    }
    // Looks through the warnings of all the cases above, and fixes that a line names both the
    // source and the key in quotes.
    EXPECT_TRUE(warned("save000.plist: \"PlayerLife\""));
}

TEST_F(SaveRecords, BadPositionKeysReadAsTheirDefaultsOneByOne) {
    struct Case {
        const char* body;
        std::function<void(const SaveData&)> check;
    };
    // EndSceneType 5 falls back to the default while 7 is accepted, so an upper limit alone would
    // not be enough of a check. The twenty-digit scene number is beyond 64 bits, yet the text
    // around it must still parse, since dictionary() expects success.
    const Case cases[] = {
        {"<key>PlayingChapter</key><string>two</string>", [](auto& d) { EXPECT_EQ(d.getPlayingChapter(), 1); }},
        {"<key>PlayingChapter</key><integer>-3</integer>", [](auto& d) { EXPECT_EQ(d.getPlayingChapter(), 1); }},
        {"<key>PlayingNovelSceneNo</key><integer>99999999999999999999</integer>",  // not a 64-bit number: skipped
         [](auto& d) { EXPECT_EQ(d.getPlayingNovelSceneNo(), 0); }},
        {"<key>PlayingNovelSceneNo</key><integer>3349908136</integer>",
         [](auto& d) { EXPECT_EQ(d.getPlayingNovelSceneNo(), 0); }},
        {"<key>EndSceneType</key><integer>5</integer>",
         [](auto& d) { EXPECT_EQ(d.getEndSceneType(), SaveData::SCENE_TYPE_NONE); }},
        {"<key>EndSceneType</key><integer>7</integer>",
         [](auto& d) { EXPECT_EQ(d.getEndSceneType(), SaveData::SCENE_TYPE_NOVEL_OTHER); }},
        {"<key>PlayingNovelPoint</key><integer>3</integer>", [](auto& d) { EXPECT_EQ(d.getPlayingNovelPoint(), ""); }},
        {"<key>BackLogList</key><array><string>a</string><integer>1</integer><string>b</string></array>",
         [](auto& d) {
             // The integer between them is dropped and not turned into "1".
             EXPECT_EQ(d.getBackLogList(), (std::vector<std::string>{"a", "b"}));
         }},
        {"<key>SceneSelectedList</key><string>1,3</string>",
         [](auto& d) { EXPECT_TRUE(d.getSceneSelectedList().empty()); }},
        {"<key>SWList</key><array><true/><false/></array>", [](auto& d) { EXPECT_TRUE(d.getSWList().empty()); }},
        {"<key>SWList</key><dict><key>201</key><string>yes</string><key>202</key><true>garbage</true>"
         "<key>x</key><true/></dict>",
         [](auto& d) {
             // 201 has a string for its value and x is no number, so both go. 202 stays true
             // because the element's name decides, not the text in it.
             EXPECT_EQ(d.getSWList(), (SaveData::SwitchTable{{202, true}}));
         }},
        // Numbers come in the text order of their keys; one written twice keeps the last ("7" after "007").
        {"<key>SWList</key><dict><key>007</key><false/><key>1000</key><true/><key>101</key><false/>"
         "<key>7</key><true/><key>99</key><true/></dict>",
         [](auto& d) {
             // The keys come as 007, 1000, 101, 7, 99. The number 7 is therefore set to false
             // first and to true three keys later, and the later one must win.
             EXPECT_EQ(d.getSWList(), (SaveData::SwitchTable{{7, true}, {99, true}, {101, false}, {1000, true}}));
         }},
        // A sign is a minus before digits, nothing else; out of range is skipped.
        {"<key>SWList</key><dict><key>-</key><true/><key>--1</key><true/><key>+3</key><true/>"
         "<key>-2147483649</key><true/><key>-4x</key><true/><key>-0</key><true/><key>-12</key><true/></dict>",
         [](auto& d) {
             // "-0" is taken and becomes 0. -2147483649 is one below the lowest int and is
             // dropped, as are a lone minus, a double minus, a plus sign and digits followed by a
             // letter.
             EXPECT_EQ(d.getSWList(), (SaveData::SwitchTable{{-12, true}, {0, true}}));
         }},
        {"<key>VertsList</key><string>esctime=345</string>", [](auto& d) { EXPECT_TRUE(d.getVertsList().empty()); }},
        {"<key>VertsList</key><dict><key>esctime</key><integer>345</integer><key>hint001</key><real>2</real></dict>",
         [](auto& d) {
             // A real is refused as a counter even when it is whole; only the one entry is lost.
             EXPECT_EQ(d.getVertsList(), (SaveData::CounterTable{{"esctime", 345}}));
         }},
        {"<key>ItemList</key><dict><key>1</key><string>11,12</string><key>x</key><array><integer>5</integer></array>"
         "<key>3</key><array><integer>8</integer><string>9</string></array></dict>",
         [](auto& d) {
             // Group 1 goes as a whole because a string stands where its array should be. Group 3
             // loses just the string "9" and keeps 8.
             EXPECT_EQ(d.getItemList(), (SaveData::ItemTable{{3, {8}}}));
         }},
        {"<key>MemoList</key><dict><key>1</key><integer>31</integer></dict>",
         [](auto& d) { EXPECT_TRUE(d.getMemoList().empty()); }},
        {"<key>HintCntList</key><dict><key>1</key><integer>2</integer><key>2</key><false/></dict>",
         [](auto& d) {
             // false is not read as the count 0: group 2 is left out of the table.
             EXPECT_EQ(d.getHintCntList(), (SaveData::HintTable{{1, 2}}));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        SaveData* data = SaveData::create();
        // The good key stands after the bad one here, which shows that reading goes on past a
        // fault. None of the bodies names this key, so the check below needs no exception.
        data->readValueMap(dictionary(std::string(c.body) + "<key>PlayingGameViewNo</key><integer>5</integer>"),
                           "save001.plist");
        c.check(*data);
        EXPECT_EQ(data->getPlayingGameViewNo(), 5);
    }
}

// The shared damaged saves, each read key by key: what the fault touched defaults, the rest reads.
TEST_F(SaveRecords, SharedDamagedSavesReadKeyByKey) {
    // Hands the map back through a parameter, because a lambda using ASSERT must return void. A
    // failed ASSERT leaves only the lambda; the calling loop carries on.
    const auto read = [](const std::string& name, engine::ValueMap& map) {
        std::string text;
        ASSERT_TRUE(engine::FileUtils::readFile(MADE_HERE + name, text, 1u << 20));
        ASSERT_TRUE(engine::PropertyList::readValueMapFromString(text, map)) << name;
    };
    struct PositionCase {
        const char* file;
        std::function<void(const SaveData&)> check;
    };
    // The first case is read for its real contents, and the others for the default each fault must
    // lead to.
    const PositionCase positions[] = {
        {"save001.plist",
         [](auto& d) {
             EXPECT_EQ(d.getItemList().at(1), (std::vector<int>{11, 12, 15}));
         }},
        {"wrong-type-string-for-integer.plist", [](auto& d) { EXPECT_EQ(d.getPlayingChapter(), 1); }},
        {"wrong-type-containers.plist",
         [](auto& d) { EXPECT_TRUE(d.getSWList().empty() && d.getVertsList().empty() && d.getMemoList().empty()); }},
        {"wrong-type-item-list-values.plist", [](auto& d) { EXPECT_TRUE(d.getItemList().empty()); }},
        {"integer-overflow.plist", [](auto& d) { EXPECT_EQ(d.getPlayingNovelSceneNo(), 0); }},
        {"integer-out-of-int32.plist",
         [](auto& d) { EXPECT_EQ(d.getPlayingNovelSceneNo(), 0); }},  // not 3349908136 - 2^32
    };
    for (const PositionCase& c : positions) {
        SCOPED_TRACE(c.file);
        engine::ValueMap map;
        read(c.file, map);
        SaveData* data = SaveData::create();
        // The file's own name is passed as the source, so a warning points at the file concerned.
        data->readValueMap(map, c.file);
        c.check(*data);
        // SCENE_TYPE_GAME is not what a fresh record holds, so this proves that the rest of the
        // file was read and not just defaulted.
        EXPECT_EQ(data->getEndSceneType(), SaveData::SCENE_TYPE_GAME);  // untouched by every fault
        EXPECT_EQ(data->getBackLogList().size(), 2u);
    }

    struct CommonCase {
        const char* file;
        std::function<void(const SaveCommonData&)> check;
    };
    // Here a check may cover several keys at once, since one file can hold more than one fault.
    const CommonCase commons[] = {
        {"save000.plist", [](auto& d) { EXPECT_EQ(d.getGameClearList().at(1).at("ChallengeCount"), 2); }},
        {"out-of-range-values.plist",
         [](auto& d) {
             EXPECT_EQ(d.getPlayerLife(), 3);
             EXPECT_FLOAT_EQ(d.getConfigBgmVolume(), 0.6f);
             EXPECT_FLOAT_EQ(d.getConfigSeVolume(), 0.6f);
             EXPECT_EQ(d.getStartDateTime(), 0);
             // A negative key is read with its sign, as every number-keyed table is.
             EXPECT_EQ(d.getChapterUnlockedList(), (std::map<int, int>{{-5, 9}, {101, INT_MAX}}));
             // Chapter keys and clear entries are filtered by the same rules as in the table test
             // above: a usable entry stays, with a missing or bad counter as 0.
             EXPECT_EQ(d.getGameClearList(),
                       (SaveCommonData::ClearTable{{2, {{"ChallengeCount", 0}, {"ClearCount", 1}}}}));
         }},
        {"booleans-odd.plist",
         [](auto& d) { EXPECT_FALSE(d.getConfigFlashDisabled() || d.getConfigHighPerformance()); }},
        {"real-nan-inf.plist",
         [](auto& d) {
             // NaN compares false with everything, so a range test that only asks "below or above"
             // would let it through. Getting the defaults here needs a check that a NaN fails.
             EXPECT_EQ(d.getPlayTime(), 0.0);
             EXPECT_EQ(d.getPlayerRecoverTime(), 0.0f);
             EXPECT_FLOAT_EQ(d.getConfigBgmVolume(), 0.6f);
             EXPECT_FLOAT_EQ(d.getConfigSeVolume(), 0.6f);
         }},
    };
    for (const CommonCase& c : commons) {
        SCOPED_TRACE(c.file);
        engine::ValueMap map;
        read(c.file, map);
        // A new record for each file, so a default seen below cannot be left over from another
        // file's read.
        SaveCommonData* data = SaveCommonData::create();
        data->readValueMap(map, c.file);
        c.check(*data);
    }
}
