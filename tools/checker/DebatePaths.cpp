// Debates walked along the ways through their story scenes; each command moves on as the command
// table's flow says.
#include "tools/checker/DebatePaths.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <tuple>

#include "engine/base/Log.h"
#include "game/core/ChapterData.h"
#include "game/core/Converter.h"
#include "game/core/GameManager.h"
#include "game/escape/ItemData.h"
#include "game/escape/ItemManager.h"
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

bool isChoice(const OrvaneNovel::EventData& event) {
    const CommandRule* rule = ruleOf(event);
    return rule && rule->flow == Flow::CHOICES;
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

bool isItemCommand(const std::string& command) {
    return command == "item_get" || command == "item_lost" || command == "item_reset";
}

// Whether a story command gives or takes the item ("evidence_get" only shows its card).
bool touchesItem(const OrvaneNovel::EventData& event, int item) {
    const std::string& command = event.getCommand();
    return command == "item_reset" || (isItemCommand(command) && Converter::toInt(event.getArgs(1)) == item);
}

// The inventory group a story item command names: 0 when it names none, the chapter's character
// when it is negative.
int groupOf(const OrvaneNovel::EventData& event, int chapter) {
    const std::string group = Converter::trim(event.getArgs(2), BLANKS);
    const int no = group.empty() ? 0 : Converter::toInt(group);
    if (no >= 0) return no;
    const OrvaneNovel::ChapterData* data = GameManager::getInstance()->getChapterData(chapter);
    return data ? data->getGameCharacterNo() : 0;
}

// What a story command does to the groups that hold the item.
void applyItem(const OrvaneNovel::EventData& event, int item, int chapter, std::vector<int>& groups, bool& perhaps) {
    if (!touchesItem(event, item)) return;
    const std::string& command = event.getCommand();
    if (command == "item_reset") {
        groups.clear();
        perhaps = false;
        return;
    }
    const int group = groupOf(event, chapter);
    const auto at = std::lower_bound(groups.begin(), groups.end(), group);
    const bool held = at != groups.end() && *at == group;
    if (command == "item_get" && !held) groups.insert(at, group);
    if (command == "item_lost" && held) groups.erase(at);
}

}  // namespace

void DebatePaths::check(const std::set<int>& sceneNumbers, const std::vector<EscapeExplorer::ChapterResult>& escapes) {
    _scenes.clear();
    _starts.clear();
    _chapterOf.clear();
    _escapes.clear();
    _walks.clear();
    for (const EscapeExplorer::ChapterResult& room : escapes) _escapes[room.chapterNo] = &room;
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
    findStarts();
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
    const bool named = command == "label" || command == "goto" || command == "argument_label" ||
                       command == "goto_scene" || command == "item_get" || command == "item_lost";
    return "event " + std::to_string(at) + " (" + command + (named ? " " + quoted(event.getArgs(1)) : "") + ")";
}

// The events that tell the way: where it starts, each jump, each statement, where it ends.
std::string DebatePaths::wayText(const Scene& scene, const std::vector<int>& way, int item) const {
    std::string text;
    for (std::size_t i = 0; i < way.size(); ++i) {
        const int at = way[i];
        const bool jumps = i + 1 < way.size() && way[i + 1] != at + 1;
        const bool known = at < static_cast<int>(scene.events.size());
        const bool statement = known && scene.events[at]->getCommand() == "argument_label";
        const bool items = known && item != 0 && touchesItem(*scene.events[at], item);
        // A choice and the label it chose, even the one right after it.
        const bool choice = known && isChoice(*scene.events[at]);
        const bool chosen = i > 0 && way[i - 1] < at && isChoice(*scene.events[way[i - 1]]);
        const bool landed = i > 0 && way[i - 1] != at - 1;
        if (i == 0 || i + 1 == way.size() || jumps || statement || items || choice || chosen || landed) {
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

// The right item is one the player holds when the debate starts: gained earlier in this scene, or
// in an earlier scene or escape of the chapter, and not taken again. No way that holds it is an
// error; a way without it beside ways with it, a warning naming that way.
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
    const std::vector<HoldStep>& steps = walkItem(no);
    int without = -1;  // the first way here found without it: the shortest
    bool with = false;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Hold& at = steps[i].at;
        if (at.scene != scene.no || at.event != start) continue;
        if (!at.groups.empty() || at.perhaps) {
            with = true;
        } else if (without < 0) {
            without = static_cast<int>(i);
        }
    }
    if (without < 0) return;  // held on every way, or the debate is not reached
    const std::string right = "the right item " + item + " (" + data->getName() + ")";
    const std::string way = holdWayText(steps, without, no);
    if (with) {
        _report.warning(scene.file, eventPlace("", start, "argument_start"),
                        right + " is not held on every way to this debate: it is missing after " + way);
    } else {
        _report.error(scene.file, eventPlace("", start, "argument_start"),
                      right + " cannot be held by now: no way through chapter " +
                          std::to_string(_chapterOf[scene.no]) +
                          " holds it at this debate (item_get earlier in this scene, in an earlier scene or in the "
                          "chapter's escape, and no item_lost or item_reset after it); the shortest way: " +
                          way);
    }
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

// --- the items a player holds, chapter by chapter

bool DebatePaths::Hold::operator<(const Hold& other) const {
    return std::tie(scene, event, groups, perhaps) < std::tie(other.scene, other.event, other.groups, other.perhaps);
}

bool DebatePaths::leadsTo(const OrvaneNovel::EventData& event, int& sceneNo, int& escapeChapter) const {
    escapeChapter = 0;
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
        escapeChapter = chapter;
        sceneNo = data->getSecondSceneNo();
    } else {
        const int part = field(1, 1);
        sceneNo = part == 1 ? data->getFirstSceneNo() : part == 2 ? data->getSecondSceneNo() : 0;
    }
    return sceneNo > 0;
}

// From each chapter's first scene, the scenes that the events its story reaches lead to. A second
// part the story leads to is played after it; one it does not is started from the title, with
// nothing held (starting a part resets the chapter).
void DebatePaths::findStarts() {
    std::set<int> targeted;
    std::deque<int> work;
    const auto reach = [&](int no, int chapter) {
        if (!_scenes.count(no) || !_chapterOf.emplace(no, chapter).second) return;
        work.push_back(no);
    };
    const auto spread = [&] {
        while (!work.empty()) {
            const Scene& scene = _scenes.at(work.front());
            work.pop_front();
            const int count = static_cast<int>(scene.events.size());
            std::vector<bool> seen(static_cast<std::size_t>(count) + 1, false);
            std::deque<int> events{0};
            seen[0] = true;
            while (!events.empty()) {
                const int at = events.front();
                events.pop_front();
                int target = 0;
                int escape = 0;
                if (at < count && isLeaving(*scene.events[at]) && leadsTo(*scene.events[at], target, escape)) {
                    targeted.insert(target);
                    reach(target, _chapterOf[scene.no]);
                }
                for (int to : next(scene, at, true)) {
                    if (!seen[to]) {
                        seen[to] = true;
                        events.push_back(to);
                    }
                }
            }
        }
    };
    const auto& chapters = GameManager::getInstance()->getChapterTable();
    for (const auto& chapter : chapters) {
        if (!chapter.second || _chapterOf.count(chapter.second->getFirstSceneNo())) continue;
        if (_scenes.count(chapter.second->getFirstSceneNo())) _starts.push_back(chapter.second->getFirstSceneNo());
        reach(chapter.second->getFirstSceneNo(), chapter.first);
    }
    spread();
    for (const auto& chapter : chapters) {
        const int second = chapter.second ? chapter.second->getSecondSceneNo() : 0;
        if (!_scenes.count(second) || targeted.count(second) || _chapterOf.count(second)) continue;
        _starts.push_back(second);
        reach(second, chapter.first);
    }
    spread();
}

// Breadth first over (event, groups holding the item): story commands give and take it, a way
// through a chapter's escape goes on once for each set of groups its clears hold it in (what the
// story gave before the room stays held: the room is explored from empty hands).
const std::vector<DebatePaths::HoldStep>& DebatePaths::walkItem(int item) {
    const auto cached = _walks.find(item);
    if (cached != _walks.end()) return cached->second;
    std::vector<HoldStep>& steps = _walks[item];
    std::set<Hold> seen;
    const auto add = [&](const Hold& at, int parent, int chapter, const EscapeExplorer::ClearWay* way) {
        if (seen.insert(at).second) steps.push_back({at, parent, chapter, way});
    };
    for (int no : _starts) add(Hold{no, 0, {}, false}, -1, 0, nullptr);
    for (std::size_t k = 0; k < steps.size(); ++k) {
        const Hold at = steps[k].at;
        const int parent = static_cast<int>(k);
        const Scene& scene = _scenes.at(at.scene);
        if (at.event >= static_cast<int>(scene.events.size())) continue;
        const OrvaneNovel::EventData& event = *scene.events[static_cast<std::size_t>(at.event)];
        Hold after = at;
        applyItem(event, item, _chapterOf[at.scene], after.groups, after.perhaps);
        if (!isLeaving(event)) {
            for (int to : next(scene, at.event, true)) {
                after.event = to;
                add(after, parent, 0, nullptr);
            }
            continue;
        }
        int escape = 0;
        if (!leadsTo(event, after.scene, escape) || !_scenes.count(after.scene)) continue;
        after.event = 0;
        const auto room = _escapes.find(escape);
        if (room == _escapes.end()) {
            add(after, parent, 0, nullptr);
            continue;
        }
        std::set<std::vector<int>> kinds;  // the ways out that hold it in the same groups are one
        for (const EscapeExplorer::ClearWay& way : room->second->clears) {
            Hold out = after;
            for (const auto& group : way.inventories) {
                if (std::find(group.second.begin(), group.second.end(), item) == group.second.end()) continue;
                const auto place = std::lower_bound(out.groups.begin(), out.groups.end(), group.first);
                if (place == out.groups.end() || *place != group.first) out.groups.insert(place, group.first);
            }
            if (kinds.insert(out.groups).second) add(out, parent, escape, &way);
        }
        if (room->second->capped) {
            after.perhaps = true;
            add(after, parent, escape, nullptr);
        }
    }
    return steps;
}

// The way to a step, scene by scene: the events that tell it in each, and how the rooms between
// were cleared.
std::string DebatePaths::holdWayText(const std::vector<HoldStep>& steps, int last, int item) const {
    std::vector<int> chain;
    for (int at = last; at >= 0; at = steps[static_cast<std::size_t>(at)].parent) chain.push_back(at);
    std::reverse(chain.begin(), chain.end());
    std::string text;
    std::vector<int> events;
    for (std::size_t i = 0; i < chain.size(); ++i) {
        const HoldStep& step = steps[static_cast<std::size_t>(chain[i])];
        events.push_back(step.at.event);
        const Scene& scene = _scenes.at(step.at.scene);
        const bool known = step.at.event < static_cast<int>(scene.events.size());
        if (i + 1 < chain.size() && !(known && isLeaving(*scene.events[static_cast<std::size_t>(step.at.event)]))) {
            continue;
        }
        text += (text.empty() ? "" : " -> ") + scene.file + ": " + wayText(scene, events, item);
        events.clear();
        if (i + 1 == chain.size()) break;
        const HoldStep& into = steps[static_cast<std::size_t>(chain[i + 1])];
        if (!into.escapeChapter) continue;
        text += " -> chapter " + std::to_string(into.escapeChapter) + "'s escape, ";
        if (!into.escape) {
            text += "explored only in part";
        } else if (into.escape->path.empty()) {
            text += "cleared on entering it";
        } else {
            std::string actions;
            for (const EscapeExplorer::Action& action : into.escape->path) {
                actions += (actions.empty() ? "" : ", ") + action.describe();
            }
            text += "cleared by " + actions;
        }
    }
    return text;
}

}  // namespace checker
