// Localised text and images: the language file, fall-backs to the Japanese defaults, and
// translations applied to labels and sprites.
#include "ContentTest.h"

#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"

namespace {

using LanguageTest = ContentTest;

// A sprite showing a built-in picture, so that any change of it shows.
engine::Sprite* spriteWithBuiltInPicture() {
    // The 10 by 10 frame matters to the callers: the translated pictures they expect measure 4 by
    // 2 and 6 by 3, so the size alone tells whether a sprite was changed.
    return engine::Sprite::createWithTexture(engine::TextureCache::getInstance().getWhiteTexture(),
                                             engine::Rect(0, 0, 10, 10));
}

}  // namespace

// With no language file the getters hand back the default they were given, so callers can pass the
// Japanese text or picture directly and need not check the result of readLanguageFile.
TEST_F(LanguageTest, JapaneseWithoutLanguageFileKeepsTheDefaults) {
    useContent("untranslated");
    EXPECT_FALSE(manager()->readLanguageFile());
    EXPECT_EQ(manager()->getTextLanguage("menu_ok", "決定"), "決定");
    EXPECT_EQ(manager()->getImageLanguage("logo", "logo_ja.png"), "logo_ja.png");
    EXPECT_EQ(manager()->getImageLanguageDir(), "");
    EXPECT_EQ(GameSettings::getInstance()->getFontPath(), "fonts/");
}

// The language "zh" maps to the directory lang/zh-Hans, which this content does not have. Texts
// and pictures then come from the caller's defaults, while the font and image paths still name the
// missing directory.
TEST_F(LanguageTest, MissingLanguageDirectoryActsAsJapaneseButKeepsItsFontDirectory) {
    useContent("translated");  // has zh-Hant only
    useLanguage("zh");
    EXPECT_FALSE(manager()->readLanguageFile());
    EXPECT_EQ(manager()->getTextLanguage("menu_ok", "決定"), "決定") << "the Japanese file is not a fall-back";
    EXPECT_EQ(manager()->getImageLanguage("logo", ""), "");
    EXPECT_EQ(GameSettings::getInstance()->getFontPath(), "lang/zh-Hans/fonts/");
    EXPECT_EQ(manager()->getImageLanguageDir(), "lang/zh-Hans/images/");

    // A key without a translation must leave the sprite as it is. Comparing the texture pointers
    // shows that nothing was put in its place, not even an empty texture.
    engine::Sprite* sprite = spriteWithBuiltInPicture();
    engine::Texture2D* builtIn = sprite->getTexture();
    manager()->setImageLanguage(sprite, "logo", engine::ui::TextureResType::LOCAL);
    EXPECT_EQ(sprite->getTexture(), builtIn);
}

TEST_F(LanguageTest, TranslationFileFillsTheTablesAndTheFont) {
    useContent("translated");
    useLanguage("zh-Hant");
    ASSERT_TRUE(manager()->readLanguageFile());
    // Here the path ends in the font file named by the translation; without a language file it
    // stops at the fonts directory.
    EXPECT_EQ(GameSettings::getInstance()->getFontPath(), "lang/zh-Hant/fonts/hant.ttf");
    struct Case {
        const char* key;
        const char* text;
    };
    // The first two keys have usable entries. The last two yield the default passed to
    // getTextLanguage, so an unusable entry and a missing one look the same to the caller.
    const Case cases[] = {{"menu_ok", "確定"}, {"menu_back", "返回"}, {"not_text", "既定"}, {"absent", "既定"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(manager()->getTextLanguage(c.key, "既定"), c.text);
    }
    // The table holds the bare file name. The directory comes separately from getImageLanguageDir,
    // and setImageLanguage works with the two joined.
    EXPECT_EQ(manager()->getImageLanguage("logo", ""), "logo.png");
    EXPECT_EQ(manager()->getImageLanguageDir(), "lang/zh-Hant/images/");
    EXPECT_EQ(manager()->getNovelImageEventsList(), (std::vector<std::string>{"letter.png"}))
        << "a list element that is not a string is skipped";

    // Reading again gives the same tables, not doubled lists.
    ASSERT_TRUE(manager()->readLanguageFile());
    EXPECT_EQ(manager()->getNovelImageBgList(), (std::vector<std::string>{"room.png"}));
}

// readLanguageJson drops the old tables even when the new text cannot be parsed: "a" is known
// after the first call and gone after the second. This differs from the settings, characters and
// dials readers, which keep what they had.
TEST_F(LanguageTest, BrokenLanguageTextLeavesEmptyTables) {
    ASSERT_TRUE(manager()->readLanguageJson(R"({"Text": {"a": "甲"}, "NovelImageBg": ["x.png"]})"));
    EXPECT_EQ(manager()->getTextLanguage("a", ""), "甲");
    // The outer object is not closed, so parsing fails although the Text block itself is complete.
    EXPECT_FALSE(manager()->readLanguageJson(R"({"Text": {"a": "甲"})"));
    EXPECT_EQ(manager()->getTextLanguage("a", "既定"), "既定");
    EXPECT_TRUE(manager()->getNovelImageBgList().empty());
    // Members of other types count as absent.
    EXPECT_TRUE(manager()->readLanguageJson(R"({"Font": 3, "Text": ["a"], "Image": "x", "NovelImageBg": {}})"));
    EXPECT_EQ(GameSettings::getInstance()->getOtherFontPath(), "");
    // The result tells whether the text is valid JSON, not whether it held anything useful; an
    // array at the top level gives true and no translations.
    EXPECT_TRUE(manager()->readLanguageJson("[]"));
}

// A picture is replaced only if its key is in the table and the picture can be found, as a file
// for LOCAL or as a sprite frame for PLIST. In the other cases the sprite keeps the texture it
// had.
TEST_F(LanguageTest, SetImageLanguageShowsOnlyPicturesThatExist) {
    useContent("translated");
    useLanguage("zh-Hant");
    ASSERT_TRUE(manager()->readLanguageFile());

    struct Case {
        const char* key;
        engine::ui::TextureResType resType;
        bool changes;
    };
    const Case cases[] = {
        {"logo", engine::ui::TextureResType::LOCAL, true},
        {"missing_file", engine::ui::TextureResType::LOCAL, false},  // in the table, no such file
        {"no_such_key", engine::ui::TextureResType::LOCAL, false},
        {"frame_logo", engine::ui::TextureResType::PLIST, false},  // no frame of that name
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // A new sprite for each case keeps the picture set by "logo" from reaching the cases after
        // it.
        engine::Sprite* sprite = spriteWithBuiltInPicture();
        engine::Texture2D* builtIn = sprite->getTexture();
        manager()->setImageLanguage(sprite, c.key, c.resType);
        EXPECT_EQ(sprite->getTexture() != builtIn, c.changes);
    }
    engine::Sprite* sprite = spriteWithBuiltInPicture();
    manager()->setImageLanguage(sprite, "logo", engine::ui::TextureResType::LOCAL);
    // The sprite began with a 10 by 10 frame. Still finding that size would mean that the texture
    // was swapped but the old frame kept.
    EXPECT_EQ(sprite->getContentSize(), engine::Size(4, 2)) << "the whole translated picture is the frame";
}

// The plate is found by node names, "SpriteBase" below the given root and "SpriteName" below that,
// and the picture by a key made from the character's number. A missing node or translation leaves
// everything unchanged.
TEST_F(LanguageTest, CharNamePlateShowsTheCharactersPicture) {
    useContent("translated");
    useLanguage("zh-Hant");
    ASSERT_TRUE(manager()->readLanguageFile());
    engine::Node* root = engine::Node::create();
    engine::Node* base = engine::Node::create();
    engine::Sprite* plate = spriteWithBuiltInPicture();
    // The names given here are what the lookup goes by; renaming either node would make
    // setCharNameImage do nothing.
    root->addChild(base, 0, "SpriteBase");
    base->addChild(plate, 0, "SpriteName");

    manager()->setCharNameImage(root, 2);  // no translation of char_name2
    // The plate still has the built-in size, so a missing translation does not blank it.
    EXPECT_EQ(plate->getContentSize(), engine::Size(10, 10));
    manager()->setCharNameImage(root, 3);
    EXPECT_EQ(plate->getContentSize(), engine::Size(6, 3));
    // Searching starts at the children of the node passed in. The base has "SpriteName" directly
    // below it but no "SpriteBase", so the path does not match; this call and the one with null
    // need only return.
    manager()->setCharNameImage(base, 3);  // no plate below: nothing happens
    manager()->setCharNameImage(nullptr, 3);
}

// The shown text is the translation if there is one, else the default if it is not empty, else
// what the widget already shows. The font is switched in every case, even when the text stays,
// because the layout's font may not suit the language.
TEST_F(LanguageTest, SetTextLanguageFallsBackToTheLayoutText) {
    useContent("translated");
    useLanguage("zh-Hant");
    ASSERT_TRUE(manager()->readLanguageFile());
    struct Case {
        const char* key;
        const char* defaultText;
        const char* shown;
    };
    const Case cases[] = {
        {"menu_ok", "決定", "確定"},
        {"menu_ok", "", "確定"},
        {"absent", "既定", "既定"},
        {"absent", "", "レイアウトの文字"},  // an empty default keeps what the layout wrote
    };
    for (const Case& c : cases) {
        // The key alone would be ambiguous in a failure message, since both keys occur twice with
        // different defaults.
        SCOPED_TRACE(std::string(c.key) + " / " + c.defaultText);
        engine::Label* label = engine::Label::createWithTTF("レイアウトの文字", "fonts/layout.ttf", 20);
        manager()->setTextLanguage(label, c.key, c.defaultText);
        EXPECT_EQ(label->getString(), c.shown);
        EXPECT_EQ(label->getFontFile(), "lang/zh-Hant/fonts/hant.ttf");

        // Label, Text and Button go through separate overloads of setTextLanguage, and all three
        // must choose text and font by the same rule.
        engine::ui::Text* text = engine::ui::Text::create("レイアウトの文字", "fonts/layout.ttf", 20);
        manager()->setTextLanguage(text, c.key, c.defaultText);
        EXPECT_EQ(text->getString(), c.shown);
        EXPECT_EQ(text->getFontName(), "lang/zh-Hant/fonts/hant.ttf");

        engine::ui::Button* button = engine::ui::Button::create();
        button->setTitleText("レイアウトの文字");
        manager()->setTextLanguage(button, c.key, c.defaultText);
        EXPECT_EQ(button->getTitleText(), c.shown);
        EXPECT_EQ(button->getTitleFontName(), "lang/zh-Hant/fonts/hant.ttf");
    }
}

// The three names are for the normal, pressed and disabled state, and each is decided by itself.
// "missing_file" is in the table without a file and "no_such_key" is not in the table; neither
// keeps the pressed state from getting its picture.
TEST_F(LanguageTest, ButtonStatesTakeOnlyTranslatedPicturesThatExist) {
    useContent("translated");
    useLanguage("zh-Hant");
    ASSERT_TRUE(manager()->readLanguageFile());
    engine::ui::Button* button = engine::ui::Button::create();
    manager()->setImageLanguage(button, "missing_file", "logo", "no_such_key", engine::ui::TextureResType::LOCAL);
    EXPECT_EQ(button->getNormalTextureName(), "");
    EXPECT_EQ(button->getPressedTextureName(), "lang/zh-Hant/images/logo.png");
    EXPECT_EQ(button->getDisabledTextureName(), "");
}
