// The font cache.
#include "engine/render/FontCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"

namespace engine {
namespace {

std::uint32_t readU32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// Whether face 0 of a font file may kern a pair: FreeType kerns from an sfnt font's 'kern' table
// alone, so a TrueType or OpenType font without one kerns nothing (and asking would load both
// glyphs for every new pair). Anything else may.
bool mayKern(const std::uint8_t* data, std::size_t size) {
    std::size_t face = 0;
    if (size >= 16 && std::memcmp(data, "ttcf", 4) == 0) face = readU32(data + 12);
    if (face >= size || size - face < 12) return true;
    const std::uint32_t version = readU32(data + face);
    if (version != 0x00010000u && std::memcmp(data + face, "true", 4) != 0 && std::memcmp(data + face, "OTTO", 4) != 0) {
        return true;
    }
    const std::size_t tables = static_cast<std::size_t>(data[face + 4]) << 8 | data[face + 5];
    if ((size - face - 12) / 16 < tables) return true;
    for (std::size_t i = 0; i < tables; ++i) {
        if (std::memcmp(data + face + 12 + 16 * i, "kern", 4) == 0) return true;
    }
    return false;
}

}  // namespace

FontCache& FontCache::getInstance() {
    static FontCache cache;
    return cache;
}

FontCache::~FontCache() { removeAllFonts(); }

TTF_Font* FontCache::getFont(const std::string& fullPath, int size, int outline) {
    if (fullPath.empty() || size <= 0) return nullptr;
    const std::string key = fullPath + '#' + std::to_string(size) + '#' + std::to_string(outline);
    auto it = _fonts.find(key);
    if (it != _fonts.end()) return it->second;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        warn("fonts are not available: %s", TTF_GetError());
        return nullptr;
    }
    // Opened from the file itself, each size would read its tables again through the C library,
    // a seek and a read for every few bytes FreeType asks for.
    auto file = _files.find(fullPath);
    if (file == _files.end()) file = _files.emplace(fullPath, MappedFile::open(fullPath)).first;
    const MappedFile* bytes = file->second.get();
    TTF_Font* font = nullptr;
    bool kerns = true;
    if (bytes && bytes->size() <= static_cast<std::size_t>(SDL_MAX_SINT32)) {
        SDL_RWops* source = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
        if (source) font = TTF_OpenFontIndexRW(source, 1, size, 0);  // closes the source with the font
        kerns = mayKern(bytes->data(), bytes->size());
    } else {
        font = TTF_OpenFontIndex(fullPath.c_str(), size, 0);
    }
    if (font && outline > 0) TTF_SetFontOutline(font, outline);
    // A failure is remembered too, so a missing font is not retried every time the text changes.
    _fonts[key] = font;
    if (font) _opened[font] = Opened{size, outline, kerns};
    return font;
}

void FontCache::setFallbackFont(const std::string& fullPath) {
    if (fullPath == _fallbackPath) return;
    _fallbackPath = fullPath;
    _glyphs.clear();  // letters borrowed from the old fallback, or missing without one
    _advances.clear();
    _kernings.clear();
}

TTF_Font* FontCache::fallbackFor(TTF_Font* font, char32_t codePoint) {
    if (_fallbackPath.empty() || TTF_GlyphIsProvided32(font, codePoint)) return nullptr;
    const auto opened = _opened.find(font);
    if (opened == _opened.end()) return nullptr;
    TTF_Font* fallback = getFont(_fallbackPath, opened->second.size, opened->second.outline);
    return fallback && fallback != font && TTF_GlyphIsProvided32(fallback, codePoint) ? fallback : nullptr;
}

bool FontCache::hasGlyph(TTF_Font* font, char32_t codePoint) {
    return font && (TTF_GlyphIsProvided32(font, codePoint) || fallbackFor(font, codePoint));
}

const GlyphMask& FontCache::getGlyph(TTF_Font* font, char32_t codePoint) {
    static const GlyphMask EMPTY;
    if (!font) return EMPTY;
    const auto key = std::make_pair(font, codePoint);
    auto it = _glyphs.find(key);
    if (it != _glyphs.end()) return it->second;
    GlyphMask& glyph = _glyphs[key];
    TTF_Font* fallback = fallbackFor(font, codePoint);
    if (!fallback) {
        render(font, codePoint, glyph);
        joinDash(codePoint, glyph);
        return glyph;
    }
    render(fallback, codePoint, glyph);
    joinDash(codePoint, glyph);
    // Masks start at the font's top: move the borrowed one so both baselines meet.
    const int shift = TTF_FontAscent(font) - TTF_FontAscent(fallback);
    if (shift != 0 && glyph.width > 0) {
        const int height = std::max(0, glyph.height + shift);
        std::vector<std::uint8_t> moved(static_cast<std::size_t>(glyph.width) * height, 0);
        for (int y = 0; y < height; ++y) {
            const int from = y - shift;
            if (from < 0 || from >= glyph.height) continue;
            std::copy_n(&glyph.alpha[static_cast<std::size_t>(from) * glyph.width], glyph.width,
                        &moved[static_cast<std::size_t>(y) * glyph.width]);
        }
        glyph.alpha = std::move(moved);
        glyph.height = height;
    }
    return glyph;
}

namespace {

bool isDash(char32_t c) { return c == U'\u2014' || c == U'\u2015' || c == U'\u2500' || c == U'\u2501'; }

}  // namespace

void FontCache::joinDash(char32_t codePoint, GlyphMask& glyph) {
    // Fonts leave a gap at both ends of a dash, so "――" reads as two strokes: the bar is drawn
    // across the whole advance, and dashes side by side make one line.
    if (!isDash(codePoint) || glyph.width <= 0 || glyph.height <= 0 || glyph.advance <= 0) return;
    std::vector<std::uint8_t> bar(static_cast<std::size_t>(glyph.advance) * glyph.height, 0);
    for (int y = 0; y < glyph.height; ++y) {
        std::uint8_t ink = 0;
        for (int x = 0; x < glyph.width; ++x) ink = std::max(ink, glyph.alpha[static_cast<std::size_t>(y) * glyph.width + x]);
        std::fill_n(&bar[static_cast<std::size_t>(y) * glyph.advance], glyph.advance, ink);
    }
    glyph.alpha = std::move(bar);
    glyph.width = glyph.advance;
    glyph.left = 0;
}

void FontCache::render(TTF_Font* font, char32_t codePoint, GlyphMask& glyph) {
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(font, codePoint, &minx, &maxx, &miny, &maxy, &advance) == 0) {
        glyph.advance = std::max(0, advance);
        glyph.left = std::min(0, minx);
    }
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font, codePoint, SDL_Color{255, 255, 255, 255});
    SDL_Surface* surface = rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (rendered) SDL_FreeSurface(rendered);
    if (surface) {
        glyph.width = surface->w;
        glyph.height = surface->h;
        glyph.alpha.resize(static_cast<std::size_t>(surface->w) * surface->h);
        for (int y = 0; y < surface->h; ++y) {
            const auto* row =
                static_cast<const std::uint8_t*>(surface->pixels) + static_cast<std::size_t>(y) * surface->pitch;
            for (int x = 0; x < surface->w; ++x)
                glyph.alpha[static_cast<std::size_t>(y) * surface->w + x] = row[x * 4 + 3];
        }
        SDL_FreeSurface(surface);
    }
}

int FontCache::getAdvance(TTF_Font* font, char32_t codePoint) {
    if (!font) return 0;
    const LetterKey key{font, codePoint};
    const auto it = _advances.find(key);
    if (it != _advances.end()) return it->second;
    TTF_Font* drawing = fallbackFor(font, codePoint);
    if (!drawing) drawing = font;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    const int value = TTF_GlyphMetrics32(drawing, codePoint, &minx, &maxx, &miny, &maxy, &advance) == 0
                          ? std::max(0, advance)
                          : 0;
    _advances.emplace(key, value);
    return value;
}

int FontCache::getKerning(TTF_Font* font, char32_t left, char32_t right) {
    if (!font) return 0;
    const LetterKey key{font, static_cast<std::uint64_t>(left) << 32 | right};
    const auto it = _kernings.find(key);
    if (it != _kernings.end()) return it->second;
    // A pair with a borrowed letter is kerned by the font both come from, or not at all: the
    // font's own table would read its missing-letter box's metrics.
    TTF_Font* leftFont = fallbackFor(font, left);
    TTF_Font* rightFont = fallbackFor(font, right);
    TTF_Font* kerning = leftFont ? leftFont : font;
    const auto opened = _opened.find(kerning);
    int value = 0;
    if (leftFont == rightFont && (opened == _opened.end() || opened->second.kerns)) {
        value = TTF_GetFontKerningSizeGlyphs32(kerning, left, right);
    }
    _kernings.emplace(key, value);
    return value;
}

void FontCache::removeAllFonts() {
    _glyphs.clear();
    _advances.clear();
    _kernings.clear();
    for (auto& entry : _fonts) {
        if (entry.second) TTF_CloseFont(entry.second);
    }
    _fonts.clear();
    _opened.clear();
    _files.clear();  // after the fonts that read from them
}

}  // namespace engine
