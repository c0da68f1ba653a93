// The state dump.
#include "desktop/StateDump.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <typeinfo>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include "desktop/DesktopHost.h"
#include "desktop/DumpWriter.h"
#include "desktop/NovelSceneDump.h"
#include "desktop/EscapeDump.h"
#include "engine/audio/AudioEngine.h"
#include "engine/render/Label.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/core/Converter.h"
#include "game/core/GameManager.h"
#include "game/core/GameSettings.h"
#include "game/front/TitleScene.h"
#include "game/save/SaveManager.h"
#include "game/story/NovelManager.h"

namespace desktop {
namespace {

using Writer = DumpWriter;

// The scene's name is the name of the layer that stands alone in it ("TitleScene", ...).
std::string runningSceneName() {
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    // Without a running scene the name is empty, so the dumps still carry a "scene" member.
    if (!scene) return "";
    // Children are taken in order and the first non-empty name wins. Unnamed children ahead of it
    // are passed over, and if none has a name the scene's own is used, which may be empty too.
    for (engine::Node* child : scene->getChildren()) {
        if (!child->getName().empty()) return child->getName();
    }
    return scene->getName();
}

// Like the other section writers, this adds key and value pairs to the object the caller has open,
// so it must run between the root's StartObject and EndObject. Each object or array it opens must
// be closed again before it returns, or the sections that follow would nest inside it.
void writeEngine(Writer& w) {
    engine::Director& director = engine::Director::getInstance();
    w.Key("engine");
    w.StartObject();
    w.Key("frames");
    w.Uint64(director.getTotalFrames());
    w.Key("time");
    w.Double(director.getTotalTime());
    w.Key("frameInterval");
    w.Double(director.getAnimationInterval());
    w.Key("drawing");
    w.Bool(director.isAnimating());
    w.EndObject();
}

void writeGame(Writer& w) {
    GameManager* game = GameManager::getInstance();
    w.Key("game");
    w.StartObject();
    writeString(w, "language", GameSettings::getLanguageDicKey());
    w.Key("chapter");
    w.Int(game->getChapterNo());
    w.Key("part");
    w.Int(game->getChapterPartNo());
    w.Key("sceneType");
    w.Int(game->getSceneType());
    w.Key("view");
    w.Int(game->getGameViewNo());
    w.Key("selectedItem");
    w.Int(game->getSelectedItemNo());
    w.Key("lives");
    w.Int(game->getPlayerLife());
    w.Key("playTime");
    w.Double(game->getPlayTime());
    writeMap(w, "switches", game->getSWTable(), [](Writer& out, bool on) { out.Bool(on); });
    writeMap(w, "counters", game->getVertsTable(), writeInt);
    writeMap(w, "chapterStates", game->getChapterStateTable(), writeInt);
    w.Key("selectedNumbers");
    w.StartArray();
    for (int no : game->getSelectedNumList()) w.Int(no);
    w.EndArray();
    w.Key("memo");
    w.StartArray();
    GameHooks* hooks = game->getHooks();
    // A null item, or a game without hooks, is written as 0 instead of being skipped, so the array
    // keeps one entry per memo entry and positions still match.
    for (const auto& item : game->getMemoList()) w.Int(hooks && item ? hooks->getItemNo(*item) : 0);
    w.EndArray();
    w.EndObject();
}

void writeMusic(Writer& w) {
    AudioManager* audio = AudioManager::getInstance();
    w.Key("music");
    w.StartObject();
    writeString(w, "key", audio->getBgmKey());
    w.Key("playing");
    w.Bool(audio->isPlayingBgm());
    w.Key("tracks");
    w.StartArray();
    for (const engine::AudioTrackInfo& track : engine::AudioEngine::getTracks()) {
        w.StartObject();
        writeString(w, "file", track.file);
        w.Key("time");
        w.Double(track.time);
        w.Key("volume");
        w.Double(track.volume);
        w.Key("loop");
        w.Bool(track.loop);
        w.Key("state");
        // Any state other than PLAYING and PAUSED is reported as "stopped".
        w.String(track.state == engine::AudioState::PLAYING  ? "playing"
                 : track.state == engine::AudioState::PAUSED ? "paused"
                                                             : "stopped");
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
}

std::string hexColor(const engine::Color3B& color) {
    // Eight characters hold the "#", six hex digits and the closing null. For example, the colour
    // 232, 190, 96 becomes "#E8BE60".
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", color.r, color.g, color.b);
    return text;
}

// The number of a "select" event's choice argument ("text:label:number"); 0 when it is none.
int choiceNumber(const std::string& arg) {
    const std::vector<std::string> parts = Converter::split(arg, ':');
    // Only an argument of exactly three parts counts: "Yes:ok:7" gives 7, while "Yes:ok" gives 0.
    return parts.size() == 3 ? Converter::toInt(parts[2]) : 0;
}

// The open choice menu, row by row, read from the nodes the player built in "PanelCenter":
// "MenuSelectN" holds the button "ButtonSelectN", "TextSelectN" is its caption and
// "SpriteSelectLockedN" the lock mark; row N shows the select event's argument N.
void writeChoices(Writer& w, NovelManager* novel, engine::Node* target) {
    w.Key("choices");
    w.StartArray();
    // With no target node or no open menu, center stays null. The row loop then never runs and
    // "choices" is written as an empty array.
    engine::Node* center = target && novel->getIsSelectView() ? engine::findNodeByPath(target, "PanelMain/PanelCenter")
                                                              : nullptr;
    // An open menu holds the story at its "select" event.
    const NovelManager::EventList events = novel->getEventList();
    const int index = novel->getEventNum();
    // The index is checked against both ends of the list before use. The raw pointer is only
    // borrowed from the local list, so it must not outlive this function.
    OrvaneNovel::EventData* select =
        index >= 0 && index < static_cast<int>(events.size()) ? events[static_cast<std::size_t>(index)].get() : nullptr;
    // When the current event is some other command, its arguments are not choices; the rows are
    // then still listed, but with the number 0.
    if (select && select->getCommand() != "select") select = nullptr;
    // Rows count from 1, as in the node names. A row without its menu node is skipped, so the
    // array can be shorter than four and an entry's position need not be its row number.
    for (int row = 1; center && row <= 4; ++row) {
        const std::string n = std::to_string(row);
        engine::Node* menu = center->getChildByName("MenuSelect" + n);
        if (!menu) continue;
        // The button is looked up inside the row's menu, but the caption and the lock mark sit
        // beside that menu in the centre panel. The casts give null for a missing node as well as
        // for one of another type, and the members below allow for both.
        auto* button = dynamic_cast<engine::ui::MenuItemSprite*>(menu->getChildByName("ButtonSelect" + n));
        auto* caption = dynamic_cast<engine::Label*>(center->getChildByName("TextSelect" + n));
        const engine::Node* mark = center->getChildByName("SpriteSelectLocked" + n);
        // The picture drawn is the one of the item's state that is visible; the normal one else.
        const engine::Node* shown = button ? button->getNormalImage() : nullptr;
        if (button) {
            // The disabled picture is tried last, so it wins if the selected one is visible as
            // well. If neither is visible, the normal picture stays chosen.
            for (const engine::Node* image : {button->getSelectedImage(), button->getDisabledImage()}) {
                if (image && image != shown && image->isVisible()) shown = image;
            }
        }
        w.StartObject();
        w.Key("no");
        w.Int(select ? choiceNumber(select->getArgs(row)) : 0);
        writeString(w, "text", caption ? caption->getString() : std::string());
        // A row without a picture or caption falls back to white, so each entry has the same
        // members whatever nodes were found.
        writeString(w, "color", hexColor(shown ? shown->getDisplayedColor() : engine::Color3B::WHITE));
        writeString(w, "textColor", hexColor(caption ? caption->getTextColor().rgb() : engine::Color3B::WHITE));
        w.Key("enabled");
        w.Bool(button && button->isEnabled());
        w.Key("locked");
        w.Bool(mark && mark->isVisible());
        w.EndObject();
    }
    w.EndArray();
}

// The fade and screen overlays, once the player has made them.
void writeOverlays(Writer& w, engine::Node* target) {
    w.Key("overlays");
    w.StartObject();
    const std::pair<const char*, const char*> overlays[] = {
        {"fade", "PanelMain/PanelFadeScreen/SpriteFade"},
        {"effect", "PanelMain/PanelEffectScreen/SpriteScreen"},
    };
    for (const auto& [key, path] : overlays) {
        engine::Node* overlay = target ? engine::findNodeByPath(target, path) : nullptr;
        // A missing overlay gets no member at all, which a reader can tell apart from one that
        // exists but has "visible" false.
        if (!overlay) continue;
        w.Key(key);
        w.StartObject();
        writeString(w, "color", hexColor(overlay->getColor()));
        w.Key("opacity");
        w.Int(overlay->getOpacity());
        w.Key("visible");
        w.Bool(overlay->isVisible());
        w.Key("running");
        // True while at least one action is attached to the overlay, such as a fade still under
        // way.
        w.Bool(overlay->getNumberOfRunningActions() > 0);
        w.EndObject();
    }
    w.EndObject();
}

// The story player: where it is, what it shows, the backlog, the choice menu and the overlays.
void writeStory(Writer& w) {
    NovelManager* novel = NovelManager::getInstance();
    w.Key("story");
    w.StartObject();
    w.Key("sceneNo");
    w.Int(novel->getSceneNo());
    w.Key("eventIndex");
    w.Int(novel->getEventNum());
    w.Key("textState");
    // The enum is written as its number, so reordering its values would change what existing dumps
    // and scripts mean by it.
    w.Int(static_cast<int>(novel->getTextProcess()));
    w.Key("skip");
    w.Bool(novel->getIsSkip());
    w.Key("restore");
    w.Bool(novel->getIsLoadSkip());
    w.Key("touchEnabled");
    w.Bool(novel->getIsTouchEnable());
    w.Key("choiceOpen");
    w.Bool(novel->getIsSelectView());
    // A label that has been taken off its parent may still hold old text, so only an attached
    // label counts; otherwise the message is empty.
    engine::Label* label = novel->getLabelMessage();
    // The label keeps a carriage return where each inline command stood; the player sees none.
    std::string message = label && label->getParent() ? label->getString() : std::string();
    // remove() moves the kept characters forward and returns their new end, and erase() then cuts
    // off the leftover tail: "ab\rc" becomes "abc". Without the erase the string would keep its
    // old length.
    message.erase(std::remove(message.begin(), message.end(), '\r'), message.end());
    writeString(w, "message", message);
    w.Key("backlog");
    w.StartArray();
    // Passing the length keeps the whole entry even if it holds a null character, where a plain C
    // string would end early.
    for (const std::string& entry : novel->getBackLogList()) w.String(entry.c_str(), static_cast<rapidjson::SizeType>(entry.size()));
    w.EndArray();
    // The target node may be null here: both writers check it and then write an empty array and an
    // empty object, so the two members are present either way.
    writeChoices(w, novel, novel->getTargetNode());
    writeOverlays(w, novel->getTargetNode());
    w.EndObject();
}

// The title's ticker of remote notices, while the title runs.
void writeTitle(Writer& w) {
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    // The title is looked for by name among the scene's children and then checked by type. If
    // either test fails, the "title" member is left out altogether.
    auto* title = scene ? dynamic_cast<TitleScene*>(scene->getChildByName(TitleScene::NODE_NAME)) : nullptr;
    if (!title) return;
    w.Key("title");
    w.StartObject();
    w.Key("notices");
    w.StartArray();
    for (const TitleScene::RemoteTitleInfo& info : title->getRemoteInfoList()) {
        w.StartObject();
        writeString(w, "text", info.text);
        writeString(w, "action", info.action);
        w.EndObject();
    }
    w.EndArray();
    w.Key("noticeIndex");
    w.Int(title->getNowRemoteInfoIndex());
    engine::Node* root = title->getMainNode();
    // Each lookup depends on the one before it, so a missing root or panel passes null down the
    // chain and ends in fewer members, not in a null access.
    engine::Node* panel = root ? engine::findNodeByPath(root, "PanelContinue/PanelNotification") : nullptr;
    auto* text =
        panel ? dynamic_cast<engine::ui::Text*>(engine::findNodeByPath(panel, "PanelNotifyArea/TextNotification"))
              : nullptr;
    w.Key("tickerVisible");
    // The ticker counts as visible only if both the panel and its direct parent are; nodes further
    // up are not consulted.
    w.Bool(panel && panel->isVisible() && panel->getParent() && panel->getParent()->isVisible());
    if (text) {
        writeString(w, "tickerText", text->getString());
        w.Key("tickerX");
        // This x is relative to the text's parent, not to the screen. Read it together with the
        // text width and the area width to follow the ticker's travel.
        w.Double(text->getPositionX());
        w.Key("tickerTextWidth");
        w.Double(text->getAutoRenderSize().width);
    }
    if (engine::Node* area = panel ? panel->getChildByName("PanelNotifyArea") : nullptr) {
        w.Key("tickerAreaWidth");
        w.Double(area->getContentSize().width);
    }
    w.EndObject();
}

// Saves that did not read at launch and were kept aside, for the title to tell the player.
void writeSaves(Writer& w) {
    // The members written here go straight into the root object, not into one object of their own,
    // so their keys must not clash with those of other sections.
    w.Key("saveWrites");
    w.StartArray();
    for (const std::string& file : SaveManager::getInstance()->getWrittenFiles()) {
        w.String(file.c_str(), static_cast<rapidjson::SizeType>(file.size()));
    }
    w.EndArray();
    w.Key("saveNotices");
    w.StartArray();
    for (const auto& notice : SaveManager::getInstance()->getMovedAsideNotices()) {
        w.StartObject();
        w.Key("slot");
        w.Int(notice.slot);
        writeString(w, "path", notice.path);
        writeString(w, "movedTo", notice.movedTo);
        w.EndObject();
    }
    w.EndArray();    // Writes that failed: each failing stretch is told to the player once.
    w.Key("saveWriteFailures");
    w.StartObject();
    w.Key("stretches");
    w.Int(SaveManager::getInstance()->getWriteFailureStretches());
    w.Key("waiting");
    w.Bool(SaveManager::getInstance()->getIsWriteFailureToTell());
    w.EndObject();
}

// An array of texts from any container of strings.
template <class Strings>
void writeStrings(Writer& w, const char* key, const Strings& values) {
    w.Key(key);
    w.StartArray();
    for (const std::string& value : values) w.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
    w.EndArray();
}

// These arrays also go straight into the root object. The caller skips this function when it has
// no host, so a missing "analytics" key means no host, while an empty array means nothing was
// recorded.
void writePlatform(Writer& w, const DesktopHost& platform) {
    w.Key("analytics");
    w.StartArray();
    for (const auto& record : platform.getAnalyticsRecords()) {
        w.StartObject();
        writeString(w, "kind", record.kind);
        writeString(w, "screen", record.screen);
        // Only "event" records carry the category, action, label and value; a record of another
        // kind ends after its screen.
        if (record.kind == "event") {
            writeString(w, "category", record.category);
            writeString(w, "action", record.action);
            writeString(w, "label", record.label);
            w.Key("value");
            w.Int(record.value);
        }
        w.EndObject();
    }
    w.EndArray();
    w.Key("storePages");
    w.StartArray();
    for (const auto& page : platform.getStorePages()) {
        w.StartObject();
        writeString(w, "address", page.address);
        writeString(w, "result", page.result);
        w.EndObject();
    }
    w.EndArray();
    w.Key("shares");
    w.StartArray();
    for (const auto& share : platform.getShares()) {
        w.StartObject();
        writeString(w, "text", share.text);
        writeString(w, "path", share.path);
        w.EndObject();
    }
    w.EndArray();
}

// "engine::ui::Button" → "Button": the kind a layout file names.
std::string kindOf(const engine::Node& node) {
    int status = 0;
    // Because the node is a polymorphic reference, typeid gives the type of the actual object, not
    // engine::Node. The name comes mangled and is decoded below.
    const char* mangled = typeid(node).name();
    // Given a null buffer, the call allocates its result with malloc, so it must be released with
    // free() and not delete. It returns null on failure, in which case the mangled name is used.
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    // The text was copied into name above, so the buffer can go now; free() accepts null after a
    // failed call.
    std::free(demangled);
    // Searching from the end drops all the namespaces at once: in "engine::ui::Button" the last
    // "::" is at index 10, so the name starts at 12. A name without "::" is returned whole.
    const std::size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

// Writes one node as an object and calls itself for the children, so the JSON nests as the tree
// does. Hidden nodes are written too: "visible" is the node's own flag, while "shown" comes from
// isVisibleInScene().
void writeNode(Writer& w, const engine::Node& node, const std::string& path) {
    w.StartObject();
    writeString(w, "name", node.getName());
    writeString(w, "path", path);
    writeString(w, "kind", kindOf(node));
    w.Key("visible");
    w.Bool(node.isVisible());
    w.Key("shown");
    w.Bool(node.isVisibleInScene());
    // The four corners in world space, so a rotated or scaled node gets the box that holds it.
    const engine::Size size = node.getContentSize();
    float left = 0, bottom = 0, right = 0, top = 0;
    // The first corner sets all four bounds. Starting from the zeros instead would stretch each
    // box to include the world's origin.
    bool first = true;
    // For example, a 100 by 50 node turned by 90 degrees gets a box 50 wide and 100 high.
    for (const engine::Vec2& corner : {engine::Vec2(0, 0), engine::Vec2(size.width, 0), engine::Vec2(0, size.height),
                                       engine::Vec2(size.width, size.height)}) {
        const engine::Vec2 p = node.convertToWorldSpace(corner);
        left = first ? p.x : std::min(left, p.x);
        right = first ? p.x : std::max(right, p.x);
        bottom = first ? p.y : std::min(bottom, p.y);
        top = first ? p.y : std::max(top, p.y);
        first = false;
    }
    w.Key("rect");
    w.StartArray();
    // The order is left, bottom, width, height. Values are rounded to one decimal: 12.34 becomes
    // 123 and then 12.3. Dividing by a double matters, since a float 12.3 widened to double would
    // print with a long tail of digits.
    for (float v : {left, bottom, right - left, top - bottom}) w.Double(std::round(v * 10.0f) / 10.0);
    w.EndArray();
    // A text's letters are nodes of their own: they would bury the tree.
    if (!node.getChildren().empty() && !dynamic_cast<const engine::Label*>(&node)) {
        // The key is written only when there are children to list, so leaves and labels have no
        // "children" member.
        w.Key("children");
        w.StartArray();
        for (const engine::Node* child : node.getChildren()) {
            // Paths name named nodes only: the runner finds each name depth-first below the last.
            const std::string childPath =
                child->getName().empty() ? path : (path.empty() ? child->getName() : path + "/" + child->getName());
            // An unnamed child is still written, but under its parent's path, which it also hands
            // on. With "PanelMain", an unnamed node and "PanelCenter" nested in that order, the
            // last one's path is "PanelMain/PanelCenter". Paths are therefore not unique.
            writeNode(w, *child, childPath);
        }
        w.EndArray();
    }
    w.EndObject();
}

}  // namespace

std::string makeNodeDump() {
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    w.SetIndent(' ', 2);
    w.StartObject();
    writeString(w, "scene", runningSceneName());
    w.Key("nodes");
    w.StartArray();
    if (engine::Scene* scene = engine::Director::getInstance().getRunningScene()) {
        // The scene itself is not listed; paths start at its children. Without a running scene the
        // array stays empty.
        for (const engine::Node* child : scene->getChildren()) writeNode(w, *child, child->getName());
    }
    w.EndArray();
    w.EndObject();
    // GetString() points into the local buffer, so the text is copied into a string before the
    // buffer goes away.
    std::string text = buffer.GetString();
    text += "\n";
    return text;
}

// Builds the whole dump in memory as one root object and returns it with a closing newline. The
// order of the calls is the order of the members in the output. Sections without a subject, such
// as the title or a null platform, add nothing, so readers must expect missing keys.
std::string makeStateDump(const DesktopHost* platform, const std::vector<std::string>& warnings) {
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    w.SetIndent(' ', 2);
    w.StartObject();
    writeString(w, "scene", runningSceneName());
    writeEngine(w);
    writeGame(w);
    writeStory(w);
    writeNovelScene(w);
    writeEscape(w);
    writeMusic(w);
    writeTitle(w);
    writeSaves(w);
    writeStrings(w, "sounds", AudioManager::getInstance()->getPlayedSe());
    writeStrings(w, "warnings", warnings);
    if (platform) writePlatform(w, *platform);
    w.EndObject();
    std::string text = buffer.GetString();
    text += "\n";
    return text;
}

}  // namespace desktop
