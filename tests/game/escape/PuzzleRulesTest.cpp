// The escape puzzles' rules over the game state.
#include "game/escape/PuzzleRules.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "engine/base/Ref.h"
#include "game/core/GameManager.h"
#include "game/core/GameSettings.h"
#include "game/escape/DialData.h"
#include "game/escape/ItemManager.h"
#include "game/save/SaveCommonData.h"
#include "game/save/SaveData.h"
#include "game/save/SaveManager.h"

using OrvaneEscape::DialData;

namespace {

// Checks the escape puzzles' rules by calling them directly and reading back what they return or
// leave in the game state: switches, named counters, the inventory and the save record. SetUp
// gives the tests chapter 1, its settings and four item numbers to work with. TearDown deletes the
// singletons, since state set by one test would otherwise still be there for the next. The dial
// tests get their puzzle from dial(), which builds JSON text and has DialData read it.
class PuzzleRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed ASSERT in SetUp keeps the test body from running, so no test works on half-made
        // settings. The key Chapter01 goes with the chapter number 1 set next.
        ASSERT_TRUE(game()->readSettingsJson(R"({"Settings": {"Chapter01": {"GameCharacterNo": 1}}})"));
        game()->setChapterNo(1);
        ASSERT_TRUE(items()->readItemsJson(R"({"Items": [{"No": 7}, {"No": 40}, {"No": 41}, {"No": 83}]})"));
    }
    void TearDown() override {
        ItemManager::deleteInstance();
        GameManager::deleteInstance();
        GameSettings::deleteInstance();
        SaveManager::deleteInstance();
        // Cleared last, so that objects the managers handed to the pool up to their deletion are
        // let go as well.
        engine::AutoreleasePool::getInstance().clear();
    }
    static GameManager* game() { return GameManager::getInstance(); }
    static ItemManager* items() { return ItemManager::getInstance(); }

    // A dial of the digits 0 to 9 (wheels: type 0) or a keypad of them (type 1).
    static engine::RefPtr<DialData> dial(int type, const std::string& start, const std::string& answer, int sw = 0) {
        // The start and answer go into the text unescaped, so a quote or backslash in them would
        // break the JSON.
        std::string json = R"({"Name": "dial_test", "Type": )" + std::to_string(type) + R"(, "DefaultChar": ")" +
                           start + R"(", "Answer": ")" + answer + R"(", "ConditionSw": )" + std::to_string(sw) +
                           R"(, "Material": [)";
        std::string keys;
        // One pass fills both lists: Material gets the picture of a digit and ButtonRect its key,
        // so the same text serves wheels and keypads. The comma goes before an entry, which leaves
        // none after the last.
        for (char c = '0'; c <= '9'; ++c) {
            json += std::string(c == '0' ? "" : ",") + R"({"Value": ")" + c + R"(", "Image": "n)" + c + R"(.png"})";
            keys += std::string(c == '0' ? "" : ",") + R"({"Value": ")" + c +
                    R"(", "X": 0, "Y": 0, "Width": 50, "Height": 50})";
        }
        json += "], \"ButtonRect\": [" + keys + "]}";
        rapidjson::Document doc;
        doc.Parse(json.c_str());
        // EXPECT rather than ASSERT, because ASSERT can't be used in a function that returns a
        // value.
        EXPECT_FALSE(doc.HasParseError()) << json;
        engine::RefPtr<DialData> d(DialData::create());
        d->readJson(doc);
        return d;
    }
};

// A press shifts the display one place to the left and puts the new digit on the right: 0000, then
// 0001 after 1 and 0012 after 2.
TEST_F(PuzzleRulesTest, KeypadSequences) {
    struct Case {
        const char* start;
        const char* answer;
        const char* keys;
        const char* shown;  // the display after each press, "|"-separated
        int opensAt;        // 1-based press that opens it, 0 for none
        int failsAt;        // 1-based press that fails and resets, 0 for none
    };
    const Case cases[] = {
        {"0000", "1234", "1234", "0001|0012|0123|1234", 4, 0},
        {"0000", "1234", "1235", "0001|0012|0123|1235", 0, 4},
        {"0012", "0123", "3", "0123", 1, 0},                    // the display compares after every press
        {"0000", "1234", "9123", "0009|0091|0912|9123", 0, 4},  // a wrong first press fails on the fourth
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.keys));
        auto keypad = dial(DialData::DIAL_KEYPAD, c.start, c.answer);
        std::string state = PuzzleRules::dialStart(*keypad);
        std::string shown;
        int opened = 0, failed = 0;
        // press counts from 1, so its key is at press - 1. The loop ends at the string's closing
        // null or at the first press that opens or fails.
        for (int press = 1; c.keys[press - 1] && !opened && !failed; ++press) {
            PuzzleRules::pressKey(state, std::string(1, c.keys[press - 1]));
            shown += (press > 1 ? "|" : "") + state;
            // dialOpens has to be asked first. keypadFailed gets the number of presses but not the
            // display, so on the fourth press it would report a failure for a right 1234 as well.
            if (PuzzleRules::dialOpens(*keypad, state))
                opened = press;
            else if (PuzzleRules::keypadFailed(*keypad, press))
                failed = press;
        }
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(opened, c.opensAt);
        EXPECT_EQ(failed, c.failsAt);
    }
}

TEST_F(PuzzleRulesTest, TheConditionSwitchHoldsARightCombinationBack) {
    // 150 becomes the dial's ConditionSw. The keypads in KeypadSequences leave it at 0 and open
    // without a switch being set.
    auto keypad = dial(DialData::DIAL_KEYPAD, "0000", "1234", 150);
    std::string state = "1234";
    EXPECT_FALSE(PuzzleRules::dialOpens(*keypad, state));
    EXPECT_TRUE(PuzzleRules::keypadFailed(*keypad, 4));  // so it resets and can be entered again
    game()->setSW(150, true);
    // The same state as before; the switch is the one thing that changed.
    EXPECT_TRUE(PuzzleRules::dialOpens(*keypad, state));
}

TEST_F(PuzzleRulesTest, WheelsWrapAndAForeignCharacterDoesNotTurn) {
    auto wheels = dial(DialData::DIAL_WHEELS, "09x", "100");
    std::string state = PuzzleRules::dialStart(*wheels);
    // Places count from 0, so this turns the 9 in the middle of 09x. Place 2 holds the x, which is
    // not in the cycle, and place 3 is past the end.
    EXPECT_TRUE(PuzzleRules::turnWheel(*wheels, state, 1));
    EXPECT_EQ(state, "00x");  // after 9 comes 0
    EXPECT_FALSE(PuzzleRules::turnWheel(*wheels, state, 2));
    EXPECT_FALSE(PuzzleRules::turnWheel(*wheels, state, 3));  // no such place
    EXPECT_EQ(state, "00x");
}

// Wheels need as many places as the answer, and both the default and the answer have to consist of
// characters in the cycle. A keypad needs a key for the answer's characters; dial() makes keys for
// the ten digits, so # has none.
TEST_F(PuzzleRulesTest, AnAnswerThatNoInputCanForm) {
    struct Case {
        int type;
        const char* start;
        const char* answer;
        bool formed;
        const char* why;
    };
    const Case cases[] = {
        {DialData::DIAL_WHEELS, "000", "123", true, ""},
        {DialData::DIAL_WHEELS, "000", "12A", false, "not in the wheel's cycle"},
        {DialData::DIAL_WHEELS, "0x0", "123", false, "its default is not in the cycle"},
        {DialData::DIAL_WHEELS, "00", "123", false, "places"},
        {DialData::DIAL_KEYPAD, "0000", "12#4", false, "no key gives"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        std::string why;
        // The temporary RefPtr lives to the end of the full expression, so the dial is still there
        // while the call uses it.
        EXPECT_EQ(PuzzleRules::answerCanBeFormed(*dial(c.type, c.start, c.answer), why), c.formed);
        // A fragment is searched for, so the rest of the message may be reworded freely.
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
}

TEST_F(PuzzleRulesTest, RingAnglesAndTheDartBoard) {
    // The result is a whole number of degrees from 0 to 359: 360 becomes 0, -36 becomes 324, and
    // 359.9 is cut to 359, not rounded up to 360.
    EXPECT_EQ(PuzzleRules::normalisedAngle(324 + 36), 0);
    EXPECT_EQ(PuzzleRules::normalisedAngle(0 - 36), 324);
    EXPECT_EQ(PuzzleRules::normalisedAngle(359.9f), 359);
    // Three rings are put at their target straight away, angle 0 for target 0, which leaves the
    // fourth to decide the result.
    for (int i = 0; i < 3; ++i)
        PuzzleRules::setDartRing(0, 0, PuzzleRules::DART_RING_SWITCHES[i], "ring" + std::to_string(i));
    // 324 + 36 is stored as 0, which misses the target of 72, so the board is not solved yet.
    PuzzleRules::setDartRing(324 + 36, 72, 434, "ring3");
    EXPECT_EQ(game()->getVerts("ring3"), 0);
    EXPECT_FALSE(PuzzleRules::dartsSolved());
    PuzzleRules::setDartRing(72, 72, 434, "ring3");
    EXPECT_TRUE(PuzzleRules::dartsSolved());
}

TEST_F(PuzzleRulesTest, TheTurningPicturesFieldsAndItsMark) {
    PuzzleRules::TurningPicture picture;
    // The fields are the word rotate, the step, the name of the check, and then whatever is left
    // as args.
    ASSERT_TRUE(PuzzleRules::readTurningPicture("rotate,22.5,mystery01,270,right.png,3,150", picture));
    EXPECT_FLOAT_EQ(picture.step, 22.5f);
    EXPECT_EQ(picture.check, "mystery01");
    EXPECT_EQ(picture.args, (std::vector<std::string>{"270", "right.png", "3", "150"}));
    // The same picture is read into again, so this also shows that the step, check and args of the
    // first text don't linger.
    ASSERT_TRUE(PuzzleRules::readTurningPicture("rotate", picture));
    EXPECT_EQ(picture.step, 0.0f);
    EXPECT_TRUE(picture.check.empty() && picture.args.empty());
    // The first field has to match as a whole: rotated begins with rotate and is still refused.
    for (const char* other : {"", "fade,90", "rotated,90"}) EXPECT_FALSE(PuzzleRules::readTurningPicture(other, picture));
    // Full turns don't count: -90 + 360 and 630 - 360 are both 270.
    EXPECT_TRUE(PuzzleRules::turningPictureAtTarget(-90, 270));
    EXPECT_TRUE(PuzzleRules::turningPictureAtTarget(630, 270));
    EXPECT_FALSE(PuzzleRules::turningPictureAtTarget(90, 270));
}

TEST_F(PuzzleRulesTest, TheHandleMoves) {
    // Counters start at 0, so the values after three turns fit steps of +60 for 211, -70 for 215
    // (-210 is stored as 150) and +80 for 216.
    for (int i = 0; i < 3; ++i) PuzzleRules::turnHandle(PuzzleRules::Handle::RIGHT);
    EXPECT_EQ(game()->getVerts("211"), 180);
    EXPECT_EQ(game()->getVerts("215"), PuzzleRules::normalisedAngle(-210));
    EXPECT_EQ(game()->getVerts("216"), 240);
    // Switch 225 off: the left handle leaves dial face 1 alone.
    const PuzzleRules::HandleTurn off = PuzzleRules::turnHandle(PuzzleRules::Handle::LEFT);
    EXPECT_FALSE(off.lowerLeftGear);
    EXPECT_EQ(game()->getVerts("213"), 0);
    EXPECT_EQ(game()->getVerts("214"), 45);
    game()->setSW(225, true);
    const PuzzleRules::HandleTurn on = PuzzleRules::turnHandle(PuzzleRules::Handle::LEFT);
    EXPECT_TRUE(on.lowerLeftGear);
    // One turn with the switch on takes 213 from 0 to -54, stored as 306. The turn before, with it
    // off, left 213 alone but still moved 214.
    EXPECT_EQ(game()->getVerts("213"), 306);
    EXPECT_STREQ(PuzzleRules::handlePartCounter("文字盤4"), "216");

    // The solution is written into the counters directly instead of being reached by turning.
    // Moving 216 alone then undoes it.
    game()->setVerts("213", 270);
    game()->setVerts("214", 225);
    game()->setVerts("215", 300);
    game()->setVerts("216", 120);
    EXPECT_TRUE(PuzzleRules::gearPuzzleSolved());
    game()->setVerts("216", 300);
    EXPECT_FALSE(PuzzleRules::gearPuzzleSolved());
}

TEST_F(PuzzleRulesTest, ThePianoTuneScrollsAndNeedsItsSwitch) {
    const std::vector<int> keys = {9, 1, 6, 5, 5, 4, 4, 8};
    // The switch is set in both rounds and played starts empty in each, so the rounds don't depend
    // on their order.
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        game()->setSW(PuzzleRules::PIANO_SWITCH, on);
        std::vector<int> played;
        int solvedAt = 0;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            // There is no break after a match, so solvedAt holds the last matching press. 8 means
            // the tune was recognised on the final key, after other keys had come before it.
            if (PuzzleRules::registerPianoKey(played, keys[i])) solvedAt = static_cast<int>(i) + 1;
        }
        EXPECT_EQ(solvedAt, on ? 8 : 0);
        EXPECT_LE(played.size(), PuzzleRules::PIANO_TUNE_LENGTH);
    }
}

TEST_F(PuzzleRulesTest, TheBrickGoesInAndComesBack) {
    const int brick = PuzzleRules::BRICK_ITEM;
    // Group -1 is the player's own inventory. Having the brick there is not enough: the first tap
    // is refused until it is also the selected item.
    items()->changePlayerItem(brick, -1, 1);
    bool cleared = false;
    EXPECT_EQ(PuzzleRules::tapBrickSlot(3, "511", cleared), PuzzleRules::BrickTap::NOT_HOLDING_IT);
    game()->setSelectedItemNo(brick);
    EXPECT_EQ(PuzzleRules::tapBrickSlot(3, "511", cleared), PuzzleRules::BrickTap::PUT);
    EXPECT_FALSE(cleared);
    // The counter 511 remembers the slot that holds the brick, which is how later taps know where
    // it is.
    EXPECT_EQ(game()->getVerts("511"), 3);
    EXPECT_FALSE(items()->hasPlayerItem(brick, -1));
    EXPECT_EQ(game()->getSelectedItemNo(), 0);  // the brick left the inventory
    // Tapping another slot moves nothing: the brick is still in slot 3, where the next tap gets it
    // back.
    EXPECT_EQ(PuzzleRules::tapBrickSlot(6, "511", cleared), PuzzleRules::BrickTap::TAKE_IT_OUT);
    EXPECT_EQ(PuzzleRules::tapBrickSlot(3, "511", cleared), PuzzleRules::BrickTap::TAKE_BACK);
    EXPECT_TRUE(items()->hasPlayerItem(brick, -1));
    EXPECT_EQ(game()->getSelectedItemNo(), brick);
    // Taking the brick back selected it again, so it can be put down without a new selection. Slot
    // 6 sets cleared, where slot 3 did not.
    EXPECT_EQ(PuzzleRules::tapBrickSlot(6, "511", cleared), PuzzleRules::BrickTap::PUT);
    EXPECT_TRUE(cleared);
}

TEST_F(PuzzleRulesTest, TheButtonLockPattern) {
    // Buttons missing from the map count as off. The lock needs exactly this set on, so an extra
    // button (5) spoils it just as missing ones do.
    std::map<int, bool> states = {{0, true}, {1, true}, {3, true}, {4, true}, {7, true}};
    EXPECT_TRUE(PuzzleRules::buttonLockOpens(states));
    states[2] = false;  // an explicit off is an off
    EXPECT_TRUE(PuzzleRules::buttonLockOpens(states));
    states[5] = true;
    EXPECT_FALSE(PuzzleRules::buttonLockOpens(states));
    EXPECT_FALSE(PuzzleRules::buttonLockOpens({}));
}

TEST_F(PuzzleRulesTest, HintsCountUntilTheEscapeIsCompleted) {
    SaveManager* saves = SaveManager::getInstance();
    saves->setSaveData(SaveData::create());
    saves->setSaveCommonData(SaveCommonData::create());
    ASSERT_TRUE(PuzzleRules::countHint());
    ASSERT_TRUE(PuzzleRules::countHint());
    EXPECT_EQ(saves->getSaveData()->getHintCntList()[1], 2);
    // Falls back to 0 when the chapter has no data.
    const int gameNo = game()->getChapterData() ? game()->getChapterData()->getGameNo() : 0;
    // With 9 stored for this game number countHint refuses, and the count stays at 2.
    saves->getSaveCommonData()->getChapterUnlockedList()[gameNo] = 9;
    EXPECT_FALSE(PuzzleRules::countHint());
    EXPECT_EQ(saves->getSaveData()->getHintCntList()[1], 2);
}

TEST_F(PuzzleRulesTest, ExchangeListsAndTheSwap) {
    // Item 41 goes to the player and item 7 to group 2, so a search of one group must not find
    // what lies in the other.
    items()->changePlayerItem(41, -1, 1);
    items()->changePlayerItem(7, 2, 1);
    EXPECT_EQ(PuzzleRules::firstHeldItem(" 40 , 41,7", -1), 41);  // trimmed, the first held
    // 0 stands for no item found.
    EXPECT_EQ(PuzzleRules::firstHeldItem("", -1), 0);
    EXPECT_EQ(PuzzleRules::firstHeldItem("7", 2), 7);
    std::string a, b;
    PuzzleRules::splitExchangeLists("7,40:41", a, b);
    EXPECT_EQ(a, "7,40");
    EXPECT_EQ(b, "41");
    // b still holds 41 from the call before, so this also shows that a text without a colon clears
    // it.
    PuzzleRules::splitExchangeLists("7,40", a, b);
    EXPECT_EQ(b, "");
    // Item 41 goes to group 2, item 7 comes back.
    PuzzleRules::exchangeItems(2, 41, 7);
    // Both items are checked in both groups, so an item copied instead of moved would be noticed.
    EXPECT_TRUE(items()->hasPlayerItem(7, -1));
    EXPECT_FALSE(items()->hasPlayerItem(41, -1));
    EXPECT_TRUE(items()->hasPlayerItem(41, 2));
    EXPECT_FALSE(items()->hasPlayerItem(7, 2));
}

TEST_F(PuzzleRulesTest, CountdownDigits) {
    // Padded to two digits; longer numbers are not cut, and negative ones show as zero.
    EXPECT_EQ(PuzzleRules::countdownDigits(7), "07");
    EXPECT_EQ(PuzzleRules::countdownDigits(123), "123");
    EXPECT_EQ(PuzzleRules::countdownDigits(-5), "00");
}

}  // namespace
