// Layouts: each file the game loads builds, and holds the nodes its scene looks up, of the right kind.
#include "tools/checker/ContentChecker.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <thread>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/files/FileUtils.h"
#include "engine/files/PropertyList.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/layout/LayoutReader.h"
#include "engine/render/Label.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/PageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/Converter.h"
#include "game/core/GameManager.h"

namespace checker {

namespace {

// What a contract can ask of a node. isKind maps each value to engine classes and kindName to the
// word used in messages, so a new value needs a case in both switches; without one, isKind answers
// false for it and kindName gives an empty word.
enum class NodeKind { ANY, PANEL, SPRITE, TEXT, BUTTON, LIST_VIEW, PAGE_VIEW, SCROLL_VIEW, SLIDER, CHECK_BOX };

// When the game loads a layout: always, once it has story scenes, once it has escape views, or
// once a story command that shows it is used.
enum class Need { ALWAYS, STORY, ESCAPE, COMMAND };

// One node that a layout must hold. The path is a borrowed pointer: the tables point at string
// literals, while checkLayouts also adds rules that point into strings of its own, which must
// outlive the rule.
struct NodeRule {
    const char* path;  // below the root, names joined by "/"
    // ANY asks only that the node exists; its class is then not looked at.
    NodeKind kind;
};

// What the game expects of one layout file: when it is loaded, what its root is called and which
// nodes lie below it. An empty node list is allowed and means the file only has to exist and
// build.
struct LayoutContract {
    const char* file;
    const char* rootName;  // "" when any name will do
    // Not the last word for every entry: isNeeded treats two files by name as COMMAND, whatever
    // stands here.
    Need need;
    std::vector<NodeRule> nodes;
};

// What the story player looks up below the root of either host.
const std::vector<NodeRule>& playerNodes() {
    // Built on the first call and kept until the program ends, so the reference handed out stays
    // valid.
    static const std::vector<NodeRule> nodes = {
        {"PanelMain/PanelBg", NodeKind::ANY},
        {"PanelMain/PanelCharacter", NodeKind::ANY},
        {"PanelMain/PanelPicture", NodeKind::ANY},
        {"PanelMain/PanelEffectScreen", NodeKind::ANY},
        {"PanelMain/PanelFadeScreen", NodeKind::ANY},
        {"PanelMain/PanelFlashScreen", NodeKind::ANY},
        {"PanelMain/PanelMessage", NodeKind::ANY},
        {"PanelMain/PanelCenter", NodeKind::ANY},
        {"PanelLoading", NodeKind::ANY},
        {"PanelMain/PanelMessage/PanelText", NodeKind::ANY},
        {"PanelMain/PanelMessage/SpriteMsgBg", NodeKind::SPRITE},
        {"PanelMain/PanelMessage/SpriteMsgBgSk", NodeKind::SPRITE},
        {"PanelMain/PanelMessage/SpriteCharNameBg", NodeKind::SPRITE},
        {"PanelMain/PanelMessage/TextCharName", NodeKind::TEXT},
        {"PanelMain/PanelMessage/ButtonHide", NodeKind::BUTTON},
        {"PanelMain/PanelMessage/SpriteNext", NodeKind::SPRITE},
    };
    return nodes;
}

// Takes the scene's own rules by value and appends the shared ones to that copy. The scene's own
// nodes therefore come first in the list, and so in the reported errors too.
std::vector<NodeRule> withPlayerNodes(std::vector<NodeRule> nodes) {
    nodes.insert(nodes.end(), playerNodes().begin(), playerNodes().end());
    return nodes;
}

// The table that drives loadedLayouts and checkLayouts. File names are compared as plain strings
// with the names in _usedLayouts, so an entry must be spelt the way story commands yield it,
// folder and extension included.
const std::vector<LayoutContract>& contracts() {
    using K = NodeKind;
    // Errors come out in the order of these entries, and within one entry in the order of its
    // nodes. A path starts below the root, so the root's own name is never part of it.
    static const std::vector<LayoutContract> layouts = {
        {"NovelScene.csb", "NovelScene", Need::STORY,
         withPlayerNodes({{"PanelAds/SpriteTitle", K::SPRITE},
                          {"PanelHeader/TextTitle", K::TEXT},
                          {"PanelHeader/SpriteMenuBg", K::SPRITE},
                          {"PanelHeader/ButtonMenu", K::BUTTON},
                          {"PanelHeader/TextCountdown", K::TEXT},
                          {"PanelHeader/SpriteLife1", K::SPRITE},
                          {"PanelHeader/SpriteLife2", K::SPRITE},
                          {"PanelHeader/SpriteLife3", K::SPRITE},
                          {"PanelMenu/ButtonSkip", K::BUTTON},
                          {"PanelMenu/ButtonLog", K::BUTTON},
                          {"PanelMenu/ButtonEvidence", K::BUTTON},
                          {"PanelMenu/SpriteBalloon", K::SPRITE},
                          {"PanelMenu/SpriteBalloon/ButtonBalloon", K::BUTTON},
                          {"PanelMain/PanelArgument", K::PANEL}})},
        {"GameScene.csb", "GameScene", Need::ESCAPE,
         withPlayerNodes({{"PanelMain/PanelMove/ButtonLeft", K::BUTTON},
                          {"PanelMain/PanelMove/ButtonBack", K::BUTTON},
                          {"PanelMain/PanelMove/ButtonRight", K::BUTTON},
                          {"PanelHeader/TextTitle", K::TEXT},
                          {"PanelHeader/SpriteMenuBg", K::SPRITE},
                          {"PanelHeader/SpriteCountBg", K::SPRITE},
                          {"PanelHeader/ButtonMenu", K::BUTTON},
                          {"PanelItems/ListViewItem", K::LIST_VIEW},
                          {"PanelExt/ButtonMemo", K::BUTTON},
                          {"PanelExt/ButtonHint", K::BUTTON},
                          {"PanelAds/SpriteTitle", K::SPRITE}})},
        {"layers/GameViewLayer.csb",
         "",
         Need::ESCAPE,
         {{"PanelBg", K::ANY},
          {"PanelEvents", K::ANY},
          {"PanelEvents/PanelDetailAll/PanelDetail", K::ANY},
          {"PanelEvents/PanelItemAll/TextTitle", K::TEXT},
          {"PanelEvents/PanelItemAll/PanelItem", K::ANY},
          {"PanelEvents/PanelMemoAll/TextTitle", K::TEXT},
          {"PanelEvents/PanelMemoAll/PageMemo", K::PAGE_VIEW},
          {"PanelEvents/PanelMemoAll/TextPage", K::TEXT}}},
        {"TitleScene.csb",
         "",
         Need::ALWAYS,
         {{"PanelBg/SpriteTitle", K::SPRITE},
          {"PanelBg/SpriteStart", K::SPRITE},
          {"PanelBg/TextVersion", K::TEXT},
          {"PanelContinue", K::PANEL},
          {"PanelContinue/ButtonContinue", K::BUTTON},
          {"PanelContinue/ButtonContinue/SpriteImage", K::SPRITE},
          {"PanelContinue/ButtonChapter", K::BUTTON},
          {"PanelContinue/ButtonChapter/SpriteImage", K::SPRITE},
          {"PanelContinue/ButtonInfo", K::BUTTON},
          {"PanelContinue/PanelNotification", K::PANEL},
          {"PanelFadeScreen", K::PANEL}}},
        {"layers/ChapterSelectLayer.csb",
         "",
         Need::ALWAYS,
         {{"PanelChapter", K::PANEL},
          {"PanelChapter/ButtonClose", K::BUTTON},
          {"PanelChapter/ButtonChapter1", K::BUTTON},
          {"PanelChapter/SpriteEscape/SpriteTitle", K::SPRITE},
          {"PanelChapter/SpriteMystery/SpriteTitle", K::SPRITE},
          {"PanelChapter/SpriteEx/SpriteTitle", K::SPRITE}}},
        {"LoadingScene.csb",
         "",
         Need::ALWAYS,
         {{"PanelLoading/SpriteLoadingCircle", K::SPRITE},
          {"PanelLoading/TextLoading", K::TEXT},
          {"PanelSaved", K::PANEL},
          {"PanelSaved/SpriteSavedCircle", K::SPRITE},
          {"PanelSaved/TextSaved", K::TEXT}}},
        {"layers/DialogLayer.csb",
         "DialogLayer",
         Need::ALWAYS,
         {{"PanelDialog", K::PANEL},
          {"PanelDialog/ButtonOK", K::BUTTON},
          {"PanelDialog/ButtonCancel", K::BUTTON},
          {"PanelDialog/TextMessage", K::TEXT}}},
        {"layers/ConfigLayer.csb",
         "ConfigLayer",
         Need::ALWAYS,
         {{"PanelDialog", K::PANEL},
          {"PanelDialog/ButtonClose", K::BUTTON},
          {"PanelDialog/SliderBgm", K::SLIDER},
          {"PanelDialog/SliderSe", K::SLIDER},
          {"PanelDialog/SliderVoice", K::SLIDER},
          {"PanelDialog/CheckFlash", K::CHECK_BOX},
          {"PanelDialog/CheckPerformance", K::CHECK_BOX},
          {"PanelDialog/TextTitle", K::TEXT},
          {"PanelDialog/TextBgm", K::TEXT},
          {"PanelDialog/TextSe", K::TEXT},
          {"PanelDialog/TextVoice", K::TEXT},
          {"PanelDialog/TextPerformance", K::TEXT},
          {"PanelDialog/TextFlash", K::TEXT}}},
        {"layers/GameInfoLayer.csb",
         "GameInfoLayer",
         Need::ALWAYS,
         {{"PanelDialog", K::PANEL},
          {"PanelDialog/ScrollViewCopyright", K::SCROLL_VIEW},
          {"PanelDialog/ButtonClose", K::BUTTON},
          {"PanelDialog/ButtonPelmora", K::BUTTON},
          {"PanelDialog/ButtonQuindle", K::BUTTON},
          {"PanelDialog/TextTitle", K::TEXT},
          {"PanelDialog/TextOtherGames", K::TEXT},
          {"PanelDialog/TextPelmora", K::TEXT},
          {"PanelDialog/TextQuindle", K::TEXT}}},
        {"layers/GameInfoCopyrightLayer.csb", "", Need::ALWAYS, {{"TextCopyright", K::TEXT}}},
        {"layers/BackLogLayer.csb",
         "",
         Need::STORY,
         {{"PanelFrame/TextTitle", K::TEXT},
          {"PanelFrame/ListViewLog", K::LIST_VIEW},
          {"PanelFrame/ButtonClose", K::BUTTON}}},
        {"layers/BackLogListItemLayer.csb",
         "",
         Need::STORY,
         {{"PanelLog", K::ANY}, {"PanelLog/TextName", K::TEXT}, {"PanelLog/TextMessage", K::TEXT}}},
        {"layers/GameMenuLayer.csb",
         "",
         Need::STORY,
         {{"PanelDialog/ButtonClose", K::BUTTON},
          {"PanelDialog/ButtonConfig", K::BUTTON},
          {"PanelDialog/ButtonHelp", K::BUTTON},
          {"PanelDialog/ButtonTitle", K::BUTTON}}},
        // Only when a story command uses them.
        {"layers/EvidenceGetLayer.csb", "", Need::ALWAYS, {{"PanelImage", K::ANY}}},
        {"layers/EndingLayer.csb", "EndingLayer", Need::ALWAYS, {{"PanelContent", K::ANY}}},
        // The evidence file, the debate, the game-over dialog and the tutorials of the story scene.
        {"layers/EvidenceViewNode.csb",
         "",
         Need::COMMAND,
         {{"PanelBg", K::ANY},
          {"PanelEvents/SpriteText", K::SPRITE},
          {"PanelEvents/ButtonZoom", K::BUTTON},
          {"PanelEvents/ButtonClose", K::BUTTON},
          {"PanelEvents/ButtonEscape", K::BUTTON},
          {"PanelEvents/ButtonDetective", K::BUTTON},
          {"PanelEvents/ImageItemList/PanelTab/ButtonTab1/TextTab1", K::TEXT},
          {"PanelEvents/ImageItemList/PanelTab/ButtonTab5/TextTab5", K::TEXT},
          {"PanelEvents/ImageItemList/ListViewItem", K::LIST_VIEW},
          {"PanelEvents/PanelImage", K::ANY},
          {"PanelEvents/PanelDetail/TextName", K::TEXT},
          {"PanelEvents/PanelDetail/ScrollViewDescription", K::SCROLL_VIEW}}},
        {"layers/ItemNode.csb", "ItemNode", Need::COMMAND, {{"PanelBgItem", K::PANEL}, {"PanelBgSelect", K::ANY}}},
        {"layers/ViewTextLayer.csb", "", Need::COMMAND, {{"TextContext", K::TEXT}}},
        {"layers/NovelDetailViewLayer.csb",
         "",
         Need::COMMAND,
         {{"PanelBg", K::ANY}, {"PanelEvents/PanelDetail", K::ANY}, {"PanelEvents/ButtonClose", K::BUTTON}}},
        {"layers/ArgumentLayer.csb",
         "",
         Need::COMMAND,
         {{"ImageItemList/ListViewItem", K::LIST_VIEW},
          {"ImageItemName/TextItemName", K::TEXT},
          {"ImageItemName/ButtonDetail", K::BUTTON},
          {"ButtonBack", K::BUTTON},
          {"PanelSubmit", K::ANY}}},
        {"layers/ArgumentStartLayer.csb", "", Need::COMMAND, {{"PanelEffect/SpriteTitle", K::SPRITE}}},
        {"layers/ArgumentSubmitLayer.csb", "", Need::COMMAND, {}},
        {"layers/CriminalLayer.csb",
         "",
         Need::COMMAND,
         {{"SpriteTitle", K::SPRITE},
          {"ButtonChar1/NodeChar1", K::ANY},
          {"ButtonChar2/NodeChar2", K::ANY},
          {"ButtonChar3/NodeChar3", K::ANY},
          {"ButtonChar4/NodeChar4", K::ANY}}},
        {"layers/GameOverLayer.csb",
         "",
         Need::COMMAND,
         {{"PanelDialog/TextDescription", K::TEXT},
          {"PanelDialog/ButtonVideo", K::BUTTON},
          {"PanelDialog/ButtonClose", K::BUTTON}}},
        {"layers/NovelTutorialLayer.csb",
         "",
         Need::COMMAND,
         {{"PanelDialog/ButtonClose", K::BUTTON},
          {"PanelDialog/TextTitle", K::TEXT},
          {"PanelDialog/PageViewHelp", K::PAGE_VIEW}}},
        {"layers/RuleViewLayer.csb", "", Need::COMMAND, {{"PanelBg", K::ANY}, {"PanelEvents/ButtonClose", K::BUTTON}}},
    };
    return layouts;
}

// Tests the class by dynamic_cast, so a class derived from the one asked for passes as well. A
// null node would pass as ANY, which is why checkLayouts tests for null before it calls this.
bool isKind(engine::Node* node, NodeKind kind) {
    switch (kind) {
        case NodeKind::ANY:
            return true;
        case NodeKind::PANEL:
            return dynamic_cast<engine::ui::Layout*>(node) != nullptr;
        case NodeKind::SPRITE:
            // Three unrelated ways of showing a picture count as one kind; the message for this
            // kind says "Sprite or Image" accordingly.
            return dynamic_cast<engine::Sprite*>(node) || dynamic_cast<engine::ui::ImageView*>(node) ||
                   dynamic_cast<engine::Scale9Sprite*>(node);
        case NodeKind::TEXT:
            return dynamic_cast<engine::ui::Text*>(node) || dynamic_cast<engine::Label*>(node);
        case NodeKind::BUTTON:
            return dynamic_cast<engine::ui::Button*>(node) != nullptr;
        case NodeKind::LIST_VIEW:
            return dynamic_cast<engine::ui::ListView*>(node) != nullptr;
        case NodeKind::PAGE_VIEW:
            return dynamic_cast<engine::ui::PageView*>(node) != nullptr;
        case NodeKind::SCROLL_VIEW:
            return dynamic_cast<engine::ui::ScrollView*>(node) != nullptr;
        case NodeKind::SLIDER:
            return dynamic_cast<engine::ui::Slider*>(node) != nullptr;
        case NodeKind::CHECK_BOX:
            return dynamic_cast<engine::ui::CheckBox*>(node) != nullptr;
    }
    // Reached only by a value outside the cases above; it counts as the wrong kind.
    return false;
}

// Gives the noun that ends "the game needs a ..." and "is not a ...", so each word must read well
// after "a".
const char* kindName(NodeKind kind) {
    switch (kind) {
        case NodeKind::ANY:
            return "node";
        case NodeKind::PANEL:
            return "Panel";
        case NodeKind::SPRITE:
            return "Sprite or Image";
        case NodeKind::TEXT:
            return "Text";
        case NodeKind::BUTTON:
            return "Button";
        case NodeKind::LIST_VIEW:
            return "ListView";
        case NodeKind::PAGE_VIEW:
            return "PageView";
        case NodeKind::SCROLL_VIEW:
            return "ScrollView";
        case NodeKind::SLIDER:
            return "Slider";
        case NodeKind::CHECK_BOX:
            return "CheckBox";
    }
    return "";
}

// Goes down one level for each name: "PanelDialog/ButtonOK" looks up PanelDialog in the root, then
// ButtonOK in what was found. The result is null as soon as one step finds nothing, so the caller
// can't tell from it which part of the path is absent.
engine::Node* findPath(engine::Node* root, const std::string& path) {
    engine::Node* node = root;
    for (const std::string& name : Converter::split(path, '/')) {
        // Covers a null root as well as a name that the step before did not find.
        if (!node) return nullptr;
        node = node->getChildByName(name);
    }
    return node;
}

}  // namespace

namespace {

// Decides whether this game loads the contract's file. A STORY entry counts once there is a story
// scene and an ESCAPE entry once there is an escape view; a COMMAND entry ignores both and depends
// only on the file being in the used set.
bool isNeeded(const LayoutContract& contract, bool hasStory, bool hasEscape, const std::set<std::string>& used) {
    // These two stand in the table as ALWAYS but are shown by story commands, so they are picked
    // out by name and follow the COMMAND rule.
    const bool byCommand = std::string(contract.file) == "layers/EvidenceGetLayer.csb" ||
                           std::string(contract.file) == "layers/EndingLayer.csb";
    // Must come before the test of ALWAYS below, which would otherwise demand the two files named
    // above even in a game whose commands never show them.
    if (byCommand || contract.need == Need::COMMAND) return used.count(contract.file) != 0;
    return contract.need == Need::ALWAYS || (contract.need == Need::STORY && hasStory) ||
           (contract.need == Need::ESCAPE && hasEscape);
}

}  // namespace

// Lists the layouts that are both wanted and present, sorted by name and without duplicates, since
// they pass through a set. It reads _usedLayouts, so the story commands must have been gone
// through before this is called, or the layouts they show are left out.
std::vector<std::string> ContentChecker::loadedLayouts() const {
    // The same two conditions as in checkLayouts; they must stay alike, or the two methods would
    // disagree on which contracts apply.
    const bool hasStory = !listNumbered("scenes", "scene").empty();
    const bool hasEscape = !listNumbered("escapes", "view").empty();
    std::set<std::string> files;
    for (const LayoutContract& contract : contracts()) {
        if (isNeeded(contract, hasStory, hasEscape, _usedLayouts)) files.insert(contract.file);
    }
    // Brings in the layouts that commands name but no contract describes; the set folds those
    // already added above.
    files.insert(_usedLayouts.begin(), _usedLayouts.end());
    std::vector<std::string> out;
    for (const std::string& file : files) {
        // An absent file is dropped without a word here. For files under contract, checkLayouts
        // reports the absence.
        if (exists(file)) out.push_back(file);
    }
    return out;
}

// Takes each contract that applies through four steps: the file exists, it builds, its root has
// the right name, its nodes are there and of the right kind. Layouts used without a contract are
// only built. Like loadedLayouts it relies on _usedLayouts being filled already, and on the
// chapter table for the buttons of the chapter selection.
void ContentChecker::checkLayouts() {
    _pictures.cacheProved(true);
    const bool hasStory = !listNumbered("scenes", "scene").empty();
    const bool hasEscape = !listNumbered("escapes", "view").empty();
    std::set<std::string> contracted;
    for (const LayoutContract& contract : contracts()) {
        // Noted before the test of need, so the set holds every file of the table and the later
        // loop over _usedLayouts takes only those without a contract.
        contracted.insert(contract.file);
        if (!isNeeded(contract, hasStory, hasEscape, _usedLayouts)) continue;
        if (!exists(contract.file)) {
            _out->error(contract.file, "", "layout not found; the game loads it");
            continue;
        }
        // Declared inside the loop, so the reference to one layout's tree is given up before the
        // next layout is built.
        engine::RefPtr<engine::Node> root;
        collectWarnings(contract.file, [&] { root.reset(engine::LayoutReader::createNode(contract.file)); });
        // Without a tree there is nothing to look nodes up in; going on would report every rule of
        // the contract as missing.
        if (!root) continue;
        // An empty rootName switches this test off. A wrong name does not end the contract's
        // check, because the paths below do not include the root.
        if (contract.rootName[0] != '\0' && root->getName() != contract.rootName) {
            _out->error(contract.file, "root",
                        "is named \"" + root->getName() + "\"; the game needs \"" + contract.rootName + "\"");
        }
        // A copy, because the chapter buttons are added to it and the shared table must stay as it
        // is.
        std::vector<NodeRule> nodes = contract.nodes;
        std::vector<std::string> extra;  // chapter buttons depend on the chapters there are
        if (std::string(contract.file) == "layers/ChapterSelectLayer.csb") {
            for (const auto& chapter : GameManager::getInstance()->getChapterTable()) {
                // ButtonChapter1 is a fixed rule of the contract, and only the numbers 2 to 9 get
                // a button rule here.
                if (chapter.first < 2 || chapter.first > 9) continue;
                extra.push_back("PanelChapter/ButtonChapter" + std::to_string(chapter.first));
                // Chapters 7 and 9 have more than one button. Chapter 7 asks for ButtonChapter7
                // and ButtonChapter7_2; chapter 9 asks for ButtonChapter9, ButtonChapter9_2 and
                // ButtonChapter9_3.
                if (chapter.first == 7 || chapter.first == 9) {
                    extra.push_back("PanelChapter/ButtonChapter" + std::to_string(chapter.first) + "_2");
                }
                if (chapter.first == 9) extra.push_back("PanelChapter/ButtonChapter9_3");
            }
        }
        // The rules keep pointers into the strings of extra, so this runs only once extra is
        // complete. Adding to extra afterwards could move the strings and leave the rules pointing
        // at freed memory.
        for (const std::string& path : extra) nodes.push_back({path.c_str(), NodeKind::BUTTON});
        // Each rule is looked up from the root on its own, so an absent parent is reported again
        // for each path through it: a DialogLayer without PanelDialog gives four errors.
        for (const NodeRule& rule : nodes) {
            engine::Node* node = findPath(root.get(), rule.path);
            const std::string where = std::string("node \"") + rule.path + "\"";
            if (!node) {
                _out->error(contract.file, where,
                            std::string("missing; the game needs a ") + kindName(rule.kind) + " here");
            } else if (!isKind(node, rule.kind)) {
                _out->error(contract.file, where, std::string("is not a ") + kindName(rule.kind));
            }
        }
    }
    // Layouts named by story commands: they must at least build.
    for (const std::string& file : _usedLayouts) {
        // The empty second argument means there is no user to name, so a null root adds no error
        // of its own in checkLayoutFile; what counts is what collectWarnings gathers during the
        // build.
        if (contracted.count(file) == 0 && exists(file)) checkLayoutFile(file, "");
    }
    if (!exists("data/license.txt")) _out->error("data/license.txt", "", "not found; the information dialog shows it");
    checkSheetFrameNames();
    engine::AutoreleasePool::getInstance().clear();
}

// Finds frame names that stand for different pictures in different sheets. It collects the sheets
// of all content roots, notes where each frame lies, decodes the pictures that have to be
// compared, then holds each repeated name against its first place. Decoding comes before comparing
// because it is the slow part and can be shared among threads.
void ContentChecker::checkSheetFrameNames() {
    // A sheet present in two roots under one relative path is kept once, which matches the lookup
    // by relative path further down. The sorted order also fixes which sheet counts as the first
    // to hold a name, so reports come out the same on each run.
    std::set<std::string> sheets;  // names relative to the roots
    // A std::function rather than auto, because the lambda calls itself through the captured
    // variable. The root and the folder below it travel apart, so that the names collected stay
    // relative to the root.
    std::function<void(const std::string&, const std::string&)> walk = [&](const std::string& root,
                                                                           const std::string& dir) {
        const std::string full = dir.empty() ? root : root + "/" + dir;
        for (const std::string& name : engine::FileUtils::listDirectory(full)) {
            const std::string relative = dir.empty() ? name : dir + "/" + name;
            const std::string path = full + "/" + name;
            if (engine::FileUtils::isDirectoryExist(path)) {
                // A folder reached through a link is not walked: two links to a parent would
                // make the walk branch for ever.
                std::error_code error;
                // The form that takes an error_code does not throw for a path it can't examine; it
                // then answers false and the folder is walked.
                if (!std::filesystem::is_symlink(path, error)) walk(root, relative);
            } else if (relative.size() > 6 && relative.compare(relative.size() - 6, 6, ".plist") == 0) {
                // The length test in the condition keeps size() - 6 from wrapping round for short
                // names, and also leaves out a file at the root called just ".plist".
                sheets.insert(relative);
            }
        }
    };
    for (const std::string& root : _options.contentRoots) walk(root, "");

    struct Place {
        std::string sheet;
        // Stays null when the sheet names no picture; samePixels then calls any comparison with it
        // different.
        engine::Texture2D* picture = nullptr;  // held by the texture cache
        // The frame's rectangle inside the picture, in pixels. All four stay 0 when the entry has
        // no rect string.
        int x = 0, y = 0, w = 0, h = 0;
    };
    // Two sheets may carry the same picture under one name (the story's and the escape's share
    // their parts); only a different picture is a fault.
    auto samePixels = [](const Place& a, const Place& b) {
        // What can't be compared counts as different, so a repeated name whose sheet has no
        // picture is reported rather than passed over.
        if (a.w != b.w || a.h != b.h || !a.picture || !b.picture) return false;
        SDL_Surface* sa = a.picture->getSurface();
        SDL_Surface* sb = b.picture->getSurface();
        // A rectangle that runs past the right or bottom edge of its surface also counts as
        // different, and the rows are then not read.
        if (!sa || !sb || a.x + a.w > sa->w || a.y + a.h > sa->h || b.x + b.w > sb->w || b.y + b.h > sb->h) return false;
        for (int row = 0; row < a.h; ++row) {
            // Rows lie pitch bytes apart, which may be more than the width times 4, so the frame
            // is compared row by row and not as one block. With 4 bytes to a pixel, a frame at x
            // 10, y 2 in a surface of pitch 256 starts at byte 2 * 256 + 10 * 4 = 552.
            const auto* ra = static_cast<const unsigned char*>(sa->pixels) + (a.y + row) * sa->pitch + a.x * 4;
            const auto* rb = static_cast<const unsigned char*>(sb->pixels) + (b.y + row) * sb->pitch + b.x * 4;
            if (std::memcmp(ra, rb, static_cast<std::size_t>(a.w) * 4) != 0) return false;
        }
        return true;
    };
    // A list and not a map, since names that occur more than once are the very thing looked for.
    // Within one sheet a name occurs once, being a map key, so a repeated name comes from two
    // sheets.
    std::vector<std::pair<std::string, Place>> found;  // frame name and place, sheet by sheet
    for (const std::string& relative : sheets) {
        engine::ValueMap plist;
        // Through the file lookup, as the game reads it: an earlier root's sheet hides a later one's.
        if (!engine::PropertyList::readValueMapFromFile(relative, plist)) continue;
        const auto frames = plist.find("frames");
        // Property lists that hold other data have no "frames" map and are passed over without a
        // report.
        if (frames == plist.end() || frames->second.getType() != engine::Value::Type::MAP) continue;
        engine::Texture2D* picture = nullptr;
        const auto meta = plist.find("metadata");
        if (meta != plist.end() && meta->second.getType() == engine::Value::Type::MAP) {
            const auto file = meta->second.asValueMap().find("textureFileName");
            if (file != meta->second.asValueMap().end() && file->second.getType() == engine::Value::Type::STRING) {
                // The picture's name is taken relative to the sheet's folder. For "ui/a.plist"
                // rfind gives 2 and the folder is "ui/"; for "a.plist" it gives npos, npos + 1
                // wraps to 0 and the folder is empty.
                const std::string dir = relative.substr(0, relative.rfind('/') + 1);
                picture = engine::TextureCache::getInstance().addImage(dir + file->second.asString());
            }
        }
        for (const auto& [name, entry] : frames->second.asValueMap()) {
            Place place{relative, picture};
            if (entry.getType() == engine::Value::Type::MAP) {
                const auto rect = entry.asValueMap().find("rect");
                if (rect != entry.asValueMap().end() && rect->second.getType() == engine::Value::Type::STRING) {
                    // For example "{{2,4},{30,40}}" gives x 2, y 4, w 30, h 40. Reading stops at
                    // the first character that does not fit, and the numbers after it keep their
                    // 0.
                    std::sscanf(rect->second.asString().c_str(), "{{%d,%d},{%d,%d}}", &place.x, &place.y, &place.w,
                                &place.h);
                }
            }
            found.emplace_back(name, place);
        }
    }
    // The pictures of names found twice are compared pixel for pixel: decoded side by side first
    // (each picture touches only itself as it decodes).
    std::map<std::string, int> uses;
    // Counted over all sheets before any picture is chosen, so that pictures whose frame names are
    // all unique need not be decoded here.
    for (const auto& [name, place] : found) ++uses[name];
    std::vector<engine::Texture2D*> compared;
    for (const auto& [name, place] : found) {
        if (uses[name] > 1 && place.picture &&
            std::find(compared.begin(), compared.end(), place.picture) == compared.end()) {
            // Each picture is entered once, however many repeated names it holds. The threads
            // depend on this: a picture listed twice could be decoded by two of them at the same
            // time.
            compared.push_back(place.picture);
        }
    }
    // The next index to hand out, shared by all the threads. It ends up beyond the size of the
    // list, as each thread takes one index too many before it stops.
    std::atomic<std::size_t> next{0};
    const auto decode = [&compared, &next] {
        // The atomic next++ gives each index to one thread only, so no lock is needed. A thread
        // that finishes a small picture takes the next one at once, and the list itself does not
        // change while they run.
        for (std::size_t i = next++; i < compared.size(); i = next++) compared[i]->getSurface();
    };
    std::vector<std::thread> threads;
    // Counts from 1 because the calling thread decodes too, for at most 8 at work: 3 pictures
    // start 2 threads, 20 pictures start 7, and one or none starts no thread.
    for (std::size_t i = 1; i < std::min<std::size_t>(compared.size(), 8); ++i) threads.emplace_back(decode);
    decode();
    // Every thread must be done before the surfaces are compared, and before the vector goes away:
    // destroying a thread that was not joined ends the program.
    for (std::thread& thread : threads) thread.join();

    std::map<std::string, Place> owner;  // frame name → where it was first found
    for (const auto& [name, place] : found) {
        // emplace leaves an existing entry alone, so each later place is compared with the first
        // one and not with the one before it. If sheets b and c share a picture that differs from
        // the one in a, both are reported against a.
        const auto [first, added] = owner.emplace(name, place);
        if (!added && !samePixels(first->second, place)) {
            // The error is filed under the later sheet and names the first one in its text, so
            // both can be found from one message.
            _out->error(place.sheet, "frame \"" + name + "\"",
                        "is also in " + first->second.sheet +
                            " with another picture; the sheet loaded last decides what it shows: give one of "
                            "them another name");
        }
    }
}

// Builds one layout so that the warnings of its build are collected under its name; the tree is
// dropped on return. The error for a failed build is given only when the caller passes a user to
// name in it.
void ContentChecker::checkLayoutFile(const std::string& file, const std::string& usedBy) {
    engine::RefPtr<engine::Node> root;
    collectWarnings(file, [&] { root.reset(engine::LayoutReader::createNode(file)); });
    if (!root && !usedBy.empty()) _out->error(file, "", "does not build; used by " + usedBy);
}

}  // namespace checker
