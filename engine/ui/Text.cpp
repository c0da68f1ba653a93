// Text widget sizing around its label.
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/render/Label.h"

namespace engine {
namespace ui {
namespace {
// Keeps a text widget's size and its label's dimensions in step, in one of two directions. With
// content adaption on, the label is laid out in _textAreaSize and labelChanged passes its measured
// size on to the widget; with it off, onSizeChanged gives the widget's size to the label as the
// area to wrap in. Either way a size change ends in onSizeChanged, which centres the label. The
// label is made in init, so the text and font setters need init to have succeeded.
TextHAlignment hAlignmentOf(int value) {
    switch (value) {
        case 1:
            return TextHAlignment::CENTER;
        case 2:
            return TextHAlignment::RIGHT;
        default:
            return TextHAlignment::LEFT;
    }
}
// Any value other than 1 or 2, negative ones included, means TOP.
TextVAlignment vAlignmentOf(int value) {
    switch (value) {
        case 1:
            return TextVAlignment::CENTER;
        case 2:
            return TextVAlignment::BOTTOM;
        default:
            return TextVAlignment::TOP;
    }
}
}  // namespace

Text* Text::create() { return createAutoreleased<Text>(); }

Text* Text::create(const std::string& text, const std::string& fontFile, float fontSize) {
    Text* widget = create();
    if (!widget) return nullptr;
    widget->setFontName(fontFile);
    widget->setFontSize(fontSize);
    widget->setString(text);
    return widget;
}

bool Text::init() {
    if (!Widget::init()) return false;
    _label = Label::create();
    _label->setAnchorPoint(Vec2(0.5f, 0.5f));
    addProtectedChild(_label, -1);
    // Naming Widget skips the override below, which would also set the label's dimensions.
    Widget::ignoreContentAdaptWithSize(true);
    return true;
}

void Text::setString(const std::string& text) {
    _label->setString(text);
    labelChanged();
}
const std::string& Text::getString() const { return _label->getString(); }
int Text::getStringLength() const { return _label->getStringLength(); }

void Text::setFontName(const std::string& fontFile) {
    _label->setFontFile(fontFile);
    labelChanged();
}
const std::string& Text::getFontName() const { return _label->getFontFile(); }

void Text::setFontSize(float size) {
    _label->setFontSize(size);
    labelChanged();
}
float Text::getFontSize() const { return _label->getFontSize(); }

void Text::setTextColor(const Color4B& color) { _label->setTextColor(color); }
const Color4B& Text::getTextColor() const { return _label->getTextColor(); }

void Text::setTextHorizontalAlignment(int alignment) { _label->setHorizontalAlignment(hAlignmentOf(alignment)); }
void Text::setTextVerticalAlignment(int alignment) { _label->setVerticalAlignment(vAlignmentOf(alignment)); }

void Text::setTextAreaSize(const Size& size) {
    _textAreaSize = size;
    // With adaption off the label's dimensions follow the widget's size, so the area is only
    // stored until adaption is turned on.
    if (isIgnoreContentAdaptWithSize()) _label->setDimensions(size.width, size.height);
    labelChanged();
}

void Text::setLineHeight(float height) {
    _label->setLineHeight(height);
    labelChanged();
}

void Text::enableOutline(const Color4B& color, int outlineSize) {
    _label->enableOutline(color, outlineSize);
    labelChanged();
}
void Text::enableShadow(const Color4B& color, const Size& offset) { _label->enableShadow(color, offset); }
void Text::disableEffect() {
    _label->disableEffect();
    labelChanged();
}

Size Text::getAutoRenderSize() const {
    // Measure at the current width with a free height, then put the dimensions back.
    const Size dimensions = _label->getDimensions();
    // The label itself is changed for the measurement, although the method is const. A label of
    // 200 × 50 is measured at 200 × 0 and then set to 200 × 50 again, so dimensions must be a
    // copy.
    _label->setDimensions(dimensions.width, 0);
    const Size needed = _label->getContentSize();
    _label->setDimensions(dimensions.width, dimensions.height);
    return needed;
}

Size Text::getVirtualRendererSize() const { return _label ? _label->getContentSize() : Size(); }

void Text::ignoreContentAdaptWithSize(bool ignore) {
    if (_label) {
        const Size area = ignore ? _textAreaSize : getCustomSize();
        // Must come before the call to Widget, which reads the label's resulting size through
        // getVirtualRendererSize.
        _label->setDimensions(area.width, area.height);
    }
    Widget::ignoreContentAdaptWithSize(ignore);
}

void Text::onSizeChanged() {
    Widget::onSizeChanged();
    // The size may be set before init has made the label.
    if (!_label) return;
    if (!isIgnoreContentAdaptWithSize()) {
        const Size& dims = _label->getDimensions();
        if (dims != _contentSize) _label->setDimensions(_contentSize.width, _contentSize.height);
    }
    // The label's anchor is its middle, so this centres it.
    _label->setPosition(_contentSize.width / 2, _contentSize.height / 2);
}

// With adaption off Widget disregards the measured size and applies the size that was set.
void Text::labelChanged() { updateContentSizeWithTextureSize(_label->getContentSize()); }

}  // namespace ui
}  // namespace engine
