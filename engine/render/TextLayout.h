// Where the letters of a text go: lines broken at line feeds and wrapped at a width, each letter
// at its pen position from the font's glyph advances and kerning. Labels place their letters by
// it, and whatever must know a text's width without drawing it (the content checker) measures
// through the same functions, so that both always agree.
#pragma once

#include <string>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace engine {

struct PlacedLetter {
    char32_t code = 0;
    float x = 0.0f;  // pen position on the line, pixels from its start
    float advance = 0.0f;
};
using TextLine = std::vector<PlacedLetter>;

// The lines of `codes` in `font`: a line feed breaks, a carriage return is nothing, and with a
// wrap width above 0 a line also breaks before the letter that would pass it (between any two
// letters of Japanese or Chinese, at spaces in other text, never before closing marks or after
// opening brackets). Empty text has no lines.
std::vector<TextLine> wrapText(TTF_Font* font, const std::u32string& codes, float wrapWidth);

// From the start of the line to the end of its last letter's advance.
float lineWidth(const TextLine& line);

// The width the lines take with an outline of `outline` pixels on each side.
float measureLines(const std::vector<TextLine>& lines, int outline);

// The width of the content of a label without dimensions that shows `text` (UTF-8) in the font
// file at that size and outline: the widest line's, rounded up. 0 when the font does not open.
float measureTextWidth(const std::string& fontFile, float fontSize, const std::string& text, int outline = 0);

// The open font for a label's font file (looked up through FileUtils) and size; null when it
// does not open.
TTF_Font* openLabelFont(const std::string& fontFile, float fontSize, int outline);

}  // namespace engine
