// A text widget around a label; the label gives per-letter access.
#pragma once

#include <string>

#include "engine/ui/Widget.h"

namespace engine {

class Label;

namespace ui {

// With content adaption on (the default) the widget is as large as its text; with it off the
// set size is the text area and the text wraps inside it.
class Text : public Widget {
public:
    static Text* create();
    static Text* create(const std::string& text, const std::string& fontFile, float fontSize);
    bool init() override;

    void setString(const std::string& text);  // UTF-8
    const std::string& getString() const;
    int getStringLength() const;  // letters, not bytes
    void setFontName(const std::string& fontFile);
    const std::string& getFontName() const;
    void setFontSize(float size);  // points
    float getFontSize() const;
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const;
    void setTextHorizontalAlignment(int alignment);  // 0 left, 1 centre, 2 right
    void setTextVerticalAlignment(int alignment);    // 0 top, 1 centre, 2 bottom
    void setTextAreaSize(const Size& size);          // 0 × 0: none; a height of 0: as high as the text
    const Size& getTextAreaSize() const { return _textAreaSize; }
    void setLineHeight(float height);
    void enableOutline(const Color4B& color, int outlineSize);
    void enableShadow(const Color4B& color, const Size& offset);
    void disableEffect();

    // The size the text needs at the current width (or unwrapped, without one).
    Size getAutoRenderSize() const;
    Label* getVirtualRenderer() const { return _label; }

    void ignoreContentAdaptWithSize(bool ignore) override;

protected:
    void onSizeChanged() override;
    Size getVirtualRendererSize() const override;

private:
    void labelChanged();

    Label* _label = nullptr;  // a protected child
    Size _textAreaSize;
};

}  // namespace ui
}  // namespace engine
