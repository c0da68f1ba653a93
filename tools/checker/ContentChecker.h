// lanternquill-check: reads a content root the way the game does and reports every problem it
// finds (broken files, commands nobody handles, bad arguments, missing labels, pictures, sounds,
// layouts and nodes, untranslated or reshaped files, missing glyphs, message lines too wide).
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "game/story/SceneData.h"
#include "tools/checker/CommandTable.h"
#include "tools/checker/EscapeExplorer.h"
#include "tools/checker/PictureChecks.h"
#include "tools/checker/Report.h"

typedef struct _TTF_Font TTF_Font;

namespace checker {

struct CheckerOptions {
    std::vector<std::string> contentRoots;  // earlier roots are searched first, as in the game
    std::string language;                   // "ja", "zh-Hant" or "zh-Hans"; "" for all three
    bool warningsAsErrors = false;
    bool keepLineWidths = false;  // keep every message line's measured width (getLineWidths)
    std::size_t maxStates = EscapeExplorer::DEFAULT_STATE_CAP;  // escape states explored per chapter
    bool explore = true;  // off: the escape rooms are not explored (for measuring the rest of the checking)
};

// A message line as the checker measured it, in the language's font at the message size.
struct LineWidth {
    std::string fontPath;
    std::string line;
    float width = 0.0f;
};

struct Language {
    std::string code;  // the device language code handed to the game
    std::string key;   // "default", "zh-Hant", "zh-Hans"
};

class ContentChecker {
public:
    static constexpr float MESSAGE_FONT_SIZE = 28.0f;
    static constexpr float MESSAGE_WIDTH = 600.0f;  // the message label's width; lines break only at line feeds

    explicit ContentChecker(CheckerOptions options);
    ~ContentChecker();
    ContentChecker(const ContentChecker&) = delete;
    ContentChecker& operator=(const ContentChecker&) = delete;

    void run();
    const Report& getReport() const { return _report; }
    // 0 clean, 1 errors found (warnings too with warningsAsErrors).
    int getExitCode() const;

    static const std::vector<Language>& getLanguages();
    // The width of one message line in a font, as the game's message label lays it out.
    static float measureMessageLine(const std::string& fontPath, const std::string& line);
    const std::vector<LineWidth>& getLineWidths() const { return _lineWidths; }
    // Every escape chapter explored, with its shortest solution (the Japanese pass).
    const std::vector<EscapeExplorer::ChapterResult>& getEscapeResults() const { return _escapes; }

private:
    // A story event list being checked: where it lives, and who hosts it.
    struct ListPlace {
        std::string file;
        std::string list;  // "" for a scene file, "view event \"door\"", "item 12", "hint of chapter 2"
        Host host = HOST_NOVEL_SCENE;
    };
    // What must match between a translation and its Japanese original, in file order.
    struct ShapeEntry {
        std::string where;
        std::string value;
    };
    using Shape = std::vector<ShapeEntry>;

    // --- ContentChecker.cpp: lookup, languages, the game's tables
    void setUpLookup();
    void checkLanguage(const Language& language);
    void loadTables();
    bool isJapanese() const { return _language.key == "default"; }
    std::string languagePrefix() const;  // "" or "lang/<key>/"
    bool exists(const std::string& name) const;
    bool isContentDirectory(const std::string& relativeDir) const;
    // Numbers NNN of the files "<dir>/<prefix>NNN.json" in any root.
    std::set<int> listNumbered(const std::string& dir, const std::string& prefix) const;
    // Reads and parses; a missing file is reported only when `required`.
    bool readJson(const std::string& file, rapidjson::Document& document, bool required);
    // Runs one of the game's readers and turns its content warnings into errors of `file`.
    void collectWarnings(const std::string& file, const std::function<void()>& read);

    // --- ContentChecker_data.cpp: data files
    void checkCharacters();
    void checkChapters();
    void checkAudioList();
    void checkScenes();
    void checkScene(int no);
    void checkViews();
    void checkView(int no);
    void checkSceneFunction(const std::string& file, const std::string& where, const std::string& name,
                            const std::set<std::string>& viewEvents);
    void checkItems();
    void checkHints();
    void checkDials();
    // Explores every chapter's escape from its first view (EscapeExplorer).
    void checkEscapes();
    // A puzzle that can never open: the exploration reports it with the way to it when a room
    // reaches it; the Japanese pass keeps it until then (`key`: EscapeExplorer's fault keys).
    void puzzleFault(const std::string& key, const std::string& file, const std::string& where,
                     const std::string& message);
    struct MemberRule {
        const char* key;
        rapidjson::Type type;  // kNumberType means an integer unless realOk
        bool required;
        bool realOk = false;  // any number, not only integers
        bool nullOk = false;
    };
    void checkMembers(const std::string& file, const std::string& where, const rapidjson::Value& obj,
                      std::initializer_list<MemberRule> rules);
    // Runs the game's lookup of a content name; its refusals (a name leaving the content folders) are errors.
    std::string lookUp(const std::string& file, const std::string& where, const std::function<std::string()>& find);
    // The full path of a file the content names, "" (and an error) when it is not found.
    std::string checkFound(const std::string& file, const std::string& where, const std::string& path,
                           const std::string& what);
    // Found, and decodes as the game decodes it (its header within the size caps and true to its data).
    void checkPicture(const std::string& file, const std::string& where, const std::string& path,
                      const std::string& what);
    void checkSound(const std::string& file, const std::string& where, const std::string& key, bool music);

    // --- ContentChecker_story.cpp: story event lists
    void checkEventList(const ListPlace& place, const OrvaneNovel::SceneData::EventList& events);
    void checkDebates(const ListPlace& place, const OrvaneNovel::SceneData::EventList& events);
    void checkArgument(const ListPlace& place, const std::string& where, int argNo, const std::string& value,
                       const ArgRule& rule, const std::map<std::string, int>& labels);
    void checkChoice(const ListPlace& place, const std::string& where, int argNo, const std::string& value,
                     const std::map<std::string, int>& labels);
    // Inline commands of a text: unclosed brackets, unknown names, missing characters. Returns
    // the text as the player sees it (names in, markers out).
    std::string checkInline(const std::string& file, const std::string& where, const std::string& text, bool script);
    void addShape(Shape& shape, const std::string& list, const OrvaneNovel::SceneData::EventList& events,
                  Host host) const;

    // --- ContentChecker_layouts.cpp: the layouts and the nodes each scene needs
    void checkLayouts();
    void checkLayoutFile(const std::string& file, const std::string& usedBy);
    // The layouts the game loads for this content: the contracted ones it needs, and those that
    // story commands name.
    std::vector<std::string> loadedLayouts() const;
    // A frame name in two sprite sheets shows whichever sheet was loaded last: what a dialog looks
    // like would hang on the screens seen before it.
    void checkSheetFrameNames();

    // --- ContentChecker_text.cpp: translations, glyphs, fit
    void checkLanguageFile();
    void openFont();
    void closeFont();
    // The captions of buttons and the texts of labels in the layouts the game loads: every letter
    // in the font the layout names and in the language's font, which the game switches a
    // relabelled text to.
    void checkLayoutTexts();
    // Every letter in the language's font; with `message`, every line within the message width.
    void checkShownText(const std::string& file, const std::string& where, const std::string& text, bool message);
    float tapWaitCursorRight(const std::string& line);
    float tapWaitCursorWidth();
    // The letters of `text` that `font` (with the language's fallback font) cannot draw, as
    // "letter (U+XXXX)" joined by spaces; "" when it draws them all.
    static std::string missingLetters(TTF_Font* font, const std::string& text);
    // Records the shape of a Japanese file, or compares a translation's with its original's.
    void useShape(const std::string& file, const std::string& japaneseFile, const Shape& shape);

    CheckerOptions _options;
    Report _report;
    Report _scratch;  // the Japanese pass when only a translation was asked for
    Report* _out = &_report;
    Language _language;
    bool _hasTranslation = false;            // "lang/<key>" exists
    std::map<std::string, Shape> _japanese;  // Japanese file → its shape
    std::vector<std::string> _japaneseTextKeys;
    std::string _fontPath;                // as found
    TTF_Font* _font = nullptr;            // not owned (the font cache's)
    float _cursorWidth = -1.0f;           // the tap-wait cursor's, once read from the layout
    std::set<std::string> _usedLayouts;   // layouts named by story commands
    std::set<std::string> _usedCommands;  // commands seen, for the layouts they need
    std::vector<LineWidth> _lineWidths;   // with keepLineWidths
    std::vector<EscapeExplorer::ChapterResult> _escapes;
    std::vector<std::pair<std::string, Problem>> _puzzleFaults;  // key → the finding kept back
    PictureChecks _pictures;
    std::map<std::string, std::string> _soundProblems;  // full path → why it does not play, "" when fine
};

}  // namespace checker
