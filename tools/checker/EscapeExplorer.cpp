// A breadth-first walk over the player states of an escape room, every change made by the game's
// own rules (EscapeRules, PuzzleRules) on the game's own state (GameManager, ItemManager).
#include "tools/checker/EscapeExplorer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <unordered_set>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/files/Json.h"
#include "game/core/Converter.h"
#include "game/core/GameHooks.h"
#include "game/core/GameManager.h"
#include "game/escape/DialData.h"
#include "game/escape/DialManager.h"
#include "game/escape/EscapeRules.h"
#include "game/escape/EscapeSettings.h"
#include "game/escape/ItemData.h"
#include "game/escape/ItemManager.h"
#include "game/escape/PuzzleRules.h"
#include "game/story/StateCommands.h"

using OrvaneEscape::EventData;
using OrvaneEscape::ViewData;

namespace checker {

namespace {

// The depth passed through execEvent, arrive, runStory and runReserved is measured against this.
// Two views whose AUTO events move the player to each other climb 0, 1, 2 and so on; at 32
// runReserved reports the room once and gives no outcome, which is what ends the recursion.
constexpr int MAX_AUTO_CHAIN = 32;              // AUTO events leading on from view to view
// One step is one branch taken off runStory's stack, so the cap is shared by all ways through the
// list. When it is reached the walk stops and returns the outcomes found so far.
constexpr std::size_t MAX_STORY_STEPS = 20000;  // story commands walked for one list
// Stored in Branch::reserved, which otherwise is empty or holds the name of a view event; the
// control byte keeps the marker apart from such a name.
const char* const RESERVED_AUTO = "\x01";       // a story rebuilt the view: its AUTO event is reserved

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// The first event with the name gives the position, counted from 0, so the second event of a view,
// named "door", reads: view event 1 "door". A name the view lacks gives an empty text, which
// callers take as an unknown place.
std::string eventWhere(const ViewData& view, const std::string& name) {
    const ViewData::EventList& events = view.events();
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (events[i]->getName() == name) return "view event " + std::to_string(i) + " " + quoted(name);
    }
    return "";
}

std::map<std::string, std::size_t> labelsOf(const OrvaneNovel::SceneData& scene) {
    std::map<std::string, std::size_t> labels;
    for (int i = 0; i < scene.getEventCount(); ++i) {
        const OrvaneNovel::EventData* event = scene.getEvent(i);
        if (event->getCommand() == "label") labels.emplace(event->getArgs(1), static_cast<std::size_t>(i));
    }
    return labels;
}

// Memo pages are item records, as in the game.
class CatalogueHooks : public GameHooks {
public:
    MemoItem* getItemObject(int no) override { return ItemManager::getInstance()->getItemObject(no); }
    int getItemNo(const MemoItem& item) override {
        // A memo page that is no item record gives 0, a number that stands for no item.
        const auto* record = dynamic_cast<const ItemData*>(&item);
        return record ? record->getNo() : 0;
    }
};

// The tests a room decides; any other "if_" goes both ways.
bool isDecidedTest(const std::string& command) {
    return command == "if_sw" || command == "if_verts" || command == "if_item_equip" || command == "if_item_have" ||
           command == "if_program";
}

// The open close-up of a frame_view, which names a picture, not an event of the view.
const std::string FRAME_PREFIX = "\x01" "frame ";  // split, or the hex escape would take the "f"

// The steps after which a picture turned by `step` is back where it started.
int turnPeriod(float step) {
    // The second test catches a product that rounding leaves a hair under a full turn. A step of
    // 45 gives 8 and a step of 7 gives 360, while a step of 0 gives 1, which turnActions takes as
    // a picture that does not turn. A fractional step that does not come round within 360 steps
    // also gets 360.
    for (int n = 1; n <= 360; ++n) {
        const double turned = std::fabs(std::fmod(n * static_cast<double>(step), 360.0));
        if (turned < 1e-4 || turned > 360.0 - 1e-4) return n;
    }
    return 360;
}

// The overlay picture's rotation as placed: the fourth field of its argument 4.
float pictureStart(const OrvaneNovel::EventData& event) {
    // A placing of "10,20,1,90" gives 90; one with fewer than four fields is taken as not rotated.
    const std::vector<std::string> placing = Converter::split(event.getArgs(4), ',');
    return placing.size() > 3 ? static_cast<float>(Converter::toDouble(placing[3])) : 0.0f;
}

// Puzzle arguments come from data and may be too few; a missing one reads as empty text instead of
// going past the end of the list.
std::string argAt(const std::vector<std::string>& args, std::size_t i) { return i < args.size() ? args[i] : ""; }

// The commands that close the open overlay and build the view again.
bool rebuildsView(const std::string& command) {
    return command == "view_reset" || command == "detail_close" || command == "frame_close";
}

}  // namespace

// The text is put together in the order things happen: the view the action was taken in, the
// action itself, the choices made in the stories it ran, and last whether the game was quit and
// continued at a save. pathText joins these texts into the way shown in a report.
std::string EscapeExplorer::Action::describe() const {
    std::string text = "view " + std::to_string(view) + ": ";
    switch (kind) {
        case ARROW_LEFT: text += "arrow left"; break;
        case ARROW_RIGHT: text += "arrow right"; break;
        case ARROW_BACK: text += "arrow back"; break;
        case TAP: text += "tap " + quoted(name); break;
        case CLOSE: text += "close the close-up"; break;
        case SELECT: text += "select item " + std::to_string(item); break;
        case ITEM_STORY: text += "read item " + std::to_string(item); break;
        case SOLVE:
            text += "solve " + quoted(name) + " in " + quoted(detail);
            // For a solved puzzle `name` is the function of the close-up. The presses are worked
            // out from the buttons as they stood before the action: if the answer had buttons 0
            // and 2 on and button 0 was on already, the text is "(press menu_2, then
            // lock_unlock)".
            if (name == "stage7_lock") {
                const std::vector<int> presses = lockPresses(lockButtonsBefore);
                text += " (press ";
                for (int button : presses) text += "menu_" + std::to_string(button) + ", ";
                text += presses.empty() ? "lock_unlock)" : "then lock_unlock)";
            }
            break;
        case RING_ON: text += "turn the ring of " + quoted(detail) + " to its mark"; break;
        case RING_OFF: text += "turn the ring of " + quoted(detail) + " off its mark"; break;
        case BRICK: text += "tap brick slot " + std::to_string(item) + " in " + quoted(detail); break;
        case CAMERA:
            text += "take the photograph in ";
            // A picture opened by a frame command is kept in `detail` behind FRAME_PREFIX. The
            // prefix is cut off here so that the report shows the picture's own name and not the
            // control byte.
            text += detail.compare(0, FRAME_PREFIX.size(), FRAME_PREFIX) == 0
                        ? "the picture " + quoted(detail.substr(FRAME_PREFIX.size()))
                        : quoted(detail);
            break;
        case TURN_LEFT: text += "turn the picture " + quoted(name) + " left"; break;
        case TURN_RIGHT: text += "turn the picture " + quoted(name) + " right"; break;
    }
    for (const Choice& choice : choices) {
        switch (choice.kind) {
            case Choice::SELECT: text += " (choose " + quoted(choice.text) + ")"; break;
            case Choice::EXCHANGE: text += " (exchange for item " + std::to_string(choice.number) + ")"; break;
            case Choice::CANCEL: text += " (cancel the exchange)"; break;
            case Choice::TUTORIAL: break;  // a page the player closes, no decision
        }
    }
    if (restored) text += ", quit at its save and continue";
    return text;
}

EscapeExplorer::HintStories EscapeExplorer::readHints() {
    HintStories hints;
    rapidjson::Document document;
    // A file that is absent and one that does not parse both give an empty map, with no report
    // from here.
    if (!engine::FileUtils::getInstance().isFileExist("data/hints.json") ||
        !engine::json::parseFile("data/hints.json", document)) {
        return hints;
    }
    for (const rapidjson::Value& element : engine::json::optArray(document, "Hints")) {
        const rapidjson::Value* story = engine::json::member(element, "NovelEvent");
        const rapidjson::Value* events = story ? engine::json::member(*story, "Events") : nullptr;
        if (!events || !events->IsArray()) continue;
        // Keyed by the entry's "No"; of two entries with the same number the later replaces the
        // earlier, and an entry without a number lands under 0.
        hints[engine::json::optInt(element, "No", 0)] = OrvaneNovel::SceneData::create(*events);
    }
    return hints;
}

// `state` must be the state before the action: the view, the close-up and the lock buttons
// recorded here are what describe() later shows as the place and the start of the action.
EscapeExplorer::Action EscapeExplorer::actionIn(const State& state, Action::Kind kind, const std::string& name,
                                                int item) {
    Action action;
    action.kind = kind;
    action.view = state.view;
    action.name = name;
    action.item = item;
    action.detail = state.detail;
    action.lockButtonsBefore = state.lockButtons;
    return action;
}

namespace {

// Bit i of the byte is button i, so 5 means that buttons 0 and 2 are on and the others off.
// PuzzleRules takes the buttons as a map, while the state keeps them packed in one byte.
std::map<int, bool> lockStates(std::uint8_t buttons) {
    std::map<int, bool> states;
    for (int i = 0; i < PuzzleRules::LOCK_BUTTONS; ++i) states[i] = (buttons >> i & 1) != 0;
    return states;
}

// The answer as the lock's rule takes it, -1 when no pattern of its buttons opens it.
int lockAnswer() {
    // Found once per run of the program by asking the lock's own rule about each pattern from 0
    // upwards, so no copy of the answer has to be kept in step here. The lowest pattern that opens
    // the lock is the one used.
    static const int answer = [] {
        for (int pattern = 0; pattern < 1 << PuzzleRules::LOCK_BUTTONS; ++pattern) {
            if (PuzzleRules::buttonLockOpens(lockStates(static_cast<std::uint8_t>(pattern)))) return pattern;
        }
        return -1;
    }();
    return answer;
}

}  // namespace

std::vector<int> EscapeExplorer::lockPresses(std::uint8_t buttons) {
    std::vector<int> presses;
    const int answer = lockAnswer();
    // Without an answer there is nothing to press towards, and the empty list also means that the
    // buttons already show the answer; puzzleActions tells the two apart by asking lockAnswer
    // itself.
    if (answer < 0) return presses;
    for (int i = 0; i < PuzzleRules::LOCK_BUTTONS; ++i) {
        // A button is pressed where its bit differs from the answer: buttons 0011 against an
        // answer 0110 need buttons 0 and 2.
        if ((buttons >> i & 1) != (answer >> i & 1)) presses.push_back(i);
    }
    return presses;
}

// Everything that belongs to one close-up is reset together, so that a camera button, a turned
// picture or an opened lock cannot be carried into the next one. An empty `detail` closes the
// close-up. The lock buttons are left alone, since they keep their position when the close-up is
// built again; restoreOf is what turns them off.
void EscapeExplorer::openCloseUp(State& state, const std::string& detail) {
    state.detail = detail;
    state.spent = false;
    state.cameraMemo = state.cameraSwitch = 0;
    state.cameraEvent.clear();
    state.picture = nullptr;
    state.pictureSteps = 0;
}

namespace {

// The bytes go in as they lie in memory with a fixed width, so a key can be compared only with
// keys made in the same process.
void putInt(std::string& out, int value) { out.append(reinterpret_cast<const char*>(&value), sizeof value); }

// With the length in front, "ab" followed by "c" and "a" followed by "bc" give different bytes.
void putText(std::string& out, const std::string& text) {
    putInt(out, static_cast<int>(text.size()));
    out += text;
}

}  // namespace

// Two states with the same key count as one node. The search itself calls keyInto with a buffer it
// uses again; this form with its own string serves the comparison of states in actionBetween.
std::string EscapeExplorer::keyOf(const State& state) const {
    std::string out;
    out.reserve(128);
    keyInto(state, out);
    return out;
}

// The key is packed bytes: each number as it lies in memory, each text after its length.
void EscapeExplorer::keyInto(const State& state, std::string& out) const {
    // What the room reads of the tables, by the number of its first appearance.
    int& number = state.tables ? state.tables->keyNumber : _emptyKeyNumber;
    // The number is cached in the Tables object, which many states share, so its long key is built
    // once. The empty tables have no object of their own and keep their number in _emptyKeyNumber.
    // Two Tables objects that differ only in what the room does not read get the same number, and
    // it is this that lets their states fall together.
    if (number < 0) {
        _tablesKey.clear();
        tablesKeyInto(tablesOf(state), _tablesKey);
        const std::size_t hash = KeyIndex::hashOf(_tablesKey);
        number = _tableKeys.find(_tablesKey, hash);
        if (number < 0) {
            // A number is handed out at the first appearance and not changed afterwards. The
            // numbers mean something only within one room, so explore clears the index, the count
            // and the cached number of the empty tables together.
            number = _tableKeyCount++;
            _tableKeys.add(_tablesKey, hash, number);
        }
    }
    // The numbers in one go, the texts' lengths among them; then the texts.
    const int numbers[] = {state.view,
                           state.spent,
                           state.lockButtons,
                           state.cameraMemo,
                           state.cameraSwitch,
                           state.picture ? state.pictureSteps : 0,
                           state.selected,
                           number,
                           static_cast<int>(state.detail.size()),
                           static_cast<int>(state.cameraEvent.size())};
    // The address serves as the identity of the placed picture, with null as 0. It holds good as
    // long as the story that owns the event stays loaded, which is why keys must not outlive the
    // views of the room.
    const std::uintptr_t picture = reinterpret_cast<std::uintptr_t>(state.picture);
    out.append(reinterpret_cast<const char*>(numbers), sizeof numbers);
    out.append(reinterpret_cast<const char*>(&picture), sizeof picture);
    out += state.detail;
    out += state.cameraEvent;
}

// This decides what makes two sets of tables different for the search. Whatever a rule, a
// condition or a story of the room reads must show up here: a missed switch would merge states
// that behave differently, while one too many only makes the search larger.
void EscapeExplorer::tablesKeyInto(const Tables& state, std::string& out) const {
    // A bit for each switch the room reads; both lists ascend.
    const std::size_t bits = out.size();
    // The field has a fixed width for the whole room, 2 bytes for 10 switches, so what follows it
    // begins at the same offset in the keys of that room.
    out.append((_readSwitchList.size() + 7) / 8, '\0');
    auto read = _readSwitchList.begin();
    // Both lists are walked side by side. With read switches 101, 105 and 110, a state with 105
    // and 107 on sets bit 1 for 105 and passes over 107, which the room does not read.
    for (int sw : state.switches) {
        while (read != _readSwitchList.end() && *read < sw) ++read;
        if (read == _readSwitchList.end() || *read != sw) continue;
        const std::size_t bit = static_cast<std::size_t>(read - _readSwitchList.begin());
        out[bits + bit / 8] = static_cast<char>(out[bits + bit / 8] | 1 << bit % 8);
    }
    // The counters read by their place among the room's counters.
    auto use = _counters.begin();
    // The place of a counter within _counters stands for its name in the key; that works because
    // _counters does not change after scanRoom.
    int place = 0;
    for (const auto& counter : state.counters) {
        for (; use != _counters.end() && use->first < counter.first; ++use) ++place;
        // A counter the room does not read, or reads only to draw something, is left out, so that
        // turning it makes no new state.
        if (use == _counters.end() || use->first != counter.first || use->second == CounterUse::UNREAD) continue;
        int value = counter.second;
        if (use->second == CounterUse::RING) {
            // Only where it can turn to: its remainder by the step (a ring not yet turned is at 0).
            const int step = static_cast<int>(PuzzleRules::DART_RING_STEP);
            // C++ gives a negative remainder for a negative value, so the step is added and the
            // remainder taken again. With a step of 30, a value of -50 gives -20, then 10, the
            // same place as a ring standing at 10.
            value = (value % step + step) % step;
            // capture drops counters that are 0, so a ring not yet turned has no entry at all. A
            // remainder of 0 must be left out too, or the two equal positions would get different
            // keys.
            if (value == 0) continue;
        }
        // For the brick it matters only whether it lies in the slot that clears the puzzle or in
        // another one; a brick that lies nowhere is a counter at 0, which is not in the list.
        if (use->second == CounterUse::BRICK) value = value == PuzzleRules::BRICK_CLEAR_SLOT ? 1 : 2;
        putInt(out, place);
        putInt(out, value);
    }
    // Places count up from 0, so -1 cannot be one and marks the end of a part whose length varies
    // from state to state.
    putInt(out, -1);
    for (const auto& group : state.inventories) {
        // The items go in the order in which they are held, so the same items in another order
        // make another key, in the same way as sameInventories compares them.
        putInt(out, group.first);
        putInt(out, static_cast<int>(group.second.size()));
        for (int no : group.second) putInt(out, no);
    }
    putInt(out, -1);
    // The memo's pages, not their order: nothing in a room reads the order.
    std::vector<int> pages = state.memo;
    std::sort(pages.begin(), pages.end());
    putInt(out, static_cast<int>(pages.size()));
    for (int no : pages) putInt(out, no);
}

// A null pointer stands for empty tables, so the first state needs no object. The shared empty
// instance lives as long as the program, which keeps the returned reference valid.
const EscapeExplorer::Tables& EscapeExplorer::tablesOf(const State& state) {
    static const Tables empty;
    return state.tables ? *state.tables : empty;
}

// Notes what a story reads, for the state key, and which items it asks to be selected; the views
// it can go to are added to the caller's list. A command or program that starts reading a further
// switch or counter has to be added here, or states that differ in it will be merged.
void EscapeExplorer::scanList(const OrvaneNovel::SceneData* scene, std::vector<int>& views) {
    if (!scene) return;
    for (int i = 0; i < scene->getEventCount(); ++i) {
        const OrvaneNovel::EventData& event = *scene->getEvent(i);
        const std::string& command = event.getCommand();
        if (command == "if_sw" || command == "detail_memo") {
            _readSwitches.insert(Converter::toInt(event.getArgs(command == "if_sw" ? 1 : 2)));
        } else if (command == "if_verts") {
            // Plain assignment: reading a counter as a number overrides whatever weaker use may be
            // noted for it.
            _counters[event.getArgs(1)] = CounterUse::NUMBER;
        } else if (command == "if_item_equip") {
            _selectable.insert(Converter::toInt(event.getArgs(1)));
        } else if (command == "goto_esc_view") {
            views.push_back(Converter::toInt(event.getArgs(1)));
        } else if (command == "image_set_view") {
            // A turning picture's check reads its switch, or sets a dart ring's.
            PuzzleRules::TurningPicture turning;
            // A picture whose fifth argument describes no turning is only drawn, so it adds
            // nothing that is read.
            if (!PuzzleRules::readTurningPicture(event.getArgs(5), turning)) continue;
            if (turning.check == "mystery01") {
                // The positions of the arguments match their use in turnActions: for this check 3
                // is the switch, and for the dart ring 2 is the counter.
                _readSwitches.insert(Converter::toInt(argAt(turning.args, 3)));
            } else if (turning.check == "stage4_darts") {
                _readSwitches.insert(std::begin(PuzzleRules::DART_RING_SWITCHES), std::end(PuzzleRules::DART_RING_SWITCHES));
                _counters[argAt(turning.args, 2)] = CounterUse::NUMBER;
            }
        } else if (command == "if_program") {
            std::string name;
            std::vector<std::string> params;
            EscapeRules::splitProgram(event.getArgs(1), name, params);
            if (name == "stage2_check") {
                // These programs do not name what they read in their parameters, so it is listed
                // by hand and has to agree with the rules that run them.
                for (const char* key : {"213", "214", "215", "216"}) _counters[key] = CounterUse::NUMBER;
            } else if (name == "stage4_darts_check") {
                _readSwitches.insert(std::begin(PuzzleRules::DART_RING_SWITCHES), std::end(PuzzleRules::DART_RING_SWITCHES));
            } else if (name == "stage7_desk") {
                for (int no = 701; no <= 705; ++no) _counters["esc" + std::to_string(no)] = CounterUse::NUMBER;
            }
        }
    }
}

// Finds what can tell two states of this room apart before the search begins. It follows arrows,
// moves and story jumps from view to view without testing conditions, so it may visit views the
// player cannot get to; that costs a few needless key entries but loses none.
void EscapeExplorer::scanRoom(int firstView, const OrvaneNovel::SceneData* hint) {
    _readSwitches.clear();
    _counters.clear();
    _selectable.clear();
    std::vector<int> todo{firstView};
    std::set<int> seen;
    std::map<std::string, CounterUse> puzzles;  // the puzzles' own counters, unless read as numbers
    while (!todo.empty()) {
        const int no = todo.back();
        todo.pop_back();
        // Views lead back to one another, so a view already seen is skipped; without this the loop
        // would not end.
        if (!seen.insert(no).second) continue;
        const ViewData* data = view(no);
        if (!data) continue;
        // Targets of 0 or less mean that there is no way in that direction.
        for (int next : {data->getMoveLeftViewNo(), data->getMoveRightViewNo(), data->getMoveFrontViewNo(),
                         data->getMoveBackViewNo()}) {
            if (next > 0) todo.push_back(next);
        }
        for (const auto& event : data->events()) {
            const auto show = event->getShowConditionList(), hide = event->getHideConditionList(),
                       exec = event->getExecConditionList();
            // A switch that shows or hides an event matters as much as one that lets it run, since
            // it decides what can be tapped.
            for (const auto* list : {&show, &hide, &exec}) {
                const auto sw = list->find(EventData::SW);
                if (sw != list->end()) _readSwitches.insert(sw->second);
            }
            const auto item = exec.find(EventData::ITEM);
            // actionsFrom offers the selection of an item only if it is in this set. An item no
            // condition or test asks for would otherwise double the states for nothing.
            if (item != exec.end()) _selectable.insert(item->second);
            if (event->getExecType() == EventData::MOVE && event->getTargetViewNo() > 0) {
                todo.push_back(event->getTargetViewNo());
            }
            scanList(event->getNovelEvent(), todo);
            const std::string& function = event->getFunctionName();
            const std::vector<std::string> args = EscapeRules::splitArgs(event->getFunctionArgs());
            // Dials are looked up by their function name; a dial that opens only while a switch is
            // on makes the room depend on that switch.
            if (function.find("dial") != std::string::npos) {
                const OrvaneEscape::DialData* dial = DialManager::getInstance()->getDialObject(function);
                if (dial && dial->getConditionSw() > 0) _readSwitches.insert(dial->getConditionSw());
            } else if (function == "stage3_piano") {
                _readSwitches.insert(PuzzleRules::PIANO_SWITCH);
            } else if (function == "stage4_darts" && args.size() >= 6) {
                _readSwitches.insert(std::begin(PuzzleRules::DART_RING_SWITCHES), std::end(PuzzleRules::DART_RING_SWITCHES));
                // Held back in `puzzles` and merged after the scan, because a story found later
                // may still read the same counter as a number.
                puzzles[args[5]] = CounterUse::RING;
            } else if (function == "stage5_stone" && args.size() >= 2) {
                // The brick is asked for by the puzzle's code and not by a condition of the event,
                // so it has to be made selectable here.
                _selectable.insert(PuzzleRules::BRICK_ITEM);
                puzzles[args[1]] = CounterUse::BRICK;
            } else if (function == "stage2" || function == "stage2_rotate") {
                _readSwitches.insert(225);  // the lower-left gear
                for (const char* key : {"213", "214", "215", "216"}) puzzles[key] = CounterUse::NUMBER;
                // UNREAD keeps these two counters out of the key: they change with the turning of
                // the handles and would multiply the states without changing what the player can
                // do.
                for (const char* key : {"211", "212"}) puzzles[key] = CounterUse::UNREAD;  // the handles' own turn
            }
        }
    }
    for (const auto& item : ItemManager::getInstance()->getItemTable()) {
        if (item.second) scanList(item.second->getNovelEvent(), todo);
    }
    scanList(hint, todo);
    for (const auto& counter : puzzles) _counters.emplace(counter.first, counter.second);  // a number read wins
    // tablesKeyInto needs the switches in ascending order with a fixed index for each, since the
    // index is the bit used in the key.
    _readSwitchList.assign(_readSwitches.begin(), _readSwitches.end());
}

namespace {

// Brings a table of the game to the wanted entries (ascending) in place: an entry they lack is
// kept, turned off or to 0, so that loading state after state allocates next to nothing.
template <typename Table, typename Wanted, typename KeyOf, typename ValueOf>
void syncTable(Table& table, const Wanted& wanted, KeyOf key, ValueOf value) {
    // The table's keys must ascend and its iterators must survive an insertion. For a table
    // holding 1, 2 and 4 and wanted entries 2 and 3: 1 is turned off, 2 is set, 3 is put in before
    // 4, and 4 is turned off.
    auto want = wanted.begin();
    for (auto it = table.begin(); it != table.end(); ++it) {
        for (; want != wanted.end() && key(*want) < it->first; ++want) table.emplace_hint(it, key(*want), value(*want));
        if (want != wanted.end() && key(*want) == it->first) {
            it->second = value(*want);
            ++want;
        } else {
            it->second = {};
        }
    }
    for (; want != wanted.end(); ++want) table.emplace_hint(table.end(), key(*want), value(*want));
}

// Changes a table of the game that holds the entries `from` into one that holds `to` (both
// ascending), touching only the entries that differ.
template <typename Table, typename List, typename KeyOf, typename ValueOf>
void changeTable(Table& table, const List& from, const List& to, KeyOf key, ValueOf value) {
    // Entries outside both lists are not looked at, so the table must really hold `from`; load
    // asserts this. Going from 1 and 3 to 3 and 5, entry 1 is reset, 3 is left as it is when its
    // value agrees, and 5 is set. A reset entry stays in the table with its empty value.
    auto was = from.begin();
    auto want = to.begin();
    while (was != from.end() || want != to.end()) {
        if (want == to.end() || (was != from.end() && key(*was) < key(*want))) {
            table[key(*was)] = {};  // gone
            ++was;
        } else if (was == from.end() || key(*want) < key(*was)) {
            table[key(*want)] = value(*want);  // new
            ++want;
        } else {
            if (value(*was) != value(*want)) table[key(*want)] = value(*want);
            ++was;
            ++want;
        }
    }
}

bool sameInventories(const ItemManager::Inventories& held,
                     const std::vector<std::pair<int, std::vector<int>>>& wanted) {
    auto want = wanted.begin();
    for (const auto& group : held) {
        // capture stores no empty groups, so a group that was emptied during play has to count the
        // same as one that never existed.
        if (group.second.empty()) continue;
        if (want == wanted.end() || want->first != group.first || want->second.size() != group.second.size()) {
            return false;
        }
        for (std::size_t i = 0; i < group.second.size(); ++i) {
            // The order within a group counts too: two groups holding the same items in a
            // different order are unequal and get rebuilt.
            if (group.second[i]->getNo() != want->second[i]) return false;
        }
        ++want;
    }
    return want == wanted.end();
}

}  // namespace

// Puts a state into the game's singletons, where the rules read it. The view, the close-up and its
// contents are not part of the game's tables and stay with the State. After a rule has changed
// anything, capture must be called before the next load, because the shortcuts below trust _held
// to be what the game holds.
void EscapeExplorer::load(const State& state) const {
    GameManager* game = GameManager::getInstance();
    // The selection is not in the shared tables, so it has to be set even when the early return
    // below skips the rest.
    game->setSelectedItemNo(state.selected);
    // Debug builds check what the skipping below relies on: no rule changed the game's tables
    // since they were last loaded or captured.
    LQ_ASSERT((!_holds || gameHolds(_held ? *_held : tablesOf(State()))) &&
              "capture the game's state after every rule that may change it, before the next load");
    // States that share one Tables object are recognised by the pointer, which makes loading the
    // same state again cost almost nothing; runStory relies on this when it loads before each
    // command.
    if (_holds && state.tables == _held) return;
    const Tables& tables = tablesOf(state);
    const auto switchNo = [](int no) { return no; };
    const auto on = [](int) { return true; };
    const auto name = [](const auto& counter) -> const std::string& { return counter.first; };
    const auto value = [](const auto& counter) { return counter.second; };
    ItemManager* items = ItemManager::getInstance();
    bool sameItems = false, sameMemo = false;
    if (_holds) {
        // From the tables the game holds, entry by entry.
        const Tables& held = _held ? *_held : tablesOf(State());
        // The work is in proportion to the entries listed in the two states, not to what has piled
        // up in the game's tables.
        changeTable(game->getSWTable(), held.switches, tables.switches, switchNo, on);
        changeTable(game->getVertsTable(), held.counters, tables.counters, name, value);
        sameItems = held.inventories == tables.inventories;
        sameMemo = held.memo == tables.memo;
    } else {
        // Nothing is known about the game's contents yet, so they are brought into line from
        // whatever is there. The memo has no such comparison: sameMemo stays false and it is built
        // anew.
        syncTable(game->getSWTable(), tables.switches, switchNo, on);
        syncTable(game->getVertsTable(), tables.counters, name, value);
        sameItems = sameInventories(items->getItemAllList(), tables.inventories);
    }
    if (!sameItems) {
        // Items are taken away and added again in the stored order rather than patched, because
        // the order is part of what is compared and keyed.
        items->resetPlayerItem(true, 0);
        for (const auto& group : tables.inventories) {
            for (int no : group.second) items->addPlayerItem(no, group.first, true);
        }
    }
    if (!sameMemo) {
        game->resetPlayerMemo();
        for (int no : tables.memo) game->addPlayerMemo(no);
    }
    // Holding the shared pointer keeps the tables alive, so the address cannot be used again for
    // other tables while the early return above still compares against it.
    _held = state.tables;
    _holds = true;
}

// Compares by meaning and not by entry: leftovers that are off, 0 or empty count as absent, in
// agreement with what capture leaves out. The two functions must skip the same things, or capture
// would make a new Tables object for a state that has not changed.
bool EscapeExplorer::gameHolds(const Tables& tables) const {
    GameManager* game = GameManager::getInstance();
    auto sw = tables.switches.begin();
    for (const auto& entry : game->getSWTable()) {
        if (!entry.second) continue;
        if (sw == tables.switches.end() || *sw != entry.first) return false;
        ++sw;
    }
    if (sw != tables.switches.end()) return false;
    auto counter = tables.counters.begin();
    for (const auto& entry : game->getVertsTable()) {
        if (entry.second == 0) continue;
        if (counter == tables.counters.end() || counter->first != entry.first || counter->second != entry.second) {
            return false;
        }
        ++counter;
    }
    if (counter != tables.counters.end()) return false;
    if (!sameInventories(ItemManager::getInstance()->getItemAllList(), tables.inventories)) return false;
    const GameManager::MemoList memo = game->getMemoList();
    GameHooks* hooks = game->getHooks();
    std::size_t page = 0;
    for (const auto& held : memo) {
        // Without hooks a page has no number to compare; capture leaves out the same pages.
        if (!held || !hooks) continue;
        if (page == tables.memo.size() || tables.memo[page] != hooks->getItemNo(*held)) return false;
        ++page;
    }
    return page == tables.memo.size();
}

// Reads back what the rules did. The view, close-up, picture, camera button and lock buttons are
// taken over from `base`, since the game's tables know nothing of them; a caller that changes
// those does so on the State itself.
EscapeExplorer::State EscapeExplorer::capture(const State& base) const {
    State state = base;
    GameManager* game = GameManager::getInstance();
    state.selected = game->getSelectedItemNo();
    // When nothing changed, the new state goes on sharing the tables of `base`. That saves memory,
    // keeps the cached key number and lets load return early.
    if (!gameHolds(tablesOf(base))) {
        auto tables = std::make_shared<Tables>();
        for (const auto& sw : game->getSWTable()) {
            if (sw.second) tables->switches.push_back(sw.first);
        }
        for (const auto& counter : game->getVertsTable()) {
            if (counter.second != 0) tables->counters.push_back(counter);
        }
        for (const auto& group : ItemManager::getInstance()->getItemAllList()) {
            if (group.second.empty()) continue;
            tables->inventories.emplace_back(group.first, std::vector<int>());
            std::vector<int>& list = tables->inventories.back().second;
            list.reserve(group.second.size());
            for (const auto& item : group.second) list.push_back(item->getNo());
        }
        GameHooks* hooks = game->getHooks();
        for (const auto& page : game->getMemoList()) {
            if (page && hooks) tables->memo.push_back(hooks->getItemNo(*page));
        }
        state.tables = std::move(tables);
    }
    // The game holds the captured contents at this point, so the next load may start from them
    // whether or not new tables were made.
    _held = state.tables;
    _holds = true;
    return state;
}

// A view that cannot be read is remembered as null, so its file is tried once per room. Pointers
// to the returned view and to its events stay good until explore clears _views; the maps keyed by
// such addresses are cleared along with it.
const ViewData* EscapeExplorer::view(int no) {
    auto found = _views.find(no);
    if (found == _views.end()) {
        ViewData* data = no > 0 ? ViewData::create(no) : nullptr;
        found = _views.emplace(no, engine::RefPtr<ViewData>(data)).first;
    }
    return found->second.get();
}

// The number is padded to three digits: view 7 is escapes/view007.json.
std::string EscapeExplorer::viewFile(int no) const {
    char name[32];
    std::snprintf(name, sizeof name, "escapes/view%03d.json", no);
    return name;
}

const EscapeExplorer::ListPlace& EscapeExplorer::placeOfEvent(int viewNo, const EventData& event) {
    // A reference to the cached pointer, so filling it in below also fills the map. The pointer
    // leads into _places, and explore therefore clears both for a new room.
    const ListPlace*& known = _placeOf[&event];  // an event lies in one view
    if (!known) known = &placeOfName(viewNo, event);
    return *known;
}

// The key is the view and the event's name. The same map also keeps the places of item stories,
// under the negative item number, and those of camera buttons, under a name that begins with a
// control byte, so the kinds do not collide.
const EscapeExplorer::ListPlace& EscapeExplorer::placeOfName(int viewNo, const EventData& event) {
    const auto key = std::make_pair(viewNo, event.getName());
    auto found = _places.find(key);
    if (found == _places.end()) {
        const ViewData* here = view(viewNo);
        found = _places.emplace(key, ListPlace{viewFile(viewNo), here ? eventWhere(*here, event.getName()) : ""}).first;
    }
    return found->second;
}

// Counters at 0 are missing from the result, as they are from the tables, so a reader of a
// solution's `before` values takes an absent counter as 0.
std::map<std::string, int> EscapeExplorer::countersOf(const State& state) {
    const Tables& tables = tablesOf(state);
    return std::map<std::string, int>(tables.counters.begin(), tables.counters.end());
}

// --- what a player's action leads to

EscapeExplorer::Outcomes EscapeExplorer::only(State&& state) {
    // One outcome that neither clears the room nor restores a save: play goes on from this state.
    Outcomes outcomes;
    outcomes.emplace_back(std::move(state));
    return outcomes;
}

// Runs one event of the view the player is in. The order matters: the state is loaded so that the
// conditions read the right switches, the event's own effects are applied, and only then does its
// kind decide what follows, so a story or a move already sees those effects.
EscapeExplorer::Outcomes EscapeExplorer::execEvent(const State& state, const EventData& event, int depth) {
    load(state);
    // An empty result means that nothing happened, so the search gets no edge; that differs from
    // returning the unchanged state as an outcome.
    if (event.getName().empty() || !EscapeRules::conditionsHold(event)) return {};
    EscapeRules::applyEvent(event);
    // The set of addresses spares building the name key each time the event runs again.
    // reportUnused asks by view and name, and so that is what is stored.
    if (_tappedEvents.insert(&event).second) _tapped[{state.view, event.getName()}] = true;
    // Taken before the calls below, which load again and would otherwise lose what the event
    // changed or trip the assertion in load.
    State after = capture(state);
    switch (event.getExecType()) {
        case EventData::DETAIL: {
            const ViewData* here = view(state.view);
            // The close-up opens only if the view has an event of that name. Otherwise the effects
            // of the event stand and the player stays in front of the room.
            if (here && here->getEventData(event.getViewTargetName())) {
                openCloseUp(after, event.getViewTargetName());
            }
            return only(std::move(after));
        }
        case EventData::MOVE: {
            // Without a valid target the player stays where he is, still with the changes the
            // event made.
            const int target = EscapeRules::moveTarget(event);
            return target > 0 ? arrive(after, target, depth) : only(std::move(after));
        }
        case EventData::NOVEL:
            return runStory(after, event.getNovelEvent(), placeOfEvent(state.view, event), depth);
        case EventData::FUNCTION: {
            // The handles of the gear puzzle turn its counters; the other functions build what a
            // close-up shows.
            const std::vector<std::string> args = EscapeRules::splitArgs(event.getFunctionArgs());
            if (event.getFunctionName() == "stage2_rotate" && !args.empty()) return turnGears(state, event, args[0], after);
            return only(std::move(after));
        }
        default:
            return only(std::move(after));
    }
}

// A handle of the gear puzzle turned, as the scene turns it: only a handle placed on the view
// turns. The puzzle met in the room that never lines its dial faces up is reported, with the
// way to its first turn.
EscapeExplorer::Outcomes EscapeExplorer::turnGears(const State& state, const EventData& event, const std::string& part,
                                                   const State& after) {
    const bool right = part == "右ハンドル";
    const ViewData* here = view(state.view);
    const EventData* handle = here ? here->getEventData(part) : nullptr;
    // An unknown part, a handle this view lacks or one that is hidden turns nothing; what the
    // event itself changed is kept.
    if ((!right && part != "左ハンドル") || !handle || !EscapeRules::isPlacedOnView(*handle)) return only(State(after));
    // The turn works directly on the game's tables, which still hold `after` from the capture in
    // execEvent. No load may come in between; the capture at the end then picks up the new
    // counters.
    const PuzzleRules::HandleTurn turn = PuzzleRules::turnHandle(right ? PuzzleRules::Handle::RIGHT : PuzzleRules::Handle::LEFT);
    // _current is negative outside the search loop, for example while shortestSolution runs
    // actions again. There is no node to trace a way to then, so nothing is recorded.
    if (_current >= 0) {
        const std::string lines = "the gears never line up: no turns of the handles bring dial faces 1 to 4 to 90 or "
                                  "270, 45 or 225, 120 or 300, and 120";
        // Both handles share this one entry, so a solution by any mixture of turns counts for the
        // puzzle. The node is set at the first turn met, which in a breadth-first search lies on a
        // shortest way.
        Puzzle& puzzle = _puzzles[{state.view, "\x02" "gears"}];
        if (puzzle.node < 0) {
            puzzle.node = _current;
            puzzle.where = eventWhere(*here, event.getName());
            puzzle.fault = lines + "; dial face 1 turns only with the left handle while switch 225 is on, and it "
                                   "never is then";
        }
        // The wording is made more exact as the search learns more: once the lower-left gear has
        // turned, its switch can no longer be the reason. If the faces line up in some state,
        // `solved` keeps reportPuzzles from reporting the fault at all.
        if (turn.lowerLeftGear) puzzle.fault = lines;
        if (PuzzleRules::gearPuzzleSolved()) puzzle.solved = true;
    }
    return only(capture(after));
}

// Unlike execEvent on a condition that fails, a missing name gives the unchanged state as an
// outcome, so a story or puzzle that ends in an unknown event still leaves the player in the room.
EscapeExplorer::Outcomes EscapeExplorer::execNamed(const State& state, const std::string& name, int depth) {
    const ViewData* here = view(state.view);
    const EventData* event = here ? here->getEventData(name) : nullptr;
    if (!event) return only(State(state));  // nothing runs
    return execEvent(state, *event, depth);
}

EscapeExplorer::Outcomes EscapeExplorer::arrive(const State& state, int viewNo, int depth) {
    if (!view(viewNo)) return only(State(state));  // a missing view keeps the room as it was
    State here = state;
    here.view = viewNo;
    // A close-up and all it showed are left behind on a change of view, before the new view's AUTO
    // event runs. The selected item and the lock buttons go along.
    openCloseUp(here, "");
    return runReserved(here, depth);
}

// Models quitting at a save and continuing. The switches, counters, items and memo pages come back
// through the shared tables, the selection and the lock buttons do not, and arriving closes the
// close-up and runs the view's AUTO event once more.
EscapeExplorer::Outcomes EscapeExplorer::restoreOf(State saved, int depth) {
    saved.selected = 0;
    saved.lockButtons = 0;  // a new scene, its buttons all off
    return arrive(saved, saved.view, depth);
}

// The view's reserved event: the last AUTO event placed on it, run once the view is shown.
EscapeExplorer::Outcomes EscapeExplorer::runReserved(const State& here, int depth) {
    const ViewData* target = view(here.view);
    if (!target) return only(State(here));
    // Whether an event is placed on the view is judged from the game's switches, so the state has
    // to be loaded before the loop.
    load(here);
    const EventData* reserved = nullptr;
    for (const auto& event : target->events()) {
        if (event->getEventTrigger() == EventData::AUTO && event->getExecType() != EventData::FUNCTION &&
            EscapeRules::isPlacedOnView(*event)) {
            // No break here: a later AUTO event on the view replaces an earlier one.
            reserved = event.get();
        }
    }
    // The conditions are tested for the chosen event alone. When they fail, no earlier AUTO event
    // takes its place.
    if (!reserved || reserved->getName().empty() || !EscapeRules::conditionsHold(*reserved)) return only(State(here));
    if (depth >= MAX_AUTO_CHAIN) {
        if (!_bounceReported) {
            _bounceReported = true;
            _report.error(viewFile(here.view), eventWhere(*target, reserved->getName()),
                          "AUTO events move the player between views for ever: the event never switches itself "
                          "off and the room never takes a tap");
        }
        // No outcome at all, so the endless chain adds no state and no edge to the search.
        return {};
    }
    return execEvent(here, *reserved, depth + 1);
}

// A story list as the story player walks it without a screen: the room's state commands through
// EscapeRules, switches and counters as the story player sets and tests them, the escape scene's
// own commands on the overlays, the memo, the view and the exchange, and every test it cannot
// decide here (choices, chapter records) taken both ways.
EscapeExplorer::Outcomes EscapeExplorer::runStory(const State& state, const OrvaneNovel::SceneData* scene,
                                                  const ListPlace& place, int depth, bool* spoke, bool itemView) {
    // Branches are kept on a stack, each with its own position, state and choices, so every test
    // or choice that goes both ways simply pushes two of them. Each branch that gets through
    // yields its outcomes. With `spoke` the caller learns whether a message was shown, and
    // `itemView` says that the story runs from an opened item.
    if (!scene || scene->getEventCount() == 0) return only(State(state));
    const std::size_t count = static_cast<std::size_t>(scene->getEventCount());
    const ListInfo& info = listInfo(*scene);
    const std::map<std::string, std::size_t>& labels = info.labels;
    ListUse& use = _lists[scene];
    // `ways` has one byte for each event, with bit 1 for stepped on and bit 2 for jumped, and
    // gathers over all runs of this list in the room; reportBranches reads it. It starts anew only
    // when its size does not match, which is so at the first run.
    if (use.ways.size() != count) use = ListUse{place, std::vector<std::uint8_t>(count, 0)};
    struct Branch {
        std::size_t pc;
        State state;
        std::vector<Choice> choices;
        std::string reserved;  // the event run once the story ends
        int saveAt = -1;       // the save asked for, written once the story ends
        bool itemView = false;  // an item view is open over the room
    };
    Outcomes outcomes;
    std::unordered_set<std::string> seen;
    std::vector<Branch> stack{{0, state, {}, "", -1, itemView}};
    std::size_t steps = 0;
    while (!stack.empty() && steps++ < MAX_STORY_STEPS) {
        if (spoke && *spoke && info.quiet) break;  // nothing more to learn from the rest
        Branch branch = std::move(stack.back());
        stack.pop_back();
        if (branch.pc >= count) {
            if (branch.saveAt >= 0) {
                // A restore starts the room again in the saved view, every overlay closed and
                // nothing selected; what the story left open and the event it reserved are gone.
                const std::string where =
                    eventPlace(place.where, branch.saveAt, scene->getEvent(branch.saveAt)->getCommand());
                // The restore comes in addition to the story's own ending: the player may quit at
                // the save or play on, and both ways must be explored. The place shown is that of
                // the last save asked for, since a later one overwrites saveAt.
                for (Outcome& restored : restoreOf(branch.state, depth + 1)) {
                    // What was chosen in this story goes in front of what the event after it
                    // asked, so the choices read in the order they were made.
                    restored.choices.insert(restored.choices.begin(), branch.choices.begin(), branch.choices.end());
                    // Only the address is kept, and explore reads it after this call has returned,
                    // so `place` has to be an entry of _places or must outlive the outcomes in
                    // some other way. checkHint may pass a local one because it throws the
                    // outcomes away.
                    restored.save = &place;
                    restored.saveWhere = where;
                    outcomes.push_back(std::move(restored));
                }
            }
            if (branch.itemView) {
                // The player closes the item view the story left open: with no close-up under
                // it the view is built again.
                Outcomes closed = branch.state.detail.empty() ? runReserved(branch.state, depth + 1)
                                                              : only(std::move(branch.state));
                for (Outcome& outcome : closed) {
                    outcome.choices.insert(outcome.choices.begin(), branch.choices.begin(), branch.choices.end());
                    outcome.closesItemView = true;
                    outcomes.push_back(std::move(outcome));
                }
                continue;
            }
            if (branch.reserved.empty()) {
                outcomes.emplace_back(std::move(branch.state), false, std::move(branch.choices));
                continue;
            }
            // A view rebuilt by the story runs its AUTO event once the list is over, not at the
            // command that rebuilt it; otherwise the event reserved by name runs.
            Outcomes after = branch.reserved == RESERVED_AUTO ? runReserved(branch.state, depth + 1)
                                                              : execNamed(branch.state, branch.reserved, depth + 1);
            for (Outcome& outcome : after) {
                outcome.choices.insert(outcome.choices.begin(), branch.choices.begin(), branch.choices.end());
                outcomes.push_back(std::move(outcome));
            }
            continue;
        }
        const std::size_t pc = branch.pc;
        const OrvaneNovel::EventData& event = *scene->getEvent(static_cast<int>(pc));
        const std::string& command = event.getCommand();
        const Step step = info.steps[pc];
        // A story goes round only through its labels: a walk that comes back to one as it was
        // goes no further.
        if (step == Step::LABEL) {
            std::string at;
            putInt(at, static_cast<int>(pc));
            putText(at, branch.reserved);
            putInt(at, branch.saveAt);
            at += static_cast<char>(branch.itemView);
            keyInto(branch.state, at);
            // The choices are not part of the comparison. If two answers of a question jump to the
            // same label and change nothing, the branch walked first goes on with its choice and
            // the other ends here, since it could lead to nothing new.
            if (!seen.insert(std::move(at)).second) continue;
        }
        // Goes on with the following event. Changes made to `branch` itself, such as reserved,
        // saveAt or itemView, must come before the call, because they are copied here.
        const auto next = [&](const State& at, std::uint8_t way = 1) {
            use.ways[pc] |= way;
            stack.push_back({pc + 1, at, branch.choices, branch.reserved, branch.saveAt, branch.itemView});
        };
        // The way is marked before the label is looked up, so a test that jumps to a missing label
        // still counts as having gone that way. Such a branch ends without an outcome. A plain
        // "goto" passes 1, since it is no test with a second side.
        const auto jump = [&](const std::string& label, const State& at, std::uint8_t way = 2,
                              const Choice* choice = nullptr) {
            use.ways[pc] |= way;
            const auto found = labels.find(label);
            if (found == labels.end()) return;  // a missing label halts the story
            Branch to{found->second, at, branch.choices, branch.reserved, branch.saveAt, branch.itemView};
            if (choice) to.choices.push_back(*choice);
            stack.push_back(std::move(to));
        };
        // The branch worked on before may have belonged to another state, so the game has to be
        // brought to this one before any command reads or changes it.
        load(branch.state);
        if (spoke && step == Step::TALK) *spoke = true;
        if (step == Step::END) {
            use.ways[pc] |= 1;
            // Leaving the room ends the branch at once as a clear: neither a save asked for
            // earlier nor a reserved event is followed up.
            outcomes.push_back({branch.state, true, branch.choices});
        } else if (step == Step::GOTO) {
            jump(event.getArgs(1), branch.state, 1);
        } else if (step == Step::STATE) {
            EscapeRules::StoryOutcome outcome;
            EscapeRules::runStateCommand(event, outcome);
            // Captured straight after the command, before another branch or a reserved event loads
            // its own state.
            const State after = capture(branch.state);
            // The name stays empty for a command other than "if_program", so the two special
            // programs below are matched for that command alone.
            std::string name;
            std::vector<std::string> params;
            if (command == "if_program") EscapeRules::splitProgram(event.getArgs(1), name, params);
            // This reads the game's tables, which still hold the result just captured.
            if (name == "stage4_darts_check" && PuzzleRules::dartsSolved()) {
                branch.reserved = EscapeSettings::MYSTERY4_CLEAR_EVENT;  // reserved: a story runs
            } else if (name == "stage3_phone1" && !branch.state.detail.empty()) {
                // The program offers a camera button that runs an event instead of taking a page:
                // the first parameter names the event and the second says whether the button
                // shows. With fewer than two parameters, or a false second one, the button is
                // taken away. The story steps on in either case.
                State offered = after;
                const bool show = params.size() > 1 && Converter::stringToBool(params[1], false);
                offered.cameraMemo = offered.cameraSwitch = 0;
                offered.cameraEvent = show && !params.empty() ? params[0] : std::string();
                next(offered);
                continue;
            }
            if (outcome.stepOn) {
                next(after);
            } else {
                jump(outcome.jumpLabel, after);
            }
        } else if (step == Step::TEST) {
            // A test that holds goes on with the next event, one that fails jumps to the label in
            // argument 4; the way marked here is what later tells whether a side was ever taken.
            const bool holds =
                command == "if_sw" ? StateCommands::switchTestHolds(event) : StateCommands::counterTestHolds(event);
            if (holds) {
                next(branch.state);
            } else {
                jump(event.getArgs(4), branch.state);
            }
        } else if (step == Step::SETTING) {
            StateCommands::runSetting(event);
            next(capture(branch.state));
        } else if (step == Step::MEMO) {
            const int no = Converter::toInt(event.getArgs(1));
            if (command == "memo_get") {
                GameManager::getInstance()->addPlayerMemo(no);
            } else {
                GameManager::getInstance()->removePlayerMemo(no);
            }
            next(capture(branch.state));
        } else if (step == Step::DETAIL_MEMO) {
            // The close-up's camera button, unless the page's switch says it was taken.
            State offered = branch.state;
            const int switchNo = Converter::toInt(event.getArgs(2));
            offered.cameraEvent.clear();
            // Without an open close-up there is nowhere to put the button, and a page already
            // taken is not offered again. In both cases a button that was there goes away.
            const bool show = !offered.detail.empty() && !GameManager::getInstance()->getSW(switchNo);
            offered.cameraMemo = show ? Converter::toInt(event.getArgs(1)) : 0;
            offered.cameraSwitch = show ? switchNo : 0;
            next(offered);
        } else if (step == Step::DETAIL_OPEN) {
            State opened = branch.state;
            const ViewData* here = view(opened.view);
            // A name the view does not have leaves the current close-up open, and the story goes
            // on.
            if (here && here->getEventData(event.getArgs(1))) {
                openCloseUp(opened, event.getArgs(1));
            }
            next(opened);
        } else if (step == Step::FRAME) {
            // A close-up that only shows a picture: no touch area or puzzle of its own, its
            // camera button and closing it. Over an open close-up the scene only draws the
            // picture on top: the close-up's touch area or puzzle, its opened lock, its camera
            // button and its overlay picture stay as they were, and closing closes both.
            State opened = branch.state;
            if (opened.detail.empty()) openCloseUp(opened, FRAME_PREFIX + event.getArgs(1));
            next(opened);
        } else if (step == Step::REBUILD) {
            State rebuilt = branch.state;
            // "goto_esc_view" names another view; the other commands of this step build the
            // present one again.
            const int target = command == "goto_esc_view" ? Converter::toInt(event.getArgs(1)) : rebuilt.view;
            if (view(target)) {  // a view that does not read leaves the room as it was
                rebuilt.view = target;
                openCloseUp(rebuilt, "");
                // This replaces an event reserved by name earlier in the story. The rest of the
                // list still runs first, now in the rebuilt view without a close-up.
                branch.reserved = RESERVED_AUTO;
                branch.itemView = false;
            }
            next(rebuilt);
        } else if (step == Step::SAVE) {
            // The escape scene writes a save asked for under a story once the story ends.
            branch.saveAt = static_cast<int>(pc);
            next(branch.state);
        } else if (step == Step::TUTORIAL) {
            // A topic tutorial marks itself shown with its switch and saves, once the story
            // ends; the player closes its page.
            Choice page;
            page.kind = Choice::TUTORIAL;
            page.number = Converter::toInt(event.getArgs(1));
            use.ways[pc] |= 1;
            Branch shown{pc + 1, branch.state, branch.choices, branch.reserved, branch.saveAt, branch.itemView};
            shown.choices.push_back(page);
            // A tutorial without a switch leaves no trace and no save. Otherwise the switch is set
            // in the game's tables and captured, and the save is asked for at this event.
            if (const int switchNo = EscapeRules::tutorialSwitch(page.number)) {
                GameManager::getInstance()->setSW(switchNo, true);
                shown.state = capture(branch.state);
                shown.saveAt = static_cast<int>(pc);
            }
            stack.push_back(std::move(shown));
        } else if (step == Step::EXCHANGE) {
            // The exchange screen: cancel steps on; choosing a listed item swaps and jumps.
            Choice cancel;
            cancel.kind = Choice::CANCEL;
            // The choice carries the name of the screen that is open, because the same decision is
            // taken on different layers depending on the mode.
            cancel.text = command == "exec_exchange2" || event.getArgs(1) == "1" ? "ItemExchange2Layer"
                                                                                   : "ItemExchangeLayer";
            use.ways[pc] |= 1;
            Branch cancelled{pc + 1, branch.state, branch.choices, branch.reserved, branch.saveAt, branch.itemView};
            cancelled.choices.push_back(cancel);
            stack.push_back(std::move(cancelled));
            const bool toHero = command == "exec_exchange2";
            // The mode comes from argument 1 and is 2 when the argument is left empty;
            // "exec_exchange2" counts as mode 1, with its argument 1 naming an item instead.
            const int mode = toHero ? 1 : (event.getArgs(1).empty() ? 2 : Converter::toInt(event.getArgs(1)));
            // The swaps are all worked out first, while the game holds the state before the
            // exchange. Carrying one out changes the inventories the lists are read from.
            std::vector<PuzzleRules::ExchangeSwap> swaps;
            if (toHero) {
                std::string listA, listB;
                PuzzleRules::splitExchangeLists(event.getArgs(2), listA, listB);
                const int hero = event.getArgs(1).empty() ? 0 : Converter::toInt(event.getArgs(1));
                const int itemA = PuzzleRules::firstHeldItem(listA, -1), itemB = PuzzleRules::firstHeldItem(listB, -1);
                for (const auto& row : ItemManager::getInstance()->getItemList(1)) {
                    swaps.push_back(PuzzleRules::exchangeToHeroSwap(hero, itemA, itemB, row->getNo()));
                }
            } else {
                const int item = PuzzleRules::firstHeldItem(event.getArgs(2), mode == 1 ? 1 : -1);
                for (const auto& row : ItemManager::getInstance()->getItemList(PuzzleRules::exchangeListedGroup(mode))) {
                    swaps.push_back(PuzzleRules::exchangeSwap(mode, item, row->getNo()));
                }
            }
            for (const PuzzleRules::ExchangeSwap& swap : swaps) {
                // Each swap starts from the state before the exchange; without this load the
                // second would be made on top of the first.
                load(branch.state);
                // The chosen item's number goes into the counter named by argument 3, where the
                // story can test it after the jump.
                GameManager::getInstance()->setVerts(event.getArgs(3), swap.chosen);
                PuzzleRules::exchangeItems(swap.group, swap.given, swap.received);
                Choice chosen;
                chosen.kind = Choice::EXCHANGE;
                chosen.number = swap.chosen;
                chosen.text = toHero || mode == 1 ? "ItemExchange2Layer" : "ItemExchangeLayer";
                const bool before = branch.itemView;
                // jump copies the flag from the branch, so it is raised only for the call and put
                // back for the next swap.
                branch.itemView = true;  // the received item is shown
                jump(event.getArgs(4), capture(branch.state), 2, &chosen);
                branch.itemView = before;
            }
        } else if (step == Step::ITEM_OPEN) {
            // A number without an item opens nothing, and a view that is open already stays open.
            branch.itemView = ItemManager::getInstance()->getItemObject(Converter::toInt(event.getArgs(1))) != nullptr ||
                              branch.itemView;
            next(branch.state);
        } else if (step == Step::PICTURE) {
            // The overlay picture goes on the open close-up or the room; one over an item view
            // goes with it when the player closes it after the story. The close-up's new
            // picture replaces everything in it.
            State shown = branch.state;
            if (!branch.itemView) {
                if (command == "image_set_view") {
                    placePicture(shown, event, place, pc);
                } else if (command == "image_remove_view" || !shown.detail.empty()) {
                    // "image_remove_view" takes the overlay picture away wherever it is, while
                    // "detail_image" does so only if there is a close-up whose content it
                    // replaces.
                    shown.picture = nullptr;
                    shown.pictureSteps = 0;
                }
            }
            next(shown);
        } else if (step == Step::SELECT) {
            for (std::size_t i = 1; i <= event.getArgList().size(); ++i) {
                // An argument has the form text:label, so "Yes:open" gives the choice "Yes" and a
                // jump to "open". One without a colon offers no branch. Arguments are counted from
                // 1.
                const std::vector<std::string> parts = Converter::split(event.getArgs(static_cast<int>(i)), ':');
                if (parts.size() < 2) continue;
                Choice choice;
                choice.kind = Choice::SELECT;
                choice.number = static_cast<int>(i);
                choice.text = parts[0];
                jump(parts[1], branch.state, 2, &choice);
            }
        } else if (step == Step::OTHER_TEST) {
            // The outcome depends on things outside the room, so both sides are walked. The label
            // is the last argument; stepOf lets such a test through only if it has one.
            next(branch.state);
            jump(event.getArgList().back(), branch.state);
        } else {
            next(branch.state);
        }
    }
    return outcomes;
}

// Which part of runStory handles the event, found once for each event of a list.
EscapeExplorer::Step EscapeExplorer::stepOf(const OrvaneNovel::EventData& event) {
    const std::string& command = event.getCommand();
    if (command == "label") return Step::LABEL;
    if (command == "talk") return Step::TALK;
    if (command == "end" || command == "goto_scene") return Step::END;
    if (command == "goto") return Step::GOTO;
    if (EscapeRules::isStateCommand(command)) return Step::STATE;
    if (command == "if_sw" || command == "if_verts") return Step::TEST;
    if (StateCommands::isSetting(command)) return Step::SETTING;
    if (command == "memo_get" || command == "memo_lost") return Step::MEMO;
    if (command == "detail_memo") return Step::DETAIL_MEMO;
    if (command == "detail_open") return Step::DETAIL_OPEN;
    if (command == "frame_view" || command == "frame_open") return Step::FRAME;
    if (rebuildsView(command) || command == "goto_esc_view") return Step::REBUILD;
    if (command == "save_escape") return Step::SAVE;
    if (command == "tutorial") return Step::TUTORIAL;
    if (command == "exec_exchange" || command == "exec_exchange2") return Step::EXCHANGE;
    if (command == "item_open") return Step::ITEM_OPEN;
    if (command == "image_set_view" || command == "image_remove_view" || command == "detail_image") {
        return Step::PICTURE;
    }
    if (command == "select") return Step::SELECT;
    // Placed after the tests handled exactly, among them "if_program" as a state command and
    // "if_sw" and "if_verts" as TEST, so what gets here is a test the walk cannot decide. Moved
    // further up, it would send those both ways as well.
    if (command.compare(0, 3, "if_") == 0 && !event.getArgList().empty()) return Step::OTHER_TEST;
    return Step::OTHER;
}

const EscapeExplorer::ListInfo& EscapeExplorer::listInfo(const OrvaneNovel::SceneData& scene) {
    // Worked out once for each list and kept under its address, so the commands need not be
    // compared as text at every step. explore clears the cache together with the views that own
    // many of the lists.
    auto found = _listInfo.find(&scene);
    if (found == _listInfo.end()) {
        ListInfo info;
        info.labels = labelsOf(scene);
        for (int i = 0; i < scene.getEventCount(); ++i) {
            const OrvaneNovel::EventData& event = *scene.getEvent(i);
            const Step step = stepOf(event);
            info.steps.push_back(step);
            // These commands do more than speak and change values: they build views, save or open
            // screens. A list without them, and without "if_program", stays quiet, and runStory
            // may stop such a list as soon as a message has been shown.
            const Step loud[] = {Step::REBUILD, Step::SAVE, Step::TUTORIAL, Step::EXCHANGE, Step::ITEM_OPEN};
            if (std::find(std::begin(loud), std::end(loud), step) != std::end(loud) ||
                event.getCommand() == "if_program") {
                info.quiet = false;
            }
            // If a list has only these steps, its course depends on the switches and counters
            // alone and not on the close-up, the selection or the view. checkHint uses this to ask
            // once for all states that share their tables.
            const Step plain[] = {Step::LABEL, Step::TALK, Step::END, Step::GOTO, Step::TEST, Step::SELECT,
                                  Step::OTHER_TEST, Step::OTHER};
            if (std::find(std::begin(plain), std::end(plain), step) == std::end(plain)) info.readsTablesOnly = false;
        }
        found = _listInfo.emplace(&scene, std::move(info)).first;
    }
    return found->second;
}

// What a close-up's puzzle lets the player do: the locks opened by giving their answer (when it
// can be formed at all), the dart rings turned to their marks and off them, the brick put into
// and taken out of each slot. The memo box takes any text and changes nothing the room reads.
void EscapeExplorer::puzzleActions(const State& state, const EventData& detail,
                                   std::vector<std::pair<Action, Outcomes>>& actions) {
    const std::string& function = detail.getFunctionName();
    const std::vector<std::string> args = EscapeRules::splitArgs(detail.getFunctionArgs());
    const ViewData* here = view(state.view);
    // One record for each close-up of a view, gathered over all states in which it is met. The
    // address of the event leads to it quickly, and the entry in _puzzles is made at the first
    // meeting.
    Puzzle*& known = _puzzleOf[&detail];
    if (!known) known = &_puzzles[{state.view, detail.getName()}];
    Puzzle& puzzle = *known;
    // Set once: nodes are handled in breadth-first order, so the first meeting gives the shortest
    // way for the report.
    if (puzzle.node < 0) puzzle.node = _current;
    // `run` gets its own copy of the state to change and is called at once, while the action is
    // recorded from the state as it was before.
    const auto add = [&](Action::Kind kind, int item, const auto& run) {
        State start = state;
        actions.emplace_back(actionIn(state, kind, function, item), run(start));
    };
    // A clear event this view does not have: the fault, put in words only then.
    const auto clearInto = [&](const std::string& clear, const auto& fault) {
        if (!clear.empty() && here && !here->getEventData(clear)) {
            puzzle.fault = fault();
            // A fault with a key is reported even if the puzzle opens, since opening it leads
            // nowhere. Faults without one are dropped by reportPuzzles as soon as `solved` is set.
            puzzle.faultKey = eventFaultKey(viewFile(state.view), eventWhere(*here, detail.getName()));
        }
    };
    // A lock that opens shuts itself off and runs its event.
    const auto open = [&](const std::string& clear) {
        puzzle.solved = true;
        add(Action::SOLVE, 0, [&](State& start) {
            // `spent` keeps the lock from being opened again while the same close-up stays open;
            // openCloseUp clears it for the next one.
            start.spent = true;
            return execNamed(start, clear, 0);
        });
    };
    GameManager* game = GameManager::getInstance();
    // The rules and switches asked below read the game's tables, which may still hold the result
    // of another action.
    load(state);
    if (function.find("dial") != std::string::npos) {
        const OrvaneEscape::DialData* dial = DialManager::getInstance()->getDialObject(function);
        if (!dial) return;  // the view's check names it
        std::string why;
        if (!PuzzleRules::answerCanBeFormed(*dial, why)) {
            puzzle.fault = "the dial " + quoted(function) + " can never open: " + why;
            puzzle.faultKey = dialFaultKey(function);
            return;
        }
        clearInto(dial->getAnswerEvent(), [&] {
            return "the dial " + quoted(function) + " opens into the event " + quoted(dial->getAnswerEvent()) +
                   ", which this view does not have";
        });
        if (state.spent) return;
        if (dial->getConditionSw() > 0 && !game->getSW(dial->getConditionSw())) {
            // Recorded for now only: the switch may be on in a state found later, and then
            // `solved` outweighs this. A fault found by the check of the clear event is more
            // telling and is not overwritten.
            if (puzzle.fault.empty()) {
                puzzle.fault = "the dial " + quoted(function) + " never opens: its \"ConditionSw\" " +
                               std::to_string(dial->getConditionSw()) + " is never on while the lock is open";
            }
            return;
        }
        open(dial->getAnswerEvent());
        return;
    }
    const std::string clear = PuzzleRules::clearEventOf(function);
    clearInto(clear, [&] {
        return "the puzzle " + quoted(function) + " is solved into the event " + quoted(clear) +
               ", which this view does not have";
    });
    if (function == "stage3_piano") {
        if (state.spent) return;
        if (!PuzzleRules::pianoTakesTheTune()) {
            // As with the dials, the text counts only if the piano opens in no state of the room.
            if (puzzle.fault.empty()) {
                puzzle.fault = "the piano never takes the tune: switch " + std::to_string(PuzzleRules::PIANO_SWITCH) +
                               " is never on while it is open";
            }
            return;
        }
        open(clear);
    } else if (function == "stage7_lock") {
        // Its buttons turn to the answer, which stays on them when the close-up is built again.
        const int answer = lockAnswer();
        if (answer < 0) {
            puzzle.fault = "the button lock can never open: no pattern of its " +
                           std::to_string(PuzzleRules::LOCK_BUTTONS) + " buttons is its answer";
            return;
        }
        if (state.spent) return;
        puzzle.solved = true;
        add(Action::SOLVE, 0, [&](State& start) {
            start.spent = true;
            // The buttons are set to the answer in one action instead of one for each press, so
            // the positions in between add no states; describe() lists the presses.
            start.lockButtons = static_cast<std::uint8_t>(answer);
            return execNamed(start, clear, 0);
        });
    } else if (function == "stage4_darts" && args.size() >= 6) {
        const int target = Converter::toInt(args[3]);
        const int switchNo = Converter::toInt(args[4]);
        const std::string& counter = args[5];
        const int now = game->getVerts(counter);
        // The ring moves in fixed steps, so from its present angle it may miss the mark for good.
        // That is judged from the counter's value in this state.
        if (!PuzzleRules::dartRingCanReach(now, target)) {
            puzzle.fault = "the ring can never turn to its mark " + std::to_string(target) + ": it turns by " +
                           std::to_string(static_cast<int>(PuzzleRules::DART_RING_STEP)) + " from " +
                           std::to_string(now);
            return;
        }
        puzzle.solved = true;
        if (!game->getSW(switchNo)) {
            add(Action::RING_ON, 0, [&](State& start) {
                // setDartRing changes the game's tables, so the state is loaded right before it
                // and captured right after it.
                load(start);
                PuzzleRules::setDartRing(static_cast<float>(target), target, switchNo, counter);
                State turned = capture(start);
                if (!PuzzleRules::dartsSolved()) return only(std::move(turned));
                // Turning the last ring to its mark runs the clear event; until then the player
                // just stays in the close-up.
                return execNamed(turned, clear, 0);
            });
        } else {
            add(Action::RING_OFF, 0, [&](State& start) {
                load(start);
                // One step past the mark is enough to stand for the other positions off it: the
                // key takes a ring only by its remainder, so they would be the same state anyway.
                PuzzleRules::setDartRing(static_cast<float>(target) + PuzzleRules::DART_RING_STEP, target, switchNo,
                                         counter);
                return only(capture(start));
            });
        }
    } else if (function == "stage5_stone" && args.size() >= 2) {
        for (int slot = 1; slot <= 7; ++slot) {
            // Each slot is tapped from the same starting state; the previous tap has moved the
            // brick in the game's tables.
            load(state);
            bool cleared = false;
            const PuzzleRules::BrickTap tap = PuzzleRules::tapBrickSlot(slot, args[1], cleared);
            // The other results of a tap give no action, so no edge is made for them.
            if (tap != PuzzleRules::BrickTap::PUT && tap != PuzzleRules::BrickTap::TAKE_BACK) continue;
            if (cleared) puzzle.solved = true;
            State tapped = capture(state);
            // The tap was carried out above, so the copy of the start state handed in is not used
            // and the captured result goes on instead.
            add(Action::BRICK, slot,
                [&](State&) { return cleared ? execNamed(tapped, clear, 0) : only(State(tapped)); });
        }
    } else {
        puzzle.solved = true;  // nothing to open
    }
}

// An overlay picture placed, one at a time: a turning picture whose check can never find its
// target is the room's puzzle that never opens.
void EscapeExplorer::placePicture(State& state, const OrvaneNovel::EventData& event, const ListPlace& place,
                                  std::size_t pc) {
    // A picture already placed stays, with the steps it has been turned; the story has to remove
    // it before another can take its place.
    if (state.picture) return;
    state.picture = &event;
    state.pictureSteps = 0;
    PuzzleRules::TurningPicture turning;
    // The rest only judges whether the picture can reach its mark. That is done during the search,
    // where there is a node to trace a way to, and for this one check alone.
    if (_current < 0 || !PuzzleRules::readTurningPicture(event.getArgs(5), turning) || turning.check != "mystery01") {
        return;
    }
    const std::string where = eventPlace(place.where, static_cast<int>(pc), event.getCommand());
    // The file and the place in the story are part of the key, so the same command met again in
    // this view is judged once, at its first meeting.
    Puzzle& puzzle = _puzzles[{state.view, FRAME_PREFIX + place.file + "|" + where}];
    if (puzzle.node >= 0) return;
    puzzle.node = _current;
    puzzle.file = place.file;
    puzzle.where = where;
    const int target = Converter::toInt(argAt(turning.args, 0));
    const float start = pictureStart(event);
    const int period = turnPeriod(turning.step);
    // Each position the arrows can bring about is tried. A start of 0 with a step of 90 gives 0,
    // 90, 180 and 270; a mark that none of them hits can never be reached.
    for (int k = 0; k < period; ++k) {
        if (PuzzleRules::turningPictureAtTarget(start + static_cast<float>(k) * turning.step, target)) {
            puzzle.solved = true;
            return;
        }
    }
    char step[32];
    std::snprintf(step, sizeof step, "%g", static_cast<double>(turning.step));
    puzzle.fault = "the turning picture " + quoted(event.getArgs(1)) + " can never turn to its mark " +
                   std::to_string(target) + ": it turns by " + step + " from " +
                   std::to_string(PuzzleRules::normalisedAngle(start));
}

// The turning picture's two arrows, a step each, and the check its control runs after the turn:
// at its target the picture offers the open overlay's camera button (unless its switch says it
// was taken), off it the button goes; a dart ring's check turns the ring. Over the room there
// is no camera button, and such a picture changes nothing the room reads.
void EscapeExplorer::turnActions(const State& state, std::vector<std::pair<Action, Outcomes>>& actions) {
    PuzzleRules::TurningPicture turning;
    if (!state.picture || !PuzzleRules::readTurningPicture(state.picture->getArgs(5), turning)) return;
    const bool camera = turning.check == "mystery01";
    // Only these two checks change something the room reads, and the camera check needs an open
    // close-up to put its button in.
    if ((!camera && turning.check != "stage4_darts") || (camera && state.detail.empty())) return;
    const int period = turnPeriod(turning.step);
    // A picture that is back in place after one step does not move, so its arrows would lead to
    // the same state.
    if (period <= 1) return;
    const float start = pictureStart(*state.picture);
    const int target = Converter::toInt(argAt(turning.args, 0));
    for (int side : {1, -1}) {
        State turned = state;
        // Kept from 0 to period - 1, so that turning all the way round gives the state again: with
        // a period of 8, one step left from 0 gives 7.
        turned.pictureSteps = ((state.pictureSteps + side) % period + period) % period;
        // Worked out from the number of steps and not added up turn by turn, so rounding does not
        // build up and the same step count gives the same angle.
        const float rotation = start + static_cast<float>(turned.pictureSteps) * turning.step;
        load(turned);
        Outcomes outcomes;
        if (camera) {
            const int memo = Converter::toInt(argAt(turning.args, 2));
            const int switchNo = Converter::toInt(argAt(turning.args, 3));
            // Off the mark the button disappears, whatever it was for. On the mark it is offered
            // unless the page was taken; in that case what the close-up offered before is left as
            // it is.
            if (!PuzzleRules::turningPictureAtTarget(rotation, target)) {
                turned.cameraMemo = turned.cameraSwitch = 0;
                turned.cameraEvent.clear();
            } else if (!GameManager::getInstance()->getSW(switchNo)) {
                turned.cameraMemo = memo;
                turned.cameraSwitch = switchNo;
                turned.cameraEvent.clear();
            }
            outcomes = {{turned}};
        } else {
            // The ring's switch and counter are arguments 1 and 2 of the check. The clear event
            // runs as soon as this turn completes the rings.
            PuzzleRules::setDartRing(rotation, target, Converter::toInt(argAt(turning.args, 1)), argAt(turning.args, 2));
            const State after = capture(turned);
            outcomes = PuzzleRules::dartsSolved() ? execNamed(after, EscapeSettings::MYSTERY4_CLEAR_EVENT, 0)
                                                  : Outcomes{{after}};
        }
        actions.emplace_back(actionIn(state, side > 0 ? Action::TURN_RIGHT : Action::TURN_LEFT,
                                      state.picture->getArgs(1), 0),
                             std::move(outcomes));
    }
}

// Lists what the player can do in a state together with what each action leads to. The actions are
// really carried out on the game's tables, one after another, so each starts by loading its state.
// The game is left holding some other state at the end, and the caller must not rely on it.
std::vector<std::pair<EscapeExplorer::Action, EscapeExplorer::Outcomes>> EscapeExplorer::actionsFrom(
    const State& state) {
    std::vector<std::pair<Action, Outcomes>> actions;
    const ViewData* here = view(state.view);
    if (!here) return actions;
    actions.reserve(16);
    const auto add = [&](Action::Kind kind, const std::string& name, int item, Outcomes outcomes) {
        actions.emplace_back(actionIn(state, kind, name, item), std::move(outcomes));
    };
    if (!state.detail.empty()) {
        // A close-up covers the room: its own touch area, or the puzzle its function builds,
        // its camera button, or closing it.
        if (const EventData* detail = here->getEventData(state.detail)) {
            if (detail->getEventTrigger() == EventData::DETAIL_FUNCTION) {
                puzzleActions(state, *detail, actions);
            } else {
                add(Action::TAP, detail->getName(), 0, execEvent(state, *detail));
            }
        }
        if (state.cameraMemo > 0 || !state.cameraEvent.empty()) {
            // The button is used up by pressing it, so it is gone in the state that follows.
            State shot = state;
            shot.cameraMemo = shot.cameraSwitch = 0;
            shot.cameraEvent.clear();
            if (!state.cameraEvent.empty()) {
                add(Action::CAMERA, "", 0, execNamed(shot, state.cameraEvent, 0));
            } else {
                // The page joins the memo, the switch says it was taken, and the room is saved.
                load(shot);
                GameManager::getInstance()->addPlayerMemo(state.cameraMemo);
                if (state.cameraSwitch > 0) GameManager::getInstance()->setSW(state.cameraSwitch, true);
                const State taken = capture(shot);
                const std::pair<int, std::string> key{state.view, "\x02" "camera " + state.detail};
                auto place = _places.find(key);
                if (place == _places.end()) {
                    const EventData* detail = here->getEventData(state.detail);
                    const std::string where =
                        detail ? eventWhere(*here, state.detail)
                               : "the picture " + quoted(state.detail.substr(std::min(FRAME_PREFIX.size(), state.detail.size())));
                    place = _places.emplace(key, ListPlace{viewFile(state.view), where + ", its camera button"}).first;
                }
                // Two ways on: the player stays in the close-up, or quits at the save made by the
                // photograph and continues. The flag savedByCamera only chooses the wording of the
                // report.
                Outcomes outcomes{{taken}};
                for (Outcome& restored : restoreOf(taken, 0)) {
                    restored.save = &place->second;
                    restored.saveWhere = place->second.where;
                    restored.savedByCamera = true;
                    outcomes.push_back(std::move(restored));
                }
                add(Action::CAMERA, "", 0, std::move(outcomes));
            }
        }
        State closed = state;
        openCloseUp(closed, "");
        add(Action::CLOSE, "", 0, only(std::move(closed)));
    } else {
        const int arrows[3] = {here->getMoveLeftViewNo(), here->getMoveRightViewNo(), EscapeRules::backTarget(*here)};
        const Action::Kind kinds[3] = {Action::ARROW_LEFT, Action::ARROW_RIGHT, Action::ARROW_BACK};
        for (int i = 0; i < 3; ++i) {
            if (arrows[i] > 0) add(kinds[i], "", 0, arrive(state, arrows[i], 0));
        }
        load(state);
        // Collected before any of them is run: execEvent changes the switches that decide which
        // events are on the view, so testing and running in one loop would test later events
        // against the wrong state.
        std::vector<const EventData*> placed;
        for (const auto& event : here->events()) {
            if (event->getEventTrigger() == EventData::TOUCH && event->getExecType() != EventData::NONE &&
                EscapeRules::isPlacedOnView(*event)) {
                placed.push_back(event.get());
            }
        }
        for (const EventData* event : placed) add(Action::TAP, event->getName(), 0, execEvent(state, *event));
    }
    turnActions(state, actions);
    load(state);
    // A list of its own, taken before the stories below run, since those may give or take items.
    const ItemManager::ItemList held = ItemManager::getInstance()->getItemList(-1);
    for (const auto& item : held) {
        // Selecting the item already selected would change nothing, and one the room never asks
        // for would only multiply the states.
        if (item->getNo() != state.selected && _selectable.count(item->getNo())) {
            State chosen = state;
            chosen.selected = item->getNo();
            add(Action::SELECT, "", item->getNo(), only(std::move(chosen)));
        }
        // The opened item's picture runs its story: a row is selected by its first tap and
        // opened by its second.
        const OrvaneNovel::SceneData* story = item->getNovelEvent();
        if (story && story->getEventCount() > 0) {
            State reading = state;
            // Opening an item selects it first, so the story and what comes after it see it as
            // selected.
            reading.selected = item->getNo();
            auto place = _places.find({-item->getNo(), ""});
            if (place == _places.end()) {
                place = _places.emplace(std::make_pair(-item->getNo(), std::string()),
                                        ListPlace{"data/items.json", "item " + std::to_string(item->getNo())})
                            .first;
            }
            // Runs with the item view open, so at the end of the story the closing of that view is
            // played as well.
            add(Action::ITEM_STORY, "", item->getNo(), runStory(reading, story, place->second, 0, nullptr, true));
        }
    }
    return actions;
}

// --- the search

EscapeExplorer::ChapterResult EscapeExplorer::explore(int chapterNo, int firstView, const OrvaneNovel::SceneData* hint) {
    ChapterResult result;
    result.chapterNo = chapterNo;
    _chapterNo = chapterNo;
    // The caches below that go by the address of an event or story must be emptied along with the
    // views, since a new view could lie at an old address.
    _views.clear();
    _nodes.clear();
    _index.clear();
    _tableKeys.clear();
    _tableKeyCount = 0;
    _emptyKeyNumber = -1;
    _tapped.clear();
    _tappedEvents.clear();
    _puzzleOf.clear();
    _placeOf.clear();
    _gained.clear();
    _puzzles.clear();
    _lists.clear();
    _listInfo.clear();
    _places.clear();
    _saves.clear();
    _clears.clear();
    _bounceReported = false;
    _held.reset();
    // Whatever the game holds at this point was not loaded from here, so the first load has to
    // bring the tables into line in full.
    _holds = false;
    GameManager* game = GameManager::getInstance();
    scanRoom(firstView, hint);
    const int keptChapter = game->getChapterNo();
    GameHooks* keptHooks = game->getHooks();
    CatalogueHooks hooks;
    // These hooks live on the stack of this function and serve only if none are set. Each return
    // therefore has to go through `restore` first, or the game would keep a pointer to an object
    // that is gone.
    if (!keptHooks) game->setHooks(&hooks);
    game->setChapterNo(chapterNo);  // the current character's inventory is the chapter's
    const auto restore = [&] {
        // Comes before the chapter and the hooks are put back: emptying the items and the memo
        // relies on the same chapter and hooks they were filled with. Clearing the tables then
        // removes the entries left behind as off or 0.
        load(State());
        game->getSWTable().clear();
        game->getVertsTable().clear();
        _held.reset();
        _holds = false;
        game->setChapterNo(keptChapter);
        game->setHooks(keptHooks);
    };

    if (!view(firstView)) {
        _report.error("data/settings.json", "chapter " + std::to_string(chapterNo),
                      "the escape's first view " + std::to_string(firstView) + " has no file (" + viewFile(firstView) +
                          ")");
        restore();
        return result;
    }

    std::deque<int> queue;
    // Gives the node of an outcome, making it if its key is new. A clear gives -1, since it leaves
    // the room, and a state beyond the cap gives -2; the caller makes no edge for either. Only the
    // state is moved out of the outcome, so its save and choices can still be read afterwards.
    const auto reach = [&](Outcome& outcome, int parent, const Action& action) -> int {
        if (outcome.clear) return -1;
        _key.clear();
        keyInto(outcome.state, _key);
        const std::size_t hash = KeyIndex::hashOf(_key);
        const int found = _index.find(_key, hash);
        if (found >= 0) return found;
        // States found earlier are still recognised when the cap is reached, so edges between them
        // go on being made.
        if (_nodes.size() >= _cap) {
            result.capped = true;
            return -2;
        }
        Node node;
        node.state = std::move(outcome.state);
        node.parent = parent;
        node.action = action;
        node.action.choices = outcome.choices;
        node.action.restored = outcome.save != nullptr;
        node.action.closesItemView = outcome.closesItemView;
        // Passed on from the parent: a node first found behind a restore counts as such even if a
        // longer way without one leads there too. The soft-lock report leaves these nodes out,
        // since the report on the save speaks for them.
        node.viaRestore = outcome.save != nullptr || (parent >= 0 && _nodes[parent].viaRestore);
        _nodes.push_back(std::move(node));
        const int index = static_cast<int>(_nodes.size()) - 1;
        _index.add(_key, hash, index);
        noteItems(_nodes[index].state);
        queue.push_back(index);
        return index;
    };

    State empty;
    load(empty);
    bool clearedAtStart = false;
    Action enter;
    enter.kind = Action::ARROW_BACK;  // never shown: the root has no action
    // The chapter's opening may show a tutorial before the room takes its first tap.
    if (const int tutorial = EscapeRules::openingTutorial(chapterNo)) {
        // Set directly in the game, so the capture below is needed to carry it into the first
        // state.
        game->setSW(EscapeRules::tutorialSwitch(tutorial), true);
    }
    for (Outcome& outcome : arrive(capture(State()), firstView, 0)) {
        clearedAtStart = clearedAtStart || outcome.clear;
        // The room may be cleared by the story that runs on entering. There is no node yet then,
        // and -1 stands for that.
        if (outcome.clear) noteClear(-1, enter, outcome);
        reach(outcome, -1, enter);
    }
    std::map<int, std::vector<std::pair<const ListPlace*, std::size_t>>> restoresOf;  // node → saves restored from it
    while (!queue.empty()) {
        const int index = queue.front();
        queue.pop_front();
        _current = index;
        // A copy and not a reference: `reach` adds to _nodes while the actions are gone through,
        // and that may move its elements.
        const State state = _nodes[index].state;
        for (auto& entry : actionsFrom(state)) {
            for (Outcome& outcome : entry.second) {
                if (outcome.clear) {
                    _nodes[index].clears = true;
                    noteClear(index, entry.first, outcome);
                    continue;
                }
                const int next = reach(outcome, index, entry.first);
                // Clears, states beyond the cap and actions that change nothing give no edge.
                if (next < 0 || next == index) continue;
                _nodes[index].next.push_back({next, outcome.save != nullptr});
                if (outcome.save) {
                    // Saves are told apart by file and place, joined by a line break that is split
                    // again for the report. Only the first restore of a save is kept, and with it
                    // the shortest way there.
                    SaveUse& save = _saves[outcome.save->file + "\n" + outcome.saveWhere];
                    if (save.node < 0) {
                        save.node = next;
                        save.from = index;
                        save.action = entry.first;
                        save.action.choices = outcome.choices;
                        save.camera = outcome.savedByCamera;
                    }
                }
            }
        }
    }
    // From here on actions may be run again to put together paths, and they must not add puzzles
    // to be reported.
    _current = -1;
    result.states = _nodes.size();
    result.clears = clearWays();
    result.solution = shortestSolution();
    // The solution is an empty path both when there is none and when entering clears the room at
    // once, so the latter is remembered separately.
    result.clearable = clearedAtStart || !result.solution.empty();
    const std::string chapterWhere = "chapter " + std::to_string(chapterNo);

    // With states missing, a node at the edge may look like a dead end only because its successors
    // were dropped. The checks below would raise false alarms, so they are left out.
    if (result.capped) {
        _report.warning("data/settings.json", chapterWhere,
                        "the escape exploration stopped at its cap of " + std::to_string(_cap) + " states (" +
                            std::to_string(result.states) + " seen); raise --max-states to check the whole room");
        restore();
        return result;
    }
    const bool puzzleFault = reportPuzzles();
    if (!result.clearable && !_bounceReported && !puzzleFault) {  // a bounce or a puzzle is the reason given
        _report.error("data/settings.json", chapterWhere,
                      "the escape cannot be cleared: no story of the room reaches \"end\" or \"goto_scene\" from view " +
                          std::to_string(firstView) + " (" + std::to_string(result.states) + " states explored)");
    } else if (result.clearable) {
        // Which states can still reach the clear: back from the states that clear.
        std::vector<std::vector<int>> back(_nodes.size());
        for (std::size_t i = 0; i < _nodes.size(); ++i) {
            for (const Edge& edge : _nodes[i].next) back[edge.to].push_back(static_cast<int>(i));
        }
        std::vector<bool> alive(_nodes.size(), false);
        std::deque<int> work;
        for (std::size_t i = 0; i < _nodes.size(); ++i) {
            if (_nodes[i].clears) {
                alive[i] = true;
                work.push_back(static_cast<int>(i));
            }
        }
        while (!work.empty()) {
            const int index = work.front();
            work.pop_front();
            for (int before : back[index]) {
                if (!alive[before]) {
                    alive[before] = true;
                    work.push_back(before);
                }
            }
        }
        if (hint) checkHint(*hint, alive);
        // A save whose restore can no longer be cleared, though the story's own way on can.
        for (const auto& save : _saves) {
            // If the state before the save was already lost, the restore is not to blame and the
            // soft-lock report covers it.
            if (alive[save.second.node] || !alive[save.second.from]) continue;
            const std::size_t split = save.first.find('\n');
            Path path = pathTo(save.second.from);
            path.push_back(save.second.action);
            path.back().restored = false;
            _report.error(save.first.substr(0, split), save.first.substr(split + 1),
                          "a restore of this save leaves the escape unclearable: quitting after " + pathText(path) +
                              (save.second.camera ? " and continuing closes the close-up the photograph was taken in"
                                                  : " and continuing loses what the story left open or still to run"));
        }
        // Nodes are numbered in breadth-first order: the first dead one has the shortest path.
        for (std::size_t i = 0; i < _nodes.size(); ++i) {
            if (alive[i] || _nodes[i].viaRestore) continue;
            const Node& node = _nodes[i];
            const ViewData* here = view(node.action.view);
            const std::string where =
                here && node.action.kind == Action::TAP ? eventWhere(*here, node.action.name) : std::string();
            const std::string stuck = node.next.empty() ? " (view " + std::to_string(node.state.view) +
                                                              " leaves the player nothing to do)"
                                                        : std::string();
            // A node reached on entering has no action with a view, so its own view gives the
            // file.
            _report.error(viewFile(node.action.view ? node.action.view : node.state.view), where,
                          "soft-lock: after " + pathText(pathTo(static_cast<int>(i))) +
                              " the escape can no longer be cleared" + stuck);
            // One report for each room: the states behind the first dead one are mostly dead for
            // the same reason.
            break;
        }
        // A room that cannot be cleared has its error; what it leaves unused follows from it.
        reportUnused(result);
        reportBranches();
    }
    restore();
    return result;
}

// The shortest way to the clear that restores no save: breadth first over the other edges.
EscapeExplorer::Path EscapeExplorer::shortestSolution() {
    if (_nodes.empty()) return {};
    // -2 means not reached yet and -1 a starting node. The parents stored in the nodes cannot be
    // used here, because the way they give may lead through a restore.
    std::vector<int> parent(_nodes.size(), -2);
    std::deque<int> work;
    for (std::size_t i = 0; i < _nodes.size(); ++i) {
        if (_nodes[i].parent < 0) {
            parent[i] = -1;
            work.push_back(static_cast<int>(i));
        }
    }
    while (!work.empty()) {
        const int at = work.front();
        work.pop_front();
        if (_nodes[at].clears) {
            Path path;
            for (int n = at; parent[n] >= 0; n = parent[n]) {
                // The action stored in the node belongs to the parent that found it first, which
                // may be a different one from the parent on this path.
                Action action = actionBetween(parent[n], n);
                // The counters, the selection and what the player sees after the action are noted
                // with each step, so a solution can be followed without running the search again.
                action.before = countersOf(_nodes[parent[n]].state);
                action.selectedBefore = _nodes[parent[n]].state.selected;
                action.afterView = _nodes[n].state.view;
                action.afterDetail = _nodes[n].state.detail;
                path.push_back(std::move(action));
            }
            std::reverse(path.begin(), path.end());
            // The last action: the one that clears, found again from the state's actions.
            for (const auto& entry : actionsFrom(_nodes[at].state)) {
                for (const Outcome& outcome : entry.second) {
                    if (!outcome.clear) continue;
                    Action last = entry.first;
                    last.choices = outcome.choices;
                    last.before = countersOf(_nodes[at].state);
                    last.selectedBefore = _nodes[at].state.selected;
                    path.push_back(last);
                    return path;
                }
            }
            return path;
        }
        for (const Edge& edge : _nodes[at].next) {
            if (edge.restore || parent[edge.to] != -2) continue;
            parent[edge.to] = at;
            work.push_back(edge.to);
        }
    }
    // No clear can be reached without restoring a save; explore then does not count the room as
    // clearable unless entering it cleared it.
    return {};
}

// The action from one state to another that restores no save, found again from the first's
// actions (a path is short; the edges keep no actions).
EscapeExplorer::Action EscapeExplorer::actionBetween(int from, int to) {
    // The states are compared by key, just as the search told them apart: differences in what the
    // room does not read do not matter. Should no action match, the node's own action is given.
    const std::string key = keyOf(_nodes[to].state);
    for (const auto& entry : actionsFrom(_nodes[from].state)) {
        for (const Outcome& outcome : entry.second) {
            if (outcome.clear || outcome.save || keyOf(outcome.state) != key) continue;
            Action action = entry.first;
            action.choices = outcome.choices;
            action.closesItemView = outcome.closesItemView;
            return action;
        }
    }
    return _nodes[to].action;
}

// The puzzles the player met that never open, with the shortest way to them.
bool EscapeExplorer::reportPuzzles() {
    bool reported = false;
    for (const auto& entry : _puzzles) {
        const Puzzle& puzzle = entry.second;
        // Without a fault or without a node there is nothing to tell or no way to show.
        if (puzzle.fault.empty() || puzzle.node < 0) continue;
        if (puzzle.solved && puzzle.faultKey.empty()) continue;  // opened somewhere after all
        const ViewData* here = view(entry.first.first);
        // A place recorded with the puzzle comes first; otherwise the second part of the key is
        // taken as the name of the close-up's event.
        const std::string where =
            !puzzle.where.empty() ? puzzle.where : here ? eventWhere(*here, entry.first.second) : std::string();
        _report.error(puzzle.file.empty() ? viewFile(entry.first.first) : puzzle.file, where,
                      puzzle.fault + " (after " + pathText(pathTo(puzzle.node)) + ")");
        // Remembers by key which faults have already been told here, so that they can be
        // recognised as known.
        if (!puzzle.faultKey.empty()) _reportedFaults.insert(puzzle.faultKey);
        reported = true;
    }
    return reported;
}

// The tests of the story lists that ran and always went the same way: the other branch is one
// no player reaches.
void EscapeExplorer::reportBranches() {
    for (const auto& entry : _lists) {
        const OrvaneNovel::SceneData& scene = *entry.first;
        const ListUse& use = entry.second;
        for (std::size_t i = 0; i < use.ways.size(); ++i) {
            const OrvaneNovel::EventData& event = *scene.getEvent(static_cast<int>(i));
            // 0 is a test that never ran and 3 one that went both ways; only 1 and 2 are
            // one-sided. For chapter 7 a switch test is judged for switches 701 to 799.
            if (!isDecidedTest(event.getCommand()) || use.ways[i] == 0 || use.ways[i] == 3) continue;
            // A switch outside the chapter's own (c·100+1 to c·100+99) holds what other chapters
            // and the tutorials left: the room alone does not decide it.
            const int switchNo = Converter::toInt(event.getArgs(1));
            if (event.getCommand() == "if_sw" && (switchNo <= _chapterNo * 100 || switchNo >= _chapterNo * 100 + 100)) {
                continue;
            }
            // The label lies in argument 2 for the item tests and in argument 4 for the others.
            const std::string label = event.getCommand() == "if_item_equip" || event.getCommand() == "if_item_have"
                                          ? event.getArgs(2)
                                          : event.getArgs(4);
            const std::string where = use.place.where + (use.place.where.empty() ? "" : ", ") +
                                      eventPlace("", static_cast<int>(i), event.getCommand());
            _report.warning(use.place.file, where,
                            use.ways[i] == 1 ? "the test always holds in chapter " + std::to_string(_chapterNo) +
                                                   "'s escape: no player takes its branch to " + quoted(label)
                                             : "the test never holds in chapter " + std::to_string(_chapterNo) +
                                                   "'s escape: no player reaches the event after it");
        }
    }
}

// The hint button in each state that can still be cleared: a hint story that shows no message
// there (it tests nothing the state has and falls through) leaves the player without help.
void EscapeExplorer::checkHint(const OrvaneNovel::SceneData& hint, const std::vector<bool>& alive) {
    const ListPlace place{"data/hints.json", "hint of chapter " + std::to_string(_chapterNo)};
    // A hint that reads only switches and counters speaks alike in states that share them.
    const bool readsTables = hint.getEventCount() > 0 && listInfo(hint).readsTablesOnly;
    // Goes by the address of the tables. Equal tables in two different objects are merely asked
    // twice, with the same answer.
    std::unordered_map<const Tables*, bool> spokeFor;
    for (std::size_t i = 0; i < _nodes.size(); ++i) {
        if (!alive[i]) continue;
        const Tables* tables = _nodes[i].state.tables.get();
        const auto known = readsTables ? spokeFor.find(tables) : spokeFor.end();
        bool spoke = known != spokeFor.end() && known->second;
        if (known == spokeFor.end()) {
            // Only `spoke` is wanted; the outcomes are dropped, so the local `place` need not
            // outlive the call.
            runStory(_nodes[i].state, &hint, place, 0, &spoke);
            if (readsTables) spokeFor.emplace(tables, spoke);
        }
        if (spoke) continue;
        _report.warning(place.file, place.where,
                        "gives no help after " + pathText(pathTo(static_cast<int>(i))) +
                            ": the story tests nothing this state has and shows no message");
        // The first silent state is the one with the shortest way, and one warning for each hint
        // is enough.
        break;
    }
    _lists.erase(&hint);  // the hint speaks to states, not to a room's branches
}

void EscapeExplorer::noteItems(const State& state) {
    // Called for each new node, so an item counts as gained even if it is given away or used up
    // again later.
    for (const auto& group : tablesOf(state).inventories) {
        for (int no : group.second) _gained[no] = true;
    }
}

// Hot spots of the views the player reached that were never executed, and items gained that
// nothing in the room asks for.
void EscapeExplorer::reportUnused(const ChapterResult&) {
    // An item counts as used if a condition, a story or the brick puzzle asks for it or takes it.
    // Each of these sources has to be gathered before the warnings at the end are given.
    std::set<int> used;
    const auto scanList = [&used](const OrvaneNovel::SceneData* scene) {
        if (!scene) return;
        for (int i = 0; i < scene->getEventCount(); ++i) {
            const OrvaneNovel::EventData& event = *scene->getEvent(i);
            const std::string& command = event.getCommand();
            if (command == "if_item_equip" || command == "if_item_have" || command == "item_lost" ||
                command == "item_equip") {
                used.insert(Converter::toInt(event.getArgs(1)));
            } else if (command == "exec_exchange") {
                for (const std::string& no : Converter::split(event.getArgs(2), ',')) used.insert(Converter::toInt(no));
            }
        }
    };
    // _views also holds the views scanRoom loaded by following links, so a hot spot in a view the
    // player cannot get into is reported here as well.
    for (const auto& entry : _views) {
        const ViewData* data = entry.second.get();
        if (!data) continue;
        for (std::size_t i = 0; i < data->events().size(); ++i) {
            const EventData& event = *data->events()[i];
            const auto conditions = event.getExecConditionList();
            const auto item = conditions.find(EventData::ITEM);
            if (item != conditions.end()) used.insert(item->second);
            if (event.getLostItemNo() > 0) used.insert(event.getLostItemNo());
            if (event.getFunctionName() == "stage5_stone") used.insert(PuzzleRules::BRICK_ITEM);
            scanList(event.getNovelEvent());
            // The same conditions as for the taps in actionsFrom, so a spot that could not be
            // offered there is not held against the room. An event without a name is left out
            // because execEvent does not run it.
            if (event.getEventTrigger() == EventData::TOUCH && event.getExecType() != EventData::NONE &&
                !event.getName().empty() && !_tapped.count({entry.first, event.getName()})) {
                _report.warning(viewFile(entry.first), "view event " + std::to_string(i) + " " + quoted(event.getName()),
                                "no player can reach this hot spot in chapter " + std::to_string(_chapterNo) +
                                    "'s escape");
            }
        }
    }
    for (const auto& gained : _gained) {
        const ItemData* item = ItemManager::getInstance()->getItemObject(gained.first);
        if (item) scanList(item->getNovelEvent());
    }
    // A second loop, because the story of one gained item may use another: item 5 could only be
    // judged once the story of item 9 has been read. An item with a story of its own counts as
    // something to read and gets no warning.
    for (const auto& gained : _gained) {
        const ItemData* item = ItemManager::getInstance()->getItemObject(gained.first);
        const bool readable = item && item->getNovelEvent() && item->getNovelEvent()->getEventCount() > 0;
        if (used.count(gained.first) || readable) continue;
        _report.warning("data/items.json", "item " + std::to_string(gained.first),
                        "gained in chapter " + std::to_string(_chapterNo) +
                            "'s escape and never used: no event needs it selected, takes it or tests it");
    }
}

// Keeps one way for each different set of items the player can leave with, since what is carried
// out of the room matters to the story that follows.
void EscapeExplorer::noteClear(int node, const Action& action, const Outcome& outcome) {
    const auto& held = tablesOf(outcome.state).inventories;
    std::map<int, std::vector<int>> inventories(held.begin(), held.end());
    if (_clears.count(inventories)) return;  // states are found shortest first
    Action last = action;
    last.choices = outcome.choices;
    _clears.emplace(std::move(inventories), std::make_pair(node, std::move(last)));
}

std::vector<EscapeExplorer::ClearWay> EscapeExplorer::clearWays() const {
    std::vector<ClearWay> ways;
    for (const auto& entry : _clears) {
        ClearWay way{entry.first, pathTo(entry.second.first)};
        // A node of -1 means that entering the room cleared it, and its path stays empty.
        if (entry.second.first >= 0) way.path.push_back(entry.second.second);
        ways.push_back(std::move(way));
    }
    // Ways of equal length keep the order of the map, which goes by the inventories, so the result
    // is the same from run to run.
    std::stable_sort(ways.begin(), ways.end(),
                     [](const ClearWay& a, const ClearWay& b) { return a.path.size() < b.path.size(); });
    return ways;
}

EscapeExplorer::Path EscapeExplorer::pathTo(int node) const {
    Path path;
    // Goes from the node back to the one without a parent, whose action is only a filler and is
    // left out, and then turns the list round. A node of -1 gives an empty path.
    for (int at = node; at >= 0 && _nodes[at].parent >= 0; at = _nodes[at].parent) path.push_back(_nodes[at].action);
    return Path(path.rbegin(), path.rend());
}

std::string EscapeExplorer::pathText(const Path& path) const {
    // An empty path is the state on arrival, so a report still reads as a sentence, such as
    // "soft-lock: after entering the room".
    if (path.empty()) return "entering the room";
    std::string text;
    for (const Action& action : path) text += (text.empty() ? "" : ", ") + action.describe();
    return text;
}

}  // namespace checker
