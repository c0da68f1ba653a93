// Slider: percent from the finger's place along the bar, and its events.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Slider.h"
#include "tests/support/TestStage.h"

using namespace engine;
using engine::ui::Slider;

TEST(Slider, PercentFollowsTheFingerAlongTheBar) {
    lqtest::TestStage stage;
    // 200 wide, centred at (200, 100): the bar runs from x 100 to x 300.
    Slider* slider = Slider::create();
    slider->setName("SliderBgm");
    slider->setContentSize(Size(200, 20));
    slider->setPosition(Vec2(200, 100));
    stage.add(slider);
    std::vector<Slider::EventType> events;
    std::vector<int> percents;
    slider->addEventListener([&](Ref*, Slider::EventType type) {
        events.push_back(type);
        if (type == Slider::EventType::ON_PERCENTAGE_CHANGED) percents.push_back(slider->getPercent());
    });

    stage.touchBegin(Vec2(150, 100));
    EXPECT_EQ(slider->getPercent(), 25);
    stage.touchMove(Vec2(151, 130));  // off the bar vertically: still followed; 25.5 rounds up
    stage.touchMove(Vec2(400, 100));  // past the right end
    stage.touchMove(Vec2(420, 100));  // no change, no event
    stage.touchMove(Vec2(0, 100));    // past the left end
    stage.touchEnd();
    EXPECT_EQ(percents, (std::vector<int>{25, 26, 100, 0}));
    EXPECT_EQ(events.front(), Slider::EventType::ON_SLIDEBALL_DOWN);
    EXPECT_EQ(events.back(), Slider::EventType::ON_SLIDEBALL_UP);

    // A touch that begins off the slider does nothing; a set percent is clamped and quiet.
    events.clear();
    stage.tapAt(Vec2(200, 150));
    slider->setPercent(250);
    EXPECT_EQ(slider->getPercent(), 100);
    EXPECT_TRUE(events.empty());
}
