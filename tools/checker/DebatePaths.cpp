// Debates walked along the ways through their story scenes; each command moves on as the command
// table's flow says.
#include "tools/checker/DebatePaths.h"

#include <algorithm>
#include <cstdio>
#include <deque>

#include "engine/base/Log.h"
#include "game/core/ChapterData.h"
#include "game/core/Converter.h"
#include "game/core/GameManager.h"
#include "game/escape/ItemData.h"
#include "game/escape/ItemManager.h"
#include "game/escape/ViewData.h"
#include "tools/checker/ArgumentFormat.h"
#include "tools/checker/CommandTable.h"

namespace checker {

namespace {

const char* const BLANKS = " \t\v\r\n";

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

std::string sceneFile(int no) {
    char name[32];
    std::snprintf(name, sizeof name, "scenes/scene%03d.json", no);
    return name;
}

const CommandRule* ruleOf(const OrvaneNovel::EventData& event) {
    const CommandRule* rule = findCommand(event.getCommand(), HOST_PLAYER);
    return rule ? rule : findCommand(event.getCommand(), HOST_NOVEL_SCENE);
}

bool isLeaving(const OrvaneNovel::EventData& event) {
    const CommandRule* rule = ruleOf(event);
    return rule && rule->flow == Flow::LEAVE;
}

// "end" to the title: the content's own game over, never a way on into the story.
bool isEndToTitle(const OrvaneNovel::EventData& event) {
    return event.getCommand() == "end" && event.getArgs(1) != "1" && event.getArgs(1) != "2";
}

// Item numbers of a comma-separated list.
std::vector<int> itemList(const std::string& text) {
    std::vector<int> items;
    for (const std::string& piece : Converter::split(text, ',')) {
        const std::string no = Converter::trim(piece, BLANKS);
        if (!no.empty() && isInteger(no)) items.push_back(Converter::toInt(no));
    }
    return items;
}

// What a story command does to the items held: gained, lost, every inventory emptied.
void applyItems(const OrvaneNovel::EventData& event, std::set<int>& held) {
    const std::string& command = event.getCommand();
    if (command == "item_get" || command == "evidence_get") {
        held.insert(Converter::toInt(event.getArgs(1)));
    } else if (command == "item_lost") {
        held.erase(Converter::toInt(event.getArgs(1)));
    } else if (command == "item_reset") {
        held.clear();
    }
}

}  // namespace

void DebatePaths::check(const std::set<int>& sceneNumbers, const std::set<int>& viewNumbers) {
    _views = viewNumbers;
    _scenes.clear();
    _held.clear();
    _chapterOf.clear();
    // The files were read and reported already: the walk reads them again quietly.
    engine::setWarningSink([](const std::string&) {});
    for (int no : sceneNumbers) {
        Scene scene;
        scene.no = no;
        scene.file = sceneFile(no);
        scene.data = OrvaneNovel::SceneData::create(no);
        if (!scene.data) continue;
        for (const auto& event : scene.data->getEventList()) scene.events.push_back(event.get());
        for (int i = 0; i < static_cast<int>(scene.events.size()); ++i) {
            if (scene.events[i]->getCommand() == "label") scene.labels[scene.events[i]->getArgs(1)] = i;
        }
        _scenes.emplace(no, std::move(scene));
    }
    findHeldItems();
    engine::setWarningSink(nullptr);

    for (const auto& entry : _scenes) {
        const Scene& scene = entry.second;
        for (int i = 0; i < static_cast<int>(scene.events.size()); ++i) {
            if (scene.events[i]->getCommand() != "argument_start") continue;
            checkRegistration(scene, i);
            checkHeldItem(scene, i);
            checkWrongAnswers(scene, i);
        }
    }
}

// --- the ways through a scene

int DebatePaths::labelEvent(const Scene& scene, const std::string& label) const {
    const auto found = scene.labels.find(label);
    return found == scene.labels.end() ? -1 : found->second;
}

std::vector<int> DebatePaths::next(const Scene& scene, int at, bool debateJumps) const {
    const int count = static_cast<int>(scene.events.size());
    if (at < 0 || at >= count) return {};
    const OrvaneNovel::EventData& event = *scene.events[static_cast<std::size_t>(at)];
    std::vector<int> out;
    const auto jump = [&](const std::string& label) {
        const int to = labelEvent(scene, label);
        if (to >= 0) out.push_back(to);  // a missing label halts the story (reported with the labels)
    };
    const CommandRule* rule = ruleOf(event);
    switch (rule ? rule->flow : Flow::STEP) {
        case Flow::STEP:
            out.push_back(at + 1);
            break;
        case Flow::JUMP:
            jump(event.getArgs(jumpArgument(*rule)));
            break;
        case Flow::BRANCH:
            out.push_back(at + 1);
            jump(event.getArgs(jumpArgument(*rule)));
            break;
        case Flow::CHOICES:
            for (int n = 1; n <= event.getArgCount(); ++n) {
                const std::vector<std::string> parts = Converter::split(event.getArgs(n), ':');
                if (parts.size() == 3) jump(parts[1]);
            }
            break;
        case Flow::LEAVE:
            break;
    }
    if (debateJumps) {
        // A won debate goes on at its right-answer label; a wrong answer at a statement, at the
        // statement's own label.
        if (event.getCommand() == "argument_start") jump(event.getArgs(4));
        if (event.getCommand() == "argument_label") jump(event.getArgs(2));
    }
    return out;
}

template <class Goal, class Stop>
std::vector<int> DebatePaths::shortestWay(const Scene& scene, int from, Goal goal, Stop stop) const {
    std::map<int, int> parent{{from, -1}};
    std::deque<int> queue{from};
    while (!queue.empty()) {
        const int at = queue.front();
        queue.pop_front();
        if (goal(at)) {
            std::vector<int> way;
            for (int step = at; step >= 0; step = parent[step]) way.push_back(step);
            std::reverse(way.begin(), way.end());
            return way;
        }
        if (at != from && stop(at)) continue;
        for (int to : next(scene, at, false)) {
            if (parent.emplace(to, at).second) queue.push_back(to);
        }
    }
    return {};
}

std::string DebatePaths::eventText(const Scene& scene, int at) const {
    if (at >= static_cast<int>(scene.events.size())) return "the end of the scene";
    const OrvaneNovel::EventData& event = *scene.events[static_cast<std::size_t>(at)];
    const std::string& command = event.getCommand();
    const bool named = command == "label" || command == "goto" || command == "argument_label";
    return "event " + std::to_string(at) + " (" + command + (named ? " " + quoted(event.getArgs(1)) : "") + ")";
}

// The events that tell the way: where it starts, each jump, each statement, where it ends.
std::string DebatePaths::wayText(const Scene& scene, const std::vector<int>& way) const {
    std::string text;
    for (std::size_t i = 0; i < way.size(); ++i) {
        const int at = way[i];
        const bool jumps = i + 1 < way.size() && way[i + 1] != at + 1;
        const bool statement =
            at < static_cast<int>(scene.events.size()) && scene.events[at]->getCommand() == "argument_label";
        const bool landed = i > 0 && way[i - 1] != at - 1;
        if (i == 0 || i + 1 == way.size() || jumps || statement || landed) {
            text += (text.empty() ? "" : " -> ") + eventText(scene, at);
        }
    }
    return text;
}

// --- the checks of one debate

bool DebatePaths::endsDebate(const Scene& scene, int start, int at) const {
    if (at >= static_cast<int>(scene.events.size())) return true;
    const OrvaneNovel::EventData& event = *scene.events[static_cast<std::size_t>(at)];
    const std::string& command = event.getCommand();
    return at == labelEvent(scene, scene.events[static_cast<std::size_t>(start)]->getArgs(4)) ||
           command == "argument_end" || (command == "argument_start" && at != start) || isLeaving(event);
}

// Along every way the story can go by taps from the start of the debate, the right statement is
// still ahead: a drop can be right on each of them.
void DebatePaths::checkRegistration(const Scene& scene, int start) {
    const OrvaneNovel::EventData& opening = *scene.events[static_cast<std::size_t>(start)];
    const std::string label = opening.getArgs(2);
    const int count = static_cast<int>(scene.events.size());
    // A statement registered by no argument_label after the start is reported with the scene.
    bool later = false;
    for (int i = start + 1; i < count && !later; ++i) {
        later = scene.events[i]->getCommand() == "argument_label" && scene.events[i]->getArgs(1) == label;
    }
    if (label.empty() || !later) return;
    const auto registers = [&](int at) {
        return at < count && scene.events[at]->getCommand() == "argument_label" &&
               scene.events[at]->getArgs(1) == label;
    };
    const auto over = [&](int at) { return endsDebate(scene, start, at); };

    // Every event the debate reaches before the statement, in the order found, and which of them
    // can still reach it.
    std::vector<int> order{start};
    std::map<int, std::vector<int>> before;
    std::set<int> seen{start};
    for (std::size_t k = 0; k < order.size(); ++k) {
        const int at = order[k];
        if ((registers(at) || over(at)) && at != start) continue;
        for (int to : next(scene, at, false)) {
            before[to].push_back(at);
            if (seen.insert(to).second) order.push_back(to);
        }
    }
    std::set<int> alive;
    std::deque<int> work;
    for (int at : order) {
        if (registers(at)) {
            alive.insert(at);
            work.push_back(at);
        }
    }
    while (!work.empty()) {
        const int at = work.front();
        work.pop_front();
        for (int from : before[at]) {
            if (alive.insert(from).second) work.push_back(from);
        }
    }
    for (int at : order) {
        if (alive.count(at)) continue;
        // The first event from which it can no longer be reached, and where the story goes on.
        std::vector<int> way = shortestWay(
            scene, start, [at](int e) { return e == at; }, [&](int e) { return registers(e) || over(e); });
        const std::vector<int> rest = shortestWay(scene, at, over, registers);
        if (!rest.empty()) way.insert(way.end(), rest.begin() + 1, rest.end());
        _report.error(scene.file, eventPlace("", start, "argument_start"),
                      "the right statement " + quoted(label) +
                          " is not registered on every way through the debate, so no drop can be right on this "
                          "one: " +
                          wayText(scene, way) + (rest.empty() ? ", and round from there for ever" : ""));
        return;
    }
}

// The right item is one the player can hold when the debate starts: gained earlier in this
// scene, or in an earlier scene (or escape) of the chapter.
void DebatePaths::checkHeldItem(const Scene& scene, int start) {
    const OrvaneNovel::EventData& opening = *scene.events[static_cast<std::size_t>(start)];
    const std::string item = Converter::trim(opening.getArgs(3), BLANKS);
    if (item.empty() || !isInteger(item)) return;
    const int no = Converter::toInt(item);
    const std::vector<int> offered = itemList(opening.getArgs(1));
    // An item not offered or not in the catalogue is reported with the scene.
    if (std::find(offered.begin(), offered.end(), no) == offered.end()) return;
    const ItemData* data = ItemManager::getInstance()->getItemObject(no);
    if (!data) return;
    const auto held = _held.find(scene.no);
    if (held == _held.end() || held->second.empty() || held->second[start].count(-1)) return;  // not reached
    if (held->second[start].count(no)) return;
    _report.error(scene.file, eventPlace("", start, "argument_start"),
                  "the right item " + item + " (" + data->getName() +
                      ") cannot be held by now: no way through chapter " + std::to_string(_chapterOf[scene.no]) +
                      " gains it before this debate (item_get earlier in this scene, in an earlier scene or in the "
                      "chapter's escape)");
}

// From each statement's wrong-answer label the story goes back into the debate (a statement, or
// the debate's start) or to a game over (an "end" to the title), never on past the debate.
void DebatePaths::checkWrongAnswers(const Scene& scene, int start) {
    const int count = static_cast<int>(scene.events.size());
    const auto over = [&](int at) { return endsDebate(scene, start, at); };
    // The statements the debate reaches by taps.
    std::vector<int> order{start};
    std::set<int> seen{start};
    for (std::size_t k = 0; k < order.size(); ++k) {
        if (k > 0 && over(order[k])) continue;
        for (int to : next(scene, order[k], false)) {
            if (seen.insert(to).second) order.push_back(to);
        }
    }
    std::sort(order.begin(), order.end());
    std::set<std::string> checked;
    for (int at : order) {
        if (at >= count || scene.events[at]->getCommand() != "argument_label") continue;
        const std::string wrong = scene.events[at]->getArgs(2);
        if (!checked.insert(wrong).second) continue;
        const int from = labelEvent(scene, wrong);
        if (from < 0) continue;  // reported with the labels
        const auto back = [&](int e) {
            return e < count &&
                   (e == start || scene.events[e]->getCommand() == "argument_label" || isEndToTitle(*scene.events[e]));
        };
        const std::vector<int> way = shortestWay(scene, from, over, back);
        if (way.empty()) continue;
        _report.error(scene.file, eventPlace("", at, "argument_label"),
                      "a wrong answer at " + quoted(scene.events[at]->getArgs(1)) +
                          " runs on past the debate as if it had been won: " + wayText(scene, way));
    }
}

// --- the items a player may hold, chapter by chapter

bool DebatePaths::leadsTo(const OrvaneNovel::EventData& event, int& sceneNo, bool& throughEscape) const {
    throughEscape = false;
    if (event.getCommand() == "goto_scene") {
        sceneNo = Converter::toInt(event.getArgs(1));
        return true;
    }
    if (event.getCommand() != "end" || (event.getArgs(1) != "1" && event.getArgs(1) != "2")) return false;
    const std::vector<std::string> target = Converter::split(event.getArgs(2), ',');
    const auto field = [&](std::size_t i, int fallback) {
        return i < target.size() && !Converter::trim(target[i], BLANKS).empty() ? Converter::toInt(target[i])
                                                                                : fallback;
    };
    const int chapter = field(0, 1);  // "end" names its chapter, 1 when it does not
    const OrvaneNovel::ChapterData* data = GameManager::getInstance()->getChapterData(chapter);
    if (!data) return false;
    if (event.getArgs(1) == "1") {
        // The chapter's escape, and after it the chapter's second part.
        throughEscape = true;
        sceneNo = data->getSecondSceneNo();
    } else {
        const int part = field(1, 1);
        sceneNo = part == 1 ? data->getFirstSceneNo() : part == 2 ? data->getSecondSceneNo() : 0;
    }
    return sceneNo > 0;
}

std::set<int> DebatePaths::escapeItems() {
    std::set<int> items;
    const auto scan = [&items](const OrvaneNovel::SceneData* list) {
        if (!list) return;
        for (const auto& event : list->getEventList()) {
            if (event->getCommand() == "item_get") items.insert(Converter::toInt(event->getArgs(1)));
            if (event->getCommand() == "exec_exchange") {
                for (int no : itemList(event->getArgs(2))) items.insert(no);
            }
            if (event->getCommand() == "exec_exchange2") {
                for (int no : itemList(Converter::replaceAll(event->getArgs(2), ":", ","))) items.insert(no);
            }
        }
    };
    for (const auto& entry : ItemManager::getInstance()->getItemTable()) scan(entry.second->getNovelEvent());
    for (int no : _views) {
        engine::RefPtr<OrvaneEscape::ViewData> view(OrvaneEscape::ViewData::create(no));
        if (!view) continue;
        for (const auto& event : view->events()) scan(event->getNovelEvent());
    }
    return items;
}

// A may-hold walk: from each chapter's first scene (and its second part, which the title can start
// with nothing held), the items gained and lost along every way, carried into the scenes that the
// scenes' "goto_scene" and "end" lead to.
void DebatePaths::findHeldItems() {
    std::map<int, std::set<int>> entries;  // scene → items perhaps held as it starts
    std::deque<int> work;
    for (const auto& chapter : GameManager::getInstance()->getChapterTable()) {
        if (!chapter.second) continue;
        for (int no : {chapter.second->getFirstSceneNo(), chapter.second->getSecondSceneNo()}) {
            if (!_scenes.count(no) || entries.count(no)) continue;
            entries[no];
            _chapterOf.emplace(no, chapter.first);
            work.push_back(no);
        }
    }
    std::set<int> fromEscapes;
    bool escapesRead = false;
    while (!work.empty()) {
        const int no = work.front();
        work.pop_front();
        const Scene& scene = _scenes.at(no);
        const int count = static_cast<int>(scene.events.size());
        // Before each event; -1 marks an event no way reaches.
        std::vector<std::set<int>> held(static_cast<std::size_t>(count) + 1, std::set<int>{-1});
        std::vector<bool> reached(static_cast<std::size_t>(count) + 1, false);
        held[0] = entries[no];
        reached[0] = true;
        std::deque<int> events{0};
        while (!events.empty()) {
            const int at = events.front();
            events.pop_front();
            if (at >= count) continue;
            std::set<int> after = held[at];
            applyItems(*scene.events[at], after);
            if (isLeaving(*scene.events[at])) {
                int target = 0;
                bool escape = false;
                if (!leadsTo(*scene.events[at], target, escape) || !_scenes.count(target)) continue;
                if (escape && !escapesRead) {
                    fromEscapes = escapeItems();
                    escapesRead = true;
                }
                if (escape) after.insert(fromEscapes.begin(), fromEscapes.end());
                const bool fresh = !entries.count(target);
                std::set<int>& entry = entries[target];
                const std::size_t size = entry.size();
                entry.insert(after.begin(), after.end());
                _chapterOf.emplace(target, _chapterOf[no]);
                if (fresh || entry.size() != size) work.push_back(target);
                continue;
            }
            for (int to : next(scene, at, true)) {
                if (!reached[to]) {
                    reached[to] = true;
                    held[to] = after;
                    events.push_back(to);
                    continue;
                }
                const std::size_t size = held[to].size();
                held[to].insert(after.begin(), after.end());
                if (held[to].size() != size) events.push_back(to);
            }
        }
        _held[no] = std::move(held);
    }
}

}  // namespace checker
