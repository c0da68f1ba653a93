// Menu touch handling.
#include "engine/ui/Menu.h"

#include "engine/ui/MenuItem.h"

namespace engine {
namespace ui {

// Follows one touch at a time across the menu's items and activates the item under it when it is
// lifted. onTouchBegan() claims the touch only if it lands on a usable item; moves then shift the
// highlight to whichever item is under the finger, or to none. setSelectedItem() pairs the
// selected() and unselected() calls, and _tracking marks that a touch is in progress.
Menu* Menu::create() { return createAutoreleased<Menu>(); }

Menu* Menu::createWithItem(MenuItem* item) {
    Menu* menu = create();
    if (menu && item) menu->addChild(item);
    return menu;
}

bool Menu::init() {
    if (!Node::init()) return false;
    _listener = EventListenerTouchOneByOne::create();
    // The menu keeps its own reference because setSwallowTouches() and the destructor use the
    // listener later.
    _listener->retain();
    _listener->setSwallowTouches(true);
    _listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    _listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    _listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    _listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(_listener, this);
    return true;
}

Menu::~Menu() {
    // The listener's callbacks hold a bare this, so it must leave the dispatcher before the menu
    // is gone.
    getEventDispatcher()->removeEventListener(_listener);
    _listener->release();
}

void Menu::setEnabled(bool enabled) { _enabled = enabled; }

void Menu::setSwallowTouches(bool swallow) { _listener->setSwallowTouches(swallow); }

MenuItem* Menu::itemForTouch(const Touch* touch) const {
    const Vec2 point = touch->getLocation();
    const auto& children = getChildren();
    // The topmost item first: the last in drawing order.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->isVisible() && item->isEnabled() && item->containsWorldPoint(point)) return item;
    }
    return nullptr;
}

void Menu::setSelectedItem(MenuItem* item) {
    if (item == _selectedItem) return;
    if (_selectedItem) _selectedItem->unselected();
    _selectedItem = item;
    if (_selectedItem) _selectedItem->selected();
}

bool Menu::onTouchBegan(Touch* touch, Event*) {
    if (_tracking || !_enabled || !isVisibleInScene()) return false;
    // itemForTouch() takes the children's order as drawing order, so they are sorted before the
    // search.
    sortAllChildren();
    MenuItem* item = itemForTouch(touch);
    if (!item) return false;
    _tracking = true;
    setSelectedItem(item);
    return true;
}

void Menu::onTouchMoved(Touch* touch, Event*) {
    if (_tracking) setSelectedItem(itemForTouch(touch));
}

void Menu::onTouchEnded(Touch* touch, Event*) {
    if (!_tracking) return;
    RefPtr<Menu> keep(this);
    _tracking = false;
    setSelectedItem(itemForTouch(touch));
    MenuItem* item = _selectedItem;
    setSelectedItem(nullptr);
    // Runs last, with tracking and highlight already cleared, because the item's action may remove
    // items or the menu itself; keep holds the menu until the end. A menu disabled during the
    // touch activates nothing.
    if (item && _enabled) item->activate();
}

void Menu::onTouchCancelled(Touch*, Event*) {
    _tracking = false;
    setSelectedItem(nullptr);
}

void Menu::removeChild(Node* child, bool cleanup) {
    // Forgets the item before it may be destroyed, so that a later setSelectedItem() does not call
    // unselected() on it.
    if (child && child == _selectedItem) _selectedItem = nullptr;
    Node::removeChild(child, cleanup);
}

void Menu::removeAllChildren() {
    _selectedItem = nullptr;
    Node::removeAllChildren();
}

void Menu::onExit() {
    // A menu leaving the scene in the middle of a touch drops it, so it can accept a new one when
    // it returns.
    _tracking = false;
    setSelectedItem(nullptr);
    Node::onExit();
}

}  // namespace ui
}  // namespace engine
