// The dials file: dials by name, the later of a name wins, and their places, buttons and wheel.
#include "game/escape/DialManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/base/Ref.h"
#include "tests/support/GameReset.h"

namespace {

// Reads dials from JSON text into the shared DialManager and checks what the DialData objects
// answer. A dial is found by name through getDialObject, then asked for its places, its buttons
// and the characters of its wheel. The other test asks a dial that was never filled. TearDown
// resets the game after each test, because the manager is one instance for the whole process.
class DialManagerTest : public ::testing::Test {
protected:
    void TearDown() override {
        lqtest::resetGame();
    }
    static DialManager* dials() { return DialManager::getInstance(); }
};

}  // namespace

TEST_F(DialManagerTest, DialsReadTheirPlacesButtonsAndWheel) {
    ASSERT_TRUE(dials()->readDialsJson(R"({"Dials": [
        {"Name": "dial_box", "Type": 0, "Answer": "old"},
        {"Name": "dial_box", "Type": 1, "Sound": "se_dial", "ConditionSw": 305, "DefaultChar": "AA", "Answer": "BC",
         "AnswerEvent": "詳細_箱クリア",
         "Pos": [{"X": 10.5, "Y": 20}, {"X": 30}, {}],
         "ButtonRect": [{"Value": "B", "X": 1, "Y": 2, "Width": 3, "Height": 4}, {"Value": "", "X": 9},
                        {"X": 9}, {"Value": "C", "Width": 5}, {"Value": "B", "X": 6, "Y": 7, "Width": 8, "Height": 9}],
         "Material": [{"Value": "A", "Image": "a.png"}, {"Value": "B", "Image": ""}, {"Value": "", "Image": "x.png"},
                      {"Value": "C", "Image": "c.png"}, {"Value": "A", "Image": "a2.png"}, {"Value": "B", "Image": "b.png"}]}
    ]})"));
    OrvaneEscape::DialData* dial = dials()->getDialObject("dial_box");
    // Stops here on a failed lookup, as the lines below use the pointer.
    ASSERT_NE(dial, nullptr);
    EXPECT_EQ(dial->getType(), 1) << "the later dial of a name is the one found";
    EXPECT_EQ(dial->getSoundFileName(), "se_dial");
    EXPECT_EQ(dial->getConditionSw(), 305);
    EXPECT_EQ(dial->getDefaultChar(), "AA");
    EXPECT_EQ(dial->getAnswer(), "BC");
    EXPECT_EQ(dial->getAnswerEvent(), "詳細_箱クリア");
    EXPECT_EQ(dials()->getDialObject("dial_none"), nullptr);

    // A coordinate left out reads as 0, and an empty entry still counts as a place, so later
    // places keep their index.
    const std::vector<engine::Vec2> places = {{10.5f, 20.0f}, {30.0f, 0.0f}, {0.0f, 0.0f}};
    EXPECT_EQ(dial->getPositionList(), places);
    EXPECT_EQ(dial->getPosition(1), engine::Vec2(30.0f, 0.0f));

    // The second "B" replaces the first one whole, and entries with an empty or absent value are
    // dropped.
    const std::map<std::string, engine::Rect> buttons = {{"B", engine::Rect(6, 7, 8, 9)},
                                                         {"C", engine::Rect(0, 0, 5, 0)}};
    EXPECT_EQ(dial->getButtonRectDic(), buttons);

    // The wheel cycles through the characters in file order, a repeated one twice; an entry
    // with an empty image or value adds nothing.
    struct KeyCase {
        int index;
        const char* key;
    };
    // Four entries remain: A, C, A, B. The index wraps by that count, so 4 and 100 both come back
    // to entry 0.
    const KeyCase keys[] = {{0, "A"}, {1, "C"}, {2, "A"}, {3, "B"}, {4, "A"}, {100, "A"}};
    for (const KeyCase& c : keys) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(dial->getCharKey(c.index), c.key);
    }
    // A repeated character answers its first index, here 0 and not 2.
    EXPECT_EQ(dial->getCharIndex("A"), 0);
    EXPECT_EQ(dial->getCharIndex("B"), 3);
    EXPECT_EQ(dial->getCharIndex("Z"), -1);
    // Pictures are kept by character, so the later "A" replaces the picture of the earlier one
    // even though the wheel holds both.
    EXPECT_EQ(dial->getMaterialDicKey("A"), "a2.png");
    EXPECT_EQ(dial->getMaterialDicKey("B"), "b.png");
}

TEST_F(DialManagerTest, DialDataErrorsAnswerSafely) {
    // A new dial has no characters, so there is no count to wrap index 0 by; the answer is an
    // empty text.
    OrvaneEscape::DialData* dial = OrvaneEscape::DialData::create();
    EXPECT_EQ(dial->getCharKey(0), "");
    EXPECT_EQ(dial->getMaterialDicKey("1"), "");
    EXPECT_EQ(dial->getPosition(0), engine::Vec2());
    EXPECT_EQ(dial->getPosition(-1), engine::Vec2());
    EXPECT_EQ(dial->getCharIndex(""), -1);
}
