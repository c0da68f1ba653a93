// Text labels: letters, measures, wrapping, alignment, effects and per-letter drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/files/FileUtils.h"
#include "engine/render/Label.h"
#include "tests/engine/render/RenderStage.h"

using namespace engine;
using lqtest::near;
using lqtest::RenderStage;

namespace {

// The folder of this path is also one of RenderStage's search paths, because the font lookup
// refuses files outside every root. Moving the font means changing both places.
const char* const CJK_FONT = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

// GTEST_SKIP returns from the function it stands in, so this belongs directly in a test body.
// Inside a helper it would leave only the helper and the test would run on.
#define REQUIRE_CJK_FONT() \
    if (!FileUtils::isRegularFile(CJK_FONT)) GTEST_SKIP() << CJK_FONT << " is not installed"

// Letters whose centres lie on one line (within a pixel), left to right.
bool onOneLineLeftToRight(Label* label, int from, int to) {
    // Both ends are included. Each letter is compared with its left neighbour, so the one-pixel
    // tolerance holds per step and not over the whole run.
    for (int i = from + 1; i <= to; ++i) {
        // Indices outside the label give null, so callers must check the letter count before
        // passing a range.
        const Sprite* a = label->getLetter(i - 1);
        const Sprite* b = label->getLetter(i);
        if (std::abs(a->getPositionY() - b->getPositionY()) > 1.0f || b->getPositionX() <= a->getPositionX())
            return false;
    }
    return true;
}

// Any pixel brighter than the background inside a design rectangle.
bool hasInk(RenderStage& s, float x0, float y0, float x1, float y1) {
    // The far edges are excluded, so rectangles that share an edge, such as x 8 to 32 and 32 to
    // 56, never sample the same point.
    for (float y = y0; y < y1; y += 1.0f) {
        for (float x = x0; x < x1; x += 1.0f) {
            // Only the green channel is looked at: the text under test has to be drawn in a colour
            // with enough green, on a dark background.
            if (s.at(x, y).g > 60) return true;
        }
    }
    return false;
}

}  // namespace

TEST(Label, LettersAreCodePointsOtherThanLineBreaks) {
    REQUIRE_CJK_FONT();
    RenderStage s;
    struct Case {
        const char* text;
        int letters;
        int lines;
    };
    // "\r\n" is one break and adds no letter: 3 + 2 = 5. A space does count: 4 + 1 + 4 = 9. Two
    // breaks alone make three empty lines, while empty text has no line at all.
    const Case cases[] = {
        {"", 0, 0},
        {"abc", 3, 1},
        {"a\nb", 2, 2},
        {"日本語\r\n漢字", 5, 2},
        {"「はい。」", 5, 1},
        {"\n\n", 0, 3},
        {"繁體中文 简体中文", 9, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Label* label = Label::createWithTTF(c.text, CJK_FONT, 24);
        EXPECT_EQ(label->getStringLength(), c.letters);
        EXPECT_EQ(label->getStringNumLines(), c.lines);
        if (c.letters > 0) {
            EXPECT_NE(label->getLetter(c.letters - 1), nullptr);
        }
        EXPECT_EQ(label->getLetter(c.letters), nullptr);
        EXPECT_EQ(label->getLetter(-1), nullptr);
    }
}

TEST(Label, JapaneseLettersHaveWidthAndFollowEachOther) {
    REQUIRE_CJK_FONT();
    RenderStage s;
    Label* label = Label::createWithTTF("こんにちは、世界\n二行目", CJK_FONT, 24);
    // The break takes no index: the first line holds letters 0 to 7, the second 8 to 10. This must
    // stop the test on failure, since the letters are dereferenced below.
    ASSERT_EQ(label->getStringLength(), 11);
    for (int i = 0; i < label->getStringLength(); ++i) {
        EXPECT_GT(label->getLetter(i)->getContentSize().width, 0) << i;
        EXPECT_GT(label->getLetter(i)->getContentSize().height, 0) << i;
        EXPECT_EQ(label->getLetter(i)->getParent(), label) << i;
    }
    EXPECT_TRUE(onOneLineLeftToRight(label, 0, 7));
    EXPECT_TRUE(onOneLineLeftToRight(label, 8, 10));
    // y grows upwards, so the lower line has the smaller y.
    EXPECT_LT(label->getLetter(8)->getPositionY(), label->getLetter(0)->getPositionY());
    EXPECT_NEAR(label->getLetter(8)->getPositionX(), label->getLetter(0)->getPositionX(), 1.0f);
    // Full-width letters advance one em each; two lines are two line heights.
    EXPECT_NEAR(label->getContentSize().width, 8 * 24, 2);
    EXPECT_NEAR(label->getContentSize().height, 2 * label->getLineHeight(), 1);
    label->setLineHeight(50);
    EXPECT_FLOAT_EQ(label->getContentSize().height, 100);
    EXPECT_NEAR(label->getLetter(0)->getPositionY() - label->getLetter(8)->getPositionY(), 50, 0.01);
}

TEST(Label, WrapsAtTheWidthBetweenLettersOrAtSpaces) {
    REQUIRE_CJK_FONT();
    RenderStage s;
    struct Case {
        const char* text;
        float width;
        // 0 means that only "more than one line" is checked, since the break points depend on the
        // widths of the font's letters.
        int lines;
        // Counted as getLetter counts, with spaces but without line breaks: in "aaaa bbbb" the
        // space is 4 and the first b is 5.
        int firstOfLastLine;
    };
    // 3 * 24 + 2 leaves room for three full-width letters and 2 points to spare, so seven letters
    // fall 3, 3, 1 and the last line starts at index 6. In the "。" case the lines are "一", "二。"
    // and "三四".
    const Case cases[] = {
        {"一二三四五六七", 3 * 24 + 2, 3, 6},  // Japanese breaks between any two letters
        {"aaaa bbbb", 80, 2, 5},               // other text at the space
        {"abcdefghijklmnop", 60, 0, -1},       // a word longer than the line breaks anywhere
        {"一二\n三四五六", 3 * 24 + 2, 3, 5},
        {"一二。三四", 2 * 24 + 2, 3, 3},  // "。" never starts a line: "二" goes down with it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A height of 0 leaves the height free to follow the number of lines.
        Label* label = Label::createWithTTF(c.text, CJK_FONT, 24, Size(c.width, 0));
        EXPECT_FLOAT_EQ(label->getContentSize().width, c.width);
        EXPECT_NEAR(label->getContentSize().height, label->getStringNumLines() * label->getLineHeight(), 1);
        for (int i = 0; i < label->getStringLength(); ++i) {
            const Sprite* letter = label->getLetter(i);
            // Positions are letter centres, so half the width is added to reach the right edge.
            EXPECT_LE(letter->getPositionX() + letter->getContentSize().width / 2, c.width + 2) << i;
        }
        if (c.lines == 0) {
            EXPECT_GT(label->getStringNumLines(), 1);
            // firstOfLastLine is -1 here and must not be used as an index.
            continue;
        }
        EXPECT_EQ(label->getStringNumLines(), c.lines);
        const Sprite* first = label->getLetter(c.firstOfLastLine);
        EXPECT_LT(first->getPositionY(), label->getLetter(c.firstOfLastLine - 1)->getPositionY());
        // A full-width letter at the left edge has its centre near 12; a second one would be near
        // 36.
        EXPECT_LT(first->getPositionX(), 24);
    }
}

TEST(Label, AlignsInsideItsDimensions) {
    REQUIRE_CJK_FONT();
    RenderStage s;
    struct Case {
        TextHAlignment h;
        TextVAlignment v;
        // The letter's left edge: 0, then (200 - 24) / 2 = 88, then 200 - 24 = 176.
        float left;
        float top;
    };
    // One 24-point letter in a 200 × 100 box.
    const Case cases[] = {
        {TextHAlignment::LEFT, TextVAlignment::TOP, 0, 100},
        {TextHAlignment::CENTER, TextVAlignment::CENTER, 88, 50 + 0.5f},
        {TextHAlignment::RIGHT, TextVAlignment::BOTTOM, 176, 0},
    };
    for (const Case& c : cases) {
        Label* label = Label::createWithTTF("口", CJK_FONT, 24, Size(200, 100), c.h, c.v);
        EXPECT_EQ(label->getContentSize(), Size(200, 100));
        const float lineHeight = label->getLineHeight();
        // The line's top edge depends on the font's line height: at the bottom the line stands on
        // y = 0, so its top is one line height up; centred, it reaches half a line height above
        // 50.
        const float top =
            c.v == TextVAlignment::CENTER ? 50 + lineHeight / 2 : (c.v == TextVAlignment::TOP ? 100 : lineHeight);
        const Sprite* letter = label->getLetter(0);
        const float letterLeft = letter->getPositionX() - letter->getContentSize().width / 2;
        const float letterTop = letter->getPositionY() + letter->getContentSize().height / 2;
        EXPECT_NEAR(letterLeft, c.left, 2) << static_cast<int>(c.h);
        EXPECT_NEAR(letterTop, top, 2) << static_cast<int>(c.v);
    }
}

TEST(Label, EachLetterDrawsWithItsOwnOpacityAndColour) {
    REQUIRE_CJK_FONT();
    RenderStage s(Size(64, 64), Size(64, 64));
    Label* label = Label::createWithTTF("口口", CJK_FONT, 24);
    label->setTextColor(Color4B(0, 255, 0, 255));
    label->setAnchorPoint(Vec2(0, 0));
    // With the anchor in the corner, the 24-point letters span x 8 to 32 and 32 to 56, the
    // rectangles sampled below.
    label->setPosition(8, 20);
    s.stage.add(label);
    s.draw();
    // Both letters must show first, or the later checks for missing ink would prove nothing.
    ASSERT_TRUE(hasInk(s, 8, 20, 32, 44));
    ASSERT_TRUE(hasInk(s, 32, 20, 56, 44));

    // Letter by letter: all hidden, then the first fades in; the second stays hidden.
    for (int i = 0; i < label->getStringLength(); ++i) label->getLetter(i)->setOpacity(0);
    label->getLetter(0)->setOpacity(255);
    EXPECT_EQ(label->getLetter(1)->getOpacity(), 0);
    s.draw();
    EXPECT_TRUE(hasInk(s, 8, 20, 32, 44));
    EXPECT_FALSE(hasInk(s, 32, 20, 56, 44));

    // A letter's colour tints only that letter; the label's opacity fades them all.
    label->getLetter(1)->setOpacity(255);
    // The letter's colour multiplies the green text colour, so black leaves an opaque letter that
    // cannot be told from the background.
    label->getLetter(1)->setColor(Color3B(0, 0, 0));
    s.draw();
    EXPECT_TRUE(hasInk(s, 8, 20, 32, 44));
    EXPECT_FALSE(hasInk(s, 32, 20, 56, 44));
    // Letter 0 still has its own opacity of 255, so only the label's opacity can hide it.
    label->setOpacity(0);
    s.draw();
    EXPECT_FALSE(hasInk(s, 8, 20, 32, 44));
}

TEST(Label, OutlineAndShadowGrowTheLettersNotTheirPlace) {
    REQUIRE_CJK_FONT();
    RenderStage s;
    Label* plain = Label::createWithTTF("口", CJK_FONT, 24);
    Label* outlined = Label::createWithTTF("口", CJK_FONT, 24);
    outlined->enableOutline(Color4B(0, 0, 0, 255), 2);
    // An outline of 2 adds 2 points on both sides, 4 in all. Comparing with the plain label keeps
    // the font's own measures out of the numbers.
    EXPECT_NEAR(outlined->getContentSize().width, plain->getContentSize().width + 4, 0.01);
    EXPECT_NEAR(outlined->getLetter(0)->getContentSize().width, plain->getLetter(0)->getContentSize().width + 4, 1);
    outlined->enableShadow(Color4B(0, 0, 0, 128), Size(3, -3));
    // 4 from the outline and 3 from the shadow's sideways offset.
    EXPECT_NEAR(outlined->getLetter(0)->getContentSize().width, plain->getLetter(0)->getContentSize().width + 7, 1);
    // One call takes away both the outline and the shadow.
    outlined->disableEffect();
    EXPECT_EQ(outlined->getContentSize(), plain->getContentSize());
}

TEST(Label, MissingFontKeepsLettersAndWarns) {
    RenderStage s;
    Label* label = Label::createWithTTF("文字\nです", "fonts/none.ttf", 24);
    ASSERT_TRUE(label);
    EXPECT_FALSE(label->isFontLoaded());
    EXPECT_TRUE(s.warned("fonts/none.ttf"));
    ASSERT_EQ(label->getStringLength(), 4);
    label->getLetter(3)->setOpacity(0);  // the letter-by-letter display still has its letters
    s.stage.add(label);
    // No pixels are checked: drawing letters that have no font only has to get through.
    s.draw();
}

TEST(Label, LaysOutWithoutLettersToTheSizeTheLabelTakes) {
    REQUIRE_CJK_FONT();
    RenderStage s;
    struct Case {
        const char* text;
        Size dimensions;
        float lineHeight;
        int outline;
    };
    // In the wrapped row ten letters at three to a line make four lines, 4 × 30 = 120 high.
    const Case cases[] = {
        {"こんにちは、世界\n二行目の方が長い行です", Size(0, 0), 0.0f, 0},
        {"AV Wa To., kerning", Size(0, 0), 38.0f, 0},
        {"一二三四五六七八九十", Size(3 * 24 + 2, 0), 30.0f, 0},   // wrapped: the height grows
        {"口口口", Size(0, 0), 0.0f, 3},                           // the outline widens it
        {"", Size(0, 0), 0.0f, 0},
        {"口", Size(200, 100), 0.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Label* label = Label::createWithTTF(c.text, CJK_FONT, 24, c.dimensions);
        label->setLineHeight(c.lineHeight);
        if (c.outline > 0) label->enableOutline(Color4B::BLACK, c.outline);
        // layOut is given the same values that were set on the label, so a setting added to one
        // side must be added to the other.
        EXPECT_EQ(Label::layOut(c.text, CJK_FONT, 24, c.dimensions, c.lineHeight, c.outline), label->getContentSize());
        // A label of a program that draws nothing takes the same size and makes no letters.
        Label::setMakingLetters(false);
        Label* bare = Label::createWithTTF(c.text, CJK_FONT, 24, c.dimensions);
        bare->setLineHeight(c.lineHeight);
        if (c.outline > 0) bare->enableOutline(Color4B::BLACK, c.outline);
        // The switch is static and outlives the label: left off, the labels of later cases and
        // tests would be made without letters.
        Label::setMakingLetters(true);
        EXPECT_EQ(bare->getContentSize(), label->getContentSize());
        EXPECT_EQ(bare->getStringLength(), 0);
    }
    EXPECT_EQ(Label::layOut("文字", "fonts/none.ttf", 24, Size(10, 20)), Size(10, 20));   // as a label without its font
}
