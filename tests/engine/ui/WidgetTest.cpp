// Widget touch life cycle: enabled, touch-enabled, swallowing, cancel on leaving.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Scale9Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "tests/support/TestStage.h"

using namespace engine;
using engine::ui::TouchEventType;

namespace {
// Each test puts a button on a fresh stage, sends it made-up touches and checks what reached its
// listeners. The recorder turns touch phases and clicks into strings such as "b.began" in one
// shared list, so a single comparison checks both which events came and their order. Listeners go
// on before the first touch, and the stage is driven by hand, so nothing happens between two steps
// of a test. The last test follows the button's size and zoom instead of its events.
const char* nameOf(TouchEventType type) {
    switch (type) {
        case TouchEventType::BEGAN:
            return "began";
        case TouchEventType::MOVED:
            return "moved";
        case TouchEventType::ENDED:
            return "ended";
        case TouchEventType::CANCELED:
            return "canceled";
    }
    return "?";
}

// Records every touch phase and click of the widgets it watches.
struct Events {
    std::vector<std::string> list;
    // Both listeners hold the address of this recorder and their own copy of the name, so the
    // recorder must stay in place for as long as touches are sent.
    void watch(ui::Widget* widget, const std::string& name) {
        widget->addTouchEventListener(
            [this, name](Ref*, TouchEventType type) { list.push_back(name + "." + nameOf(type)); });
        widget->addClickEventListener([this, name](Ref*) { list.push_back(name + ".click"); });
    }
};
using Calls = std::vector<std::string>;

// A 100 × 50 button centred at (100, 100): it covers x 50–150, y 75–125.
ui::Button* makeButton(Node* parent, const std::string& name = "ButtonTest") {
    ui::Button* button = ui::Button::create();
    button->setName(name);
    button->setContentSize(Size(100, 50));
    button->setPosition(Vec2(100, 100));
    parent->addChild(button);
    return button;
}
}  // namespace

TEST(Widget, TapEndingInsideClicksAndEndingOutsideCancels) {
    struct Case {
        const char* name;
        Vec2 moveTo;
        Calls calls;
    };
    // The place of the finger at release decides the outcome: (110, 100) lies inside the box of
    // 50–150 by 75–125 and gives a click, while (400, 400) lies outside, gives "canceled" in place
    // of "ended", and no click follows.
    const Case cases[] = {
        {"stays inside", Vec2(110, 100), {"b.began", "b.moved", "b.ended", "b.click"}},
        {"slides off", Vec2(400, 400), {"b.began", "b.moved", "b.canceled"}},
        {"slides off and back", Vec2(140, 120), {"b.began", "b.moved", "b.ended", "b.click"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lqtest::TestStage stage;
        ui::Button* button = makeButton(stage.scene());
        Events events;
        events.watch(button, "b");
        stage.touchBegin(Vec2(100, 100));
        EXPECT_TRUE(button->isHighlighted());
        stage.touchMove(c.moveTo);
        stage.touchEnd();
        EXPECT_EQ(events.list, c.calls);
        // The highlight has to go on both ways out, or a canceled press would leave the button
        // looking pressed.
        EXPECT_FALSE(button->isHighlighted());
    }
}

TEST(Widget, DisabledHiddenOrUntouchableButtonIgnoresTouches) {
    struct Case {
        const char* name;
        void (*setUp)(ui::Layout* panel, ui::Button* button);
    };
    const Case cases[] = {
        {"button disabled", [](ui::Layout*, ui::Button* b) { b->setEnabled(false); }},
        {"button hidden", [](ui::Layout*, ui::Button* b) { b->setVisible(false); }},
        {"button not touch-enabled", [](ui::Layout*, ui::Button* b) { b->setTouchEnabled(false); }},
        {"panel disabled", [](ui::Layout* p, ui::Button*) { p->setEnabled(false); }},
        {"panel hidden", [](ui::Layout* p, ui::Button*) { p->setVisible(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lqtest::TestStage stage;
        ui::Layout* panel = ui::Layout::create();
        panel->setContentSize(Size(640, 1136));
        stage.add(panel);
        ui::Button* button = makeButton(panel);
        Events events;
        events.watch(button, "b");
        // The change comes after the listeners are in place, so an empty list means the touch was
        // refused and not that nobody listened.
        c.setUp(panel, button);
        // The tap reports true even for a hidden or disabled button, so the result does not tell
        // whether the button took the touch; the list does.
        EXPECT_TRUE(stage.tap("ButtonTest"));
        EXPECT_TRUE(events.list.empty());
        EXPECT_FALSE(button->isHighlighted());
    }
}

TEST(Widget, DisabledButtonLetsTheTouchThroughToTheNodeBelow) {
    lqtest::TestStage stage;
    Node* below = stage.add(Node::create());
    int belowBegan = 0;
    auto* listener = EventListenerTouchOneByOne::create();
    // The listener takes every touch without looking at its position, so the plain node below
    // needs no size.
    listener->onTouchBegan = [&](Touch*, Event*) {
        ++belowBegan;
        return true;
    };
    // Scene graph priority offers a touch to the node drawn on top first. The node below is
    // therefore added before the button.
    Director::getInstance().getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, below);
    ui::Button* button = makeButton(stage.scene());
    button->setEnabled(false);
    stage.tapAt(Vec2(100, 100));
    EXPECT_EQ(belowBegan, 1);
    EXPECT_FALSE(button->isBright());
}

TEST(Widget, SwallowingWidgetKeepsTheTouchFromTheNodeBelow) {
    struct Case {
        bool swallow;
        Calls calls;
    };
    // Without swallowing, the button still hears each phase first. Its click comes before
    // "below.ended" because it is sent as part of the button's own handling of the end. A plain
    // tap has no "moved".
    const Case cases[] = {
        {true, {"b.began", "b.ended", "b.click"}},
        {false, {"b.began", "below.began", "b.ended", "b.click", "below.ended"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.swallow ? "swallows" : "lets through");
        lqtest::TestStage stage;
        Events events;
        Node* below = stage.add(Node::create());
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [&](Touch*, Event*) {
            events.list.push_back("below.began");
            return true;
        };
        listener->onTouchEnded = [&](Touch*, Event*) { events.list.push_back("below.ended"); };
        Director::getInstance().getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, below);
        ui::Button* button = makeButton(stage.scene());
        button->setSwallowTouches(c.swallow);
        events.watch(button, "b");
        stage.tapAt(Vec2(100, 100));
        EXPECT_EQ(events.list, c.calls);
    }
}

TEST(Widget, TouchOutsideTheButtonIsNotTaken) {
    lqtest::TestStage stage;
    ui::Button* button = makeButton(stage.scene());
    Events events;
    events.watch(button, "b");
    // Each point lies one unit beyond one edge: left 50, right 150, bottom 75, top 125.
    for (const Vec2& p : {Vec2(49, 100), Vec2(151, 100), Vec2(100, 74), Vec2(100, 126)}) stage.tapAt(p);
    EXPECT_TRUE(events.list.empty());
    stage.tapAt(Vec2(50, 75));  // the corner counts
    EXPECT_EQ(events.list, (Calls{"b.began", "b.ended", "b.click"}));
}

TEST(Widget, HandlerMayRemoveItsOwnWidget) {
    lqtest::TestStage stage;
    ui::Button* button = makeButton(stage.scene());
    int clicks = 0;
    // The click is sent from inside the button's own touch handling, so the button must outlive
    // this call although its parent has just let go of it.
    button->addClickEventListener([&](Ref* sender) {
        ++clicks;
        static_cast<Node*>(sender)->removeFromParent();  // the last reference goes here
    });
    stage.tapAt(Vec2(100, 100));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(stage.find("ButtonTest"), nullptr);
    stage.frames(1);
}

TEST(Widget, ButtonSizeFollowsItsPictureUntilNineSliceIsOn) {
    lqtest::TestStage stage;
    // The frame is cut from the built-in white texture, so the test needs no image file; its
    // rectangle makes the picture 40 × 20.
    SpriteFrameCache::getInstance().addSpriteFrame(
        SpriteFrame::createWithTexture(TextureCache::getInstance().getWhiteTexture(), Rect(0, 0, 40, 20)), "box.png");
    ui::Button* button = makeButton(stage.scene());  // asks for 100 × 50
    button->loadTextures("box.png", "", "", ui::TextureResType::PLIST);
    EXPECT_EQ(button->getContentSize(), Size(40, 20));
    button->setScale9Enabled(true);  // the size asked for comes back
    EXPECT_EQ(button->getContentSize(), Size(100, 50));
    EXPECT_EQ(button->getRendererNormal()->getContentSize(), Size(100, 50));

    // Without a pressed picture the normal one zooms while pressed.
    button->setPressedActionEnabled(true);
    stage.touchBegin(Vec2(100, 100));
    EXPECT_FLOAT_EQ(button->getRendererNormal()->getScale(), 1.1f);
    stage.touchEnd();
    EXPECT_FLOAT_EQ(button->getRendererNormal()->getScale(), 1.0f);
    // The frame cache is shared by the whole process, so "box.png" would otherwise still be there
    // for later tests.
    SpriteFrameCache::getInstance().removeSpriteFrames();
}
