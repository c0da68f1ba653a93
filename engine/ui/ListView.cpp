// List view: item placement and selection.
#include "engine/ui/ListView.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {
namespace ui {

// Keeps an ordered vector of items beside the inner container's children and turns it into
// positions. Adding, removing or changing margin, gravity, direction or size runs doLayout() at
// once, which drops items that left the container, sizes the container to the total length and
// then places the items one after another. Touches on the list itself and those passed up from
// child widgets feed the same three selection steps: began, moved and ended. ScrollView handles
// each touch first, so the selection sees the current drag state.
ListView* ListView::create() { return createAutoreleased<ListView>(); }

bool ListView::init() {
    if (!ScrollView::init()) return false;
    setDirection(Direction::VERTICAL);
    return true;
}

ListView::~ListView() {
    // Gives back the reference that insertCustomItem() took for each item still in the list.
    for (Widget* item : _items) item->release();
}

// --- items

void ListView::pushBackCustomItem(Widget* item) { insertCustomItem(item, static_cast<int>(_items.size())); }

void ListView::insertCustomItem(Widget* item, int index) {
    LQ_ASSERT(item && "insertCustomItem() needs a widget");
    // A widget that already has a parent is refused, so an item cannot be entered twice or taken
    // from another container.
    if (!item || item->getParent()) return;
    if (index < 0 || index > static_cast<int>(_items.size())) index = static_cast<int>(_items.size());
    // The list holds its own reference, so pointers in _items stay valid even if the item is
    // removed from the inner container directly.
    item->retain();
    _items.insert(_items.begin() + index, item);
    ScrollView::addChild(item, item->getLocalZOrder());
    forceDoLayout();
}

void ListView::addChild(Node* child, int localZOrder) {
    auto* widget = dynamic_cast<Widget*>(child);
    // Plain nodes and widgets that already have a parent do not become items; ScrollView deals
    // with them.
    if (!widget || widget->getParent()) {
        ScrollView::addChild(child, localZOrder);
        return;
    }
    widget->setLocalZOrder(localZOrder);
    pushBackCustomItem(widget);
}

void ListView::eraseItem(Widget* item) {
    auto it = std::find(_items.begin(), _items.end(), item);
    if (it == _items.end()) return;
    const int index = static_cast<int>(it - _items.begin());
    _items.erase(it);
    // The selection follows its item, not its number: with index 3 selected, erasing item 1 makes
    // it 2, and erasing item 3 makes it -1.
    if (_curSelectedIndex == index) _curSelectedIndex = -1;
    if (_curSelectedIndex > index) --_curSelectedIndex;
    // This may be the last reference, so a caller that uses the item afterwards must hold one of
    // its own.
    item->release();
}

void ListView::removeItem(int index) {
    Widget* item = getItem(index);
    if (!item) return;
    RefPtr<Widget> keep(item);
    eraseItem(item);
    // Goes straight to ScrollView, since the list's own removeChild() would search for the item
    // again and lay out a second time.
    ScrollView::removeChild(item, true);
    forceDoLayout();
}

void ListView::removeLastItem() { removeItem(static_cast<int>(_items.size()) - 1); }

void ListView::removeAllItems() {
    std::vector<Widget*> items;
    // _items is already empty while the children are being removed, so a layout or query set off
    // by a removal finds no half-removed items.
    items.swap(_items);
    _curSelectedIndex = -1;
    for (Widget* item : items) {
        ScrollView::removeChild(item, true);
        item->release();
    }
    // Takes out the children that were never items, such as plain nodes.
    ScrollView::removeAllChildren();
    forceDoLayout();
}

void ListView::removeChild(Node* child, bool cleanup) {
    // Keeps the child alive after eraseItem() gives up the list's reference, because the pointer
    // is still passed on.
    RefPtr<Node> keep(child);
    if (auto* widget = dynamic_cast<Widget*>(child)) eraseItem(widget);
    ScrollView::removeChild(child, cleanup);
    forceDoLayout();
}

void ListView::removeAllChildren() { removeAllItems(); }

Widget* ListView::getItem(int index) const {
    if (index < 0 || index >= static_cast<int>(_items.size())) return nullptr;
    return _items[static_cast<std::size_t>(index)];
}

int ListView::getIndex(const Widget* item) const {
    auto it = std::find(_items.begin(), _items.end(), item);
    return it == _items.end() ? -1 : static_cast<int>(it - _items.begin());
}

void ListView::setItemsMargin(float margin) {
    _itemsMargin = margin;
    forceDoLayout();
}

void ListView::setGravity(Gravity gravity) {
    _gravity = gravity;
    forceDoLayout();
}

void ListView::setListDirection(Direction direction) {
    setDirection(direction == Direction::HORIZONTAL ? Direction::HORIZONTAL : Direction::VERTICAL);
    forceDoLayout();
}

void ListView::onSizeChanged() {
    ScrollView::onSizeChanged();
    forceDoLayout();
}

void ListView::doLayout() {
    // An item taken out of the inner container behind the list's back is no longer an item.
    Layout* inner = getInnerContainer();
    if (!inner) return;
    // Runs backwards so that erasing an item does not shift those still to be checked.
    for (std::size_t i = _items.size(); i-- > 0;) {
        if (_items[i]->getParent() != inner) eraseItem(_items[i]);
    }
    const bool horizontal = getDirection() == Direction::HORIZONTAL;
    float total = 0.0f;
    for (const Widget* item : _items) {
        total += horizontal ? item->getBoundingBox().size.width : item->getBoundingBox().size.height;
    }
    // Three items of 40 with a margin of 10 make 140. The test also keeps the unsigned size() - 1
    // from wrapping round on an empty list.
    if (_items.size() > 1) total += _itemsMargin * static_cast<float>(_items.size() - 1);
    const Size view = getContentSize();
    setInnerContainerSize(horizontal ? Size(total, view.height) : Size(view.width, total));

    // Read back because the container may be longer than asked for. In a vertical view 200 high,
    // three items of 40 with a margin of 10 ask for 140 but get 200, and their lower edges land at
    // 160, 110 and 60.
    const Size innerSize = getInnerContainerSize();
    float cursor = horizontal ? 0.0f : innerSize.height;  // the left edge, or the top edge, of the next item
    for (Widget* item : _items) {
        const Size size = item->getBoundingBox().size;
        const Vec2 anchor = item->getAnchorPoint();
        const Vec2 anchorOffset(anchor.x * size.width, anchor.y * size.height);
        Vec2 corner;  // lower-left
        if (horizontal) {
            corner.x = cursor;
            cursor += size.width + _itemsMargin;
            switch (_gravity) {
                case Gravity::BOTTOM:
                    corner.y = 0;
                    break;
                case Gravity::CENTER_VERTICAL:
                    corner.y = (innerSize.height - size.height) / 2;
                    break;
                default:
                    corner.y = innerSize.height - size.height;
                    break;
            }
        } else {
            corner.y = cursor - size.height;
            cursor = corner.y - _itemsMargin;
            switch (_gravity) {
                case Gravity::RIGHT:
                    corner.x = innerSize.width - size.width;
                    break;
                case Gravity::CENTER_HORIZONTAL:
                    corner.x = (innerSize.width - size.width) / 2;
                    break;
                default:
                    corner.x = 0;
                    break;
            }
        }
        item->setPosition(corner + anchorOffset);
    }
}

// --- selection

void ListView::setCurSelectedIndex(int index) {
    // Sets the index without calling the listener.
    _curSelectedIndex = (index >= 0 && index < static_cast<int>(_items.size())) ? index : -1;
}

Widget* ListView::itemContaining(Node* node) const {
    // Climbs from the touched widget to the nearest ancestor that is an item, so a button inside
    // an item selects that item. Reaching the list first means the touch belongs to no item.
    for (Node* n = node; n; n = n->getParent()) {
        if (n == this) return nullptr;
        if (auto* w = dynamic_cast<Widget*>(n); w && getIndex(w) >= 0) return w;
    }
    return nullptr;
}

Widget* ListView::itemAt(const Vec2& worldPoint) const {
    // Where items overlap, the one earlier in the list wins, whatever the drawing order.
    for (Widget* item : _items) {
        if (item->isVisible() && item->hitTest(worldPoint)) return item;
    }
    return nullptr;
}

void ListView::selectionBegan(Touch* touch, Widget* item) {
    if (_selectionTouch == touch) return;  // the same touch through a non-swallowing item
    // A new touch takes over from an earlier one, which then can no longer end the selection. If
    // it hits no item, the selected index stays as it was.
    _selectionTouch = nullptr;
    if (!item) return;
    _selectionTouch = touch;
    _selectionDragged = false;
    // Set before the event goes out, so the listener can read the new index from the list.
    _curSelectedIndex = getIndex(item);
    dispatchListEvent(EventType::ON_SELECTED_ITEM_START);
}

void ListView::selectionMoved(Touch* touch) {
    // Once set, the flag stays until the next selection begins, so a drag still counts after
    // ScrollView has finished it.
    if (touch == _selectionTouch && isDragging()) _selectionDragged = true;
}

void ListView::selectionEnded(Touch* touch, bool ended) {
    if (touch != _selectionTouch) return;
    _selectionTouch = nullptr;
    // Looked up afresh by index: if the selected item was removed during the touch, the index is
    // -1, the item is null and no event follows.
    Widget* item = getItem(_curSelectedIndex);
    if (ended && !_selectionDragged && item && item->hitTest(touch->getLocation())) {
        dispatchListEvent(EventType::ON_SELECTED_ITEM_END);
    }
}

void ListView::dispatchListEvent(EventType type) {
    if (!_listCallback) return;
    // The listener may release the list or replace the callback while it runs, so both the list
    // and a copy of the callback are held for the call.
    RefPtr<ListView> keep(this);
    ListViewCallback callback = _listCallback;
    callback(this, type);
}

bool ListView::onTouchBegan(Touch* touch, Event* event) {
    const bool hit = ScrollView::onTouchBegan(touch, event);
    if (hit) selectionBegan(touch, itemAt(touch->getLocation()));
    return hit;
}

void ListView::onTouchMoved(Touch* touch, Event* event) {
    ScrollView::onTouchMoved(touch, event);
    selectionMoved(touch);
}

void ListView::onTouchEnded(Touch* touch, Event* event) {
    // Handlers run by ScrollView may drop the last outside reference, and selectionEnded() still
    // needs the list's members.
    RefPtr<ListView> keep(this);
    ScrollView::onTouchEnded(touch, event);
    selectionEnded(touch, true);
}

void ListView::onTouchCancelled(Touch* touch, Event* event) {
    RefPtr<ListView> keep(this);
    ScrollView::onTouchCancelled(touch, event);
    selectionEnded(touch, false);
}

void ListView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    RefPtr<ListView> keep(this);
    ScrollView::interceptTouchEvent(type, sender, touch);
    // ScrollView has the event by now; a list that does not take touches only leaves its selection
    // alone.
    if (!isTouchEnabled() || !isTouchable()) return;
    switch (type) {
        case TouchEventType::BEGAN:
            selectionBegan(touch, itemContaining(sender));
            break;
        case TouchEventType::MOVED:
            selectionMoved(touch);
            break;
        case TouchEventType::ENDED:
            selectionEnded(touch, true);
            break;
        case TouchEventType::CANCELED:
            selectionEnded(touch, false);
            break;
    }
}

}  // namespace ui
}  // namespace engine
