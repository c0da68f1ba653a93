// The checker's frame: the game's file lookup, one pass per language, the game's own readers.
#include "tools/checker/ContentChecker.h"

#include <cctype>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/files/FileUtils.h"
#include "engine/files/Json.h"
#include "engine/layout/LayoutReader.h"
#include "engine/render/FontCache.h"
#include "engine/render/ImageData.h"
#include "engine/render/Label.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameSettings.h"
#include "game/escape/DialManager.h"
#include "game/escape/ItemManager.h"
#include "game/story/ScriptManager.h"
#include "tools/checker/DebatePaths.h"

namespace checker {

namespace {

// The desktop profile's picture directory; the game tries it before "images".
const char IMAGES_PATH[] = "images/16-9";

void resetGameTables() {
    GameManager::deleteInstance();
    ItemManager::deleteInstance();
    AudioManager::deleteInstance();
    ScriptManager::deleteInstance();
    GameSettings::deleteInstance();
    engine::LayoutReader::purgeCache();
    engine::AutoreleasePool::getInstance().clear();
}

// "scenes/scene101.json: not valid JSON: ..." → the file and the rest. Warnings that do not
// start with a file name belong to the file being read.
void splitWarning(const std::string& line, const std::string& file, std::string& outFile, std::string& outMessage) {
    const std::size_t colon = line.find(": ");
    if (colon != std::string::npos) {
        const std::string head = line.substr(0, colon);
        if (head.find(' ') == std::string::npos &&
            (head.find('/') != std::string::npos || head.find('.') != std::string::npos)) {
            outFile = head;
            outMessage = line.substr(colon + 2);
            return;
        }
    }
    outFile = file;
    outMessage = line;
}

}  // namespace

// Pictures are held to their headers wholly, as the game does not at launch: what the decoder
// lets pass but the header contradicts (more image data than its size, a broken checksum) is an
// error too. The layouts are built for their nodes and texts, never drawn: their labels make no
// letters.
ContentChecker::ContentChecker(CheckerOptions options) : _options(std::move(options)) {
    engine::ImageData::setThoroughLoading(true);
    engine::Label::setMakingLetters(false);
}

ContentChecker::~ContentChecker() {
    engine::ImageData::setThoroughLoading(false);
    engine::Label::setMakingLetters(true);
    closeFont();
    resetGameTables();
    engine::FontCache::getInstance().removeAllFonts();
    engine::FileUtils::getInstance().reset();
}

const std::vector<Language>& ContentChecker::getLanguages() {
    static const std::vector<Language> languages = {{"ja", "default"}, {"zh-Hant", "zh-Hant"}, {"zh-Hans", "zh-Hans"}};
    return languages;
}

int ContentChecker::getExitCode() const {
    if (_report.getErrorCount() > 0) return 1;
    return _options.warningsAsErrors && _report.getWarningCount() > 0 ? 1 : 0;
}

void ContentChecker::run() {
    setUpLookup();
    // The Japanese pass always runs first: the translations are compared with its files. When
    // only a translation was asked for, its findings are kept apart.
    for (const Language& language : getLanguages()) {
        const bool wanted =
            _options.language.empty() || _options.language == language.code || _options.language == language.key;
        if (!wanted && language.key != "default") continue;
        _out = wanted ? &_report : &_scratch;
        checkLanguage(language);
    }
    _out = &_report;
}

void ContentChecker::setUpLookup() {
    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.reset();
    files.setRememberingMisses(true);  // nothing is written to the content while it is checked
    files.setSearchPaths(_options.contentRoots);
    // As the launch does: a name is tried under the picture directory of each root, at the
    // root, then under the root's "images".
    files.setSearchResolutionsOrder({IMAGES_PATH});
    const std::vector<std::string> roots = files.getSearchPaths();
    for (const std::string& root : roots) {
        files.addSearchPath(root + IMAGES_PATH);
        files.addSearchPath(root + "images");
    }
    // Most of the checker's time would go to its pictures one after the other; they are proved
    // side by side while the passes go on, and those the passes name are then known.
    _pictures.startProving(roots);
}

void ContentChecker::checkLanguage(const Language& language) {
    resetGameTables();
    closeFont();
    _language = language;
    GameSettings::setLanguageCode(language.code);
    _hasTranslation = isJapanese() || isContentDirectory("lang/" + language.key);
    if (!_hasTranslation) {
        _out->error("lang/" + language.key, "",
                    "the language has no folder: no language file, no font, every text in Japanese");
        return;
    }
    loadTables();
    // The font first: the language file's own texts (the title, the dialogs, the captions) are
    // drawn with it too.
    openFont();
    checkLanguageFile();
    checkCharacters();
    checkChapters();
    checkItems();
    checkScenes();
    checkViews();
    checkHints();
    checkLayoutTexts();
    if (isJapanese()) {
        checkAudioList();
        checkDials();
        if (_options.explore) checkEscapes();
        DebatePaths(*_out).check(listNumbered("scenes", "scene"), _escapes);
    }
    // Layouts are the same for every language; the commands of every pass decide which are needed.
    if (&language == &getLanguages().back() || !_options.language.empty()) checkLayouts();
    closeFont();
}

void ContentChecker::loadTables() {
    GameManager* game = GameManager::getInstance();
    collectWarnings(languagePrefix() + "data/characters.json", [&] { game->readCharactersFile(); });
    collectWarnings(languagePrefix() + "data/settings.json", [&] { game->readSettingsFile(); });
    collectWarnings(languagePrefix() + "data/items.json", [&] {
        if (exists(languagePrefix() + "data/items.json")) ItemManager::getInstance()->readItemsFile();
    });
    DialManager::getInstance()->readDialsFile();
    if (exists("data/audio.json")) {
        collectWarnings("data/audio.json", [&] { AudioManager::getInstance()->readAudioListFile("data/audio.json"); });
    }
    collectWarnings(isJapanese() ? "lang/lang.json" : languagePrefix() + "lang.json",
                    [&] { game->readLanguageFile(); });
    // Name references in texts resolve through the same table as in the game.
    ScriptManager::getInstance()->setCharacterData(game->getCharacterTable());
}

std::string ContentChecker::languagePrefix() const {
    return isJapanese() ? std::string() : "lang/" + _language.key + "/";
}

bool ContentChecker::exists(const std::string& name) const {
    return !name.empty() && engine::FileUtils::getInstance().isFileExist(name);
}

bool ContentChecker::isContentDirectory(const std::string& relativeDir) const {
    const engine::FileUtils& files = engine::FileUtils::getInstance();
    for (const std::string& root : files.getSearchPaths()) {
        if (engine::FileUtils::isDirectoryExist(root + relativeDir)) return true;
    }
    return false;
}

std::set<int> ContentChecker::listNumbered(const std::string& dir, const std::string& prefix) const {
    std::set<int> numbers;
    const std::vector<std::string>& roots = engine::FileUtils::getInstance().getSearchPaths();
    for (const std::string& root : roots) {
        for (const std::string& name : engine::FileUtils::listDirectory(root + dir)) {
            if (name.size() <= prefix.size() + 5 || name.compare(0, prefix.size(), prefix) != 0) continue;
            if (name.compare(name.size() - 5, 5, ".json") != 0) continue;
            const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - 5);
            bool allDigits = digits.size() >= 3 && digits.size() <= 6;
            for (char c : digits) allDigits = allDigits && std::isdigit(static_cast<unsigned char>(c));
            if (allDigits) numbers.insert(std::stoi(digits));
        }
    }
    return numbers;
}

bool ContentChecker::readJson(const std::string& file, rapidjson::Document& document, bool required) {
    if (!exists(file)) {
        if (required) _out->error(file, "", "file not found");
        return false;
    }
    bool parsed = false;
    collectWarnings(file, [&] { parsed = engine::json::parseFile(file, document); });
    return parsed;
}

void ContentChecker::collectWarnings(const std::string& file, const std::function<void()>& read) {
    std::vector<std::string> lines;
    engine::setWarningSink([&lines](const std::string& line) { lines.push_back(line); });
    {
        engine::json::WarnScope scope(file);
        read();
    }
    engine::setWarningSink(nullptr);
    for (const std::string& line : lines) {
        std::string where;
        std::string message;
        splitWarning(line, file, where, message);
        _out->error(where, "", message);
    }
}

}  // namespace checker
