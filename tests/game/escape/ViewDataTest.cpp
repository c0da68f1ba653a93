// Escape views and their events read from the text of a view file.
#include "game/escape/ViewData.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "tests/support/GameReset.h"

using OrvaneEscape::EventData;
using OrvaneEscape::ViewData;

namespace {

// Checks how the JSON text of a view file becomes a ViewData with its EventData, and what absent,
// mistyped or odd parts turn into. A test creates a view, passes it text through readViewJson and
// compares the getters; readEvent() does this for tests that need a single event. Engine warnings
// are collected in _warnings while a test runs. The sink that collects them captures the fixture,
// so TearDown detaches it before resetting the game.
class ViewDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setWarningSink([this](const std::string& line) { _warnings.push_back(line); });
    }
    void TearDown() override {
        engine::setWarningSink({});
        lqtest::resetGame();
    }
    // A view whose only event is `event`.
    static engine::RefPtr<EventData> readEvent(const std::string& event) {
        ViewData* view = ViewData::create();
        // EXPECT, because this function returns a value and ASSERT needs a void one.
        EXPECT_TRUE(view->readViewJson(R"({"Events": [)" + event + "]}"));
        // The RefPtr holds the event itself, so callers have no need of the view. Null means that
        // no event was read, and callers that go on to use the event rely on it not being so.
        return view->events().empty() ? nullptr : view->events().front();
    }
    std::vector<std::string> _warnings;
};

TEST_F(ViewDataTest, ReadsEveryMember) {
    ViewData* view = ViewData::create();
    // The numbers 10 and 2 are expected back as AUTO and MOVE, and the ExecSW entries are listed
    // out of order on purpose for the check of getSW() below.
    ASSERT_TRUE(view->readViewJson(R"({
        "ViewNo": 7, "Background": "room.png", "BGMName": "mystery", "BGMVolume": 60,
        "MoveRightViewNo": 8, "MoveFrontViewNo": 9, "MoveBackViewNo": 4, "MoveLeftViewNo": 6,
        "Events": [{"Name": "door", "EventTrigger": 10, "Image": "door.png",
                    "PosX": 10, "PosY": 20.5, "Width": 30, "Height": 40,
                    "ExecType": 2, "ViewTargetName": "lock", "TargetViewNo": 3,
                    "NovelEvent": {"Events": [{"Command": "talk", "Args": ["", "hi"]}]},
                    "FunctionName": "dial01", "FunctionArgs": "a, b", "SuccessSound": "get_item",
                    "LostItemNo": 12, "ExecConditions": {"SWNo": 101, "ItemNo": 12},
                    "ShowConditions": {"SWNo": 102}, "HideConditions": {"ItemNo": 3},
                    "ExecSW": [{"SWNo": 105, "SW": true}, {"SWNo": 104, "SW": false}]}]})"));
    EXPECT_EQ(view->getViewNo(), 7);
    EXPECT_EQ(view->getBackgroundImg(), "room.png");
    EXPECT_EQ(view->getBgmName(), "mystery");
    EXPECT_EQ(view->getBgmVolume(), 60);
    EXPECT_EQ(view->getMoveRightViewNo(), 8);
    EXPECT_EQ(view->getMoveFrontViewNo(), 9);
    EXPECT_EQ(view->getMoveBackViewNo(), 4);
    EXPECT_EQ(view->getMoveLeftViewNo(), 6);
    ASSERT_EQ(view->events().size(), 1u);
    const EventData* event = view->getEventData("door");
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->getEventTrigger(), EventData::AUTO);
    EXPECT_EQ(event->getImage(), "door.png");
    // The fraction of PosY survives; coordinates are not cut to whole numbers.
    EXPECT_EQ(event->getRectangle(), engine::Rect(10, 20.5f, 30, 40));
    EXPECT_EQ(event->getExecType(), EventData::MOVE);
    EXPECT_EQ(event->getViewTargetName(), "lock");
    EXPECT_EQ(event->getTargetViewNo(), 3);
    ASSERT_NE(event->getNovelEvent(), nullptr);
    EXPECT_EQ(event->getNovelEvent()->getEventCount(), 1);
    EXPECT_EQ(event->getFunctionName(), "dial01");
    EXPECT_EQ(event->getFunctionArgs(), "a, b");
    EXPECT_EQ(event->getSuccessSound(), "get_item");
    EXPECT_EQ(event->getLostItemNo(), 12);
    // One condition object can carry both a switch and an item, and gives an entry for each.
    EXPECT_EQ(event->getExecConditionList(), (EventData::ConditionList{{EventData::SW, 101}, {EventData::ITEM, 12}}));
    EXPECT_EQ(event->getShowConditionList(), (EventData::ConditionList{{EventData::SW, 102}}));
    EXPECT_EQ(event->getHideConditionList(), (EventData::ConditionList{{EventData::ITEM, 3}}));
    // Ordered by switch number, not as in the file, which names 105 before 104.
    EXPECT_EQ(event->getSW(), (EventData::SwitchList{{104, false}, {105, true}}));
    // A well-formed view must not cause a single warning.
    EXPECT_TRUE(_warnings.empty());
}

TEST_F(ViewDataTest, BrokenAndOddFiles) {
    struct Case {
        const char* text;
        // What readViewJson returns. It is false for text that does not parse, and true for valid
        // JSON of the wrong shape, which leaves the view at its defaults.
        bool read;
        int viewNo;
        std::size_t events;
    };
    const Case cases[] = {
        {"", false, 0, 0},                                         // a missing file reads as empty text
        {"{\"ViewNo\": ", false, 0, 0},                            // not JSON
        {"[1, 2]", true, 0, 0},                                    // not an object: an empty view
        {"{}", true, 0, 0},                                        // every member absent: defaults
        {R"({"ViewNo": "7", "Events": {}})", true, 0, 0},          // wrong types keep the defaults
        {R"({"ViewNo": 3, "Events": [1, "x", {}]})", true, 3, 3},  // odd elements are empty events
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ViewData* view = ViewData::create();
        EXPECT_EQ(view->readViewJson(c.text), c.read);
        EXPECT_EQ(view->getViewNo(), c.viewNo);
        // No row sets the volume, so the default of 100 has to hold even after a failed read.
        EXPECT_EQ(view->getBgmVolume(), 100);
        EXPECT_EQ(view->events().size(), c.events);
    }
}

// Position and size are taken as pairs. If PosX or PosY is absent the position is 0, 0, and
// likewise for Width and Height. A member that is present with the wrong type still completes its
// pair but reads as 0: the text "6" gives y = 0 while x stays 5.
TEST_F(ViewDataTest, RectangleNeedsBothHalves) {
    struct Case {
        const char* event;
        engine::Rect rect;
    };
    const Case cases[] = {
        {R"({"PosX": 5, "Width": 10, "Height": 20})", engine::Rect(0, 0, 10, 20)},
        {R"({"PosX": 5, "PosY": 6, "Width": 10})", engine::Rect(5, 6, 0, 0)},
        {R"({"PosX": 5, "PosY": "6", "Width": 10, "Height": 20})", engine::Rect(5, 0, 10, 20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        const auto event = readEvent(c.event);
        // Stops here on a null event, which the next line would otherwise dereference.
        ASSERT_TRUE(event);
        EXPECT_EQ(event->getRectangle(), c.rect);
    }
}

TEST_F(ViewDataTest, SwitchSettingsAndConditions) {
    // The element without a number is skipped; 1 is not the literal true, and it overwrites.
    auto event = readEvent(R"({"ExecSW": [{"SWNo": 3, "SW": true}, {"SW": true}, {"SWNo": 3, "SW": 1}]})");
    // Both entries for switch 3 share one place in the list: true from the first, then false from
    // the last.
    EXPECT_EQ(event->getSW(), (EventData::SwitchList{{3, false}}));

    // Null, an empty object, a number and a missing member all mean no conditions.
    for (const char* conditions :
         {R"({"ExecConditions": null})", R"({"ExecConditions": {}})", R"({"ExecConditions": 5})", "{}"}) {
        SCOPED_TRACE(conditions);
        EXPECT_TRUE(readEvent(conditions)->getExecConditionList().empty());
    }
}

TEST_F(ViewDataTest, StoryListNeedsEvents) {
    // An object without an Events list gives no story at all, while an empty list, as in the last
    // check, is enough to create one.
    EXPECT_EQ(readEvent(R"({"NovelEvent": {}})")->getNovelEvent(), nullptr);
    EXPECT_EQ(readEvent(R"({"NovelEvent": null})")->getNovelEvent(), nullptr);
    ASSERT_NE(readEvent(R"({"NovelEvent": {"Events": []}})")->getNovelEvent(), nullptr);
}

TEST_F(ViewDataTest, FirstEventOfANameWins) {
    ViewData* view = ViewData::create();
    ASSERT_TRUE(view->readViewJson(R"({"Events": [{"Name": "a", "Image": "1"}, {"Name": "a", "Image": "2"}]})"));
    // Names may repeat within a view; the lookup gives the first in file order. It is
    // case-sensitive, so "A" finds nothing.
    ASSERT_NE(view->getEventData("a"), nullptr);
    EXPECT_EQ(view->getEventData("a")->getImage(), "1");
    EXPECT_EQ(view->getEventData("A"), nullptr);
}

}  // namespace
