// A one-box text entry. On a desktop the typed text comes from the host's text-input events.
#pragma once

#include <functional>
#include <string>

#include "engine/ui/Widget.h"

namespace engine {

class Label;
class Scale9Sprite;

namespace ui {

class EditBox;

// Told of the editing of a box; the box does not own it.
class EditBoxDelegate {
public:
    enum class EditBoxEndAction { UNKNOWN, TAB_TO_NEXT, TAB_TO_PREVIOUS, RETURN };
    virtual ~EditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(EditBox* editBox) { (void)editBox; }
    virtual void editBoxEditingDidEndWithAction(EditBox* editBox, EditBoxEndAction action) {
        (void)editBox, (void)action;
    }
    virtual void editBoxTextChanged(EditBox* editBox, const std::string& text) { (void)editBox, (void)text; }
    virtual void editBoxReturn(EditBox* editBox) = 0;
};

// A tap on the box gives it the focus (one box at a time) and starts text input; the delegate
// hears editBoxEditingDidBegin. While it has the focus, the host hands it what the player types
// through the static entry points below. Return ends the editing: editBoxEditingDidEndWithAction
// (RETURN), then editBoxReturn. A touch that begins outside the focused box, disabling it, or
// taking it off the stage ends the editing with UNKNOWN. Maximum length counts letters (code
// points), not bytes; a single-line box keeps no line breaks.
class EditBox : public Widget {
public:
    enum class InputMode { ANY, EMAIL_ADDRESS, NUMERIC, PHONE_NUMBER, URL, DECIMAL, SINGLE_LINE };
    enum class InputFlag {
        PASSWORD,
        SENSITIVE,
        INITIAL_CAPS_WORD,
        INITIAL_CAPS_SENTENCE,
        INITIAL_CAPS_ALL_CHARACTERS,
        LOWERCASE_ALL_CHARACTERS
    };

    static EditBox* create();
    static EditBox* create(const Size& size, Scale9Sprite* background);  // background may be null
    bool init() override;
    ~EditBox() override;

    // --- text
    void setText(const std::string& text);  // cut to the maximum length
    const std::string& getText() const { return _text; }
    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return _placeHolder; }
    void setMaxLength(int letters);  // 0 or less: no limit
    int getMaxLength() const { return _maxLength; }
    void setInputMode(InputMode mode);
    InputMode getInputMode() const { return _inputMode; }
    void setInputFlag(InputFlag flag);  // PASSWORD shows one dot per letter
    InputFlag getInputFlag() const { return _inputFlag; }

    // --- look
    void setFont(const std::string& fontFile, float size);
    void setFontName(const std::string& fontFile);
    void setFontSize(float size);
    void setFontColor(const Color3B& color);
    void setFontColor(const Color4B& color);
    void setPlaceholderFont(const std::string& fontFile, float size);
    void setPlaceholderFontName(const std::string& fontFile);
    void setPlaceholderFontSize(float size);
    void setPlaceholderFontColor(const Color3B& color);
    void setPlaceholderFontColor(const Color4B& color);
    void setBackground(Scale9Sprite* background);  // stretched over the box; null removes it
    Scale9Sprite* getBackground() const { return _background; }
    Label* getTextRenderer() const { return _textLabel; }
    Label* getPlaceholderRenderer() const { return _placeholderLabel; }

    void setDelegate(EditBoxDelegate* delegate) { _delegate = delegate; }
    EditBoxDelegate* getDelegate() const { return _delegate; }

    // --- editing
    void openKeyboard();   // takes the focus, as a tap does
    void closeKeyboard();  // ends the editing (UNKNOWN)
    bool isEditing() const { return _focused == this; }

    // --- entry points for the host's text-input events; each does nothing without a focused box
    static EditBox* getFocusedEditBox() { return _focused; }
    static void handleTextInput(const std::string& utf8);  // the letters typed (SDL_TEXTINPUT)
    static void handleBackspace();                         // deletes the last letter
    static void handleReturn();                            // ends the editing with RETURN
    static void endEditingOfFocused();                     // ends the editing with UNKNOWN
    // What starting and stopping text input does; by default SDL's, when SDL's video is running.
    static void setTextInputHooks(std::function<void()> start, std::function<void()> stop);

    void setEnabled(bool enabled) override;
    void onExit() override;
    void onTouchEnded(Touch* touch, Event* event) override;

protected:
    void onSizeChanged() override;

private:
    void changeText(const std::string& text, bool notify);
    void endEditing(EditBoxDelegate::EditBoxEndAction action);
    void refreshLabels();
    void dropOutsideListener();

    static EditBox* _focused;  // not retained: a box that goes away gives the focus up first

    std::string _text;
    std::string _placeHolder;
    int _maxLength = 0;
    InputMode _inputMode = InputMode::ANY;
    InputFlag _inputFlag = InputFlag::INITIAL_CAPS_ALL_CHARACTERS;
    EditBoxDelegate* _delegate = nullptr;
    Scale9Sprite* _background = nullptr;  // protected children
    Label* _textLabel = nullptr;
    Label* _placeholderLabel = nullptr;
    EventListenerTouchOneByOne* _outsideListener = nullptr;  // retained while focused
};

}  // namespace ui
}  // namespace engine
