// Check box: a tap toggles and tells which way.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/CheckBox.h"
#include "tests/support/TestStage.h"

using namespace engine;
using engine::ui::CheckBox;

TEST(CheckBox, TapTogglesAndFires) {
    lqtest::TestStage stage;
    CheckBox* box = CheckBox::create();
    box->setName("CheckFlash");
    box->setContentSize(Size(60, 60));
    box->setPosition(Vec2(100, 100));
    stage.add(box);
    std::vector<CheckBox::EventType> events;
    std::vector<bool> seenByTouchHandler;
    box->addEventListener([&](Ref*, CheckBox::EventType type) { events.push_back(type); });
    box->addTouchEventListener([&](Ref*, ui::TouchEventType type) {
        if (type == ui::TouchEventType::ENDED) seenByTouchHandler.push_back(box->isSelected());
    });

    stage.tap("CheckFlash");
    EXPECT_TRUE(box->isSelected());
    stage.tap("CheckFlash");
    EXPECT_FALSE(box->isSelected());
    EXPECT_EQ(events,
              (std::vector<CheckBox::EventType>{CheckBox::EventType::SELECTED, CheckBox::EventType::UNSELECTED}));
    EXPECT_EQ(seenByTouchHandler, (std::vector<bool>{true, false}));  // the handler sees the new state

    // Sliding off before lifting, a disabled box, and setSelected() all leave the events alone.
    stage.touchBegin(Vec2(100, 100));
    stage.touchMove(Vec2(300, 300));
    stage.touchEnd();
    box->setEnabled(false);
    stage.tap("CheckFlash");
    box->setSelected(true);
    EXPECT_EQ(events.size(), 2u);
    EXPECT_TRUE(box->isSelected());
}
