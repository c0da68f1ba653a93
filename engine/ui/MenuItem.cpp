// Menu items and their state pictures.
#include "engine/ui/MenuItem.h"

namespace engine {
namespace ui {

// Holds the state of a tappable item, runs its call-back, and keeps up to three picture nodes in
// step with that state. activate() does nothing for a disabled item or one without a call-back. In
// the sprite version a change of a picture, or of the selected or enabled flag, ends in
// updateImagesVisibility(), which alone decides which picture is shown.
MenuItem* MenuItem::create() { return createAutoreleased<MenuItem>(); }

MenuItem* MenuItem::create(Callback callback) {
    MenuItem* item = create();
    if (item) item->setCallback(std::move(callback));
    return item;
}

bool MenuItem::init() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return Node::init();
}

void MenuItem::activate() {
    if (!_enabled || !_callback) return;
    RefPtr<MenuItem> keep(this);  // the call-back may remove the item
    // The copy keeps the running function alive if the call-back sets another one on this item.
    Callback callback = _callback;
    callback(this);
}

Rect MenuItem::rect() const { return getBoundingBox(); }

bool MenuItem::containsWorldPoint(const Vec2& worldPoint) const {
    // Testing in the item's own space lets the hit area follow the item's rotation and scale.
    const Vec2 p = convertToNodeSpace(worldPoint);
    return Rect(0, 0, _contentSize.width, _contentSize.height).containsPoint(p);
}

// --- MenuItemSprite

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled) {
    return create(normal, selected, disabled, Callback());
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Callback callback) {
    return create(normal, selected, nullptr, std::move(callback));
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Callback callback) {
    auto* item = createAutoreleased<MenuItemSprite>();
    if (!item) return nullptr;
    item->setNormalImage(normal);
    item->setSelectedImage(selected);
    item->setDisabledImage(disabled);
    item->setCallback(std::move(callback));
    return item;
}

bool MenuItemSprite::init() { return MenuItem::init(); }

// The slot is a reference to the member, so the stored pointer changes along with the child; null
// just empties the slot.
void MenuItemSprite::replaceImage(Node*& slot, Node* image) {
    if (image == slot) return;
    if (slot) removeChild(slot, true);
    slot = image;
    if (!image) return;
    if (image->getParent()) image->removeFromParent();
    image->setAnchorPoint(Vec2(0, 0));
    image->setPosition(0, 0);
    addChild(image);
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(_normal, image);
    // Clearing the normal picture leaves the last size, and with it the tappable area, as it was.
    if (_normal) setContentSize(_normal->getContentSize());
    updateImagesVisibility();
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replaceImage(_selectedImage, image);
    updateImagesVisibility();
}

void MenuItemSprite::setDisabledImage(Node* image) {
    replaceImage(_disabled, image);
    updateImagesVisibility();
}

void MenuItemSprite::selected() {
    // The base goes first because updateImagesVisibility() reads the flag it sets.
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

// Disabled wins over selected: an item that is both shows its disabled picture, or the normal one
// if there is none, but not the selected one.
void MenuItemSprite::updateImagesVisibility() {
    Node* shown = _normal;
    if (!isEnabled() && _disabled) {
        shown = _disabled;
    } else if (isEnabled() && isSelected() && _selectedImage) {
        shown = _selectedImage;
    }
    for (Node* image : {_normal, _selectedImage, _disabled}) {
        if (image) image->setVisible(image == shown);
    }
}

}  // namespace ui
}  // namespace engine
