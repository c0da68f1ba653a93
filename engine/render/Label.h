// Text from a TrueType (or TrueType collection) font file: colour, alignment, fixed dimensions or
// none, line height, outline and shadow, and per-letter access for letter-by-letter display.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/render/TextLayout.h"
#include "engine/scene/Node.h"

namespace engine {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

// The label's letters are Sprite children, one per code point of the string other than line feeds
// and carriage returns, each where its letter is drawn (anchor at its centre). The label draws
// through them, so a letter's own opacity, colour, scale and visibility are what the player sees.
// The picture of the letters is made once per change of text or style, never per frame.
//
// Layout: lines break at "\n"; with a width in the dimensions they also wrap at that width (between
// any two letters of Japanese or Chinese, at spaces in other text). Without dimensions the
// content size is the measured text; with them it is the dimensions (a height of 0 means the
// measured height) and the text is aligned inside. A font that does not open leaves a label that
// still has its letters (empty, zero-sized) and draws nothing.
class Label : public Node {
public:
    static Label* create();
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size(0, 0), TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);
    bool init() override;
    bool initWithTTF(const std::string& text, const std::string& fontFile, float fontSize, const Size& dimensions,
                     TextHAlignment hAlignment, TextVAlignment vAlignment);
    ~Label() override;

    // --- text and font
    void setString(const std::string& text);  // UTF-8
    const std::string& getString() const { return _text; }
    void setFontFile(const std::string& fontFile);  // resolved through FileUtils
    const std::string& getFontFile() const { return _fontFile; }
    void setFontSize(float size);  // pixels of the font's em, one per point
    float getFontSize() const { return _fontSize; }
    bool isFontLoaded() const;

    // --- style
    void setTextColor(const Color4B& color);  // the letters' own colour; the node colour tints it
    const Color4B& getTextColor() const { return _textColor; }
    void enableOutline(const Color4B& color, int outlineSize);  // pixels; 0 or less turns it off
    void enableShadow(const Color4B& color = Color4B(0, 0, 0, 128), const Size& offset = Size(2, -2));  // points, y up
    void disableEffect();  // neither outline nor shadow
    int getOutlineSize() const { return _outlineSize; }

    // --- layout
    void setLineHeight(float height);  // points between line tops; 0 or less: the font's
    float getLineHeight() const;
    void setDimensions(float width, float height);  // 0 × 0: none
    const Size& getDimensions() const { return _dimensions; }
    void setWidth(float width) { setDimensions(width, _dimensions.height); }
    void setAlignment(TextHAlignment hAlignment);
    void setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);
    void setHorizontalAlignment(TextHAlignment hAlignment) { setAlignment(hAlignment, _vAlignment); }
    void setVerticalAlignment(TextVAlignment vAlignment) { setAlignment(_hAlignment, vAlignment); }
    TextHAlignment getHorizontalAlignment() const { return _hAlignment; }
    TextVAlignment getVerticalAlignment() const { return _vAlignment; }
    int getStringNumLines() const { return _lineCount; }
    // The content size a label with these settings (a line height of 0: the font's) is given,
    // laid out by the very steps the label takes, without making its letters' picture.
    static Size layOut(const std::string& text, const std::string& fontFile, float fontSize, const Size& dimensions,
                       float lineHeight = 0.0f, int outlineSize = 0);

    // --- letters
    int getStringLength() const { return static_cast<int>(_letters.size()); }  // letters, not bytes
    Sprite* getLetter(int index) const;                                        // 0-based; null outside the range
    // Off in a program that draws nothing (the content checker builds every layout to read its
    // texts): labels still lay out their lines and take their size, but make neither the
    // letters' picture nor the letters. On by default.
    static void setMakingLetters(bool on) { _makingLetters = on; }

private:
    // Where the lines lie in the label, as measured.
    struct Box {
        float lineHeight = 0.0f;
        float widest = 0.0f;     // the widest line, pixels
        float textWidth = 0.0f;  // with the outline
        float textTop = 0.0f;    // y of the text's top in the label
    };
    void updateContent();
    std::vector<TextLine> wrapLines(TTF_Font* font, const std::u32string& codes) const;
    Box measure(const std::vector<TextLine>& lines);  // sets the content size
    void placeLetters(TTF_Font* font, const std::vector<TextLine>& lines, const Box& box);
    void addLetter(Sprite* letter);
    void clearLetters();

    static bool _makingLetters;

    std::string _text;
    std::string _fontFile;
    float _fontSize = 12.0f;
    Color4B _textColor = Color4B::WHITE;
    int _outlineSize = 0;
    Color4B _outlineColor = Color4B::BLACK;
    bool _shadowEnabled = false;
    Color4B _shadowColor = Color4B(0, 0, 0, 128);
    Size _shadowOffset = Size(2, -2);
    float _lineHeight = 0.0f;  // 0: the font's line skip
    Size _dimensions;
    TextHAlignment _hAlignment = TextHAlignment::LEFT;
    TextVAlignment _vAlignment = TextVAlignment::TOP;
    int _lineCount = 0;
    bool _initialised = false;      // no layout until init has set everything
    std::vector<Sprite*> _letters;  // retained; also children
};

}  // namespace engine
