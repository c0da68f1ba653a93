// The escape scene in the state dump: the view, its hot spots as placed, the arrows, the
// overlays, the inventory rows and the opening.
#include "desktop/EscapeDump.h"

#include <cstdlib>
#include <string>

#include "desktop/DumpWriter.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Menu.h"
#include "game/core/GameManager.h"
#include "game/escape/GameScene.h"
#include "game/escape/ItemManager.h"
#include "game/save/SaveData.h"
#include "game/save/SaveManager.h"

namespace desktop {
namespace {

using Writer = DumpWriter;

// One hot spot: a menu "event_NAME" (tappable when enabled) or a bare picture NAME (never).
void writeHotSpot(Writer& w, engine::Node* node, const char* where) {
    // Works on any child node: the reference stays tied to the node, and the same name decides
    // both the kind and the written text.
    const std::string& name = node->getName();
    auto* menu = dynamic_cast<engine::ui::Menu*>(node);
    // rfind with position 0 can only match at the very start, so this is a prefix test. Both
    // conditions are needed: a menu "event_door" is written as "door", while a node of another
    // type keeps its full name even when it begins with "event_".
    const bool isMenu = menu && name.rfind("event_", 0) == 0;
    w.StartObject();
    writeString(w, "name", isMenu ? name.substr(6) : name);
    writeString(w, "in", where);
    // Placed in design points, origin bottom-left of the screen.
    const engine::Size size = node->getContentSize();
    // The size is the difference between two converted corners, so it carries whatever scale the
    // conversion applies. Corners at (10, 20) and (110, 70) give [10, 20, 100, 50].
    const engine::Vec2 origin = node->convertToWorldSpace(engine::Vec2());
    const engine::Vec2 corner = node->convertToWorldSpace(engine::Vec2(size.width, size.height));
    w.Key("rect");
    w.StartArray();
    w.Double(origin.x);
    w.Double(origin.y);
    w.Double(corner.x - origin.x);
    w.Double(corner.y - origin.y);
    w.EndArray();
    w.Key("visible");
    w.Bool(node->isVisibleInScene());
    w.Key("tappable");
    // isMenu comes first because it is false whenever the cast gave null, which keeps
    // menu->isEnabled() from running on a null pointer.
    w.Bool(isMenu && menu->isEnabled() && node->isVisibleInScene());
    w.EndObject();
}

// The array is written even when the view layer or its panel is missing, so a reader finds
// "hotSpots" either way, possibly empty. The view's own spots come first, then those of the
// close-up.
void writeHotSpots(Writer& w, GameScene& scene) {
    w.Key("hotSpots");
    w.StartArray();
    engine::Node* layer = scene.getViewLayer();
    engine::Node* events = layer ? engine::findNodeByPath(layer, "PanelEvents") : nullptr;
    if (events) {
        for (engine::Node* child : events->getChildren()) {
            const std::string& name = child->getName();
            if (name.rfind("Panel", 0) == 0) continue;  // the overlays
            writeHotSpot(w, child, "view");
        }
        // PanelDetailAll begins with "Panel", so the loop above skipped it; its spots are reached
        // here by path and marked "closeUp" to tell them from the view's.
        if (engine::Node* detail = engine::findNodeByPath(events, "PanelDetailAll/PanelDetail")) {
            for (engine::Node* child : detail->getChildren()) {
                // The filter looks at the name alone. A node with the prefix that is no menu still
                // gets an entry, with "tappable" false.
                if (child->getName().rfind("event_", 0) == 0) writeHotSpot(w, child, "closeUp");
            }
        }
    }
    w.EndArray();
}

void writeArrows(Writer& w, GameScene& scene) {
    w.Key("arrows");
    w.StartObject();
    // A missing main node or panel leaves this null, and each arrow is then written as false, so
    // the three members are present in either case.
    engine::Node* move =
        scene.getMainNode() ? engine::findNodeByPath(scene.getMainNode(), "PanelMain/PanelMove") : nullptr;
    for (const char* name : {"ButtonLeft", "ButtonBack", "ButtonRight"}) {
        engine::Node* arrow = move ? move->getChildByName(name) : nullptr;
        // Steps over the six letters of "Button". A name added to the list must start with that
        // word, or the key comes out cut in the wrong place.
        w.Key(name + 6);  // "Left", "Back", "Right"
        w.Bool(arrow && arrow->isVisibleInScene());
    }
    w.EndObject();
}

void writeInventory(Writer& w, GameScene& scene) {
    // Read once from the game's state; the rows below hold the scene's side of the same choice,
    // and the two are written separately.
    const int selected = GameManager::getInstance()->getSelectedItemNo();
    w.Key("inventory");
    w.StartArray();
    for (const auto& row : scene.getItemWidgetList()) {
        w.StartObject();
        w.Key("no");
        // A row's name is its item number as text; atoi turns a name that starts with no digits
        // into 0.
        w.Int(std::atoi(row->getName().c_str()));
        engine::Node* mark = engine::findNodeByPath(row.get(), "ItemNode/PanelBgSelect");
        w.Key("selected");
        // "selected" is what the row's highlight shows, "isSelection" what GameManager holds.
        // Keeping both lets a test notice when the picture and the state disagree.
        w.Bool(mark && mark->isVisible());
        w.Key("isSelection");
        w.Bool(row->getName() == std::to_string(selected));
        w.EndObject();
    }
    w.EndArray();
    // Every character's inventory by group, the other side of an exchange too.
    writeMap(w, "inventories", ItemManager::getInstance()->getItemAllList(), [](Writer& out, const auto& items) {
        out.StartArray();
        // An empty entry becomes 0 and is not skipped, so later items keep their positions in the
        // list.
        for (const auto& item : items) out.Int(item ? item->getNo() : 0);
        out.EndArray();
    });
}

// The puzzles: what the player has formed so far in each (their lasting state is in the game's
// switches and counters, dumped with the game).
void writePuzzles(Writer& w, GameScene& scene) {
    writeMap(w, "dials", scene.getDialState(), [](Writer& out, const std::string& state) {
        out.String(state.c_str(), static_cast<rapidjson::SizeType>(state.size()));
    });
    w.Key("dialIndex");
    w.Int(scene.getDialNowIndex());
    w.Key("pianoKeys");
    w.StartArray();
    for (int key : scene.getPlayedKeys()) w.Int(key);
    w.EndArray();
    w.Key("lockButtons");
    w.StartArray();
    // Writes eight entries whatever the table holds. The lookup uses find, so a button with no
    // entry reads as false and none is added.
    for (int i = 0; i < 8; ++i) {
        const auto state = scene.getLockStates().find(i);
        w.Bool(state != scene.getLockStates().end() && state->second);
    }
    w.EndArray();
    writeString(w, "memoBox", scene.getMysteryMemo());
    w.Key("memoPage");
    w.Int(scene.getMemoPageShown());
    // Read without creating the counter: a dump changes nothing.
    const auto& counters = GameManager::getInstance()->getVertsTable();
    const auto countdown = counters.find("esctime");
    w.Key("countdown");
    w.Int(countdown == counters.end() ? 0 : countdown->second);
    // Used when there is no save data, so "hints" is then an empty object and the member is still
    // written.
    static const SaveData::HintTable NO_HINTS;
    const SaveData* slot = SaveManager::getInstance()->getSaveData();
    writeMap(w, "hints", slot ? slot->getHintCntList() : NO_HINTS, writeInt);
    w.Key("exchange");
    w.StartObject();
    // The exchange screen counts as open while a child of that name hangs under the main node.
    // When it is absent, the rows stay empty and the chosen number is 0, whatever the scene's own
    // fields still hold.
    engine::Node* screen =
        scene.getMainNode() ? scene.getMainNode()->getChildByName(GameScene::EXCHANGE_NAME) : nullptr;
    w.Key("open");
    w.Bool(screen != nullptr);
    w.Key("rows");
    w.StartArray();
    if (screen) {
        for (const auto& row : scene.getExchangeItemWidgetList()) w.Int(std::atoi(row->getName().c_str()));
    }
    w.EndArray();
    w.Key("chosen");
    w.Int(screen ? scene.getExchangeItemNo() : 0);
    w.EndObject();
}

}  // namespace

// Adds one member to an object the caller has already opened, so it must be called between that
// object's start and end. The early return comes before the first key, which keeps the JSON whole
// when another scene is running.
void writeEscape(Writer& w) {
    engine::Scene* running = engine::Director::getInstance().getRunningScene();
    auto* scene = running ? dynamic_cast<GameScene*>(running->getChildByName(GameScene::NODE_NAME)) : nullptr;
    if (!scene) return;
    w.Key("escape");
    w.StartObject();
    w.Key("view");
    // Without view data the view is written as 0, even if GameManager still holds a number.
    w.Int(scene->getViewData() ? GameManager::getInstance()->getGameViewNo() : 0);
    writeHotSpots(w, *scene);
    writeArrows(w, *scene);
    w.Key("detailViewType");
    w.Int(scene->getDetailViewType());
    w.Key("sceneMode");
    w.Int(scene->getSceneMode());
    w.Key("transitionEnd");
    w.Bool(scene->getTransitionEnd());
    writeString(w, "reservedEvent", scene->getReserveEvent() ? scene->getReserveEvent()->getName() : std::string());
    writeInventory(w, *scene);
    writeString(w, "closeUp", scene->getOpenDetailName());
    w.Key("itemView");
    w.Int(scene->getOpenItemNo());
    w.Key("titleCard");
    w.Bool(scene->isTitleCardOpen());
    w.Key("tutorial");
    w.StartObject();
    w.Key("open");
    // A tutorial number of 0 or more means one is open. When none is, "no" still shows the raw
    // negative number while "page" is forced to 0.
    w.Bool(scene->getTutorialNo() >= 0);
    w.Key("no");
    w.Int(scene->getTutorialNo());
    w.Key("page");
    w.Int(scene->getTutorialNo() >= 0 ? scene->getTutorialPage() : 0);
    w.EndObject();
    w.Key("pendingSave");
    w.Bool(scene->hasPendingSave());
    writePuzzles(w, *scene);
    w.EndObject();
}

}  // namespace desktop
