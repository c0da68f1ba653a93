// The switch and counter commands of the story.
#include "game/story/StateCommands.h"

#include <algorithm>
#include <iterator>

#include "game/core/Converter.h"
#include "game/core/GameManager.h"
#include "game/core/MathHelper.h"

namespace StateCommands {

namespace {

// Carries out the story's switch and counter commands on the state held by GameManager. Arguments
// arrive as text in the event, are converted here and go straight to that shared state; nothing is
// kept between calls. The two tests only answer whether their condition holds. The settings are
// found by name in one table, which both the lookup and the run use, so a new entry there is
// recognised and carried out alike.
const char* const TRIM_CHARS = " \t\v\r\n";

void swSet(const OrvaneNovel::EventData& event) {
    GameManager::getInstance()->setSW(Converter::toInt(event.getArgs(1)), Converter::stringToBool(event.getArgs(2)));
}

void vertsSet(const OrvaneNovel::EventData& event) {
    GameManager::getInstance()->setVerts(event.getArgs(1), Converter::toInt(event.getArgs(2)));
}

void vertsPlus(const OrvaneNovel::EventData& event) {
    // Reads, adds and writes back under one key: a counter at 3 with the argument "2" ends at 5.
    GameManager* game = GameManager::getInstance();
    const std::string key = event.getArgs(1);
    game->setVerts(key, game->getVerts(key) + Converter::toInt(event.getArgs(2)));
}

struct Setting {
    const char* name;
    void (*run)(const OrvaneNovel::EventData& event);
};

const Setting SETTINGS[] = {
    {"sw_set", &swSet},
    {"verts_set", &vertsSet},
    {"verts_plus", &vertsPlus},
};

}  // namespace

bool switchTestHolds(const OrvaneNovel::EventData& event) {
    const bool on = GameManager::getInstance()->getSW(Converter::toInt(event.getArgs(1)));
    // The operator is compared exactly, so blanks around it must go first; otherwise " == " would
    // match no branch and the test would hold whatever the switch says.
    const std::string op = Converter::trim(event.getArgs(2), TRIM_CHARS);
    const bool wanted = Converter::stringToBool(event.getArgs(3));
    // With the switch on and "false" wanted, "==" fails and "!=" holds.
    if (op == "=" || op == "==") return on == wanted;
    if (op == "!=") return on != wanted;
    return true;
}

bool counterTestHolds(const OrvaneNovel::EventData& event) {
    const int counter = GameManager::getInstance()->getVerts(event.getArgs(1));
    const std::string op = Converter::trim(event.getArgs(2), TRIM_CHARS);
    return MathHelper::isComparisonValue(counter, op, Converter::toInt(event.getArgs(3)));
}

bool isSetting(const std::string& command) {
    return std::any_of(std::begin(SETTINGS), std::end(SETTINGS),
                       [&command](const Setting& entry) { return command == entry.name; });
}

bool runSetting(const OrvaneNovel::EventData& event) {
    for (const Setting& entry : SETTINGS) {
        // The first matching name wins and ends the search, so names in the table must differ.
        if (event.getCommand() == entry.name) {
            entry.run(event);
            return true;
        }
    }
    return false;
}

}  // namespace StateCommands
