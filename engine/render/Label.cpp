// Text labels: layout, the letters' picture and the letter sprites.
#include "engine/render/Label.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/Utf.h"
#include "engine/render/FontCache.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {

// Both enableOutline and layOut clamp to this limit, so a size worked out by layOut agrees with
// that of a label given the same outline.
constexpr int MAX_OUTLINE = 32;     // pixels
// A row is closed once the next cell would pass this width; a single cell wider than it still gets
// a row of its own.
constexpr int ATLAS_WIDTH = 2048;   // pixels per row of the letters' picture

// One letter's picture: shadow, then outline, then the letter, composed with straight alpha.
struct Cell {
    int width = 0;
    int height = 0;
    // Shadow and outline may reach left of or above the letter, so its mask can start inside the
    // cell; placeLetters subtracts this offset again when it positions the sprite.
    int originX = 0;  // where the letter's own mask starts inside the cell
    int originY = 0;
    // Rows run from the top, four bytes a pixel; it stays empty for a letter without a mask, such
    // as a space.
    std::vector<std::uint8_t> rgba;
};

// Draws one colour through a mask over what the cell already holds, so calls must go from back to
// front. Pixels falling outside the cell are dropped. White at alpha 128 through a full mask onto
// an empty pixel stores white with alpha 128: the empty pixel's black has no weight and does not
// darken the edge.
void blendMask(Cell& cell, const GlyphMask& mask, int atX, int atY, const Color4B& color) {
    for (int y = 0; y < mask.height; ++y) {
        const int cy = atY + y;
        if (cy < 0 || cy >= cell.height) continue;
        for (int x = 0; x < mask.width; ++x) {
            const int cx = atX + x;
            if (cx < 0 || cx >= cell.width) continue;
            const float sa = mask.alpha[static_cast<std::size_t>(y) * mask.width + x] / 255.0f * (color.a / 255.0f);
            // Beyond saving work, this keeps oa above zero, and the colours below are divided by
            // it.
            if (sa <= 0.0f) continue;
            std::uint8_t* d = &cell.rgba[(static_cast<std::size_t>(cy) * cell.width + cx) * 4];
            const float da = d[3] / 255.0f;
            const float oa = sa + da * (1.0f - sa);
            const std::uint8_t src[3] = {color.r, color.g, color.b};
            for (int k = 0; k < 3; ++k) {
                // Each colour is weighted by its own alpha and divided by the combined one,
                // because the cell stores straight and not premultiplied colour.
                const float c = (src[k] * sa + d[k] * da * (1.0f - sa)) / oa;
                d[k] = static_cast<std::uint8_t>(std::clamp(c + 0.5f, 0.0f, 255.0f));
            }
            d[3] = static_cast<std::uint8_t>(std::clamp(oa * 255.0f + 0.5f, 0.0f, 255.0f));
        }
    }
}

}  // namespace

// One switch for all labels, read when a label rebuilds its content; changing it leaves letters
// already made as they are.
bool Label::_makingLetters = true;

Label* Label::create() { return createAutoreleased<Label>(); }

// The label is returned even if its font does not open, as the result of initWithTTF is not passed
// on; isFontLoaded tells. It comes autoreleased, so a caller keeping it must retain it or give it
// a parent.
Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    auto* label = new Label();
    label->initWithTTF(text, fontFile, fontSize, dimensions, hAlignment, vAlignment);
    label->autorelease();
    return label;
}

// The flag has to be set before updateContent, which otherwise returns at once and leaves the
// label without a layout.
bool Label::init() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    _initialised = true;
    updateContent();
    return true;
}

// Fields are filled directly and not through the setters, so there is one layout, made by init.
// False means that the font did not open; the label is still initialised and has its empty
// letters.
bool Label::initWithTTF(const std::string& text, const std::string& fontFile, float fontSize, const Size& dimensions,
                        TextHAlignment hAlignment, TextVAlignment vAlignment) {
    _text = text;
    _fontFile = fontFile;
    _fontSize = fontSize;
    _dimensions = dimensions;
    _hAlignment = hAlignment;
    _vAlignment = vAlignment;
    init();
    return isFontLoaded();
}

// Gives back only the reference that addLetter took for the label itself.
Label::~Label() {
    for (Sprite* letter : _letters) letter->release();
}

// A changed text replaces every letter sprite: an opacity or scale set on a letter is lost, and a
// pointer from getLetter no longer belongs to the label. The same text leaves the letters
// untouched.
void Label::setString(const std::string& text) {
    if (text == _text) return;
    _text = text;
    updateContent();
}

void Label::setFontFile(const std::string& fontFile) {
    if (fontFile == _fontFile) return;
    _fontFile = fontFile;
    updateContent();
}

void Label::setFontSize(float size) {
    if (size == _fontSize) return;
    _fontSize = size;
    updateContent();
}

// The colour is painted into the letters' picture, so changing it costs a full rebuild; tinting
// through the node colour does not go through here.
void Label::setTextColor(const Color4B& color) {
    if (color == _textColor) return;
    _textColor = color;
    updateContent();
}

// An outline also changes the layout: it narrows the wrap width and enlarges the measured size.
// There is no check for equal values, so each call rebuilds.
void Label::enableOutline(const Color4B& color, int outlineSize) {
    _outlineColor = color;
    _outlineSize = std::clamp(outlineSize, 0, MAX_OUTLINE);
    updateContent();
}

// The shadow never enters the measured size, so it may reach outside the content box.
void Label::enableShadow(const Color4B& color, const Size& offset) {
    _shadowEnabled = true;
    _shadowColor = color;
    _shadowOffset = offset;
    updateContent();
}

// Only the switches are reset; the colours and the shadow offset keep their values.
void Label::disableEffect() {
    _outlineSize = 0;
    _shadowEnabled = false;
    updateContent();
}

void Label::setLineHeight(float height) {
    _lineHeight = std::max(0.0f, height);
    updateContent();
}

// Clamping comes before the comparison, so a negative width on a label that has none counts as no
// change.
void Label::setDimensions(float width, float height) {
    const Size dimensions(std::max(0.0f, width), std::max(0.0f, height));
    if (dimensions == _dimensions) return;
    _dimensions = dimensions;
    updateContent();
}

void Label::setAlignment(TextHAlignment hAlignment) { setAlignment(hAlignment, _vAlignment); }

void Label::setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment) {
    if (hAlignment == _hAlignment && vAlignment == _vAlignment) return;
    _hAlignment = hAlignment;
    _vAlignment = vAlignment;
    updateContent();
}

bool Label::isFontLoaded() const { return openLabelFont(_fontFile, _fontSize, 0) != nullptr; }

// With no height set and no font that opens, the result is 0.
float Label::getLineHeight() const {
    if (_lineHeight > 0) return _lineHeight;
    TTF_Font* font = openLabelFont(_fontFile, _fontSize, 0);
    return font ? static_cast<float>(TTF_FontLineSkip(font)) : 0.0f;
}

Sprite* Label::getLetter(int index) const {
    if (index < 0 || index >= static_cast<int>(_letters.size())) return nullptr;
    return _letters[static_cast<std::size_t>(index)];
}

// The node tree lets go of the letters first and the label's own references go last, so the
// pointers stay valid through the loops.
void Label::clearLetters() {
    // Letters are held as well as parented, so a letter someone removed is never a dangling pointer.
    // When the letters are all the children (as they are unless someone moved one), they go in
    // one pass: one by one, each removal would shift the rest.
    bool allChildren = getChildrenCount() == _letters.size();
    // Equal counts are not enough: with five letters, one taken out and one foreign child added,
    // there are still five children, and removing them all would take the foreign one too.
    for (std::size_t i = 0; allChildren && i < _letters.size(); ++i) allChildren = _letters[i]->getParent() == this;
    if (allChildren) {
        removeAllChildrenWithCleanup(true);
    } else {
        // Other children stay, and a letter moved to another parent stays there; the label merely
        // drops its own reference below.
        for (Sprite* letter : _letters) {
            if (letter->getParent() == this) removeChild(letter, true);
        }
    }
    for (Sprite* letter : _letters) letter->release();
    _letters.clear();
}

// The order of calls here is the order of getLetter's indices, so letters must be added in reading
// order.
void Label::addLetter(Sprite* letter) {
    addChild(letter);
    letter->retain();
    _letters.push_back(letter);
}

// A temporary label runs wrapLines and measure, the same steps as updateContent. Alignment is not
// asked for because it moves the text without changing the size. Without a font the result is the
// dimensions as given.
Size Label::layOut(const std::string& text, const std::string& fontFile, float fontSize, const Size& dimensions,
                   float lineHeight, int outlineSize) {
    auto* label = new Label();   // never initialised: it lays out here and places no letters
    label->_text = text;
    label->_fontFile = fontFile;
    label->_fontSize = fontSize;
    label->_dimensions = dimensions;
    label->_lineHeight = std::max(0.0f, lineHeight);
    label->_outlineSize = std::clamp(outlineSize, 0, MAX_OUTLINE);
    TTF_Font* font = fontFile.empty() ? nullptr : openLabelFont(fontFile, fontSize, 0);
    Size size = dimensions;
    if (font) {
        label->measure(label->wrapLines(font, utf::utf8ToUtf32(text)));
        size = label->getContentSize();
    }
    // The size has been copied out by now; this gives up the only reference to the temporary
    // label.
    label->release();
    return size;
}

// Wrap, measure, place: the lines from the font's advances, the label's size from their widths,
// then the letters' picture and the letter sprites where the letters are drawn.
void Label::updateContent() {
    // Setters used before init just store their values.
    if (!_initialised) return;
    // Old letters go before anything can return early, so none survive a font that fails to open
    // or letter making being off.
    clearLetters();
    const std::u32string codes = utf::utf8ToUtf32(_text);
    // An empty file name counts as having no font, and gives no warning below.
    TTF_Font* font = _fontFile.empty() ? nullptr : openLabelFont(_fontFile, _fontSize, 0);
    if (!font) {
        if (!_fontFile.empty()) warn("font \"%s\" is not found or does not open", _fontFile.c_str());
        // Still one (empty) letter per code point, so letter-by-letter display goes on.
        for (char32_t c : codes) {
            if (c != U'\n' && c != U'\r') addLetter(Sprite::create());
        }
        _lineCount = 0;
        setContentSize(_dimensions);
        return;
    }
    const std::vector<TextLine> lines = wrapLines(font, codes);
    _lineCount = static_cast<int>(lines.size());
    const Box box = measure(lines);
    if (_makingLetters) placeLetters(font, lines, box);
}

// The outline needs room on both sides: a width of 200 with an outline of 3 wraps at 194. The
// floor of 1 matters because 0 stands for no wrapping, so a width of 4 with that outline wraps at
// 1.
std::vector<TextLine> Label::wrapLines(TTF_Font* font, const std::u32string& codes) const {
    const float wrapWidth =
        _dimensions.width > 0 ? std::max(1.0f, _dimensions.width - 2.0f * static_cast<float>(_outlineSize)) : 0.0f;
    return wrapText(font, codes, wrapWidth);
}

// Heights run upwards from the label's bottom. Three lines of 20 with an outline of 2 are 64 high;
// in a label 100 high the text's top is at 100 for TOP, 82 for CENTER and 64 for BOTTOM. Text
// taller than the label sticks out, equally at both ends when centred.
Label::Box Label::measure(const std::vector<TextLine>& lines) {
    const float outline = static_cast<float>(_outlineSize);
    Box box;
    box.lineHeight = getLineHeight();
    box.textWidth = measureLines(lines, _outlineSize);
    box.widest = box.textWidth - 2.0f * outline;
    const float textHeight = lines.empty() ? 0.0f : static_cast<float>(lines.size()) * box.lineHeight + 2.0f * outline;
    const Size size(_dimensions.width > 0 ? _dimensions.width : std::ceil(box.textWidth),
                    _dimensions.height > 0 ? _dimensions.height : std::ceil(textHeight));
    setContentSize(size);
    box.textTop = size.height;
    if (_vAlignment == TextVAlignment::CENTER) box.textTop = size.height - (size.height - textHeight) / 2.0f;
    if (_vAlignment == TextVAlignment::BOTTOM) box.textTop = textHeight;
    return box;
}

// Works in two passes over the same lines: the first paints each distinct letter once and packs
// the cells into one picture, the second makes a sprite for every placed letter, so repeated
// letters share a cell.
void Label::placeLetters(TTF_Font* font, const std::vector<TextLine>& lines, const Box& box) {
    const int outline = _outlineSize;
    // If this font does not open, letters are drawn without an outline, though the measured size
    // still has room for it.
    TTF_Font* outlineFont = outline > 0 ? openLabelFont(_fontFile, _fontSize, outline) : nullptr;
    FontCache& fonts = FontCache::getInstance();

    // --- the letters' picture: one cell per distinct letter, in rows
    const bool shadow = _shadowEnabled && _shadowColor.a > 0;
    const int shadowX = shadow ? static_cast<int>(std::lround(_shadowOffset.width)) : 0;
    // The offset is given with y up while pixel rows run down, hence the sign: the default (2, -2)
    // becomes 2 right and 2 down.
    const int shadowY = shadow ? -static_cast<int>(std::lround(_shadowOffset.height)) : 0;  // pixels, y down
    std::map<char32_t, Cell> cells;
    for (const TextLine& line : lines) {
        for (const PlacedLetter& placed : line) {
            if (cells.count(placed.code)) continue;
            const GlyphMask& fill = fonts.getGlyph(font, placed.code);
            const GlyphMask* body = &fill;  // the shape the shadow copies
            int bodyX = 0;
            int bodyY = 0;
            if (outlineFont) {
                // The fill's mask is still used after this second lookup, so the cache must not
                // move masks it has handed out.
                body = &fonts.getGlyph(outlineFont, placed.code);
                bodyX = -outline;
                bodyY = -outline;
            }
            Cell cell;
            if (fill.width > 0 && fill.height > 0) {
                // The cell is the box around fill, body and shadow. For a fill 10 wide, a body 14
                // wide at -2 and a shadow 2 to the right, it runs from -2 to 14: 16 wide, with
                // originX 2.
                const int minX = std::min({0, bodyX, bodyX + shadowX});
                const int minY = std::min({0, bodyY, bodyY + shadowY});
                const int maxX = std::max({fill.width, bodyX + body->width, bodyX + body->width + shadowX});
                const int maxY = std::max({fill.height, bodyY + body->height, bodyY + body->height + shadowY});
                cell.width = maxX - minX;
                cell.height = maxY - minY;
                cell.originX = -minX;
                cell.originY = -minY;
                cell.rgba.assign(static_cast<std::size_t>(cell.width) * cell.height * 4, 0);
                if (shadow)
                    blendMask(cell, *body, cell.originX + bodyX + shadowX, cell.originY + bodyY + shadowY,
                              _shadowColor);
                if (outlineFont) blendMask(cell, *body, cell.originX + bodyX, cell.originY + bodyY, _outlineColor);
                blendMask(cell, fill, cell.originX, cell.originY, _textColor);
            }
            // Letters without pixels are recorded too, as 0 x 0 cells, so they are looked up once
            // and the packing below skips them.
            cells.emplace(placed.code, std::move(cell));
        }
    }
    // Shelf packing, one pixel apart so smooth sampling never bleeds a neighbour in.
    std::map<char32_t, Rect> cellRects;
    // Starting at 1, like the minimum height below, gives text made only of spaces a picture of
    // one pixel and not of none.
    int penX = 0, penY = 0, rowHeight = 0, atlasWidth = 1;
    for (auto& [code, cell] : cells) {
        if (cell.width == 0) continue;
        // Cells 1000, 1000 and 100 wide go to 0, 1001 and, as 2002 + 100 passes 2048, the next
        // row. The test for penX above 0 keeps an overwide cell from opening a new row when it is
        // already at the start of one.
        if (penX > 0 && penX + cell.width > ATLAS_WIDTH) {
            penX = 0;
            penY += rowHeight + 1;
            rowHeight = 0;
        }
        cellRects[code] = Rect(static_cast<float>(penX), static_cast<float>(penY), static_cast<float>(cell.width),
                               static_cast<float>(cell.height));
        penX += cell.width + 1;
        atlasWidth = std::max(atlasWidth, penX);
        rowHeight = std::max(rowHeight, cell.height);
    }
    const int atlasHeight = std::max(1, penY + rowHeight);
    std::vector<std::uint8_t> atlasPixels(static_cast<std::size_t>(atlasWidth) * atlasHeight * 4, 0);
    for (const auto& [code, rect] : cellRects) {
        const Cell& cell = cells[code];
        // Copied row by row, since a row of the whole picture is usually longer than a row of the
        // cell.
        for (int y = 0; y < cell.height; ++y) {
            std::copy_n(&cell.rgba[static_cast<std::size_t>(y) * cell.width * 4],
                        static_cast<std::size_t>(cell.width) * 4,
                        &atlasPixels[((static_cast<std::size_t>(rect.origin.y) + y) * atlasWidth +
                                      static_cast<std::size_t>(rect.origin.x)) *
                                     4]);
        }
    }
    Texture2D* atlas = Texture2D::createWithRgba(atlasPixels.data(), atlasWidth, atlasHeight);

    // --- the letter sprites, each centred on its cell where the letter is drawn
    const float boxWidth = _dimensions.width > 0 ? _dimensions.width - 2.0f * outline : box.widest;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const TextLine& line = lines[i];
        // In a box 194 wide, a line of 100 moves by 47 when centred and by 94 when right-aligned.
        // Without a set width the box is the widest line, so shorter lines are still aligned
        // against it.
        float shift = 0.0f;
        if (_hAlignment == TextHAlignment::CENTER) shift = (boxWidth - lineWidth(line)) / 2.0f;
        if (_hAlignment == TextHAlignment::RIGHT) shift = boxWidth - lineWidth(line);
        // Later lines lie lower, so their height is subtracted: with the top at 100, an outline of
        // 2 and lines of 20, they start at 98 and 78.
        const float lineTop = box.textTop - outline - static_cast<float>(i) * box.lineHeight;
        for (const PlacedLetter& placed : line) {
            const Cell& cell = cells[placed.code];
            const GlyphMask& fill = fonts.getGlyph(font, placed.code);
            Sprite* letter = nullptr;
            auto rect = cellRects.find(placed.code);
            if (atlas && rect != cellRects.end()) {
                letter = Sprite::createWithTexture(atlas, rect->second);
            } else {
                letter = Sprite::create();
                // Nothing to draw (a space): it still takes its advance on the line.
                letter->setContentSize(Size(placed.advance, box.lineHeight));
            }
            // Taking off originX puts the letter's own mask, and not the edge of its outline or
            // shadow, at the pen position.
            const float left =
                outline + shift + placed.x + static_cast<float>(fill.left) - static_cast<float>(cell.originX);
            // Y runs up here, so the cell starts originY above the line's top and the mask's first
            // row lands exactly on it.
            const float top = lineTop + static_cast<float>(cell.originY);
            const Size& size = letter->getContentSize();
            // The position is that of the sprite's centre, so half its size is added to the left
            // edge and taken from the top.
            letter->setPosition(left + size.width / 2.0f, top - size.height / 2.0f);
            addLetter(letter);
        }
    }
}

}  // namespace engine
