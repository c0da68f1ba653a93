// Open fonts by file, size and outline, and their glyphs rendered once as alpha masks.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace engine {

class MappedFile;

// A glyph as SDL_ttf draws it for one letter: a mask of font-height rows whose left edge is at
// the pen position plus left (pixels; outlined fonts add the outline on every side).
struct GlyphMask {
    int width = 0;
    int height = 0;
    int left = 0;
    int advance = 0;
    std::vector<std::uint8_t> alpha;  // width × height, rows from the top
};

class FontCache {
public:
    static FontCache& getInstance();
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // The face at a full path (face 0 of a collection) at a size in pixels, with an outline of that
    // many pixels (0: none). Null when the file does not open as a font. Every size and outline
    // of one file reads it from one read-only mapping of the file.
    TTF_Font* getFont(const std::string& fullPath, int size, int outline);
    // Rendered the first time it is asked for; a glyph with nothing to draw has an empty mask.
    // A letter the font lacks comes from the fallback font at the same size, set on the same
    // baseline, when that font has it.
    const GlyphMask& getGlyph(TTF_Font* font, char32_t codePoint);
    // True when the font or the fallback font draws the letter.
    bool hasGlyph(TTF_Font* font, char32_t codePoint);

    // A second font (full path; "" for none) for the letters a text's own font lacks: a Chinese
    // font without Latin letters and digits borrows them from it.
    void setFallbackFont(const std::string& fullPath);
    const std::string& getFallbackFont() const { return _fallbackPath; }
    // The pen's advance past the letter, pixels, from the metrics of the font that draws it (the
    // fallback's for a borrowed letter) alone, nothing drawn: the same as its glyph's.
    int getAdvance(TTF_Font* font, char32_t codePoint);
    // The kerning between two letters side by side, pixels, remembered once asked for (the font
    // library looks both glyphs up again on every call).
    int getKerning(TTF_Font* font, char32_t left, char32_t right);

    void removeAllFonts();

private:
    FontCache() = default;

    std::map<std::string, TTF_Font*> _fonts;
    std::map<std::string, std::shared_ptr<const MappedFile>> _files;  // full path → its bytes
    // Asked for a few times for every letter laid out: hashed by the font and the letters.
    struct LetterKey {
        TTF_Font* font;
        std::uint64_t letters;  // one letter, or the left one's code above the right one's
        bool operator==(const LetterKey& other) const { return font == other.font && letters == other.letters; }
    };
    struct LetterHash {
        std::size_t operator()(const LetterKey& key) const {
            return std::hash<const void*>()(key.font) ^ std::hash<std::uint64_t>()(key.letters * 0x9e3779b97f4a7c15ull);
        }
    };
    std::map<std::pair<TTF_Font*, char32_t>, GlyphMask> _glyphs;
    std::unordered_map<LetterKey, int, LetterHash> _advances;
    std::unordered_map<LetterKey, int, LetterHash> _kernings;
    struct Opened {
        int size = 0;
        int outline = 0;
        bool kerns = true;  // false: the font has no kerning table, every pair is 0
    };
    std::map<TTF_Font*, Opened> _opened;  // how each font was opened, to open its fallback alike
    std::string _fallbackPath;

    TTF_Font* fallbackFor(TTF_Font* font, char32_t codePoint);
    static void render(TTF_Font* font, char32_t codePoint, GlyphMask& glyph);
    static void joinDash(char32_t codePoint, GlyphMask& glyph);
};

}  // namespace engine
