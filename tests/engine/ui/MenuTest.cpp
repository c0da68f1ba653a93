// Menus: an item's call-back runs on a tap; disabled items and menus stay quiet.
#include <gtest/gtest.h>

#include "engine/render/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "tests/support/TestStage.h"

using namespace engine;

namespace {
// A 100 × 100 item anchored at its bottom-left corner, in a menu placed at (200, 200).
struct MenuStage {
    lqtest::TestStage stage;
    int calls = 0;
    ui::Menu* menu = nullptr;
    ui::MenuItemSprite* item = nullptr;
    // The call-back keeps a pointer to this object, so a MenuStage has to stay where it was built.
    // Only the normal picture is given a size, and the item takes its own size from it; the other
    // two are empty nodes, told apart by their visibility alone.
    MenuStage() {
        Node* normal = Node::create();
        normal->setContentSize(Size(100, 100));
        item = ui::MenuItemSprite::create(normal, Node::create(), Node::create(), [this](Ref*) { ++calls; });
        // With this anchor the item covers 200 to 300 on both axes: (250, 250) is its middle and
        // (350, 250) lies 50 beyond its right edge.
        item->setAnchorPoint(Vec2(0, 0));
        menu = ui::Menu::createWithItem(item);
        menu->setName("event_Door");
        menu->setPosition(Vec2(200, 200));
        stage.add(menu);
    }
};
}  // namespace

TEST(Menu, ItemCallBackRunsOnlyForATapOnAnEnabledItem) {
    // setUp runs before the touch begins; end is where the finger moves and then lifts. A plain
    // function pointer is enough because the lambdas capture nothing.
    struct Case {
        const char* name;
        void (*setUp)(MenuStage&);
        Vec2 end;
        int calls;
    };
    const Case cases[] = {
        {"tap", [](MenuStage&) {}, Vec2(250, 250), 1},
        {"finger slides off", [](MenuStage&) {}, Vec2(350, 250), 0},
        {"item disabled", [](MenuStage& m) { m.item->setEnabled(false); }, Vec2(250, 250), 0},
        {"menu disabled", [](MenuStage& m) { m.menu->setEnabled(false); }, Vec2(250, 250), 0},
        {"menu hidden", [](MenuStage& m) { m.menu->setVisible(false); }, Vec2(250, 250), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so a disabled or hidden menu and the call count don't carry
        // over.
        MenuStage m;
        c.setUp(m);
        m.stage.touchBegin(Vec2(250, 250));
        m.stage.touchMove(c.end);
        m.stage.touchEnd();
        EXPECT_EQ(m.calls, c.calls);
        // Holds for each case, including the finger that slid off: no item may stay in its pressed
        // state once the touch is over.
        EXPECT_FALSE(m.item->isSelected());
    }
}

TEST(Menu, ItemShowsThePictureOfItsState) {
    MenuStage m;
    Node* normal = m.item->getNormalImage();
    Node* selected = m.item->getSelectedImage();
    Node* disabled = m.item->getDisabledImage();
    EXPECT_EQ(m.item->getContentSize(), Size(100, 100));
    // The selected picture shows while the finger is down, before any lift, and replaces the
    // normal one rather than lying over it.
    m.stage.touchBegin(Vec2(250, 250));
    EXPECT_TRUE(selected->isVisible());
    EXPECT_FALSE(normal->isVisible());
    m.stage.touchEnd();
    EXPECT_TRUE(normal->isVisible());
    m.item->setEnabled(false);
    EXPECT_TRUE(disabled->isVisible());
    EXPECT_FALSE(normal->isVisible());
}
