// A scroll view whose children are items laid out in a column (or a row) with a margin between.
#pragma once

#include <functional>
#include <vector>

#include "engine/ui/ScrollView.h"

namespace engine {
namespace ui {

// Items are placed as soon as they are added or removed; after an item changes its own size,
// call forceDoLayout() (drawing does it too). The inner container is as long as the items
// and margins together, and never shorter than the view; the first item is at the top (or the
// left). Widgets added with addChild() become items as well.
//
// Selection: a touch that begins on an item selects it (ON_SELECTED_ITEM_START); lifting the
// finger on that item without having dragged the list ends the selection (ON_SELECTED_ITEM_END).
// A touch that turned into a drag, or ended off the item, gives no ON_SELECTED_ITEM_END.
class ListView : public ScrollView {
public:
    enum class Gravity { LEFT, RIGHT, CENTER_HORIZONTAL, TOP, BOTTOM, CENTER_VERTICAL };
    enum class EventType { ON_SELECTED_ITEM_START, ON_SELECTED_ITEM_END };
    using ListViewCallback = std::function<void(Ref* sender, EventType type)>;

    static ListView* create();
    bool init() override;

    // --- items
    void pushBackCustomItem(Widget* item);
    void insertCustomItem(Widget* item, int index);  // out of range: at the end
    void removeItem(int index);
    void removeLastItem();
    void removeAllItems();
    Widget* getItem(int index) const;  // null outside the range
    const std::vector<Widget*>& getItems() const { return _items; }
    int getIndex(const Widget* item) const;  // -1 when not an item

    void setItemsMargin(float margin);  // points between two items
    float getItemsMargin() const { return _itemsMargin; }
    // Across the list: LEFT, RIGHT or CENTER_HORIZONTAL for a vertical list, TOP, BOTTOM or
    // CENTER_VERTICAL for a horizontal one; the others mean LEFT (or TOP).
    void setGravity(Gravity gravity);
    Gravity getGravity() const { return _gravity; }
    // VERTICAL (the default) or HORIZONTAL; other directions count as VERTICAL.
    void setListDirection(Direction direction);

    // --- selection
    void addEventListener(ListViewCallback callback) { _listCallback = std::move(callback); }
    int getCurSelectedIndex() const { return _curSelectedIndex; }  // -1: none
    void setCurSelectedIndex(int index);

    // --- children are items
    using ScrollView::addChild;
    void addChild(Node* child, int localZOrder) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildren() override;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;

    ~ListView() override;

protected:
    void doLayout() override;
    void onSizeChanged() override;

private:
    Widget* itemContaining(Node* node) const;  // the item that is node or holds it
    Widget* itemAt(const Vec2& worldPoint) const;
    void selectionBegan(Touch* touch, Widget* item);
    void selectionMoved(Touch* touch);
    void selectionEnded(Touch* touch, bool ended);
    void dispatchListEvent(EventType type);
    void eraseItem(Widget* item);

    std::vector<Widget*> _items;  // retained, in order
    float _itemsMargin = 0.0f;
    Gravity _gravity = Gravity::LEFT;
    int _curSelectedIndex = -1;
    ListViewCallback _listCallback;
    const Touch* _selectionTouch = nullptr;  // the touch that selected; compared only
    bool _selectionDragged = false;
};

}  // namespace ui
}  // namespace engine
