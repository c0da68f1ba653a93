// Line breaking and pen positions of text, from glyph metrics alone.
#include "engine/render/TextLayout.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Utf.h"
#include "engine/files/FileUtils.h"
#include "engine/render/FontCache.h"

namespace engine {
namespace {

constexpr int MAX_FONT_SIZE = 512;  // pixels; larger sizes are a content mistake

// Japanese and Chinese wrap between any two letters; this is everything from the CJK radicals on
// (kana, ideographs, full-width forms), which is all that text of ours holds above Latin.
bool isWideScript(char32_t c) { return c >= 0x2E80; }
bool isSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }
// Japanese lines never start with closing marks and small kana, nor end with opening brackets.
bool isNoLineStart(char32_t c) {
    static const std::u32string MARKS =
        U"、。，．・：；？！ー…‥）」』】〕〉》］｝"
        U"ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ";
    return MARKS.find(c) != std::u32string::npos;
}
bool isNoLineEnd(char32_t c) {
    static const std::u32string MARKS = U"（「『【〔〈《［｛";
    return MARKS.find(c) != std::u32string::npos;
}
// A line may break between a and b.
bool isBreak(char32_t a, char32_t b) {
    if (isNoLineStart(b) || isNoLineEnd(a)) return false;
    return isSpace(a) || isWideScript(a) || isWideScript(b);
}

float kerning(TTF_Font* font, char32_t a, char32_t b) {
    return static_cast<float>(FontCache::getInstance().getKerning(font, a, b));
}

void relayFrom(TextLine& line, TTF_Font* font) {
    float x = 0.0f;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (i > 0) x += kerning(font, line[i - 1].code, line[i].code);
        line[i].x = x;
        x += line[i].advance;
    }
}

int pixelSize(float fontSize) { return std::clamp(static_cast<int>(std::lround(fontSize)), 1, MAX_FONT_SIZE); }

}  // namespace

std::vector<TextLine> wrapText(TTF_Font* font, const std::u32string& codes, float wrapWidth) {
    std::vector<TextLine> lines;
    if (codes.empty()) return lines;
    FontCache& fonts = FontCache::getInstance();
    lines.emplace_back();
    for (char32_t c : codes) {
        if (c == U'\r') continue;
        if (c == U'\n') {
            lines.emplace_back();
            continue;
        }
        TextLine& line = lines.back();
        PlacedLetter letter;
        letter.code = c;
        letter.advance = static_cast<float>(fonts.getAdvance(font, c));
        letter.x = line.empty() ? 0.0f : lineWidth(line) + kerning(font, line.back().code, c);
        if (wrapWidth > 0 && !line.empty() && !isSpace(c) && letter.x + letter.advance > wrapWidth) {
            // Break at the last place a line may break; a word longer than the line breaks anywhere.
            std::size_t at = line.size();
            for (std::size_t p = line.size(); p >= 1; --p) {
                const char32_t next = p < line.size() ? line[p].code : c;
                if (isBreak(line[p - 1].code, next)) {
                    at = p;
                    break;
                }
            }
            TextLine moved(line.begin() + static_cast<std::ptrdiff_t>(at), line.end());
            line.erase(line.begin() + static_cast<std::ptrdiff_t>(at), line.end());
            moved.push_back(letter);
            relayFrom(moved, font);
            lines.push_back(std::move(moved));
            continue;
        }
        line.push_back(letter);
    }
    return lines;
}

float lineWidth(const TextLine& line) { return line.empty() ? 0.0f : line.back().x + line.back().advance; }

float measureLines(const std::vector<TextLine>& lines, int outline) {
    float widest = 0.0f;
    for (const TextLine& line : lines) widest = std::max(widest, lineWidth(line));
    return widest + 2.0f * static_cast<float>(outline);
}

float measureTextWidth(const std::string& fontFile, float fontSize, const std::string& text, int outline) {
    TTF_Font* font = fontFile.empty() ? nullptr : openLabelFont(fontFile, fontSize, 0);
    if (!font) return 0.0f;
    return std::ceil(measureLines(wrapText(font, utf::utf8ToUtf32(text), 0.0f), outline));
}

TTF_Font* openLabelFont(const std::string& fontFile, float fontSize, int outline) {
    const std::string path = FileUtils::getInstance().fullPathForFilename(fontFile);
    return FontCache::getInstance().getFont(path, pixelSize(fontSize), outline);
}

}  // namespace engine
