// Check box toggling and looks.
#include "engine/ui/CheckBox.h"

#include "engine/render/Scale9Sprite.h"

namespace engine {
namespace ui {

// Keeps five stacked pictures and shows at most two: one background and, while selected, one
// cross. Selection changes, picture loads and the press-state hooks all end in refreshLook(),
// which chooses from the selection, the press state and the names loaded. A tap flips the
// selection before Widget handles the touch, and the check box callback runs after that.
CheckBox* CheckBox::create() { return createAutoreleased<CheckBox>(); }

CheckBox* CheckBox::create(const std::string& background, const std::string& cross, TextureResType type) {
    CheckBox* box = create();
    if (!box) return nullptr;
    box->loadTextureBackGround(background, type);
    box->loadTextureFrontCross(cross, type);
    return box;
}

bool CheckBox::init() {
    if (!Widget::init()) return false;
    for (int i = 0; i < PART_COUNT; ++i) {
        _parts[i] = Scale9Sprite::create();
        _parts[i]->setScale9Enabled(false);
        // Both crosses sit at -1, above the three backgrounds at -2.
        addProtectedChild(_parts[i], i == CROSS || i == CROSS_DISABLED ? -1 : -2);
    }
    Widget::ignoreContentAdaptWithSize(true);
    setTouchEnabled(true);
    refreshLook();
    return true;
}

void CheckBox::setSelected(bool selected) {
    _selected = selected;
    refreshLook();
}

void CheckBox::onTouchEnded(Touch* touch, Event* event) {
    if (!isTouchDown()) return;
    // The handlers called below may drop the last outside reference to this box; the extra one
    // keeps the members valid until the end.
    RefPtr<CheckBox> keep(this);
    // Decide before the touch handler runs: it sees ENDED with the box already flipped.
    const Vec2 end = touch->getLocation();
    // A touch that slid off the box, or one on a box that can no longer be touched, does not count
    // as a tap.
    const bool tapped = isHighlighted() && hitTest(end) && isTouchable();
    if (tapped) setSelected(!_selected);
    Widget::onTouchEnded(touch, event);
    if (tapped && _checkBoxCallback) {
        // The call goes through a copy because the callback may replace _checkBoxCallback through
        // addEventListener() while it runs.
        CheckBoxCallback callback = _checkBoxCallback;
        // The selection is read again here, so if the touch handler called setSelected() the event
        // reports the state it left.
        callback(this, _selected ? EventType::SELECTED : EventType::UNSELECTED);
    }
}

// --- pictures

void CheckBox::load(Part part, const std::string& name, TextureResType type) {
    _names[part] = name;
    loadPicture(_parts[part], name, type);
    // The plain background alone gives the box its size; the other pictures are stretched to it.
    if (part == BACKGROUND) updateContentSizeWithTextureSize(getVirtualRendererSize());
    // Called directly because a new picture needs placing and stretching even when the box's size
    // stays the same.
    onSizeChanged();
    refreshLook();
}

void CheckBox::loadTextures(const std::string& background, const std::string& backgroundSelected,
                            const std::string& cross, const std::string& backgroundDisabled,
                            const std::string& crossDisabled, TextureResType type) {
    load(BACKGROUND, background, type);
    load(BACKGROUND_SELECTED, backgroundSelected, type);
    load(CROSS, cross, type);
    load(BACKGROUND_DISABLED, backgroundDisabled, type);
    load(CROSS_DISABLED, crossDisabled, type);
}

void CheckBox::loadTextureBackGround(const std::string& name, TextureResType type) { load(BACKGROUND, name, type); }
void CheckBox::loadTextureBackGroundSelected(const std::string& name, TextureResType type) {
    load(BACKGROUND_SELECTED, name, type);
}
void CheckBox::loadTextureFrontCross(const std::string& name, TextureResType type) { load(CROSS, name, type); }
void CheckBox::loadTextureBackGroundDisabled(const std::string& name, TextureResType type) {
    load(BACKGROUND_DISABLED, name, type);
}
void CheckBox::loadTextureFrontCrossDisabled(const std::string& name, TextureResType type) {
    load(CROSS_DISABLED, name, type);
}

Size CheckBox::getVirtualRendererSize() const {
    return (_parts[BACKGROUND] && !_names[BACKGROUND].empty()) ? _parts[BACKGROUND]->getOriginalSize() : Size();
}

void CheckBox::onSizeChanged() {
    Widget::onSizeChanged();
    for (Scale9Sprite* part : _parts) {
        if (!part) continue;
        part->setPosition(_contentSize.width / 2, _contentSize.height / 2);
        part->setContentSize(_contentSize);
    }
}

void CheckBox::refreshLook() {
    if (!_parts[BACKGROUND]) return;
    const auto has = [this](Part p) { return !_names[p].empty(); };
    const bool disabled = !isBright();
    // Missing disabled pictures fall back to the normal ones; the selected background to the plain one.
    Part background = BACKGROUND;
    // A disabled box never takes the selected background: without a disabled one it shows the
    // plain one, even when selected. An enabled box shows the selected background while pressed
    // too, before the tap has flipped it.
    if (disabled && has(BACKGROUND_DISABLED)) {
        background = BACKGROUND_DISABLED;
    } else if ((isHighlighted() || _selected) && has(BACKGROUND_SELECTED) && !disabled) {
        background = BACKGROUND_SELECTED;
    }
    const Part cross = disabled && has(CROSS_DISABLED) ? CROSS_DISABLED : CROSS;
    for (int i = 0; i < PART_COUNT; ++i) {
        // The cross depends on the selection alone, so pressing an unselected box does not show
        // it. A chosen part without a picture stays hidden.
        const bool shown = (i == background) || (i == cross && _selected);
        _parts[i]->setVisible(shown && has(static_cast<Part>(i)));
    }
}

}  // namespace ui
}  // namespace engine
