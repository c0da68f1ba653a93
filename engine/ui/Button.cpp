// Button pictures, press looks and title.
#include "engine/ui/Button.h"

#include "engine/render/Label.h"
#include "engine/render/Scale9Sprite.h"

namespace engine {
namespace ui {
namespace {
// Shows one of three overlapping pictures for the current press state, with a title drawn above
// them. Loading a picture records its name, offers the normal picture's size to the widget, lays
// the children out and picks the look again; the press-state hooks all end in show(). An empty
// name stands for a missing picture, and both the size and the look test the name rather than the
// sprite.
constexpr int PICTURE_Z = -2;
constexpr int TITLE_Z = -1;
constexpr float DEFAULT_TITLE_SIZE = 14.0f;  // points
}  // namespace

Button* Button::create() { return createAutoreleased<Button>(); }

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                       TextureResType type) {
    Button* button = create();
    if (button) button->loadTextures(normal, pressed, disabled, type);
    return button;
}

bool Button::init() {
    if (!Widget::init()) return false;
    _normal = Scale9Sprite::create();
    _pressed = Scale9Sprite::create();
    _disabled = Scale9Sprite::create();
    for (Scale9Sprite* sprite : {_normal, _pressed, _disabled}) {
        sprite->setScale9Enabled(false);
        addProtectedChild(sprite, PICTURE_Z);
    }
    _title = Label::create();
    _title->setAnchorPoint(Vec2(0.5f, 0.5f));
    _title->setFontSize(DEFAULT_TITLE_SIZE);
    _title->setAlignment(TextHAlignment::CENTER, TextVAlignment::CENTER);
    addProtectedChild(_title, TITLE_Z);
    ignoreContentAdaptWithSize(true);
    setTouchEnabled(true);
    // This comes last because the hooks it leads to need the sprites made above.
    refreshPressState();
    return true;
}

// --- pictures

void Button::loadInto(Scale9Sprite* sprite, std::string& nameField, const std::string& name, TextureResType type) {
    // The name is stored before anything else because getVirtualRendererSize() and show() decide
    // by it.
    nameField = name;
    loadPicture(sprite, name, type);
    sprite->setCapInsets(_capInsets);
    // Whichever picture was loaded, the size offered is that of the normal one, so a larger
    // pressed picture does not resize the button.
    updateContentSizeWithTextureSize(getVirtualRendererSize());
    layoutRenderers();
    refreshPressState();
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TextureResType type) {
    loadTextureNormal(normal, type);
    loadTexturePressed(pressed, type);
    loadTextureDisabled(disabled, type);
}

void Button::loadTextureNormal(const std::string& name, TextureResType type) {
    loadInto(_normal, _normalName, name, type);
}
void Button::loadTexturePressed(const std::string& name, TextureResType type) {
    loadInto(_pressed, _pressedName, name, type);
}
void Button::loadTextureDisabled(const std::string& name, TextureResType type) {
    loadInto(_disabled, _disabledName, name, type);
}

void Button::setScale9Enabled(bool enabled) {
    _scale9Enabled = enabled;
    for (Scale9Sprite* sprite : {_normal, _pressed, _disabled}) sprite->setScale9Enabled(enabled);
    // With nine-slice on, the size set by the caller stands and the pictures stretch to it;
    // switching it off goes back to the picture's size.
    ignoreContentAdaptWithSize(!enabled);
    layoutRenderers();
}

void Button::setCapInsets(const Rect& capInsets) {
    _capInsets = capInsets;
    for (Scale9Sprite* sprite : {_normal, _pressed, _disabled}) sprite->setCapInsets(capInsets);
}

Size Button::getVirtualRendererSize() const {
    return (_normal && !_normalName.empty()) ? _normal->getOriginalSize() : Size();
}

void Button::onSizeChanged() {
    Widget::onSizeChanged();
    layoutRenderers();
}

void Button::layoutRenderers() {
    // The sprites are created together in init(), so testing one covers all three; until then
    // there is nothing to lay out.
    if (!_normal) return;
    const Vec2 centre(_contentSize.width / 2, _contentSize.height / 2);
    for (Scale9Sprite* sprite : {_normal, _pressed, _disabled}) {
        sprite->setAnchorPoint(Vec2(0.5f, 0.5f));
        sprite->setPosition(centre);
        sprite->setContentSize(_contentSize);
    }
    _title->setPosition(centre);
}

// --- looks

void Button::show(Scale9Sprite* sprite, float scale) {
    if (!_normal) return;
    // A sprite without a name stays hidden even when it is the one asked for, so a button with no
    // pictures shows just its title.
    _normal->setVisible(sprite == _normal && !_normalName.empty());
    _pressed->setVisible(sprite == _pressed && !_pressedName.empty());
    _disabled->setVisible(sprite == _disabled && !_disabledName.empty());
    // All three go back to 1 first; otherwise a sprite zoomed by a press would keep that zoom the
    // next time it is shown.
    for (Scale9Sprite* s : {_normal, _pressed, _disabled}) s->setScale(1.0f);
    sprite->setScale(scale);
}

void Button::onPressStateChangedToNormal() { show(_normal, 1.0f); }

void Button::onPressStateChangedToPressed() {
    // With the default _zoomScale of 0.1 the picture is drawn at 1.1 times its size while pressed.
    // The title is not scaled.
    const float zoom = _pressedActionEnabled ? 1.0f + _zoomScale : 1.0f;
    if (_pressedName.empty()) {
        show(_normal, zoom);
    } else {
        show(_pressed, zoom);
    }
}

void Button::onPressStateChangedToDisabled() { show(_disabledName.empty() ? _normal : _disabled, 1.0f); }

// --- title

void Button::setTitleText(const std::string& text) { _title->setString(text); }
std::string Button::getTitleText() const { return _title->getString(); }
void Button::setTitleFontName(const std::string& fontFile) { _title->setFontFile(fontFile); }
std::string Button::getTitleFontName() const { return _title->getFontFile(); }
void Button::setTitleFontSize(float size) { _title->setFontSize(size); }
float Button::getTitleFontSize() const { return _title->getFontSize(); }
// Colours here carry no alpha, so setting one makes the title fully opaque.
void Button::setTitleColor(const Color3B& color) { _title->setTextColor(Color4B(color, 255)); }
Color3B Button::getTitleColor() const { return _title->getTextColor().rgb(); }

}  // namespace ui
}  // namespace engine
