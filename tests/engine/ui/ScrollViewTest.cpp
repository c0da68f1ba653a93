// Scroll view: the content stays inside, children go into it, the glide after a release.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/Renderer.h"
#include "engine/ui/ScrollView.h"
#include "tests/support/TestStage.h"

using namespace engine;
using engine::ui::ScrollView;

namespace {
// A 300 × 300 view at the origin over content 2000 high.
ScrollView* makeView(lqtest::TestStage& stage) {
    ScrollView* view = ScrollView::create();
    view->setName("ScrollViewDescription");
    view->setContentSize(Size(300, 300));
    // The content starts with its top at the view's top: 300 − 2000 = −1700.
    view->setInnerContainerSize(Size(300, 2000));
    stage.add(view);
    return view;
}
}  // namespace

TEST(ScrollView, ContentKeepsItsTopWhenResizedAndNeverShrinksBelowTheView) {
    lqtest::TestStage stage;
    ScrollView* view = makeView(stage);
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, -1700);  // the top shows
    view->jumpToBottom();
    // Smaller than the view both ways, so each side is raised to 300. Content as large as the view
    // leaves 0 as the only position.
    view->setInnerContainerSize(Size(100, 100));
    EXPECT_EQ(view->getInnerContainerSize(), Size(300, 300));
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, 0);
    view->setInnerContainerSize(Size(300, 600));
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, -300);  // the top edge stayed at the view's top
    // Half of the range from −300 to 0.
    view->jumpToPercentVertical(50);
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, -150);
}

TEST(ScrollView, ChildrenLiveInTheInnerContainer) {
    lqtest::TestStage stage;
    ScrollView* view = makeView(stage);
    Node* text = Node::create();
    text->setName("TextContext");
    view->addChild(text);
    // addChild() on the view hands the node to the inner container, and the lookup, the count and
    // the removal below work on that container's children. The container itself is not counted and
    // survives removeAllChildren().
    EXPECT_EQ(text->getParent(), view->getInnerContainer());
    EXPECT_EQ(view->getChildByName("TextContext"), text);
    EXPECT_EQ(view->getChildrenCount(), 1u);
    view->removeAllChildren();
    EXPECT_EQ(view->getChildrenCount(), 0u);
    EXPECT_NE(view->getInnerContainer(), nullptr);
}

TEST(ScrollView, GlideAfterAFlickIsTheSameAtAnyFrameRate) {
    // The finger moves up at 600 points/s for 0.2 s, then lets go; the glide adds about
    // 600 / INERTIA_DECELERATION = 150 points, whatever the frame interval.
    float stops[2];
    // The same flick in 12 moves of 10 points or 6 moves of 20.
    const float intervals[2] = {1.0f / 60.0f, 1.0f / 30.0f};
    for (int k = 0; k < 2; ++k) {
        lqtest::TestStage stage(intervals[k]);
        ScrollView* view = makeView(stage);
        stage.frames(1);
        const float dt = stage.getFrameInterval();
        float y = 100;
        stage.touchBegin(Vec2(150, y));
        // Adding 0.5 rounds to the nearest count; a quotient just under 12 would otherwise be cut
        // to 11 and shorten the drag.
        for (int i = 0; i < static_cast<int>(0.2f / dt + 0.5f); ++i) {
            stage.frames(1);
            y += 600 * dt;
            stage.touchMove(Vec2(150, y));
        }
        stage.touchEnd();
        const float released = view->getInnerContainerPosition().y;
        // 600 points/s for 0.2 s is 120 points, all of which the content has followed by the time
        // of the lift.
        EXPECT_NEAR(released, -1700 + 120, 0.01f);
        // Long enough for the glide to have practically run out before its length is measured.
        stage.advance(3.0f);
        stops[k] = view->getInnerContainerPosition().y - released;
        EXPECT_NEAR(stops[k], 150, 5) << "frame interval " << dt;
    }
    EXPECT_NEAR(stops[0], stops[1], 2);
}

TEST(ScrollView, ScrollToTopTakesItsTimeAndEndsExactly) {
    lqtest::TestStage stage;
    ScrollView* view = makeView(stage);
    view->jumpToBottom();
    int ended = 0;
    view->addScrollEventListener([&](Ref*, ScrollView::EventType type) {
        if (type == ScrollView::EventType::AUTOSCROLL_ENDED) ++ended;
    });
    view->scrollToTop(0.5f, true);
    // Half the time has passed. Only a place strictly between the two ends is required, so the
    // test doesn't depend on the shape of the easing.
    stage.advance(0.25f);
    EXPECT_LT(view->getInnerContainerPosition().y, 0);
    EXPECT_GT(view->getInnerContainerPosition().y, -1700);
    stage.advance(0.25f);
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, -1700);
    EXPECT_EQ(ended, 1);
}

namespace {
// Keeps the rectangles filled, in world space.
struct FillRecorder : Renderer {
    struct Fill {
        Rect rect;
        Color4B color;
    };
    std::vector<Fill> fills;
    void beginFrame(const Color4B&) override {}
    void endFrame() override {}
    void fillRect(const AffineTransform& t, const Rect& r, const Color4B& c) override {
        // Applying the transform here lets the tests compare with plain stage coordinates,
        // whatever nodes the rectangle was drawn under.
        fills.push_back({t.applyToRect(r), c});
    }
    void beginGroup() override {}
    // The group's opacity and clip rectangles are ignored, so a fill is recorded whole and in its
    // own colour even if the group would cut or fade it.
    void endGroup(std::uint8_t, const std::vector<Rect>*) override {}
};
}  // namespace

TEST(ScrollView, BarAndBackgroundLookAsSetAndTheBarHidesAfterScrolling) {
    lqtest::TestStage stage;
    ScrollView* view = makeView(stage);
    view->setBackGroundColorType(ui::Layout::BackGroundColorType::SOLID);
    view->setBackGroundColor(Color3B(10, 20, 30));
    view->setBackGroundColorOpacity(128);
    view->setScrollBarColor(Color3B::GRAY);
    view->setScrollBarOpacity(255);
    view->setScrollBarWidth(6);
    view->setScrollBarPositionFromCorner(Vec2(10, 10));
    view->setScrollBarAutoHideTime(0.5f);
    // Scrolling is what brings the bar up, and no frame passes before the drawing below, so it's
    // still at full opacity.
    view->jumpToBottom();

    FillRecorder drawn;
    stage.scene()->visit(drawn, AffineTransform::identity());
    // The order matters as well: the background comes first, so that the bar lies over it.
    ASSERT_EQ(drawn.fills.size(), 2u);
    EXPECT_EQ(drawn.fills[0].rect, Rect(0, 0, 300, 300));
    EXPECT_EQ(drawn.fills[0].color, Color4B(10, 20, 30, 128));
    // The bar: 6 wide centred 10 from the right edge; 280 × 300 / 2000 = 42 long, at the bottom.
    EXPECT_EQ(drawn.fills[1].rect, Rect(287, 10, 6, 42));
    EXPECT_EQ(drawn.fills[1].color, Color4B(Color3B::GRAY, 255));

    // Covers the 0.5 s wait and leaves another 0.5 s for the fade.
    stage.advance(1.0f);
    // The recorder only ever appends, so the first drawing has to be cleared before counting
    // again.
    drawn.fills.clear();
    stage.scene()->visit(drawn, AffineTransform::identity());
    EXPECT_EQ(drawn.fills.size(), 1u);  // the bar faded out
}
