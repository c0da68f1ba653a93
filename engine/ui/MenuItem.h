// Menu items: a tappable area with a call-back, and one shown by sprites per state.
#pragma once

#include <functional>

#include "engine/scene/Node.h"

namespace engine {
namespace ui {

// The tappable area is the item's content rectangle. A menu selects the item while a finger is
// on it and activates it (runs the call-back) when the finger is lifted on it.
class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    static MenuItem* create();
    static MenuItem* create(Callback callback);  // picture-less: give it a content size
    bool init() override;

    void setCallback(Callback callback) { _callback = std::move(callback); }
    virtual void activate();  // runs the call-back when enabled
    virtual void selected() { _selected = true; }
    virtual void unselected() { _selected = false; }
    bool isSelected() const { return _selected; }
    virtual void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

    Rect rect() const;  // in the parent's space
    bool containsWorldPoint(const Vec2& worldPoint) const;

private:
    Callback _callback;
    bool _selected = false;
    bool _enabled = true;
};

// Shows its normal sprite, its selected sprite while selected and its disabled sprite while
// disabled (the normal one stands in for a missing one). The sprites become children placed at
// the item's origin; the item takes the normal sprite's size.
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled = nullptr);
    static MenuItemSprite* create(Node* normal, Node* selected, Callback callback);
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, Callback callback);
    bool init() override;

    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return _normal; }
    Node* getSelectedImage() const { return _selectedImage; }
    Node* getDisabledImage() const { return _disabled; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

private:
    void replaceImage(Node*& slot, Node* image);
    void updateImagesVisibility();

    Node* _normal = nullptr;  // children
    Node* _selectedImage = nullptr;
    Node* _disabled = nullptr;
};

}  // namespace ui
}  // namespace engine
