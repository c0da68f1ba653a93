// List view: item placement with margins, jumps, selection and dragging over items.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "tests/support/TestStage.h"

using namespace engine;
using engine::ui::ListView;
using engine::ui::TouchEventType;

namespace {
// A 200 × 300 list at (100, 100) of `count` touch-enabled 200 × 100 rows, 10 apart: with five
// rows the content is 540 high and starts with its top at the list's top (y −240).
ListView* makeList(lqtest::TestStage& stage, int count) {
    ListView* list = ListView::create();
    list->setName("ListViewLog");
    list->setContentSize(Size(200, 300));
    list->setPosition(Vec2(100, 100));
    list->setItemsMargin(10);
    stage.add(list);
    for (int i = 0; i < count; ++i) {
        ui::Button* row = ui::Button::create();
        // The names make rows reachable by path, as in "ListViewLog/Row1", and count from 0 like
        // the item indexes.
        row->setName("Row" + std::to_string(i));
        row->setContentSize(Size(200, 100));
        list->pushBackCustomItem(row);
    }
    return list;
}

// The row's lower edge in the content's own space, with y upwards, so scrolling doesn't change it.
// The index must be that of an existing item, since the result of getItem() is used directly.
float rowBottom(ListView* list, int i) { return list->getItem(i)->getBoundingBox().getMinY(); }
}  // namespace

TEST(ListView, RowsStackFromTheTopWithTheirMargins) {
    lqtest::TestStage stage;
    ListView* list = makeList(stage, 5);
    EXPECT_EQ(list->getInnerContainerSize(), Size(200, 540));
    // The first row ends at the content's top, 540, so its bottom is 540 − 100 = 440; each further
    // row lies 100 + 10 lower.
    const float bottoms[] = {440, 330, 220, 110, 0};
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(rowBottom(list, i), bottoms[i]) << "row " << i;
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, -240);  // the first row shows

    // At the bottom the content's lower edge meets the view's, which is y 0; at the top it is 300
    // − 540 = −240.
    list->jumpToBottom();
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, 0);
    list->jumpToTop();
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, -240);

    // Removing a row closes the gap; a short list keeps its rows at the top of the view.
    list->removeItem(0);
    // Four rows are 4 × 100 + 3 × 10 = 430 high, so the new first row has its bottom at 430 − 100
    // = 330.
    EXPECT_FLOAT_EQ(rowBottom(list, 0), 330);
    list->removeAllItems();
    // Two rows need only 210, but the content stays as high as the view, 300. Rows are placed from
    // that top: 300 − 100 = 200, then 200 − 110 = 90.
    ListView* shortList = makeList(stage, 2);
    EXPECT_EQ(shortList->getInnerContainerSize(), Size(200, 300));
    EXPECT_FLOAT_EQ(rowBottom(shortList, 0), 200);
    EXPECT_FLOAT_EQ(rowBottom(shortList, 1), 90);
}

TEST(ListView, MarginChangeMovesTheRows) {
    lqtest::TestStage stage;
    ListView* list = makeList(stage, 3);
    // Three rows without gaps are exactly 300 high, so the last one ends at 0.
    list->setItemsMargin(0);
    EXPECT_EQ(list->getInnerContainerSize(), Size(200, 300));
    EXPECT_FLOAT_EQ(rowBottom(list, 2), 0);
    // The margin counts between rows only: 3 × 100 + 2 × 50 = 400. Row 1 then has its bottom at
    // 400 − 100 − 50 − 100 = 150.
    list->setItemsMargin(50);
    EXPECT_EQ(list->getInnerContainerSize(), Size(200, 400));
    EXPECT_FLOAT_EQ(rowBottom(list, 1), 150);
}

TEST(ListView, TapOnARowSelectsIt) {
    lqtest::TestStage stage;
    ListView* list = makeList(stage, 5);
    std::vector<std::string> events;
    // The index is read inside the listener, which shows that the selection is already updated
    // when each event arrives.
    list->addEventListener([&](Ref*, ListView::EventType type) {
        events.push_back(std::string(type == ListView::EventType::ON_SELECTED_ITEM_START ? "start " : "end ") +
                         std::to_string(list->getCurSelectedIndex()));
    });
    int clicks = 0;
    list->getItem(1)->addClickEventListener([&](Ref*) { ++clicks; });
    // Row 1 lies at 330–430 of the content, shown at world y 100 − 240 + 330 = 190 up to 290.
    EXPECT_TRUE(stage.tap("ListViewLog/Row1"));
    EXPECT_EQ(events, (std::vector<std::string>{"start 1", "end 1"}));
    EXPECT_EQ(clicks, 1);
}

TEST(ListView, DragOverARowCancelsItsPressAndScrolls) {
    lqtest::TestStage stage;
    ListView* list = makeList(stage, 5);
    ui::Widget* row = list->getItem(1);
    std::vector<TouchEventType> rowEvents;
    row->addTouchEventListener([&](Ref*, TouchEventType type) { rowEvents.push_back(type); });
    int starts = 0, ends = 0;
    list->addEventListener([&](Ref*, ListView::EventType type) {
        (type == ListView::EventType::ON_SELECTED_ITEM_START ? starts : ends)++;
    });

    // Row 1 covers world y 190 to 290, so the press lands on its middle.
    stage.touchBegin(Vec2(200, 240));
    stage.touchMove(Vec2(200, 245));  // within the slop: nothing scrolls yet
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, -240);
    EXPECT_TRUE(row->isHighlighted());
    stage.touchMove(Vec2(200, 290));  // 50 up: the content follows the finger all the way
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, -190);
    EXPECT_FALSE(row->isHighlighted());
    // The finger goes back 30, taking the content from −190 to −220. Row 1 now covers world y 210
    // to 310, so the finger at 260 is over it again.
    stage.touchMove(Vec2(200, 260));  // still under the row, yet the press stays cancelled
    EXPECT_FALSE(row->isHighlighted());
    stage.touchEnd();

    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, -220);
    // Just the first and last events are compared, leaving open how many moves the row hears in
    // between.
    EXPECT_EQ(rowEvents.front(), TouchEventType::BEGAN);
    EXPECT_EQ(rowEvents.back(), TouchEventType::CANCELED);
    // The press announced a selection, but the drag cancelled it, so no end event follows.
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(ends, 0);
}

TEST(ListView, DragStopsAtTheEndsOfTheContent) {
    struct Case {
        const char* name;
        float moveBy;
        float y;
    };
    // The content may lie between −240 and 0. A drag of −400 would take it to −640 and one of 600
    // to 360; each is held at the nearer limit.
    const Case cases[] = {
        {"past the top", -400, -240},
        {"past the bottom", 600, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lqtest::TestStage stage;
        ListView* list = makeList(stage, 5);
        // Without inertia the final place depends on the drag alone.
        list->setInertiaScrollEnabled(false);
        stage.touchBegin(Vec2(200, 240));
        stage.touchMove(Vec2(200, 240 + c.moveBy));
        stage.touchEnd();
        EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, c.y);
    }
}

TEST(ListView, TouchDisabledListNeitherScrollsNorSelects) {
    lqtest::TestStage stage;
    ListView* list = makeList(stage, 5);
    // Only the list is switched off. The touch still begins over Row 1 and moves 60, which would
    // scroll an enabled list.
    list->setTouchEnabled(false);
    int events = 0;
    list->addEventListener([&](Ref*, ListView::EventType) { ++events; });
    stage.touchBegin(Vec2(200, 240));
    stage.touchMove(Vec2(200, 300));
    stage.touchEnd();
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, -240);
    EXPECT_EQ(events, 0);
}
