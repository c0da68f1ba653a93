// Build constants, language choice, font path and store addresses.
#include "game/core/GameSettings.h"

#include "engine/scene/Application.h"

// The build settings below come from game/core/CMakeLists.txt and reach this unit only.
#ifndef LQ_CRYPT_KEY
#error "LQ_CRYPT_KEY is a build setting: configure with CMake"
#endif

// Keeps the build's key, the shared settings object and the device language code, and derives the
// language-dependent values from that code. The code gives a type, the type a directory key, and
// the key the font's directory, so a new language has to be added at each step. Store pages stand
// apart from this chain and depend on the game number and the target platform.
const char GameSettings::CRYPT_KEY[] = LQ_CRYPT_KEY;

GameSettings* GameSettings::_instance = nullptr;
std::string GameSettings::_languageCode;

GameSettings* GameSettings::getInstance() {
    if (!_instance) _instance = new GameSettings();
    return _instance;
}

// Clearing the pointer lets the next getInstance make a new object, whose font path is empty
// again. The language code is static and survives.
void GameSettings::deleteInstance() {
    delete _instance;
    _instance = nullptr;
}

int GameSettings::getLanguageType(const std::string& code) {
    if (code == "zh-Hant") return LANGUAGE_ZH_HANT;
    if (code == "zh-Hans" || code == "zh") return LANGUAGE_ZH_HANS;
    // Also the result for the empty code, so the language is Japanese until a code has been set.
    return LANGUAGE_JAPANESE;
}

int GameSettings::getLanguageType() { return getLanguageType(_languageCode); }

std::string GameSettings::getLanguageDicKey() {
    switch (getLanguageType()) {
        case LANGUAGE_ZH_HANT:
            return "zh-Hant";
        case LANGUAGE_ZH_HANS:
            return "zh-Hans";
        default:
            // The key for Japanese; getFontPath returns before asking for it, so no
            // "lang/default/" font path is built.
            return "default";
    }
}

std::string GameSettings::getFontPath() const {
    if (getLanguageType() == LANGUAGE_JAPANESE) return "fonts/" + _otherFontPath;
    return "lang/" + getLanguageDicKey() + "/fonts/" + _otherFontPath;
}

std::string GameSettings::getOtherAppStoreURL(int type) {
    struct StoreEntry {
        const char* androidPage;  // a full address, or a package name behind the store prefix
        bool androidIsWebPage;
        const char* storeId;
    };
    // The type is used directly as the index, so the rows must keep the order of GAMEAPP_TYPE.
    static const StoreEntry ENTRIES[] = {
        {LQ_PACKAGE_PELMORA, false, LQ_STORE_ID_PELMORA},
        {LQ_PACKAGE_HALVERY, false, LQ_STORE_ID_HALVERY},
        {LQ_PACKAGE_QUINDLE, false, LQ_STORE_ID_QUINDLE},
        {LQ_WEB_PAGE_LANTERNQUILL, true, LQ_STORE_ID_LANTERNQUILL},
    };
    // Must come before the indexing. The division gives the number of rows, 4, so types 0 to 3
    // pass.
    if (type < 0 || type >= static_cast<int>(sizeof ENTRIES / sizeof ENTRIES[0])) return std::string();
    const StoreEntry& entry = ENTRIES[type];
    switch (engine::Application::getTargetPlatform()) {
        case engine::TargetPlatform::ANDROID:
            return entry.androidIsWebPage ? std::string(entry.androidPage)
                                          : std::string(LQ_STORE_ANDROID_PREFIX) + entry.androidPage;
        case engine::TargetPlatform::IPHONE:
        case engine::TargetPlatform::IPAD:
            return std::string(LQ_STORE_IOS_PREFIX) + entry.storeId;
        default:
            return std::string();
    }
}
