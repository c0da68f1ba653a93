// The build's fixed constants, the language in force, its font, and the store pages of our games.
// Every game folder reads it, so it lives in core/; the escape puzzles' answers are in
// game/escape/EscapeSettings.h.
#pragma once

#include <string>

class GameSettings {
public:
    // --- constants of the build
    static constexpr int GAME_VERSION = 5;  // the common save's version
    static constexpr const char* GAME_VERSION_STR = "1.1.0";
    static const char CRYPT_KEY[];                  // save archive password, a build setting (LQ_CRYPT_KEY)
    static constexpr float RECOVER_TIME = 1800.0f;  // seconds for one life to come back
    static constexpr int EX_CHAPTER_NO = 7;         // the extra chapter
    static constexpr int HELP_NOVEL_INDEX = 6;      // first rule page (0-based) about debates
    static constexpr int TEST_MODE = 0;             // release: no developer shortcuts

    // Language types; every built-in text is Japanese.
    enum LANGUAGE_TYPE { LANGUAGE_JAPANESE = 0, LANGUAGE_ZH_HANT = 1, LANGUAGE_ZH_HANS = 2 };

    // The games whose store pages scripts, notices and dialogs open, by the numbers they pass.
    enum GAMEAPP_TYPE { GAMEAPP_PELMORA = 0, GAMEAPP_HALVERY = 1, GAMEAPP_QUINDLE = 2, GAMEAPP_LANTERNQUILL = 3 };

    static GameSettings* getInstance();
    static void deleteInstance();

    virtual ~GameSettings() = default;
    virtual const std::string& getOtherFontPath() const { return _otherFontPath; }
    virtual void setOtherFontPath(const std::string& path) { _otherFontPath = path; }

    // 1 for "zh-Hant", 2 for "zh" or "zh-Hans", else 0; exact and case-sensitive ("zh-TW" is 0).
    static int getLanguageType(const std::string& code);
    // The same for the device language stored at launch.
    static int getLanguageType();
    // "default", "zh-Hant" or "zh-Hans".
    static std::string getLanguageDicKey();

    // The device language code learned at launch; "" until then.
    static void setLanguageCode(const std::string& code) { _languageCode = code; }
    static const std::string& getLanguageCode() { return _languageCode; }

    // "fonts/" + OtherFontPath for Japanese, "lang/<key>/fonts/" + OtherFontPath otherwise.
    std::string getFontPath() const;

    // The store page of a game on the running platform; "" elsewhere and for unknown types.
    static std::string getOtherAppStoreURL(int type);

private:
    GameSettings() = default;

    static GameSettings* _instance;
    static std::string _languageCode;
    std::string _otherFontPath;  // "" until the language file is read
};
