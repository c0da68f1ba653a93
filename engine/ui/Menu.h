// A menu: a node that holds menu items and sends them the taps.
#pragma once

#include "engine/input/EventDispatcher.h"
#include "engine/scene/Node.h"

namespace engine {
namespace ui {

class MenuItem;

// The menu claims (and swallows) a touch that begins on one of its visible, enabled items, while
// the menu itself is enabled and visible on stage. The item under the finger is selected as the
// finger moves; lifting it on an item activates that item. Unlike a widget, a menu sits at (0, 0)
// with anchor (0, 0) until placed, so its items' positions are where they appear.
class Menu : public Node {
public:
    static Menu* create();
    static Menu* createWithItem(MenuItem* item);
    bool init() override;
    ~Menu() override;

    void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    // On (the default): a touch the menu claimed reaches no listener below it.
    void setSwallowTouches(bool swallow);

    void onExit() override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildren() override;

private:
    bool onTouchBegan(Touch* touch, Event* event);
    void onTouchMoved(Touch* touch, Event* event);
    void onTouchEnded(Touch* touch, Event* event);
    void onTouchCancelled(Touch* touch, Event* event);
    MenuItem* itemForTouch(const Touch* touch) const;
    void setSelectedItem(MenuItem* item);

    EventListenerTouchOneByOne* _listener = nullptr;  // retained
    MenuItem* _selectedItem = nullptr;                // a child while set, not retained twice
    bool _enabled = true;
    bool _tracking = false;
};

}  // namespace ui
}  // namespace engine
