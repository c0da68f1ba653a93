// Languages: the language files, translated copies that keep their original's shape, and the
// letters of every text in the language's font, and message lines within the window.
#include "tools/checker/ContentChecker.h"

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include <SDL_ttf.h>

#include "engine/base/Ref.h"
#include "engine/base/Utf.h"
#include "engine/files/FileUtils.h"
#include "engine/files/Json.h"
#include "engine/layout/LayoutReader.h"
#include "engine/render/FontCache.h"
#include "engine/render/Label.h"
#include "engine/render/TextLayout.h"
#include "game/core/Converter.h"
#include "game/core/GameManager.h"
#include "game/story/NovelManager.h"
#include "game/core/GameSettings.h"

namespace checker {

namespace json = engine::json;

// checkShownText compares line widths with the checker's constant but the cursor's edge with
// NovelManager's, so the two must be one number.
static_assert(ContentChecker::MESSAGE_WIDTH == NovelManager::MESSAGE_WIDTH,
              "the checker measures lines against the game's message width");

namespace {

// Text keys the game itself looks up, and whether it has its own Japanese text for them. A key
// without one shows what the layout holds.
struct GameTextKey {
    const char* key;
    // Decides who gets the warning for a missing key: with false it is given in every language,
    // with true for languages other than Japanese.
    bool hasDefault;
};
const GameTextKey GAME_TEXT_KEYS[] = {
    {"novel_log_title", false},
    {"saving", true},
    {"saved", true},
    {"loading", false},
    {"novel_confirm_skip", true},
    {"review_dialog_default", true},
    {"review_dialog_yes", true},
    {"review_dialog_no", true},
    {"confirm_back_title", true},
    {"menu_title", true},
    {"menu_config", false},
    {"menu_help_discussion", true},
    {"menu_back_title", false},
    {"info_ver", true},
    {"chapter_confirm", true},
    {"chapter_unlock1", true},
    {"chapter_unlock2", true},
    {"chapter_unlock3", true},
    {"chapter_unlock4", true},
    {"confirm_exit_game", true},
    {"confirm_yes", false},
    {"confirm_no", false},
    {"config_title", false},
    {"config_bgm", false},
    {"config_se", false},
    {"config_voice", false},
    {"config_performance", false},
    {"config_flash", false},
    {"info_title", false},
    {"info_other_game", false},
    {"info_Quindle", false},
    {"info_Pelmora", false},
    {"game_confirm_hint", true},
    {"loading_no_next_scene", true},
};

// Pads to at least four digits, as in U+3042, and grows for larger values, as in U+1F600. Even
// eight hex digits fit the 16-byte buffer.
std::string hexCode(char32_t c) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
    return text;
}

}  // namespace

// Has to run for Japanese before any other language, because that run collects the keys the
// translations are compared with. The letter checks at its end need the font from openFont;
// without one, checkShownText returns at once.
void ContentChecker::checkLanguageFile() {
    const std::string file = isJapanese() ? "lang/lang.json" : languagePrefix() + "lang.json";
    rapidjson::Document document;
    // Without a readable document there is nothing to compare. The Japanese key list is then left
    // as it was.
    if (!readJson(file, document, true)) return;
    checkMembers(file, "", document,
                 {{"Font", rapidjson::kStringType, true},
                  {"Text", rapidjson::kObjectType, true},
                  {"Image", rapidjson::kObjectType, true},
                  {"NovelImageBg", rapidjson::kArrayType, false},
                  {"NovelImageEvents", rapidjson::kArrayType, false},
                  {"NovelImagePictures", rapidjson::kArrayType, false}});
    const rapidjson::Value& texts = json::optObject(document, "Text");
    std::set<std::string> keys;
    for (auto it = texts.MemberBegin(); it != texts.MemberEnd(); ++it) keys.insert(it->name.GetString());
    // Filled from the set, so the keys are unique and sorted, and the warnings for each
    // translation come in the same order.
    if (isJapanese()) _japaneseTextKeys.assign(keys.begin(), keys.end());

    for (const GameTextKey& gameKey : GAME_TEXT_KEYS) {
        if (keys.count(gameKey.key) != 0) continue;
        if (!gameKey.hasDefault) {
            _out->warning(file, "text \"" + std::string(gameKey.key) + "\"", "missing; the layout's own text shows");
        } else if (!isJapanese()) {
            _out->warning(file, "text \"" + std::string(gameKey.key) + "\"", "missing; the Japanese text shows");
        }
    }
    if (!isJapanese()) {
        // Compares one way: a Japanese key missing here is reported, while a key the translation
        // has in addition passes.
        for (const std::string& key : _japaneseTextKeys) {
            if (keys.count(key) == 0)
                _out->warning(file, "text \"" + key + "\"", "not translated; the Japanese text shows");
        }
    }
    // Pictures the language file says it has.
    GameManager* game = GameManager::getInstance();
    const std::string imageDir = game->getImageLanguageDir();
    if (!isJapanese()) {
        const rapidjson::Value& images = json::optObject(document, "Image");
        for (auto it = images.MemberBegin(); it != images.MemberEnd(); ++it) {
            if (!it->value.IsString()) continue;
            const std::string path = imageDir + it->value.GetString();
            if (!exists(path)) {
                _out->warning(
                    file, "image \"" + std::string(it->name.GetString()) + "\"",
                    "\"" + path + "\" is not found (fine only for a sprite frame); the Japanese picture shows");
            }
        }
        // Pairs each list in the language file with its folder below the language's image
        // directory, so a name in NovelImageBg is looked up as imageDir + "bg/" + name. A missing
        // file is an error here, whereas an "Image" entry, which may name a sprite frame, gets a
        // warning.
        const struct {
            const char* list;
            const char* dir;
        } lists[] = {{"NovelImageBg", "bg/"}, {"NovelImageEvents", "events/"}, {"NovelImagePictures", "pictures/"}};
        for (const auto& list : lists) {
            for (const rapidjson::Value& name : json::optArray(document, list.list)) {
                if (!name.IsString()) continue;
                const std::string path = imageDir + list.dir + name.GetString();
                if (!exists(path)) _out->error(file, list.list, "\"" + path + "\" is not found");
            }
        }
    }
    // Passed as ordinary text and not as messages, so the letters are checked against the font but
    // no line is measured.
    for (auto it = texts.MemberBegin(); it != texts.MemberEnd(); ++it) {
        if (it->value.IsString()) {
            checkShownText(file, "text \"" + std::string(it->name.GetString()) + "\"", it->value.GetString(), false);
        }
    }
    // The title's version line is the text "info_ver" and the build's version number.
    checkShownText(file, "the title's version line",
                   GameManager::getInstance()->getTextLanguage("info_ver", "Ver.") + GameSettings::GAME_VERSION_STR,
                   false);
}

// Prepares the font for the current language. The old one is let go first, so each early return
// leaves _font null, and the text checks then do nothing instead of testing against the previous
// language's font.
void ContentChecker::openFont() {
    closeFont();
    const std::string font = GameSettings::getInstance()->getFontPath();
    const std::string full = engine::FileUtils::getInstance().fullPathForFilename(font);
    const std::string languageFile = isJapanese() ? "lang/lang.json" : languagePrefix() + "lang.json";
    if (GameSettings::getInstance()->getOtherFontPath().empty()) return;  // the language file said why
    if (full.empty()) {
        _out->error(languageFile, "Font", "\"" + font + "\" is not found; no text of this language shows");
        return;
    }
    // The font is opened at the message size in whole points. The pointer belongs to the cache and
    // must not be closed here.
    _font = engine::FontCache::getInstance().getFont(full, static_cast<int>(MESSAGE_FONT_SIZE), 0);
    if (!_font) {
        _out->error(languageFile, "Font", "\"" + font + "\" does not open as a font");
        return;
    }
    // Set once the font has opened, so path and font are filled together. It holds the name from
    // the settings, not the full path, and the same name is given to the measuring functions.
    _fontPath = font;
}

void ContentChecker::closeFont() {
    _font = nullptr;  // the font cache keeps it
    _fontPath.clear();
}

// Tests a text in order of cost and dependence: valid encoding, letters in the font, then for
// messages the number of letters, the width of each line and the room for the cursor. The text
// must come without inline commands, since every letter in it counts as shown.
void ContentChecker::checkShownText(const std::string& file, const std::string& where, const std::string& text,
                                    bool message) {
    if (!_font || text.empty()) return;
    // Has to come first, as all the later steps decode the text as UTF-8.
    if (!engine::utf::isValidUtf8(text)) {
        _out->error(file, where, "the text is not valid UTF-8");
        return;
    }
    const std::string missing = missingLetters(_font, text);
    if (!missing.empty()) {
        const std::string& fallback = engine::FontCache::getInstance().getFallbackFont();
        _out->error(file, where,
                    "letters missing from the font " + _fontPath + (fallback.empty() ? "" : " and its fallback font") +
                        ": " + missing);
    }

    if (!message) return;
    std::size_t letters = 0;
    // Counts code points, not bytes, and leaves out line breaks: "ab\ncd" has four letters.
    for (char32_t c : engine::utf::utf8ToUtf32(text)) letters += c != U'\n' && c != U'\r' ? 1 : 0;
    if (letters > NovelManager::MAX_MESSAGE_LETTERS) {
        _out->error(file, where,
                    "the message has " + std::to_string(letters) + " letters; the game shows only the first " +
                        std::to_string(NovelManager::MAX_MESSAGE_LETTERS));
        return;   // its lines would be reported wide by the thousand
    }
    int lineNo = 0;
    int lastLineNo = 0;
    std::string lastLine;
    bool lastTooWide = false;
    for (const std::string& line : Converter::split(text, '\n')) {
        // The number goes up before the blank test, so an empty line takes a number of its own and
        // the report points at the line as written.
        ++lineNo;
        if (line.empty()) continue;
        const float width = measureMessageLine(_fontPath, line);
        // Keeps each measured width when the option asks for it, whether or not the line fits.
        if (_options.keepLineWidths) _lineWidths.push_back({_fontPath, line, width});
        lastLineNo = lineNo;
        lastLine = line;
        lastTooWide = width > MESSAGE_WIDTH;
        if (width > MESSAGE_WIDTH) {
            // The width is rounded up so that a slight excess remains visible: with a limit of
            // 500, a line of 500.2 is printed as 501 and not as 500.
            _out->error(file, where,
                        "line " + std::to_string(lineNo) + " is " + std::to_string(static_cast<int>(std::ceil(width))) +
                            " wide; the message window holds " + std::to_string(static_cast<int>(MESSAGE_WIDTH)) +
                            " (lines break only at line feeds): \"" + line + "\"");
        }
    }
    // lastLineNo is still 0 when every line was blank, in which case there is no last letter for
    // the cursor to follow.
    if (lastLineNo == 0 || lastTooWide) return;   // a line already too wide has no room to spare
    // Measured after the last line that has letters, since blank lines at the end are not
    // remembered. A line can fit by itself and still leave too little room, which is a warning and
    // not an error.
    const float quillRight = tapWaitCursorRight(lastLine);
    if (quillRight > NovelManager::MESSAGE_WIDTH) {
        _out->warning(file, where,
                      "the tap-wait quill after line " + std::to_string(lastLineNo) + " reaches " +
                          std::to_string(static_cast<int>(std::ceil(quillRight))) + " in " +
                          (isJapanese() ? std::string("ja") : _language.key) + "; the message window holds " +
                          std::to_string(static_cast<int>(MESSAGE_WIDTH)) + " (break the line earlier): \"" +
                          lastLine + "\"");
    }
}

// Where the right edge of the tap-wait cursor falls, from the start of the message's lines, when
// `line` is the message's last: the game puts its centre CURSOR_X_OFFSET after the centre of the
// last letter, in the message panel, whose lines start MESSAGE_X in.
float ContentChecker::tapWaitCursorRight(const std::string& line) {
    TTF_Font* font = engine::openLabelFont(_fontPath, MESSAGE_FONT_SIZE, 0);
    // The 0 returned here and below for an empty result lies under any window width, so the caller
    // gives no warning when the position cannot be worked out.
    if (!font) return 0.0f;
    const std::vector<engine::TextLine> lines = engine::wrapText(font, engine::utf::utf8ToUtf32(line), 0.0f);
    if (lines.empty() || lines.back().empty()) return 0.0f;
    const engine::PlacedLetter& last = lines.back().back();
    // A last letter at x 480 with an advance of 24 has its centre at 492. The cursor's offset and
    // half its width are added to reach its right edge, and MESSAGE_X is taken off to count from
    // the start of the lines, as the window's width does.
    return last.x + last.advance / 2.0f + NovelManager::CURSOR_X_OFFSET + tapWaitCursorWidth() / 2.0f -
           NovelManager::MESSAGE_X;
}

// The cursor's width as the story's layout draws it; 0 when the layout or its picture is missing
// (the layout checks say so).
float ContentChecker::tapWaitCursorWidth() {
    // A negative value means not measured yet. Zero is stored before the layout is loaded, so a
    // failure is remembered too and the layout is not loaded again for each message.
    if (_cursorWidth >= 0.0f) return _cursorWidth;
    _cursorWidth = 0.0f;
    _pictures.cacheProved(false);
    engine::RefPtr<engine::Node> root;
    collectWarnings("NovelScene.csb", [&] { root.reset(engine::LayoutReader::createNode("NovelScene.csb")); });
    // The node is a plain pointer into the tree held by root and is used on the next line alone.
    // The width takes in the node's own horizontal scale, not that of its parents.
    if (engine::Node* cursor = root ? engine::findNodeByPath(root.get(), "PanelMain/PanelMessage/SpriteNext") : nullptr)
        _cursorWidth = cursor->getContentSize().width * cursor->getScaleX();
    engine::AutoreleasePool::getInstance().clear();
    return _cursorWidth;
}

// Lists each missing letter once, in the order it first appears, with its code so that look-alikes
// can be told apart: "あ (U+3042)". An empty result means the font covers the text.
std::string ContentChecker::missingLetters(TTF_Font* font, const std::string& text) {
    std::string missing;
    std::set<char32_t> seen;
    for (char32_t c : engine::utf::utf8ToUtf32(text)) {
        // Control characters such as line feeds and tabs have no glyph to look for, so codes below
        // 0x20 are skipped.
        if (c < 0x20 || seen.count(c) != 0) continue;
        seen.insert(c);
        // The language file's fallback font lends the letters its own font lacks, as in the game.
        if (!engine::FontCache::getInstance().hasGlyph(font, c)) {
            missing += (missing.empty() ? "" : " ") + engine::utf::codePointToUtf8(c) + " (" + hexCode(c) + ")";
        }
    }
    return missing;
}

// Loads each layout afresh and tests the text of every label below its root. A label is tested
// against the language's font and also against its own when it names a different one, so a
// layout's built-in text is checked for both.
void ContentChecker::checkLayoutTexts() {
    if (!_font) return;
    _pictures.cacheProved(true);
    engine::FontCache& fonts = engine::FontCache::getInstance();
    engine::FileUtils& files = engine::FileUtils::getInstance();
    for (const std::string& file : loadedLayouts()) {
        engine::RefPtr<engine::Node> root;
        collectWarnings(file, [&] { root.reset(engine::LayoutReader::createNode(file)); });
        // A layout that cannot be created is passed over here and the rest are still checked.
        if (!root) continue;
        // Buttons' captions and texts draw through labels of their own; every label is one text.
        std::function<void(engine::Node*, const std::string&)> walk = [&](engine::Node* node, const std::string& path) {
            // Nodes without a name add nothing to the path: "Panel", a nameless node and "Text"
            // give "Panel/Text".
            const std::string here =
                node->getName().empty() ? path : (path.empty() ? node->getName() : path + "/" + node->getName());
            auto* label = dynamic_cast<engine::Label*>(node);
            // Invalid UTF-8 has to be kept out, because missingLetters decodes the string without
            // testing it.
            if (label && !label->getString().empty() && engine::utf::isValidUtf8(label->getString())) {
                const std::string where = "node \"" + here + "\"";
                std::vector<std::pair<std::string, TTF_Font*>> drawnWith = {{_fontPath, _font}};
                const std::string own = label->getFontFile();
                if (!own.empty() && own != _fontPath) {
                    const std::string full = files.fullPathForFilename(own);
                    // The label's own font joins the list when it is both found and opened;
                    // otherwise the label is tested with the language's font alone.
                    if (TTF_Font* font = full.empty() ? nullptr : fonts.getFont(full, static_cast<int>(MESSAGE_FONT_SIZE), 0)) {
                        drawnWith.insert(drawnWith.begin(), {own, font});
                    }
                }
                // Each font is reported by itself, so a letter that both lack appears in two
                // errors.
                for (const auto& [name, font] : drawnWith) {
                    const std::string missing = missingLetters(font, label->getString());
                    if (missing.empty()) continue;
                    const std::string& fallback = fonts.getFallbackFont();
                    _out->error(file, where,
                                "letters missing from the font " + name +
                                    (fallback.empty() ? "" : " and its fallback font") + ": " + missing);
                }
            }
            for (engine::Node* child : node->getChildren()) walk(child, here);
        };
        for (engine::Node* child : root->getChildren()) walk(child, "");  // paths below the root, as the game's
    }
    engine::AutoreleasePool::getInstance().clear();
}

// Passes the message size as it is, without the whole-number cast openFont uses.
float ContentChecker::measureMessageLine(const std::string& fontPath, const std::string& line) {
    return engine::measureTextWidth(fontPath, MESSAGE_FONT_SIZE, line);
}

// Stores the shape when the language is Japanese and compares against the stored one otherwise, so
// the Japanese files must be processed first. Both calls have to give the same japaneseFile, as it
// is the key that ties a translation to its original.
void ContentChecker::useShape(const std::string& file, const std::string& japaneseFile, const Shape& shape) {
    if (isJapanese()) {
        _japanese[japaneseFile] = shape;
        return;
    }
    auto original = _japanese.find(japaneseFile);
    if (original == _japanese.end()) {
        // With no original there is nothing to hold the translation against, so this is a warning
        // and the comparison ends.
        _out->warning(file, "", "has no Japanese original (" + japaneseFile + ") to compare with");
        return;
    }
    // Indexed by place for the lookup below. Places should be unique within a shape: of two
    // entries with the same place, the later value would replace the earlier one.
    std::map<std::string, std::string> theirs;
    for (const ShapeEntry& entry : original->second) theirs[entry.where] = entry.value;
    std::set<std::string> ours;
    for (const ShapeEntry& entry : shape) {
        // Noted before the comparison, so an entry that differs is reported once as different and
        // not again as missing.
        ours.insert(entry.where);
        auto match = theirs.find(entry.where);
        if (match == theirs.end()) {
            _out->error(file, entry.where, "is not in the Japanese original (" + japaneseFile + "): " + entry.value);
        } else if (match->second != entry.value) {
            _out->error(file, entry.where,
                        "differs from the Japanese original in more than text: " + match->second + " there, " +
                            entry.value + " here");
        }
    }
    // The reverse direction finds what the translation left out. It walks the stored list and not
    // the map, which keeps the file's order; sorted as text, "event 10" would come before "event
    // 2".
    for (const ShapeEntry& entry : original->second) {
        if (ours.count(entry.where) == 0) {
            _out->error(file, entry.where,
                        "is missing; the Japanese original (" + japaneseFile + ") has " + entry.value);
        }
    }
}

}  // namespace checker
