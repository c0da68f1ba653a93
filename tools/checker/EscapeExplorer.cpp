// A breadth-first walk over the player states of an escape room, every change made by the game's
// own rules (EscapeRules) on the game's own state (GameManager, ItemManager).
#include "tools/checker/EscapeExplorer.h"

#include <cstdio>
#include <deque>
#include <set>

#include "game/core/Converter.h"
#include "game/core/GameManager.h"
#include "game/core/MathHelper.h"
#include "game/escape/EscapeRules.h"
#include "game/escape/ItemData.h"
#include "game/escape/ItemManager.h"
#include "game/escape/PuzzleRules.h"

using OrvaneEscape::EventData;
using OrvaneEscape::ViewData;

namespace checker {

namespace {

const char* const TRIM_CHARS = " \t\v\r\n";
constexpr int MAX_AUTO_CHAIN = 32;          // AUTO events leading on from view to view
constexpr std::size_t MAX_STORY_STEPS = 20000;  // story commands walked for one list

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

std::string eventWhere(const ViewData& view, const std::string& name) {
    const ViewData::EventList& events = view.events();
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (events[i]->getName() == name) return "view event " + std::to_string(i) + " " + quoted(name);
    }
    return "";
}

std::map<std::string, std::size_t> labelsOf(const OrvaneNovel::SceneData::EventList& events) {
    std::map<std::string, std::size_t> labels;
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (events[i]->getCommand() == "label") labels.emplace(events[i]->getArgs(1), i);
    }
    return labels;
}

// The story player's own tests and settings on switches and counters, as it runs them.
bool switchTestHolds(const OrvaneNovel::EventData& event) {
    const bool on = GameManager::getInstance()->getSW(Converter::toInt(event.getArgs(1)));
    const std::string op = Converter::trim(event.getArgs(2), TRIM_CHARS);
    const bool wanted = Converter::stringToBool(event.getArgs(3));
    if (op == "=" || op == "==") return on == wanted;
    if (op == "!=") return on != wanted;
    return true;
}

bool counterTestHolds(const OrvaneNovel::EventData& event) {
    const int counter = GameManager::getInstance()->getVerts(event.getArgs(1));
    const std::string op = Converter::trim(event.getArgs(2), TRIM_CHARS);
    return MathHelper::isComparisonValue(counter, op, Converter::toInt(event.getArgs(3)));
}

}  // namespace

std::string EscapeExplorer::Action::describe() const {
    const std::string at = "view " + std::to_string(view) + ": ";
    switch (kind) {
        case ARROW_LEFT: return at + "arrow left";
        case ARROW_RIGHT: return at + "arrow right";
        case ARROW_BACK: return at + "arrow back";
        case TAP: return at + "tap " + quoted(name);
        case CLOSE: return at + "close the close-up";
        case SELECT: return at + (item ? "select item " + std::to_string(item) : std::string("deselect the item"));
        case ITEM_STORY: return at + "read item " + std::to_string(item);
    }
    return at;
}

std::string EscapeExplorer::State::key() const {
    std::string out = std::to_string(view) + "|" + detail + "|";
    for (const auto& sw : switches) out += std::to_string(sw.first) + ",";
    out += "|";
    for (const auto& counter : counters) out += counter.first + "=" + std::to_string(counter.second) + ",";
    out += "|";
    for (const auto& group : inventories) {
        out += std::to_string(group.first) + ":";
        for (int no : group.second) out += std::to_string(no) + ",";
        out += ";";
    }
    return out + "|" + std::to_string(selected);
}

void EscapeExplorer::load(const State& state) const {
    GameManager* game = GameManager::getInstance();
    game->getSWTable() = GameManager::SwitchTable(state.switches.begin(), state.switches.end());
    game->getVertsTable() = GameManager::CounterTable(state.counters.begin(), state.counters.end());
    ItemManager* items = ItemManager::getInstance();
    items->resetPlayerItem(true, 0);
    for (const auto& group : state.inventories) {
        for (int no : group.second) items->addPlayerItem(no, group.first, true);
    }
    game->setSelectedItemNo(state.selected);
}

EscapeExplorer::State EscapeExplorer::capture(int viewNo, const std::string& detail) const {
    State state;
    state.view = viewNo;
    state.detail = detail;
    GameManager* game = GameManager::getInstance();
    for (const auto& sw : game->getSWTable()) {
        if (sw.second) state.switches.emplace(sw.first, true);
    }
    for (const auto& counter : game->getVertsTable()) {
        if (counter.second != 0) state.counters.insert(counter);
    }
    for (const auto& group : ItemManager::getInstance()->getItemAllList()) {
        if (group.second.empty()) continue;
        std::vector<int>& list = state.inventories[group.first];
        for (const auto& item : group.second) list.push_back(item->getNo());
    }
    state.selected = game->getSelectedItemNo();
    return state;
}

const ViewData* EscapeExplorer::view(int no) {
    auto found = _views.find(no);
    if (found == _views.end()) {
        ViewData* data = no > 0 ? ViewData::create(no) : nullptr;
        found = _views.emplace(no, engine::RefPtr<ViewData>(data)).first;
    }
    return found->second.get();
}

std::string EscapeExplorer::viewFile(int no) const {
    char name[32];
    std::snprintf(name, sizeof name, "escapes/view%03d.json", no);
    return name;
}

// --- what a player's action leads to

std::vector<EscapeExplorer::Outcome> EscapeExplorer::execEvent(const State& state, const EventData& event) {
    load(state);
    if (event.getName().empty() || !EscapeRules::conditionsHold(event)) return {};
    EscapeRules::applyEvent(event);
    _tapped[{state.view, event.getName()}] = true;
    State after = capture(state.view, state.detail);
    switch (event.getExecType()) {
        case EventData::DETAIL: {
            const ViewData* here = view(state.view);
            if (here && here->getEventData(event.getViewTargetName())) after.detail = event.getViewTargetName();
            return {{after, false}};
        }
        case EventData::MOVE: {
            const int target = EscapeRules::moveTarget(event);
            return target > 0 ? arrive(after, target, 0) : std::vector<Outcome>{{after, false}};
        }
        case EventData::NOVEL:
            return runStory(after, event.getNovelEvent());
        default:
            return {{after, false}};
    }
}

std::vector<EscapeExplorer::Outcome> EscapeExplorer::arrive(const State& state, int viewNo, int depth) {
    const ViewData* target = view(viewNo);
    if (!target) return {{state, false}};  // a missing view keeps the room as it was
    State here = state;
    here.view = viewNo;
    here.detail.clear();
    load(here);
    // The view's reserved event: the last AUTO event placed on it, run once the view is shown.
    const EventData* reserved = nullptr;
    for (const auto& event : target->events()) {
        if (event->getEventTrigger() == EventData::AUTO && event->getExecType() != EventData::FUNCTION &&
            EscapeRules::isPlacedOnView(*event)) {
            reserved = event.get();
        }
    }
    if (!reserved || reserved->getName().empty() || !EscapeRules::conditionsHold(*reserved)) return {{here, false}};
    if (depth >= MAX_AUTO_CHAIN) {
        if (!_bounceReported) {
            _bounceReported = true;
            _report.error(viewFile(viewNo), eventWhere(*target, reserved->getName()),
                          "AUTO events move the player between views for ever: the event never switches itself "
                          "off and the room never takes a tap");
        }
        return {};
    }
    if (reserved->getExecType() == EventData::MOVE && EscapeRules::moveTarget(*reserved) > 0) {
        load(here);
        EscapeRules::applyEvent(*reserved);
        _tapped[{viewNo, reserved->getName()}] = true;
        return arrive(capture(viewNo, ""), EscapeRules::moveTarget(*reserved), depth + 1);
    }
    return execEvent(here, *reserved);
}

// A story list as the story player walks it without a screen: the room's state commands through
// EscapeRules, switches and counters as the story player sets and tests them, and every test it
// cannot decide here (choices, chapter records) taken both ways.
std::vector<EscapeExplorer::Outcome> EscapeExplorer::runStory(const State& state, const OrvaneNovel::SceneData* scene,
                                                              bool* spoke) {
    if (!scene || scene->getEventCount() == 0) return {{state, false}};
    const OrvaneNovel::SceneData::EventList events = scene->getEventList();
    const std::map<std::string, std::size_t> labels = labelsOf(events);
    std::vector<Outcome> outcomes;
    std::set<std::string> seen;
    std::vector<std::pair<std::size_t, State>> stack{{0, state}};
    std::size_t steps = 0;
    while (!stack.empty() && steps++ < MAX_STORY_STEPS) {
        std::size_t pc = stack.back().first;
        State current = std::move(stack.back().second);
        stack.pop_back();
        if (pc >= events.size()) {
            outcomes.push_back({current, false});
            continue;
        }
        if (!seen.insert(std::to_string(pc) + "#" + current.key()).second) continue;
        const OrvaneNovel::EventData& event = *events[pc];
        const std::string& command = event.getCommand();
        const auto jump = [&](const std::string& label, const State& at) {
            const auto found = labels.find(label);
            if (found != labels.end()) stack.emplace_back(found->second, at);  // a missing label halts the story
        };
        load(current);
        if (spoke && command == "talk") *spoke = true;
        if (command == "end" || command == "goto_scene") {
            outcomes.push_back({current, true});
        } else if (command == "goto") {
            jump(event.getArgs(1), current);
        } else if (EscapeRules::isStateCommand(command)) {
            EscapeRules::StoryOutcome outcome;
            EscapeRules::runStateCommand(event, outcome);
            const State after = capture(current.view, current.detail);
            if (outcome.stepOn) {
                stack.emplace_back(pc + 1, after);
            } else {
                jump(outcome.jumpLabel, after);
            }
        } else if (command == "if_sw" || command == "if_verts") {
            const bool holds = command == "if_sw" ? switchTestHolds(event) : counterTestHolds(event);
            if (holds) {
                stack.emplace_back(pc + 1, current);
            } else {
                jump(event.getArgs(4), current);
            }
        } else if (command == "sw_set" || command == "verts_set" || command == "verts_plus") {
            GameManager* game = GameManager::getInstance();
            if (command == "sw_set") {
                game->setSW(Converter::toInt(event.getArgs(1)), Converter::stringToBool(event.getArgs(2)));
            } else {
                const int base = command == "verts_plus" ? game->getVerts(event.getArgs(1)) : 0;
                game->setVerts(event.getArgs(1), base + Converter::toInt(event.getArgs(2)));
            }
            stack.emplace_back(pc + 1, capture(current.view, current.detail));
        } else if (command == "select") {
            for (std::size_t i = 1; i <= event.getArgList().size(); ++i) {
                const std::vector<std::string> parts = Converter::split(event.getArgs(static_cast<int>(i)), ':');
                if (parts.size() >= 2) jump(parts[1], current);
            }
        } else if (command.compare(0, 3, "if_") == 0 && !event.getArgList().empty()) {
            stack.emplace_back(pc + 1, current);
            jump(event.getArgList().back(), current);
        } else {
            stack.emplace_back(pc + 1, current);
        }
    }
    return outcomes;
}

std::vector<std::pair<EscapeExplorer::Action, std::vector<EscapeExplorer::Outcome>>> EscapeExplorer::actionsFrom(
    const State& state) {
    std::vector<std::pair<Action, std::vector<Outcome>>> actions;
    const ViewData* here = view(state.view);
    if (!here) return actions;
    const auto add = [&](Action::Kind kind, const std::string& name, int item, std::vector<Outcome> outcomes) {
        Action action;
        action.kind = kind;
        action.view = state.view;
        action.name = name;
        action.item = item;
        actions.emplace_back(action, std::move(outcomes));
    };
    if (!state.detail.empty()) {
        // A close-up covers the room: its own hot spot, or closing it.
        if (const EventData* detail = here->getEventData(state.detail)) {
            add(Action::TAP, detail->getName(), 0, execEvent(state, *detail));
            // A puzzle built in the close-up is taken as solvable there: its clear event runs
            // (the turns, keys and slots that solve it are not followed).
            const std::string clear = PuzzleRules::clearEventOf(detail->getFunctionName());
            if (const EventData* solved = clear.empty() ? nullptr : here->getEventData(clear)) {
                add(Action::TAP, solved->getName(), 0, execEvent(state, *solved));
            }
        }
        State closed = state;
        closed.detail.clear();
        add(Action::CLOSE, "", 0, {{closed, false}});
    } else {
        const int arrows[3] = {here->getMoveLeftViewNo(), here->getMoveRightViewNo(), EscapeRules::backTarget(*here)};
        const Action::Kind kinds[3] = {Action::ARROW_LEFT, Action::ARROW_RIGHT, Action::ARROW_BACK};
        for (int i = 0; i < 3; ++i) {
            if (arrows[i] > 0) add(kinds[i], "", 0, arrive(state, arrows[i], 0));
        }
        for (const auto& event : here->events()) {
            load(state);
            if (event->getEventTrigger() != EventData::TOUCH || !EscapeRules::isPlacedOnView(*event)) continue;
            add(Action::TAP, event->getName(), 0, execEvent(state, *event));
        }
    }
    load(state);
    const ItemManager::ItemList held = ItemManager::getInstance()->getItemList(-1);
    for (const auto& item : held) {
        if (item->getNo() != state.selected) {
            State chosen = state;
            chosen.selected = item->getNo();
            add(Action::SELECT, "", item->getNo(), {{chosen, false}});
        }
        const OrvaneNovel::SceneData* story = item->getNovelEvent();
        if (story && story->getEventCount() > 0) add(Action::ITEM_STORY, "", item->getNo(), runStory(state, story));
    }
    if (state.selected != 0) {
        State none = state;
        none.selected = 0;
        add(Action::SELECT, "", 0, {{none, false}});
    }
    return actions;
}

// --- the search

EscapeExplorer::ChapterResult EscapeExplorer::explore(int chapterNo, int firstView, const OrvaneNovel::SceneData* hint) {
    ChapterResult result;
    result.chapterNo = chapterNo;
    _chapterNo = chapterNo;
    _views.clear();
    _nodes.clear();
    _index.clear();
    _tapped.clear();
    _gained.clear();
    _bounceReported = false;
    GameManager* game = GameManager::getInstance();
    const int keptChapter = game->getChapterNo();
    game->setChapterNo(chapterNo);  // the current character's inventory is the chapter's

    if (!view(firstView)) {
        _report.error("data/settings.json", "chapter " + std::to_string(chapterNo),
                      "the escape's first view " + std::to_string(firstView) + " has no file (" + viewFile(firstView) +
                          ")");
        game->setChapterNo(keptChapter);
        return result;
    }

    std::deque<int> queue;
    const auto reach = [&](const Outcome& outcome, int parent, const Action& action) -> int {
        if (outcome.clear) return -1;
        const std::string key = outcome.state.key();
        const auto found = _index.find(key);
        if (found != _index.end()) return found->second;
        if (_nodes.size() >= _cap) {
            result.capped = true;
            return -2;
        }
        Node node;
        node.state = outcome.state;
        node.parent = parent;
        node.action = action;
        _nodes.push_back(std::move(node));
        const int index = static_cast<int>(_nodes.size()) - 1;
        _index.emplace(key, index);
        noteItems(outcome.state);
        queue.push_back(index);
        return index;
    };

    State empty;
    load(empty);
    bool clearedAtStart = false;
    Action enter;
    enter.kind = Action::ARROW_BACK;  // never shown: the root has no action
    for (const Outcome& outcome : arrive(capture(0, ""), firstView, 0)) {
        clearedAtStart = clearedAtStart || outcome.clear;
        reach(outcome, -1, enter);
    }
    int firstClear = -1;
    while (!queue.empty()) {
        const int index = queue.front();
        queue.pop_front();
        const State state = _nodes[index].state;
        for (const auto& entry : actionsFrom(state)) {
            for (const Outcome& outcome : entry.second) {
                if (outcome.clear) {
                    _nodes[index].clears = true;
                    if (firstClear < 0) {
                        firstClear = index;
                        result.solution = pathTo(index);
                        result.solution.push_back(entry.first);
                    }
                    continue;
                }
                const int next = reach(outcome, index, entry.first);
                if (next >= 0 && next != index) _nodes[index].next.push_back(next);
            }
        }
    }
    result.states = _nodes.size();
    result.clearable = clearedAtStart || firstClear >= 0;
    const std::string chapterWhere = "chapter " + std::to_string(chapterNo);

    if (result.capped) {
        _report.warning("data/settings.json", chapterWhere,
                        "the escape exploration stopped at its cap of " + std::to_string(_cap) + " states (" +
                            std::to_string(result.states) +
                            " seen); raise --max-states to check the whole room");
    } else if (!result.clearable && !_bounceReported) {  // a bounce is the reason already given
        _report.error("data/settings.json", chapterWhere,
                      "the escape cannot be cleared: no story of the room reaches \"end\" or \"goto_scene\" from view " +
                          std::to_string(firstView) + " (" + std::to_string(result.states) + " states explored)");
    } else if (result.clearable) {
        // Which states can still reach the clear: back from the states that clear.
        std::vector<std::vector<int>> back(_nodes.size());
        for (std::size_t i = 0; i < _nodes.size(); ++i) {
            for (int next : _nodes[i].next) back[next].push_back(static_cast<int>(i));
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
        // Nodes are numbered in breadth-first order: the first dead one has the shortest path.
        for (std::size_t i = 0; i < _nodes.size(); ++i) {
            if (alive[i]) continue;
            const Node& node = _nodes[i];
            const ViewData* here = view(node.action.view);
            const std::string where =
                here && node.action.kind == Action::TAP ? eventWhere(*here, node.action.name) : std::string();
            const std::string stuck = node.next.empty() ? " (view " + std::to_string(node.state.view) +
                                                              " leaves the player nothing to do)"
                                                        : std::string();
            _report.error(viewFile(node.action.view ? node.action.view : node.state.view), where,
                          "soft-lock: after " + pathText(pathTo(static_cast<int>(i))) +
                              " the escape can no longer be cleared" + stuck);
            break;
        }
    }
    // A room that cannot be cleared has its error; what it leaves unused follows from it.
    if (!result.capped && result.clearable) reportUnused(result);
    game->setChapterNo(keptChapter);
    load(State());
    return result;
}

// The hint button in each state that can still be cleared: a hint story that shows no message
// there (it tests nothing the state has and falls through) leaves the player without help.
void EscapeExplorer::checkHint(const OrvaneNovel::SceneData& hint, const std::vector<bool>& alive) {
    for (std::size_t i = 0; i < _nodes.size(); ++i) {
        if (!alive[i]) continue;
        bool spoke = false;
        runStory(_nodes[i].state, &hint, &spoke);
        if (spoke) continue;
        _report.warning("data/hints.json", "hint of chapter " + std::to_string(_chapterNo),
                        "gives no help after " + pathText(pathTo(static_cast<int>(i))) +
                            ": the story tests nothing this state has and shows no message");
        return;
    }
}

void EscapeExplorer::noteItems(const State& state) {
    for (const auto& group : state.inventories) {
        for (int no : group.second) _gained[no] = true;
    }
}

// Hot spots of the views the player reached that were never executed, and items gained that
// nothing in the room asks for.
void EscapeExplorer::reportUnused(const ChapterResult&) {
    std::set<int> used;
    const auto scanList = [&used](const OrvaneNovel::SceneData* scene) {
        if (!scene) return;
        for (const auto& event : scene->getEventList()) {
            const std::string& command = event->getCommand();
            if (command == "if_item_equip" || command == "if_item_have" || command == "item_lost" ||
                command == "item_equip") {
                used.insert(Converter::toInt(event->getArgs(1)));
            }
        }
    };
    for (const auto& entry : _views) {
        const ViewData* data = entry.second.get();
        if (!data) continue;
        for (std::size_t i = 0; i < data->events().size(); ++i) {
            const EventData& event = *data->events()[i];
            const auto conditions = event.getExecConditionList();
            const auto item = conditions.find(EventData::ITEM);
            if (item != conditions.end()) used.insert(item->second);
            if (event.getLostItemNo() > 0) used.insert(event.getLostItemNo());
            scanList(event.getNovelEvent());
            if (event.getEventTrigger() == EventData::TOUCH && !event.getName().empty() &&
                !_tapped.count({entry.first, event.getName()})) {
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
    for (const auto& gained : _gained) {
        const ItemData* item = ItemManager::getInstance()->getItemObject(gained.first);
        const bool readable = item && item->getNovelEvent() && item->getNovelEvent()->getEventCount() > 0;
        if (used.count(gained.first) || readable) continue;
        _report.warning("data/items.json", "item " + std::to_string(gained.first),
                        "gained in chapter " + std::to_string(_chapterNo) +
                            "'s escape and never used: no event needs it selected, takes it or tests it");
    }
}

EscapeExplorer::Path EscapeExplorer::pathTo(int node) const {
    Path path;
    for (int at = node; at >= 0 && _nodes[at].parent >= 0; at = _nodes[at].parent) path.push_back(_nodes[at].action);
    return Path(path.rbegin(), path.rend());
}

std::string EscapeExplorer::pathText(const Path& path) const {
    if (path.empty()) return "entering the room";
    std::string text;
    for (const Action& action : path) text += (text.empty() ? "" : ", ") + action.describe();
    return text;
}

}  // namespace checker
