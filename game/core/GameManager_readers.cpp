// The characters and settings files, and the paths of data and picture files for the
// current language.
#include "game/core/GameManager.h"

#include <algorithm>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/files/Json.h"
#include "game/core/GameSettings.h"

namespace json = engine::json;

namespace {

// Reads the characters and settings JSON into the game's tables, and picks for each data or
// picture file either its plain path or a language-specific one. Each reader comes in two forms,
// from a file and from text; both parse first and then share one loader, so a failed parse leaves
// the tables untouched. The path methods return the plain path for Japanese. For the other
// languages they decide in three ways: by looking for the file itself, by a list of names, or by
// looking for the language's directory.
const char CHARACTERS_FILE[] = "data/characters.json";
const char SETTINGS_FILE[] = "data/settings.json";

bool isJapanese() { return GameSettings::getLanguageType() == GameSettings::LANGUAGE_JAPANESE; }

bool contains(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// The format must take exactly one int. The buffer holds 63 characters and longer text would be
// cut; the formats used here stay below 30 even with the longest int.
std::string numbered(const char* format, int no) {
    char text[64];
    std::snprintf(text, sizeof text, format, no);
    return text;
}

}  // namespace

// --- helpers

bool GameManager::isContentDirectory(const std::string& relativeDir) {
    const engine::FileUtils& files = engine::FileUtils::getInstance();
    // For each search path, the resolution directories are tried before the bare path, and the
    // first hit ends the search. The parts are joined as they stand, so a search path or
    // resolution must bring its own closing "/".
    for (const std::string& searchPath : files.getSearchPaths()) {
        for (const std::string& resolution : files.getSearchResolutionsOrder()) {
            if (engine::FileUtils::isDirectoryExist(searchPath + resolution + relativeDir)) return true;
        }
        if (engine::FileUtils::isDirectoryExist(searchPath + relativeDir)) return true;
    }
    return false;
}

// Empty for Japanese, so the base file is read; with zh-Hans the characters come from
// "lang/zh-Hans/data/characters.json". The readers try that one path and return false when it does
// not parse.
std::string GameManager::languagePrefix() {
    return isJapanese() ? std::string() : "lang/" + GameSettings::getLanguageDicKey() + "/";
}

// --- characters

bool GameManager::readCharactersFile() {
    const std::string file = languagePrefix() + CHARACTERS_FILE;
    rapidjson::Document document;
    if (!json::parseFile(file, document)) return false;
    // Opened only after a successful parse, and a named object so that it lasts until the load
    // below is done; an unnamed one would end at once.
    json::WarnScope scope(file);
    loadCharacters(document);
    return true;
}

bool GameManager::readCharactersJson(const std::string& text) {
    rapidjson::Document document;
    if (!json::parse(text, document)) return false;
    loadCharacters(document);
    return true;
}

void GameManager::loadCharacters(const rapidjson::Value& root) {
    // A missing array is reported but is not a failure: the readers still return true.
    if (!json::member(root, "Characters")) engine::warn("characters: no \"Characters\" array; no character read");
    for (const rapidjson::Value& element : json::optArray(root, "Characters")) {
        if (!element.IsObject()) continue;
        OrvaneNovel::CharacterData* character = OrvaneNovel::CharacterData::create();
        character->readJson(element);
        // The number comes from the element itself, so readJson has to run before the character is
        // stored. A later element with the same number replaces the earlier one.
        _characters[character->getNo()] = character;
    }
    // Done once after the loop, so the hooks get the whole table, with whatever earlier loads left
    // in it, rather than one character at a time.
    if (!_characters.empty() && _hooks) _hooks->setCharacterData(_characters);
}

// --- settings

bool GameManager::readSettingsFile() {
    const std::string file = languagePrefix() + SETTINGS_FILE;
    rapidjson::Document document;
    if (!json::parseFile(file, document)) return false;
    json::WarnScope scope(file);
    loadSettings(document);
    return true;
}

bool GameManager::readSettingsJson(const std::string& text) {
    rapidjson::Document document;
    if (!json::parse(text, document)) return false;
    loadSettings(document);
    return true;
}

void GameManager::loadSettings(const rapidjson::Value& root) {
    if (!json::member(root, "Settings")) engine::warn("settings: no \"Settings\" object; no chapter read");
    const rapidjson::Value& settings = json::optObject(root, "Settings");
    const rapidjson::Value& share = json::optObject(settings, "Share");
    // The value in force is passed as the default, so a file without "Context" or "Footer" leaves
    // that text as it was.
    setShareContext(json::optString(share, "Context", getShareContext()));
    setShareFooter(json::optString(share, "Footer", getShareFooter()));

    // Chapters are keyed by the number in the block's name, not by its "ChapterNo".
    for (int no = 0; no <= 10; ++no) {
        // For 7 the block is "Chapter07", for 10 "Chapter10". The temporary string lives until the
        // end of this statement, so its c_str() stays valid during the call.
        const rapidjson::Value* block = json::member(settings, numbered("Chapter%02d", no).c_str());
        // Gaps in the numbering are allowed; a skipped number keeps any chapter already stored
        // under it.
        if (!block || !block->IsObject()) continue;
        OrvaneNovel::ChapterData* chapter = OrvaneNovel::ChapterData::create();
        chapter->readJson(*block);
        _chapters[no] = chapter;
    }
}

// --- file paths

std::string GameManager::getFilePathItems(const std::string& name) const {
    if (!isJapanese()) {
        const std::string translated = getImageLanguageDir() + "items/" + name;
        // Checked file by file, so a language may translate only some items; the others use the
        // plain "items/" picture.
        if (engine::FileUtils::getInstance().isFileExist(translated)) return translated;
    }
    return "items/" + name;
}

std::string GameManager::getFilePathNovelBg(const std::string& name) const {
    const std::string path = "bg/" + name;
    // Goes by the list of names, with no file check: a name must be in the list exactly as passed
    // to get the language directory. Events and pictures work the same way, each with its own
    // list.
    return !isJapanese() && contains(_novelImageBg, name) ? getImageLanguageDir() + path : path;
}

std::string GameManager::getFilePathNovelEvents(const std::string& name) const {
    const std::string path = "events/" + name;
    return !isJapanese() && contains(_novelImageEvents, name) ? getImageLanguageDir() + path : path;
}

std::string GameManager::getFilePathNovelPictures(const std::string& name) const {
    const std::string path = "pictures/" + name;
    return !isJapanese() && contains(_novelImagePictures, name) ? getImageLanguageDir() + path : path;
}

std::string GameManager::getFilePathScene(int no) const {
    // Padded to three digits: 7 gives "scenes/scene007.json", while 1234 keeps its four.
    const std::string path = numbered("scenes/scene%03d.json", no);
    if (isJapanese()) return path;
    const std::string directory = "lang/" + GameSettings::getLanguageDicKey();
    // The check is for the language's directory as a whole, not for this scene, so once the
    // directory exists every scene number gets the translated path.
    return isContentDirectory(directory) ? directory + "/" + path : path;
}

std::string GameManager::getFilePathEscapeView(int no) const {
    const std::string path = numbered("escapes/view%03d.json", no);
    if (isJapanese()) return path;
    const std::string directory = "lang/" + GameSettings::getLanguageDicKey();
    // The same whole-directory check as for scenes, so a language's scenes and views switch over
    // together.
    return isContentDirectory(directory) ? directory + "/" + path : path;
}
