// Edit box: focus, text entry from the host, letter limits and the delegate calls.
#include "engine/ui/EditBox.h"

#include <SDL.h>

#include "engine/base/Utf.h"
#include "engine/render/Label.h"
#include "engine/render/Scale9Sprite.h"

namespace engine {
namespace ui {
namespace {
// Lets one box at a time hold the keyboard focus and edits its text from the host's input events.
// openKeyboard() sets the shared _focused pointer, adds a listener for touches elsewhere and
// starts text input; endEditing() undoes all three, then tells the delegate. The static handlers
// act on whichever box is focused. Text, typed or set, passes through changeText(), which applies
// the limits and refreshes the labels.
constexpr float PADDING = 8.0f;                   // points from the box's left edge to the text
constexpr int OUTSIDE_TOUCH_PRIORITY = -1000;     // before every widget, to see touches elsewhere
const char* const PASSWORD_DOT = "\xE2\x97\x8F";  // U+25CF

// The hook lives in a function-local static, built on first use, and is returned by reference so
// that setTextInputHooks() can replace it. The default leaves SDL alone unless its video part is
// running.
std::function<void()>& startHook() {
    static std::function<void()> hook = [] {
        if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
    };
    return hook;
}

std::function<void()>& stopHook() {
    static std::function<void()> hook = [] {
        if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
    };
    return hook;
}

// The first `letters` code points of text.
std::string firstLetters(const std::string& text, std::size_t letters) {
    // Cutting in UTF-32 counts code points and cannot split a multi-byte letter; a two-byte letter
    // uses up one of the limit, not two.
    const std::u32string all = utf::utf8ToUtf32(text);
    if (all.size() <= letters) return text;
    return utf::utf32ToUtf8(all.substr(0, letters));
}

std::string withoutLineBreaks(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c != '\n' && c != '\r') out += c;
    }
    return out;
}
}  // namespace

EditBox* EditBox::_focused = nullptr;

EditBox* EditBox::create() { return createAutoreleased<EditBox>(); }

EditBox* EditBox::create(const Size& size, Scale9Sprite* background) {
    EditBox* box = create();
    if (!box) return nullptr;
    box->setContentSize(size);
    box->setBackground(background);
    return box;
}

bool EditBox::init() {
    if (!Widget::init()) return false;
    _textLabel = Label::create();
    _placeholderLabel = Label::create();
    _placeholderLabel->setTextColor(Color4B(Color3B::GRAY, 255));
    for (Label* label : {_textLabel, _placeholderLabel}) {
        label->setAnchorPoint(Vec2(0, 0.5f));
        label->setAlignment(TextHAlignment::LEFT, TextVAlignment::CENTER);
        addProtectedChild(label, -1);
    }
    setTouchEnabled(true);
    refreshLabels();
    return true;
}

EditBox::~EditBox() {
    if (_focused == this) {
        // Going away without telling the delegate, which may be going away too.
        _focused = nullptr;
        // A hook may have been set to an empty function, and calling that would throw, hence the
        // test before each call.
        if (stopHook()) stopHook()();
    }
    dropOutsideListener();
}

void EditBox::dropOutsideListener() {
    if (!_outsideListener) return;
    // The release matches the retain in openKeyboard(); clearing the pointer afterwards makes a
    // second call harmless.
    getEventDispatcher()->removeEventListener(_outsideListener);
    _outsideListener->release();
    _outsideListener = nullptr;
}

void EditBox::onTouchEnded(Touch* touch, Event* event) {
    if (!isTouchDown()) return;
    RefPtr<EditBox> keep(this);
    // Worked out before Widget handles the end of the touch, since that handling may change the
    // highlight this depends on.
    const bool tapped = isHighlighted() && hitTest(touch->getLocation()) && isTouchable();
    Widget::onTouchEnded(touch, event);
    if (tapped) openKeyboard();
}

// --- text

void EditBox::setText(const std::string& text) { changeText(text, false); }

void EditBox::changeText(const std::string& text, bool notify) {
    // Line breaks go before the cut so they do not use up the limit: in a single-line box with a
    // limit of 4, "ab\ncd" becomes "abcd". Every mode except ANY counts as single-line here.
    std::string cut = _inputMode == InputMode::ANY ? text : withoutLineBreaks(text);
    if (_maxLength > 0) cut = firstLetters(cut, static_cast<std::size_t>(_maxLength));
    // Typing into a full box ends here, so the delegate hears only of real changes.
    if (cut == _text) return;
    _text = cut;
    refreshLabels();
    if (notify && _delegate) _delegate->editBoxTextChanged(this, _text);
}

void EditBox::setPlaceHolder(const std::string& text) {
    _placeHolder = text;
    refreshLabels();
}

void EditBox::setMaxLength(int letters) {
    _maxLength = letters;
    // Running the present text through changeText() again trims it to the new limit at once,
    // without telling the delegate. Raising the limit later does not bring the lost letters back.
    changeText(_text, false);
}

void EditBox::setInputMode(InputMode mode) {
    _inputMode = mode;
    changeText(_text, false);
}

void EditBox::setInputFlag(InputFlag flag) {
    _inputFlag = flag;
    refreshLabels();
}

void EditBox::refreshLabels() {
    if (!_textLabel) return;
    if (_inputFlag == InputFlag::PASSWORD) {
        std::string dots;
        // One dot per code point, so the byte length of the letters does not show. Only the label
        // is masked; _text keeps the real letters.
        for (std::size_t i = utf::codePointCount(_text); i > 0; --i) dots += PASSWORD_DOT;
        _textLabel->setString(dots);
    } else {
        _textLabel->setString(_text);
    }
    _placeholderLabel->setString(_placeHolder);
    // The placeholder shows exactly when the text is empty, whether or not the box has the focus.
    _textLabel->setVisible(!_text.empty());
    _placeholderLabel->setVisible(_text.empty());
}

// --- look

void EditBox::setFont(const std::string& fontFile, float size) {
    setFontName(fontFile);
    setFontSize(size);
}
void EditBox::setFontName(const std::string& fontFile) { _textLabel->setFontFile(fontFile); }
void EditBox::setFontSize(float size) { _textLabel->setFontSize(size); }
void EditBox::setFontColor(const Color3B& color) { setFontColor(Color4B(color, 255)); }
void EditBox::setFontColor(const Color4B& color) { _textLabel->setTextColor(color); }
void EditBox::setPlaceholderFont(const std::string& fontFile, float size) {
    setPlaceholderFontName(fontFile);
    setPlaceholderFontSize(size);
}
void EditBox::setPlaceholderFontName(const std::string& fontFile) { _placeholderLabel->setFontFile(fontFile); }
void EditBox::setPlaceholderFontSize(float size) { _placeholderLabel->setFontSize(size); }
void EditBox::setPlaceholderFontColor(const Color3B& color) { setPlaceholderFontColor(Color4B(color, 255)); }
void EditBox::setPlaceholderFontColor(const Color4B& color) { _placeholderLabel->setTextColor(color); }

void EditBox::setBackground(Scale9Sprite* background) {
    if (background == _background) return;
    if (_background) Node::removeChild(_background, true);
    _background = background;
    if (_background) {
        if (_background->getParent()) _background->removeFromParent();
        addProtectedChild(_background, -2);
    }
    onSizeChanged();
}

void EditBox::onSizeChanged() {
    Widget::onSizeChanged();
    const float midY = _contentSize.height / 2;
    // A box narrower than both paddings would give a negative width: 10 points less 16 is -6,
    // which becomes 0.
    const float width = std::max(0.0f, _contentSize.width - 2 * PADDING);
    for (Label* label : {_textLabel, _placeholderLabel}) {
        // A size change can arrive before init() has made the labels.
        if (!label) continue;
        label->setPosition(PADDING, midY);
        label->setDimensions(width, _contentSize.height);
    }
    if (_background) {
        _background->setAnchorPoint(Vec2(0.5f, 0.5f));
        _background->setPosition(_contentSize.width / 2, midY);
        _background->setContentSize(_contentSize);
    }
}

// --- editing

void EditBox::openKeyboard() {
    if (_focused == this || !isEnabled()) return;
    RefPtr<EditBox> keep(this);
    // The previous box ends its editing first, so its delegate hears the end before this one's
    // hears the beginning.
    if (_focused) _focused->endEditing(EditBoxDelegate::EditBoxEndAction::UNKNOWN);
    _focused = this;
    // A fresh listener each time: the last one may still sit in a dispatch that is running.
    _outsideListener = EventListenerTouchOneByOne::create();
    _outsideListener->retain();
    // Nothing is captured: the box is looked up through _focused when the touch arrives, so the
    // listener holds no pointer to a box that may be gone.
    _outsideListener->onTouchBegan = [](Touch* touch, Event*) {
        if (_focused && !_focused->hitTest(touch->getLocation())) endEditingOfFocused();
        return false;  // only watching: the touch goes on to whatever is there
    };
    getEventDispatcher()->addEventListenerWithFixedPriority(_outsideListener, OUTSIDE_TOUCH_PRIORITY);
    if (startHook()) startHook()();
    // The delegate is told last, with focus, listener and text input all in place, so it can call
    // closeKeyboard() from here.
    if (_delegate) _delegate->editBoxEditingDidBegin(this);
}

void EditBox::closeKeyboard() { endEditing(EditBoxDelegate::EditBoxEndAction::UNKNOWN); }

void EditBox::endEditing(EditBoxDelegate::EditBoxEndAction action) {
    // Callers need not check for focus: a box without it does nothing here, and its delegate hears
    // nothing.
    if (_focused != this) return;
    RefPtr<EditBox> keep(this);
    // Focus is given up before the delegate is called, so a closeKeyboard() from inside that call
    // returns at once instead of ending the editing twice.
    _focused = nullptr;
    dropOutsideListener();
    if (stopHook()) stopHook()();
    if (_delegate) _delegate->editBoxEditingDidEndWithAction(this, action);
}

void EditBox::handleTextInput(const std::string& utf8) {
    EditBox* box = _focused;
    if (!box || utf8.empty()) return;
    RefPtr<EditBox> keep(box);
    // There is no cursor: typed text is added at the end, then limited like any other, and the
    // delegate is told.
    box->changeText(box->_text + utf8, true);
}

void EditBox::handleBackspace() {
    EditBox* box = _focused;
    if (!box || box->_text.empty()) return;
    RefPtr<EditBox> keep(box);
    std::string text = box->_text;
    // Back over UTF-8 continuation bytes to the start of the last letter.
    std::size_t end = text.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    // For "aé", bytes 61 C3 A9, the loop steps back from A9 to C3 at index 1, and erasing from
    // there leaves "a".
    text.erase(end);
    box->changeText(text, true);
}

void EditBox::handleReturn() {
    EditBox* box = _focused;
    if (!box) return;
    RefPtr<EditBox> keep(box);
    box->endEditing(EditBoxDelegate::EditBoxEndAction::RETURN);
    // The delegate is read again because the end-of-editing call may have replaced or cleared it.
    if (box->_delegate) box->_delegate->editBoxReturn(box);
}

void EditBox::endEditingOfFocused() {
    if (_focused) _focused->endEditing(EditBoxDelegate::EditBoxEndAction::UNKNOWN);
}

// Both hooks are replaced for every box; an empty function turns that step off.
void EditBox::setTextInputHooks(std::function<void()> start, std::function<void()> stop) {
    startHook() = std::move(start);
    stopHook() = std::move(stop);
}

void EditBox::setEnabled(bool enabled) {
    Widget::setEnabled(enabled);
    // The box is disabled first, so a delegate that tries to reopen the keyboard from the end call
    // is refused.
    if (!enabled) endEditing(EditBoxDelegate::EditBoxEndAction::UNKNOWN);
}

void EditBox::onExit() {
    // Ending the editing here keeps the focus and the outside-touch listener from outlasting the
    // box's time on the stage.
    endEditing(EditBoxDelegate::EditBoxEndAction::UNKNOWN);
    Widget::onExit();
}

}  // namespace ui
}  // namespace engine
