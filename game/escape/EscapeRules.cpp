// The rules of the escape rooms over the game state and the inventories.
#include "game/escape/EscapeRules.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "game/core/Converter.h"
#include "game/core/GameManager.h"
#include "game/core/MathHelper.h"
#include "game/escape/ItemManager.h"
#include "game/escape/PuzzleRules.h"

using OrvaneEscape::EventData;

namespace EscapeRules {

namespace {

// Decides what may happen in an escape room and applies it to the switches, counters and
// inventories. Story commands go through a table of names and functions: runStateCommand runs the
// matching row, which notes in a StoryOutcome what changed or where the story jumps. The command
// "if_program" goes on to a second table, through programValue. Room events take a separate path,
// where the caller is expected to ask conditionsHold before applyEvent.
const char* const TRIM_CHARS = " \t\v\r\n";

// An inventory group argument: "" is the current character.
int groupArg(const OrvaneNovel::EventData& event, int n) {
    const std::string text = event.getArgs(n);
    // The inventory calls take -1 as the current character. An empty argument is caught before
    // toInt, so it stays distinct from a written group 0.
    return text.empty() ? -1 : Converter::toInt(text);
}

int intArg(const OrvaneNovel::EventData& event, int n) { return Converter::toInt(event.getArgs(n)); }

void changeItem(int no, int group, int change, StoryOutcome& outcome) {
    // Read before the change, because losing the selected item also clears the selection; only
    // comparing the two readings shows that.
    const int selected = GameManager::getInstance()->getSelectedItemNo();
    ItemManager::getInstance()->changePlayerItem(no, group, change);
    outcome.inventoryChanged = true;
    if (selected != GameManager::getInstance()->getSelectedItemNo()) outcome.selectionChanged = true;
}

// A test that holds steps on; one that fails sends the story to its label.
bool test(bool holds, const std::string& label, StoryOutcome& outcome) {
    outcome.stepOn = holds;
    if (!holds) outcome.jumpLabel = label;
    // True says that the command was run, not that the test held; runStateCommand hands it on to
    // its caller.
    return true;
}

bool itemGet(const OrvaneNovel::EventData& event, StoryOutcome& outcome) {
    changeItem(intArg(event, 1), groupArg(event, 2), 1, outcome);
    return true;
}

bool itemLost(const OrvaneNovel::EventData& event, StoryOutcome& outcome) {
    changeItem(intArg(event, 1), groupArg(event, 2), -1, outcome);
    return true;
}

bool itemEquip(const OrvaneNovel::EventData& event, StoryOutcome& outcome) {
    GameManager::getInstance()->setSelectedItemNo(intArg(event, 1));
    // Set even when this item was already selected, unlike in changeItem, which compares.
    outcome.selectionChanged = true;
    return true;
}

bool ifItemEquip(const OrvaneNovel::EventData& event, StoryOutcome& outcome) {
    return test(GameManager::getInstance()->getSelectedItemNo() == intArg(event, 1), event.getArgs(2), outcome);
}

bool ifItemHave(const OrvaneNovel::EventData& event, StoryOutcome& outcome) {
    // The label comes before the group here: argument 1 is the item, 2 the label and 3 the group,
    // while "item_get" has its group at 2.
    return test(ItemManager::getInstance()->hasPlayerItem(intArg(event, 1), groupArg(event, 3)), event.getArgs(2),
                outcome);
}

bool ifProgram(const OrvaneNovel::EventData& event, StoryOutcome& outcome) {
    const int value = programValue(event.getArgs(1));
    // The comparison matches operators exactly, so blanks around one must go. For "item_count",
    // ">=", "3" and a label, an inventory of 2 fails the test and the story jumps to the label.
    const std::string op = Converter::trim(event.getArgs(2), TRIM_CHARS);
    return test(MathHelper::isComparisonValue(value, op, intArg(event, 3)), event.getArgs(4), outcome);
}

bool escTime(const OrvaneNovel::EventData& event, StoryOutcome& outcome) {
    GameManager* game = GameManager::getInstance();
    // The argument is added to the counter rather than replacing it: 60 on a counter of 300 gives
    // 360, and a negative number lowers it.
    game->setVerts(COUNTDOWN_KEY, game->getVerts(COUNTDOWN_KEY) + intArg(event, 1));
    outcome.countdownChanged = true;
    return true;
}

struct StateCommand {
    const char* name;
    bool (*run)(const OrvaneNovel::EventData& event, StoryOutcome& outcome);
};

// isStateCommand and runStateCommand both search this table, so one new row makes a command known
// to both. Names must be unique, as the first match is run.
const StateCommand STATE_COMMANDS[] = {
    {"item_get", &itemGet},          {"item_lost", &itemLost},      {"item_equip", &itemEquip},
    {"if_item_equip", &ifItemEquip}, {"if_item_have", &ifItemHave}, {"if_program", &ifProgram},
    {"esctime", &escTime},
};

// "stage7_desk": the five desk counters esc701 to esc705 hold 1 to 5 in order.
int deskProgram(const std::vector<std::string>&) {
    GameManager* game = GameManager::getInstance();
    for (int i = 0; i < 5; ++i) {
        char key[16];
        // For i = 2 the key is "esc703" and its counter must be 3; the first counter that differs
        // ends the check with 0.
        std::snprintf(key, sizeof key, "esc%d", 701 + i);
        if (game->getVerts(key) != i + 1) return 0;
    }
    return 1;
}

int itemCountProgram(const std::vector<std::string>&) {
    return static_cast<int>(ItemManager::getInstance()->getItemList(-1).size());
}

// A named value that "if_program" can compare. All functions take the parameters so that they fit
// one table, though none of the five listed reads them.
struct Program {
    const char* name;
    int (*value)(const std::vector<std::string>& params);
};

int gearProgram(const std::vector<std::string>&) { return PuzzleRules::gearPuzzleSolved() ? 1 : 0; }
int dartsProgram(const std::vector<std::string>&) { return PuzzleRules::dartsSolved() ? 1 : 0; }
// Puts a camera button on the open overlay (the scene does that part); its value is always 1.
int phoneProgram(const std::vector<std::string>&) { return 1; }

const Program PROGRAMS[] = {
    {"stage2_check", &gearProgram},    {"stage3_phone1", &phoneProgram}, {"stage4_darts_check", &dartsProgram},
    {"item_count", &itemCountProgram}, {"stage7_desk", &deskProgram},
};

}  // namespace

bool isPlacedOnView(const EventData& event) {
    const int trigger = event.getEventTrigger();
    if (trigger != EventData::TOUCH && trigger != EventData::AUTO) return false;
    GameManager* game = GameManager::getInstance();
    const EventData::ConditionList show = event.getShowConditionList();
    const auto shown = show.find(EventData::SW);
    // An event without a show switch passes here; the hide switch below can still keep it off the
    // view.
    if (shown != show.end() && !game->getSW(shown->second)) return false;
    const EventData::ConditionList hide = event.getHideConditionList();
    const auto hidden = hide.find(EventData::SW);
    // The hide switch has the last word: with show switch 5 and hide switch 6 both on, the event
    // is not placed.
    return hidden == hide.end() || !game->getSW(hidden->second);
}

bool conditionsHold(const EventData& event) {
    GameManager* game = GameManager::getInstance();
    // All entries must hold, and the first that fails ends the check. Kinds other than SW and ITEM
    // impose nothing.
    for (const auto& condition : event.getExecConditionList()) {
        if (condition.second <= 0) continue;  // 0 and below impose nothing
        if (condition.first == EventData::SW && !game->getSW(condition.second)) return false;
        if (condition.first == EventData::ITEM && game->getSelectedItemNo() != condition.second) return false;
    }
    return true;
}

// Does not test the conditions itself. They must be asked before this call, because the switches
// set here and the item lost can change their answer.
bool applyEvent(const EventData& event) {
    GameManager* game = GameManager::getInstance();
    for (const auto& setting : event.getSW()) game->setSW(setting.first, setting.second);
    if (event.getLostItemNo() <= 0) return false;
    // The first -1 is the current character's group, the second the change in number.
    ItemManager::getInstance()->changePlayerItem(event.getLostItemNo(), -1, -1);
    return true;
}

int moveTarget(const EventData& event) {
    if (event.getExecType() != EventData::MOVE || event.getTargetViewNo() < 1) return 0;
    return event.getTargetViewNo();
}

int backTarget(const OrvaneEscape::ViewData& view) {
    // Only 0 counts as unset. Front 0 with back 4 leads to view 4, but front -1 with back 4 still
    // picks the front and so leads nowhere.
    const int target = view.getMoveFrontViewNo() != 0 ? view.getMoveFrontViewNo() : view.getMoveBackViewNo();
    return target > 0 ? target : 0;
}

std::vector<std::string> splitArgs(const std::string& args) { return Converter::split(args, ','); }

// Tutorial 3 gives switch 13; 5 gives 0, which stands for no switch.
int tutorialSwitch(int number) { return number >= 1 && number <= 4 ? 10 + number : 0; }

int openingTutorial(int chapterNo) {
    return chapterNo == 1 && !GameManager::getInstance()->getSW(tutorialSwitch(1)) ? 1 : 0;
}

bool isStateCommand(const std::string& command) {
    return std::any_of(std::begin(STATE_COMMANDS), std::end(STATE_COMMANDS),
                       [&command](const StateCommand& entry) { return command == entry.name; });
}

bool runStateCommand(const OrvaneNovel::EventData& event, StoryOutcome& outcome) {
    for (const StateCommand& entry : STATE_COMMANDS) {
        if (event.getCommand() == entry.name) return entry.run(event, outcome);
    }
    // No row matched, so the outcome is left exactly as the caller passed it.
    return false;
}

void splitProgram(const std::string& program, std::string& name, std::vector<std::string>& params) {
    std::vector<std::string> fields = Converter::split(program, ',');
    // The name is taken as written; only the parameters are trimmed.
    name = fields.size() >= 2 ? fields.front() : program;
    // The caller's vector may hold older values. Field 0 is the name, so the loop starts at 1:
    // "name, a , b" gives "a" and "b".
    params.clear();
    for (std::size_t i = 1; i < fields.size(); ++i) params.push_back(Converter::trim(fields[i], TRIM_CHARS));
}

int programValue(const std::string& program) {
    std::string name;
    std::vector<std::string> params;
    splitProgram(program, name, params);
    // The name must equal a row's exactly. As it is not trimmed, " item_count" with a leading
    // blank finds no row and gives 0.
    for (const Program& entry : PROGRAMS) {
        if (name == entry.name) return entry.value(params);
    }
    return 0;
}

}  // namespace EscapeRules
