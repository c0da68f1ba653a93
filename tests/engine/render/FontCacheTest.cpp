// The font cache: letters a font lacks borrowed from the fallback font, and dashes drawn as one line.
#include <gtest/gtest.h>

#include <string>

#include <SDL_ttf.h>

#include "engine/render/FontCache.h"

using engine::FontCache;

namespace {

// The demo's Chinese font has no Latin letters, digits, ellipsis or dash; its Japanese font has.
const std::string CHINESE = std::string(LQ_DEMO_CONTENT_DIR) + "/lang/zh-Hans/fonts/DroidSansFallbackFull.ttf";
const std::string JAPANESE = std::string(LQ_DEMO_CONTENT_DIR) + "/fonts/ipag.ttf";

struct FallbackScope {
    ~FallbackScope() { FontCache::getInstance().setFallbackFont(""); }
};

}  // namespace

TEST(FontCache, LettersTheFontLacksComeFromTheFallbackOnItsBaseline) {
    FallbackScope scope;
    FontCache& fonts = FontCache::getInstance();
    TTF_Font* chinese = fonts.getFont(CHINESE, 28, 0);
    ASSERT_NE(chinese, nullptr);
    fonts.setFallbackFont("");
    EXPECT_FALSE(fonts.hasGlyph(chinese, U'1'));
    EXPECT_TRUE(fonts.hasGlyph(chinese, U'版'));

    fonts.setFallbackFont(JAPANESE);
    for (char32_t c : {U'1', U'V', U'…', U'―'}) {
        SCOPED_TRACE(static_cast<unsigned>(c));
        EXPECT_TRUE(fonts.hasGlyph(chinese, c));
        const engine::GlyphMask& glyph = fonts.getGlyph(chinese, c);
        EXPECT_GT(glyph.width, 0);
        EXPECT_GT(glyph.advance, 0);
    }
    // A letter the font has is still its own.
    TTF_Font* japanese = fonts.getFont(JAPANESE, 28, 0);
    ASSERT_NE(japanese, nullptr);
    EXPECT_TRUE(fonts.hasGlyph(chinese, U'版'));
    // A borrowed digit takes the room it takes in the font it comes from.
    const engine::GlyphMask& borrowed = fonts.getGlyph(chinese, U'1');
    const engine::GlyphMask& own = fonts.getGlyph(japanese, U'1');
    EXPECT_EQ(borrowed.advance, own.advance);
}

TEST(FontCache, DashesFillTheirWholeAdvanceSoTwoMakeOneLine) {
    FontCache& fonts = FontCache::getInstance();
    TTF_Font* japanese = fonts.getFont(JAPANESE, 28, 0);
    ASSERT_NE(japanese, nullptr);
    for (char32_t dash : {U'―', U'—'}) {
        const engine::GlyphMask& glyph = fonts.getGlyph(japanese, dash);
        ASSERT_GT(glyph.height, 0);
        EXPECT_EQ(glyph.width, glyph.advance);
        EXPECT_EQ(glyph.left, 0);
        // The bar's row is inked from the first column to the last.
        int inkedRows = 0;
        for (int y = 0; y < glyph.height; ++y) {
            const std::uint8_t first = glyph.alpha[static_cast<std::size_t>(y) * glyph.width];
            const std::uint8_t last = glyph.alpha[static_cast<std::size_t>(y) * glyph.width + glyph.width - 1];
            if (first > 128 && last > 128) ++inkedRows;
        }
        EXPECT_GE(inkedRows, 1);
    }
}

// A font without a kerning table is not asked for its pairs; one with a table still is.
TEST(FontCache, KerningIsTheFontLibrarysWithOrWithoutATable) {
    const std::string kerned = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    FontCache& fonts = FontCache::getInstance();
    int kernedPairs = 0;
    for (const std::string& path : {JAPANESE, CHINESE, kerned}) {
        TTF_Font* font = fonts.getFont(path, 28, 0);
        if (!font && path == kerned) continue;  // no such system font here
        ASSERT_NE(font, nullptr) << path;
        const std::u32string text = U"AVATar Wo.「永遠」、T.";
        for (std::size_t i = 1; i < text.size(); ++i) {
            const int library = TTF_GetFontKerningSizeGlyphs32(font, text[i - 1], text[i]);
            EXPECT_EQ(fonts.getKerning(font, text[i - 1], text[i]), library) << path << " at " << i;
            kernedPairs += library != 0 ? 1 : 0;
        }
    }
    if (fonts.getFont(kerned, 28, 0)) {
        EXPECT_GT(kernedPairs, 0);
    }
}
