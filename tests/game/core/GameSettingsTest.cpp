// Build settings, the language decision, the font path and store addresses.
#include "game/core/GameSettings.h"

#include <cctype>
#include <cstring>
#include <set>

#include <gtest/gtest.h>

#include "engine/scene/Application.h"
#include "tests/support/GameReset.h"

namespace {

// Checks answers that depend on shared state: the current language code and the engine's target
// platform. Each test sets that state through static setters, asks for a language type, a font
// path or a store address, and compares the answer with a literal. The fixture notes the platform
// as it is constructed, then resets the game and puts the platform back in TearDown. Without that,
// a language or platform chosen here would still hold in whichever test runs next in the same
// process.
class GameSettingsTest : public ::testing::Test {
protected:
    void TearDown() override {
        lqtest::resetGame();
        engine::Application::setTargetPlatform(_platform);
    }

private:
    engine::TargetPlatform _platform = engine::Application::getTargetPlatform();
};

}  // namespace

// The type is asked for twice, once with the code as an argument and once after setLanguageCode,
// and both ways must agree. A code has to match whole and in its exact case: "zh-Hant-TW" begins
// with a known code and still falls to type 0.
TEST_F(GameSettingsTest, LanguageCodesSelectByExactMatch) {
    struct Case {
        const char* code;
        int type;
        const char* dicKey;
    };
    const Case cases[] = {
        {"zh", 2, "zh-Hans"},    {"zh-Hans", 2, "zh-Hans"},    {"zh-Hant", 1, "zh-Hant"},
        {"zh-TW", 0, "default"}, {"zh-Hant-TW", 0, "default"}, {"ZH-HANT", 0, "default"},
        {"ja", 0, "default"},    {"en", 0, "default"},         {"", 0, "default"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(GameSettings::getLanguageType(c.code), c.type);
        GameSettings::setLanguageCode(c.code);
        EXPECT_EQ(GameSettings::getLanguageType(), c.type);
        EXPECT_EQ(GameSettings::getLanguageDicKey(), c.dicKey);
    }
}

// The directory follows the current language while the file name stays as it was set. So
// "hant.ttf", set under zh-Hant, reads as "fonts/hant.ttf" once the language is "ja".
TEST_F(GameSettingsTest, FontPathIsTheLanguagesFontDirectoryUntilAFontIsRead) {
    GameSettings* settings = GameSettings::getInstance();
    EXPECT_EQ(settings->getFontPath(), "fonts/");
    GameSettings::setLanguageCode("zh-Hant");
    EXPECT_EQ(settings->getFontPath(), "lang/zh-Hant/fonts/");
    settings->setOtherFontPath("hant.ttf");
    EXPECT_EQ(settings->getFontPath(), "lang/zh-Hant/fonts/hant.ttf");
    GameSettings::setLanguageCode("ja");
    EXPECT_EQ(settings->getFontPath(), "fonts/hant.ttf");
    GameSettings::deleteInstance();
    EXPECT_EQ(GameSettings::getInstance()->getOtherFontPath(), "");  // a fresh one after delete
}

TEST_F(GameSettingsTest, CryptKeyIsTwentyLettersAndDigits) {
    ASSERT_EQ(std::strlen(GameSettings::CRYPT_KEY), 20u);
    // The cast keeps a negative char away from isalnum, whose behaviour is undefined for such
    // values.
    for (const char* c = GameSettings::CRYPT_KEY; *c; ++c) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(*c)));
}

TEST_F(GameSettingsTest, StoreAddressesByPlatformAndGame) {
    using engine::TargetPlatform;
    for (TargetPlatform platform : {TargetPlatform::ANDROID, TargetPlatform::IPHONE, TargetPlatform::IPAD}) {
        engine::Application::setTargetPlatform(platform);
        // A set drops repeats, so two games sharing an address would leave fewer than four
        // entries.
        std::set<std::string> addresses;
        for (int type = GameSettings::GAMEAPP_PELMORA; type <= GameSettings::GAMEAPP_LANTERNQUILL; ++type) {
            SCOPED_TRACE(type);
            const std::string address = GameSettings::getOtherAppStoreURL(type);
            EXPECT_FALSE(address.empty());
            addresses.insert(address);
        }
        EXPECT_EQ(addresses.size(), 4u) << "each game has a page of its own";
        EXPECT_EQ(GameSettings::getOtherAppStoreURL(-1), "");
        EXPECT_EQ(GameSettings::getOtherAppStoreURL(4), "");
    }
    engine::Application::setTargetPlatform(TargetPlatform::IPHONE);
    const std::string iphone = GameSettings::getOtherAppStoreURL(GameSettings::GAMEAPP_QUINDLE);
    engine::Application::setTargetPlatform(TargetPlatform::IPAD);
    EXPECT_EQ(GameSettings::getOtherAppStoreURL(GameSettings::GAMEAPP_QUINDLE), iphone);

    // Without a store even valid game numbers answer an empty address.
    engine::Application::setTargetPlatform(TargetPlatform::DESKTOP);
    for (int type = -1; type <= 4; ++type) EXPECT_EQ(GameSettings::getOtherAppStoreURL(type), "") << type;
}
