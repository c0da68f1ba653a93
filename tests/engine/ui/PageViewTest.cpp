// Page view: swipes turn pages or spring back, and the turn is told once.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Layout.h"
#include "engine/ui/PageView.h"
#include "tests/support/TestStage.h"

using namespace engine;
using engine::ui::PageView;

namespace {
// A 400 × 300 page view at the origin with three pages.
PageView* makePages(lqtest::TestStage& stage) {
    PageView* view = PageView::create();
    view->setName("PageViewHelp");
    view->setContentSize(Size(400, 300));
    stage.add(view);
    for (int i = 1; i <= 3; ++i) {
        ui::Layout* page = ui::Layout::create();
        // The names count from 1 but the page indexes from 0, so "PanelPage3" is page 2.
        page->setName("PanelPage" + std::to_string(i));
        view->addPage(page);
    }
    return view;
}
}  // namespace

TEST(PageView, SwipeTurnsOrSpringsBack) {
    struct Case {
        const char* name;
        int startPage;
        std::vector<float> xs;  // finger positions, one frame apart, after a touch at x 300
        int holdFrames;         // frames the finger rests before it lifts
        int page;
        int turns;
    };
    // A quarter page is 100 of the 400 width. The finger starts at 300, so 150 is a drag of 150
    // and 410 one of 110: both turn. Ending at 240 is only 60 and springs back after the rest,
    // while 230 is only 70 but turns because the finger lifts while still moving. On the last page
    // a drag of 200 has nowhere to go and tells nothing.
    const Case cases[] = {
        {"over a quarter page to the left", 0, {280, 200, 150}, 10, 1, 1},
        {"over a quarter page to the right", 1, {320, 410}, 10, 0, 1},
        {"under a quarter page, then a rest", 0, {280, 260, 240}, 10, 0, 0},
        {"under a quarter page, quickly", 0, {260, 230}, 0, 1, 1},
        {"past the last page", 2, {100}, 0, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lqtest::TestStage stage;
        PageView* view = makePages(stage);
        view->setCurrentPageIndex(c.startPage);
        int turns = 0;
        view->addEventListener([&](Ref*, PageView::EventType) { ++turns; });
        stage.touchBegin(Vec2(300, 150));
        for (float x : c.xs) {
            // A frame passes before each move, so that the movement takes time and has a speed.
            stage.frames(1);
            stage.touchMove(Vec2(x, 150));
        }
        // Resting lets that speed die away, leaving the distance alone to decide.
        stage.frames(c.holdFrames);
        stage.touchEnd();
        // The index is checked right at the lift, before the page has slid into place; the events
        // and the resting position are checked a second later.
        EXPECT_EQ(view->getCurrentPageIndex(), c.page);
        stage.advance(1.0f);
        EXPECT_EQ(turns, c.turns);
        EXPECT_FLOAT_EQ(view->getInnerContainerPosition().x, -400.0f * c.page);
    }
}

TEST(PageView, ScrollToPageAnimatesAndSetCurrentPageIsQuiet) {
    lqtest::TestStage stage;
    PageView* view = makePages(stage);
    std::vector<int> turnedTo;
    view->addEventListener([&](Ref*, PageView::EventType) { turnedTo.push_back(view->getCurrentPageIndex()); });
    // Jumps at once to −2 × 400 = −800. No event may come from it: the lists compared below hold
    // only the two scrolled turns.
    view->setCurrentPageIndex(2);
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().x, -800);
    view->scrollToPage(0);
    // Halfway through the slide the listener must not have been called yet.
    stage.advance(PageView::SCROLL_TIME / 2);
    EXPECT_TRUE(turnedTo.empty());
    stage.advance(PageView::SCROLL_TIME);
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().x, 0);
    // The listener read the index itself, so it already was the new page when the event came.
    EXPECT_EQ(turnedTo, std::vector<int>{0});
    view->scrollToPage(7);  // clamped to the last page
    stage.advance(1.0f);
    EXPECT_EQ(turnedTo, (std::vector<int>{0, 2}));
    EXPECT_EQ(view->getPage(0)->getContentSize(), Size(400, 300));  // pages take the view's size
    EXPECT_NE(view->getChildByName("PanelPage3"), nullptr);
}
