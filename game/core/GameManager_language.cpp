// Localised text and images: the language file, lookups with Japanese fall-backs, and applying
// translations to labels and sprites.
#include "game/core/GameManager.h"

#include <cstdio>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/files/Json.h"
#include "engine/render/FontCache.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "game/core/GameSettings.h"

namespace json = engine::json;

namespace {

// Copies the string members of the object under `key` into `table`. Entries already there stay
// unless the same name comes again, so a clean load depends on the caller having cleared the table
// first.
void copyStrings(const rapidjson::Value& obj, const char* key, GameManager::TextTable& table) {
    for (const auto& member : json::optObject(obj, key).GetObject()) {
        // Built with the explicit length, so a name containing a zero byte is kept whole.
        const std::string name(member.name.GetString(), member.name.GetStringLength());
        if (!member.value.IsString()) {
            // A file name is current only while a WarnScope is alive, as in readLanguageFile;
            // without one the entry is skipped silently.
            if (const std::string* file = json::WarnScope::current()) {
                engine::warn("%s: \"%s\" entry \"%s\" is not a string; skipped", file->c_str(), key, name.c_str());
            }
            continue;
        }
        // Assignment rather than insert: when a name occurs twice in the object, the later value
        // wins.
        table[name] = json::asString(member.value, "");
    }
}

// Appends in file order and keeps duplicates. Elements that are not strings are dropped without a
// gap, so ["a", 5, "b"] gives {"a", "b"} and "b" moves from index 2 to index 1.
void appendStrings(const rapidjson::Value& obj, const char* key, std::vector<std::string>& list) {
    for (const rapidjson::Value& element : json::optArray(obj, key)) {
        if (element.IsString()) list.push_back(json::asString(element, ""));
    }
}

}  // namespace

// --- the language file

void GameManager::clearLanguageTables() {
    _textTable.clear();
    _imageTable.clear();
    _novelImageBg.clear();
    _novelImageEvents.clear();
    _novelImagePictures.clear();
}

bool GameManager::readLanguageFile() {
    // A re-read starts from nothing, so it ends as a first read would.
    clearLanguageTables();
    std::string file = "lang/lang.json";
    if (GameSettings::getLanguageType() != GameSettings::LANGUAGE_JAPANESE) {
        // A dictionary key of "en", for example, leads to "lang/en/lang.json".
        const std::string directory = "lang/" + GameSettings::getLanguageDicKey();
        // The tables are already cleared here, so a missing directory leaves them empty and
        // lookups give their defaults, not the previous language's text.
        if (!isContentDirectory(directory)) return false;
        file = directory + "/lang.json";
    }
    rapidjson::Document document;
    if (!json::parseFile(file, document)) return false;
    // Must live through loadLanguage, because copyStrings takes the file name for its warnings
    // from it.
    json::WarnScope scope(file);
    loadLanguage(document);
    return true;
}

bool GameManager::readLanguageJson(const std::string& text) {
    clearLanguageTables();
    rapidjson::Document document;
    if (!json::parse(text, document)) return false;
    loadLanguage(document);
    return true;
}

// Shared by both readers, which clear the tables beforehand. A root that is valid JSON but not an
// object adds nothing and leaves the fonts alone, yet the readers still return true.
void GameManager::loadLanguage(const rapidjson::Value& root) {
    if (!root.IsObject()) return;
    // Without a "Font" entry the settings keep the path they have, even one that came from an
    // earlier language.
    if (json::has(root, "Font")) {
        GameSettings* settings = GameSettings::getInstance();
        settings->setOtherFontPath(json::optString(root, "Font", settings->getOtherFontPath()));
    }
    // Letters the language's font lacks (a Chinese font without Latin letters and digits) are
    // drawn from this one: a file under the content root, "fonts/ipag.ttf".
    const std::string fallback = json::optString(root, "FallbackFont", "");
    // Called even when the entry is absent: the empty path then replaces the fallback font that a
    // previous language had set.
    engine::FontCache::getInstance().setFallbackFont(
        fallback.empty() ? std::string() : engine::FileUtils::getInstance().fullPathForFilename(fallback));
    copyStrings(root, "Text", _textTable);
    copyStrings(root, "Image", _imageTable);
    appendStrings(root, "NovelImageBg", _novelImageBg);
    appendStrings(root, "NovelImageEvents", _novelImageEvents);
    appendStrings(root, "NovelImagePictures", _novelImagePictures);
}

// --- lookups

std::string GameManager::getTextLanguage(const std::string& key, const std::string& defaultText) const {
    // Only a missing key gives the default; a translation that is present but "" is returned as
    // "".
    const auto it = _textTable.find(key);
    return it == _textTable.end() ? defaultText : it->second;
}

std::string GameManager::getImageLanguage(const std::string& key, const std::string& defaultName) const {
    const auto it = _imageTable.find(key);
    return it == _imageTable.end() ? defaultName : it->second;
}

std::string GameManager::getImageLanguageDir() const {
    const std::string key = GameSettings::getLanguageDicKey();
    // With "" the callers' path is the bare picture name; with a key of "en" the picture "a.png"
    // becomes "lang/en/images/a.png".
    if (key.empty() || key == "default") return std::string();
    return "lang/" + key + "/images/";
}

// --- applying translations

void GameManager::setTextLanguage(engine::Label* label, const std::string& key, const std::string& defaultText) {
    LQ_ASSERT(label && "setTextLanguage needs the label found in the layout");
    if (!label) return;
    const std::string fontPath = GameSettings::getInstance()->getFontPath();
    // The font is switched even when `key` has no translation; comparing first spares a label that
    // already has it.
    if (label->getFontFile() != fontPath) label->setFontFile(fontPath);
    // The text it has means the one shown now, which may be an earlier translation rather than the
    // layout's original.
    const std::string fallback = defaultText.empty() ? label->getString() : defaultText;
    label->setString(getTextLanguage(key, fallback));
}

void GameManager::setTextLanguage(engine::ui::Text* text, const std::string& key, const std::string& defaultText) {
    LQ_ASSERT(text && "setTextLanguage needs the text found in the layout");
    if (!text) return;
    const std::string fontPath = GameSettings::getInstance()->getFontPath();
    if (text->getFontName() != fontPath) text->setFontName(fontPath);
    const std::string fallback = defaultText.empty() ? text->getString() : defaultText;
    text->setString(getTextLanguage(key, fallback));
}

void GameManager::setTextLanguage(engine::ui::Button* button, const std::string& key, const std::string& defaultText) {
    LQ_ASSERT(button && "setTextLanguage needs the button found in the layout");
    if (!button) return;
    const std::string fontPath = GameSettings::getInstance()->getFontPath();
    if (button->getTitleFontName() != fontPath) button->setTitleFontName(fontPath);
    const std::string fallback = defaultText.empty() ? button->getTitleText() : defaultText;
    button->setTitleText(getTextLanguage(key, fallback));
}

void GameManager::setImageLanguage(engine::Sprite* sprite, const std::string& key, engine::ui::TextureResType resType) {
    LQ_ASSERT(sprite && "setImageLanguage needs the sprite found in the layout");
    if (!sprite) return;
    // With "" as default, a missing key and an empty translation look alike, and both keep the
    // present picture.
    const std::string name = getImageLanguage(key, "");
    if (name.empty()) return;
    // A sprite frame is found by its name alone, so neither the language directory nor the file
    // check applies.
    if (resType == engine::ui::TextureResType::PLIST) {
        sprite->setSpriteFrame(name);
        return;
    }
    const std::string path = getImageLanguageDir() + name;
    if (!engine::FileUtils::getInstance().isFileExist(path)) return;
    // A translated picture that does not decode leaves the built-in one rather than a blank.
    if (engine::Texture2D* texture = engine::TextureCache::getInstance().addImage(path)) sprite->setTexture(texture);
}

// Does nothing when a node on the way is missing or the plate is not a Sprite; dynamic_cast also
// passes a null plate through as null.
void GameManager::setCharNameImage(engine::Node* node, int characterNo) {
    if (!node) return;
    engine::Node* base = node->getChildByName("SpriteBase");
    engine::Node* plate = base ? base->getChildByName("SpriteName") : nullptr;
    auto* sprite = dynamic_cast<engine::Sprite*>(plate);
    if (!sprite) return;
    // Room enough for any int: 9 letters, at most 11 characters of number and the closing zero
    // make 21.
    char key[32];
    std::snprintf(key, sizeof key, "char_name%d", characterNo);
    setImageLanguage(sprite, key, engine::ui::TextureResType::LOCAL);
}

void GameManager::setImageLanguage(engine::ui::Button* button, const std::string& normalKey,
                                   const std::string& pressedKey, const std::string& disabledKey,
                                   engine::ui::TextureResType resType) {
    LQ_ASSERT(button && "setImageLanguage needs the button found in the layout");
    if (!button) return;
    using Loader = void (engine::ui::Button::*)(const std::string&, engine::ui::TextureResType);
    // Pairs each key with the loader of its state. The keys are references to the parameters, so
    // the table must not outlive this call.
    const struct {
        const std::string& key;
        Loader load;
    } states[] = {
        {normalKey, &engine::ui::Button::loadTextureNormal},
        {pressedKey, &engine::ui::Button::loadTexturePressed},
        {disabledKey, &engine::ui::Button::loadTextureDisabled},
    };
    const engine::FileUtils& files = engine::FileUtils::getInstance();
    for (const auto& state : states) {
        const std::string name = getImageLanguage(state.key, "");
        // Each state stands alone: one without a translation is passed over and the others are
        // still tried.
        if (name.empty()) continue;
        const std::string path = getImageLanguageDir() + name;
        if (files.isFileExist(path)) (button->*state.load)(path, resType);
    }
}
