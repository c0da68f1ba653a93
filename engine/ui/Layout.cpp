// The panel: background, clipping of touches, linear placement.
#include "engine/ui/Layout.h"

#include "engine/render/Renderer.h"
#include "engine/render/Scale9Sprite.h"

namespace engine {
namespace ui {
namespace {
// Draws a panel and places its child widgets in a column or a row. Changes to the children, the
// size or the layout type set _doLayoutDirty, and the next visit() or forceDoLayout() does the
// placing once for all of them. visit() then fills the colour, pushes a clip if wanted and lets
// Widget::visit() draw the rest. The background picture is one sprite, made when first needed,
// reused for later pictures and refitted when the panel's size, the picture or the nine-slice
// switch changes.
constexpr int BACKGROUND_Z = -100;  // under every child a layout file can give
}  // namespace

Layout* Layout::create() { return createAutoreleased<Layout>(); }

bool Layout::init() {
    if (!Widget::init()) return false;
    setAnchorPoint(Vec2(0, 0));
    return true;
}

// --- background

void Layout::setBackGroundImage(const std::string& name, TextureResType type) {
    if (name.empty()) {
        removeBackGroundImage();
        return;
    }
    _backGroundImageName = name;
    _backGroundImageType = type;
    if (!_backGroundImage) {
        _backGroundImage = Scale9Sprite::create();
        addProtectedChild(_backGroundImage, BACKGROUND_Z);
    }
    loadPicture(_backGroundImage, name, type);
    _backGroundImage->setCapInsets(_backGroundCapInsets);
    updateBackGroundImageSize();
}

void Layout::removeBackGroundImage() {
    // The qualified call goes past the removeChild() overrides here and in ListView, which are
    // meant for placed children and would ask for a new placement.
    if (_backGroundImage) Node::removeChild(_backGroundImage, true);
    _backGroundImage = nullptr;
    _backGroundImageName.clear();
}

void Layout::setBackGroundImageScale9Enabled(bool enabled) {
    _backGroundScale9 = enabled;
    updateBackGroundImageSize();
}

void Layout::setBackGroundImageCapInsets(const Rect& capInsets) {
    _backGroundCapInsets = capInsets;
    if (_backGroundImage) _backGroundImage->setCapInsets(capInsets);
}

void Layout::setBackGroundImageColor(const Color3B& color) {
    // The colour is not stored, so it needs a picture to be present; cap insets, in contrast, are
    // kept for a later picture.
    if (_backGroundImage) _backGroundImage->setColor(color);
}

void Layout::setBackGroundImageOpacity(std::uint8_t opacity) {
    if (_backGroundImage) _backGroundImage->setOpacity(opacity);
}

void Layout::updateBackGroundImageSize() {
    if (!_backGroundImage) return;
    _backGroundImage->setScale9Enabled(_backGroundScale9);
    _backGroundImage->setAnchorPoint(Vec2(0.5f, 0.5f));
    _backGroundImage->setPosition(_contentSize.width / 2, _contentSize.height / 2);
    _backGroundImage->setContentSize(_backGroundScale9 ? _contentSize : _backGroundImage->getOriginalSize());
}

void Layout::onSizeChanged() {
    Widget::onSizeChanged();
    updateBackGroundImageSize();
    // Column and row both measure from the panel's top edge, so a new height moves the children.
    _doLayoutDirty = true;
}

// --- children and placement

void Layout::addChild(Node* child, int localZOrder) {
    Widget::addChild(child, localZOrder);
    _doLayoutDirty = true;
}

void Layout::removeChild(Node* child, bool cleanup) {
    Widget::removeChild(child, cleanup);
    _doLayoutDirty = true;
}

void Layout::setLayoutType(Type type) {
    _layoutType = type;
    _doLayoutDirty = true;
}

void Layout::forceDoLayout() {
    doLayout();
    // Cleared after doLayout(), so a request raised while the children are being placed is dropped
    // too.
    _doLayoutDirty = false;
}

void Layout::doLayout() {
    if (_layoutType == Type::ABSOLUTE) return;
    sortAllChildren();
    float cursor = _layoutType == Type::VERTICAL ? _contentSize.height : 0.0f;
    for (Node* node : getChildren()) {
        auto* child = dynamic_cast<Widget*>(node);
        if (!child) continue;
        const Margin& m = child->getLayoutMargin();
        const Size size(child->getContentSize().width * child->getScaleX(),
                        child->getContentSize().height * child->getScaleY());
        const Vec2 anchor = child->getAnchorPoint();
        if (_layoutType == Type::VERTICAL) {
            // With a panel 100 high and a first child 20 high, margins 5 above and 3 below, bottom
            // is 75 and the next child starts from 72. An anchor of 0.5 puts the child's position
            // at y 85.
            const float bottom = cursor - m.top - size.height;
            child->setPosition(m.left + anchor.x * size.width, bottom + anchor.y * size.height);
            cursor = bottom - m.bottom;
        } else {
            const float left = cursor + m.left;
            child->setPosition(left + anchor.x * size.width,
                               _contentSize.height - m.top - size.height + anchor.y * size.height);
            // A child 30 wide with margins 4 and 6 starts at 4 and moves the cursor from 0 to 40.
            cursor = left + size.width + m.right;
        }
    }
}

// --- drawing

void Layout::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    // Comes before the visibility test, so a hidden panel that is visited gets its children placed
    // as well.
    if (_doLayoutDirty) forceDoLayout();
    // The colour goes under every child, those of negative z and the background picture too.
    if (!_visible) return;
    renderer.reach(this);
    // The panel's own transform serves the colour and the clip; Widget::visit() below takes the
    // parent's transform, as this method does.
    const AffineTransform transform = parentTransform.concat(getNodeToParentTransform());
    drawBackGroundColor(renderer, transform);
    if (!_clippingEnabled) {
        Widget::visit(renderer, parentTransform);
        return;
    }
    renderer.pushClip(transform, Rect(0, 0, _contentSize.width, _contentSize.height));
    Widget::visit(renderer, parentTransform);
    renderer.popClip();
}

void Layout::drawBackGroundColor(Renderer& renderer, const AffineTransform& transform) {
    if (_colorType != BackGroundColorType::SOLID) return;
    // Multiplied before dividing to keep precision: an opacity of 128 under a displayed opacity of
    // 128 gives 16384 / 255, cut to 64.
    const auto alpha = static_cast<std::uint8_t>(_backGroundColorOpacity * getDisplayedOpacity() / 255);
    const Color3B shown = getDisplayedColor();
    const Color4B color(static_cast<std::uint8_t>(_backGroundColor.r * shown.r / 255),
                        static_cast<std::uint8_t>(_backGroundColor.g * shown.g / 255),
                        static_cast<std::uint8_t>(_backGroundColor.b * shown.b / 255), alpha);
    renderer.fillRect(transform, Rect(0, 0, _contentSize.width, _contentSize.height), color);
}

}  // namespace ui
}  // namespace engine
