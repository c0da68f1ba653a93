// The rules of an escape event and the state commands of a story list, over the game state.
#include "game/escape/EscapeRules.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Ref.h"
#include "game/core/GameManager.h"
#include "game/core/GameSettings.h"
#include "game/escape/ItemManager.h"
#include "tests/support/GameReset.h"
#include "tests/support/StoryEvent.h"

using OrvaneEscape::EventData;
using OrvaneEscape::ViewData;

namespace {

// Runs the EscapeRules functions on the shared game and item managers, with no scene built. A test
// sets switches, held items and the selection, makes an event or a story command from text, and
// checks the returned value and the state left behind. For story commands a StoryOutcome tells
// whether the list steps on, which label it jumps to and what has to be redrawn. SetUp gives
// chapter 1 to character 1, so group -1, the current character, and group 1 are the same inventory
// in these tests.
class EscapeRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Chapter 1 is played by character 1; items 12, 15 and 20 exist.
        ASSERT_TRUE(game()->readSettingsJson(R"({"Settings": {"Chapter01": {"GameCharacterNo": 1}}})"));
        game()->setChapterNo(1);
        ASSERT_TRUE(items()->readItemsJson(R"({"Items": [{"No": 12}, {"No": 15}, {"No": 20}]})"));
    }
    void TearDown() override { lqtest::resetGame(); }
    static GameManager* game() { return GameManager::getInstance(); }
    static ItemManager* items() { return ItemManager::getInstance(); }

    // Wraps the event's text in a view, because events are read as part of one. The returned
    // RefPtr holds the event by itself, so the view need not outlive this call. The text must
    // describe at least one event, as front() on an empty list is undefined.
    static engine::RefPtr<EventData> event(const std::string& json) {
        ViewData* view = ViewData::create();
        EXPECT_TRUE(view->readViewJson(R"({"Events": [)" + json + "]}"));
        return view->events().front();
    }
    // Starts from a fresh outcome on each call, so the flags belong to this command alone. The
    // name has to be a state command, or the expectation fails.
    static EscapeRules::StoryOutcome run(const std::string& name, const std::vector<std::string>& args) {
        EscapeRules::StoryOutcome outcome;
        EXPECT_TRUE(EscapeRules::runStateCommand(*lqtest::storyEvent(name, args), outcome));
        return outcome;
    }
};

TEST_F(EscapeRulesTest, ExecConditions) {
    struct Case {
        const char* conditions;
        bool switch101;
        int selected;
        bool holds;
    };
    const Case cases[] = {
        {"{}", false, 0, true},
        {R"({"SWNo": 0, "ItemNo": 0})", false, 0, true},  // 0 imposes nothing
        {R"({"SWNo": 101})", false, 0, false},
        {R"({"SWNo": 101})", true, 0, true},
        {R"({"ItemNo": 15})", false, 0, false},  // held but not selected
        {R"({"ItemNo": 15})", false, 12, false},
        {R"({"ItemNo": 15})", false, 15, true},
        {R"({"SWNo": 101, "ItemNo": 15})", false, 15, false},
        {R"({"SWNo": 101, "ItemNo": 15})", true, 15, true},
    };
    // Item 15 is held in every row, so the rows differ by the switch and the selection alone.
    items()->addPlayerItem(15, -1, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.conditions);
        // Both values are set again for each row; nothing carries over from the row before.
        game()->setSW(101, c.switch101);
        game()->setSelectedItemNo(c.selected);
        EXPECT_EQ(EscapeRules::conditionsHold(*event(std::string(R"({"ExecConditions": )") + c.conditions + "}")),
                  c.holds);
    }
}

TEST_F(EscapeRulesTest, TutorialSwitchesAndTheOpeningsTutorial) {
    // The index is the tutorial number: 1 to 4 have switches 11 to 14, and the numbers on either
    // side have none, which reads as 0.
    const int switches[] = {0, 11, 12, 13, 14, 0};
    for (int no = 0; no <= 5; ++no) EXPECT_EQ(EscapeRules::tutorialSwitch(no), switches[no]) << no;
    EXPECT_EQ(EscapeRules::tutorialSwitch(-1), 0);
    // Tutorial 1 is offered at the opening while its switch 11 is off, and no longer once it is
    // on.
    game()->setSW(11, false);
    EXPECT_EQ(EscapeRules::openingTutorial(1), 1);
    EXPECT_EQ(EscapeRules::openingTutorial(2), 0);
    game()->setSW(11, true);
    EXPECT_EQ(EscapeRules::openingTutorial(1), 0);
}

TEST_F(EscapeRulesTest, PlacedOnView) {
    struct Case {
        const char* event;
        bool placed;
    };
    // Switch 5 is on and 6 is off, so each condition is tried both ways: a show condition needs
    // its switch on, a hide condition takes the event away when its switch is on.
    game()->setSW(5, true);
    const Case cases[] = {
        {R"({"EventTrigger": 0})", true},
        {R"({"EventTrigger": 10})", true},
        {R"({"EventTrigger": 11})", false},  // a close-up built by a function
        {R"({"EventTrigger": 3})", false},   // a close-up opened by name
        {R"({"ShowConditions": {"SWNo": 5}})", true},
        {R"({"ShowConditions": {"SWNo": 6}})", false},
        {R"({"HideConditions": {"SWNo": 5}})", false},
        {R"({"HideConditions": {"SWNo": 6}})", true},
        {R"({"ShowConditions": {"ItemNo": 99}, "HideConditions": {"ItemNo": 99}})", true},  // items not consulted
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        EXPECT_EQ(EscapeRules::isPlacedOnView(*event(c.event)), c.placed);
    }
}

TEST_F(EscapeRulesTest, ApplyEventSetsSwitchesAndTakesTheSelectedItemFromTheCharacter) {
    // The item is given to two inventories, so the checks below can tell which of them loses it.
    items()->addPlayerItem(15, -1, false);
    items()->addPlayerItem(15, 0, false);
    game()->setSelectedItemNo(15);
    game()->setSW(4, true);
    // One switch goes on and another goes off, which shows that the "SW" value is applied and not
    // just set to true.
    const auto e = event(R"({"ExecSW": [{"SWNo": 5, "SW": true}, {"SWNo": 4, "SW": false}], "LostItemNo": 15})");
    EXPECT_TRUE(EscapeRules::applyEvent(*e));
    EXPECT_TRUE(game()->getSW(5));
    EXPECT_FALSE(game()->getSW(4));
    EXPECT_FALSE(items()->hasPlayerItem(15, 1));  // the current character's, not group 0's
    EXPECT_TRUE(items()->hasPlayerItem(15, 0));
    EXPECT_EQ(game()->getSelectedItemNo(), 0);

    // No switches and item number 0 leave nothing to do, and the call answers false.
    EXPECT_FALSE(EscapeRules::applyEvent(*event(R"({"LostItemNo": 0})")));
}

TEST_F(EscapeRulesTest, MoveAndBackTargets) {
    // The target counts for ExecType 2 alone; with another type the same number answers 0, which
    // stands for no move.
    EXPECT_EQ(EscapeRules::moveTarget(*event(R"({"ExecType": 2, "TargetViewNo": 2})")), 2);
    EXPECT_EQ(EscapeRules::moveTarget(*event(R"({"ExecType": 2, "TargetViewNo": 0})")), 0);
    EXPECT_EQ(EscapeRules::moveTarget(*event(R"({"ExecType": 1, "TargetViewNo": 2})")), 0);
    ViewData* view = ViewData::create();
    ASSERT_TRUE(view->readViewJson(R"({"MoveBackViewNo": 4, "MoveFrontViewNo": 7})"));
    // The front view goes before the back view when both are given; 0 means not given, and then
    // the back view 4 is used.
    EXPECT_EQ(EscapeRules::backTarget(*view), 7);
    view->setMoveFrontViewNo(0);
    EXPECT_EQ(EscapeRules::backTarget(*view), 4);
}

TEST_F(EscapeRulesTest, FunctionArgsKeepSpaces) {
    // The text is cut at each comma and nothing else: spaces stay, two commas in a row leave an
    // empty argument, and an empty text gives one empty argument, not an empty list.
    EXPECT_EQ(EscapeRules::splitArgs("a, b ,,d"), (std::vector<std::string>{"a", " b ", "", "d"}));
    EXPECT_EQ(EscapeRules::splitArgs(""), (std::vector<std::string>{""}));
}

TEST_F(EscapeRulesTest, ItemCommandsUseTheCurrentCharacterWhenNoGroupIsGiven) {
    // An empty group means the current character, while "0" is a real group of its own.
    run("item_get", {"12", ""});
    run("item_get", {"15", "0"});
    EXPECT_TRUE(items()->hasPlayerItem(12, 1));
    EXPECT_TRUE(items()->hasPlayerItem(15, 0));
    EXPECT_FALSE(items()->hasPlayerItem(15, 1));

    run("item_equip", {"12"});
    EXPECT_EQ(game()->getSelectedItemNo(), 12);
    // Losing the selected item clears the selection too, so the outcome reports both changes.
    const auto lost = run("item_lost", {"12"});
    EXPECT_TRUE(lost.inventoryChanged);
    EXPECT_TRUE(lost.selectionChanged);
    EXPECT_EQ(game()->getSelectedItemNo(), 0);
}

TEST_F(EscapeRulesTest, TestsJumpToTheirLabelWhenTheyFail) {
    const auto missing = run("if_item_have", {"12", "L1"});
    EXPECT_FALSE(missing.stepOn);
    EXPECT_EQ(missing.jumpLabel, "L1");
    items()->addPlayerItem(12, -1, false);
    EXPECT_TRUE(run("if_item_have", {"12", "L1"}).stepOn);
    // The optional third argument names the group to look in; without it the current character's
    // items are tested.
    EXPECT_FALSE(run("if_item_have", {"12", "L1", "0"}).stepOn);  // group 0 lacks it

    // The item is held by now, but this test asks for the selection.
    EXPECT_EQ(run("if_item_equip", {"12", "L2"}).jumpLabel, "L2");
    game()->setSelectedItemNo(12);
    EXPECT_TRUE(run("if_item_equip", {"12", "L2"}).stepOn);
}

TEST_F(EscapeRulesTest, Programs) {
    struct Case {
        const char* program;
        const char* op;
        const char* operand;
        bool holds;
    };
    items()->addPlayerItem(12, -1, false);
    items()->addPlayerItem(15, -1, false);
    // Two items are held, so item_count is 2. Spaces around an operator are ignored, but those in
    // a name are kept. Text after the comma does not change the count, and an unknown name has the
    // value 0, which is why "nonesuch" equals "0".
    const Case cases[] = {
        {"item_count", "%2", "0", true},  // two items: even
        {"item_count", " == ", "2", true},    {"item_count", ">", "2", false},
        {" item_count", "==", "2", false},  // a name with a space is not known: 0
        {"item_count,  x ", "==", "2", true}, {"stage7_desk", "==", "1", false},
        {"nonesuch", "==", "0", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        // The fourth argument is the label to jump to when the comparison fails.
        const auto outcome = run("if_program", {c.program, c.op, c.operand, "NO"});
        EXPECT_EQ(outcome.stepOn, c.holds);
        EXPECT_EQ(outcome.jumpLabel, c.holds ? "" : "NO");
    }
    // Sets esc701 to 1, esc702 to 2 and so on up to esc705 with 5; with these values the desk
    // answers 1 where it did not before.
    for (int i = 0; i < 5; ++i) game()->setVerts("esc" + std::to_string(701 + i), i + 1);
    EXPECT_EQ(EscapeRules::programValue("stage7_desk"), 1);
}

TEST_F(EscapeRulesTest, CountdownAndUnknownCommands) {
    // The command adds to the stored count instead of replacing it: 0 - 5 is -5, and -5 + 8 is 3.
    // The count may go below zero.
    run("esctime", {"-5"});
    EXPECT_EQ(game()->getVerts("esctime"), -5);
    EXPECT_TRUE(run("esctime", {"8"}).countdownChanged);
    EXPECT_EQ(game()->getVerts("esctime"), 3);

    EscapeRules::StoryOutcome outcome;
    // A command that needs the scene is refused with false, which leaves it to the caller.
    EXPECT_FALSE(EscapeRules::runStateCommand(*lqtest::storyEvent("detail_open", {"a"}), outcome));
    EXPECT_FALSE(EscapeRules::isStateCommand("talk"));
}

}  // namespace
