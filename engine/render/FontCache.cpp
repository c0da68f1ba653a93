// The font cache.
#include "engine/render/FontCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"

namespace engine {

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
    if (bytes && bytes->size() <= static_cast<std::size_t>(SDL_MAX_SINT32)) {
        SDL_RWops* source = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
        if (source) font = TTF_OpenFontIndexRW(source, 1, size, 0);  // closes the source with the font
    } else {
        font = TTF_OpenFontIndex(fullPath.c_str(), size, 0);
    }
    if (font && outline > 0) TTF_SetFontOutline(font, outline);
    // A failure is remembered too, so a missing font is not retried every time the text changes.
    _fonts[key] = font;
    return font;
}

const GlyphMask& FontCache::getGlyph(TTF_Font* font, char32_t codePoint) {
    static const GlyphMask EMPTY;
    if (!font) return EMPTY;
    const auto key = std::make_pair(font, codePoint);
    auto it = _glyphs.find(key);
    if (it != _glyphs.end()) return it->second;
    GlyphMask& glyph = _glyphs[key];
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
    return glyph;
}

void FontCache::removeAllFonts() {
    _glyphs.clear();
    for (auto& entry : _fonts) {
        if (entry.second) TTF_CloseFont(entry.second);
    }
    _fonts.clear();
    _files.clear();  // after the fonts that read from them
}

}  // namespace engine
