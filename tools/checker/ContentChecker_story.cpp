// Story event lists: commands, their arguments, labels, choices and inline commands.
#include "tools/checker/ContentChecker.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/files/FileUtils.h"
#include "game/core/Converter.h"
#include "game/core/GameManager.h"
#include "game/escape/GameScene.h"
#include "game/escape/ItemManager.h"
#include "game/story/ScriptManager.h"
#include "tools/checker/ArgumentFormat.h"

namespace checker {

namespace {

// Half the phone stage (640 × 1136): how far from its centre a picture's centre may stand.
constexpr double PICTURE_REACH_X = 320.0;
// The limits are inclusive, because checkArgument tests with a strict greater-than: a y of 568 or
// -568 passes, 568.5 is reported.
constexpr double PICTURE_REACH_Y = 568.0;

// The characters stripped from both ends of comma-separated pieces before they are tested, so that
// "3, 1" reads as 3 and 1. PROGRAM names and label names are compared without this trimming.
const char* const BLANKS = " \t\v\r\n";
// The programs "if_program" can compute; any other name computes 0.
const char* const PROGRAMS[] = {"stage2_check", "stage3_phone1", "stage4_darts_check", "item_count", "stage7_desk"};

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

std::string argName(int argNo) { return "argument " + std::to_string(argNo); }

// The format must consume exactly three ints, since nothing else is passed to snprintf. A result
// longer than 127 characters would be cut off. With "characters/char%02d/char%02d_%02d.csb" and 3,
// 3, 1 it gives "characters/char03/char03_01.csb".
std::string numbered(const char* format, int a, int b, int c) {
    char text[128];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

}  // namespace

namespace {

// The story scene's layouts that a command shows.
const struct {
    // A command may fill several rows, one per layout (evidence_button has five), so a lookup has
    // to scan the whole table and not stop at the first match.
    const char* command;
    const char* layout;
} STORY_SCENE_LAYOUTS[] = {
    {"evidence_button", "layers/EvidenceViewNode.csb"}, {"evidence_button", "layers/ItemNode.csb"},
    {"evidence_button", "layers/ViewTextLayer.csb"},    {"evidence_button", "layers/NovelDetailViewLayer.csb"},
    {"evidence_button", "layers/RuleViewLayer.csb"},    {"argument_start", "layers/ArgumentLayer.csb"},
    {"argument_start", "layers/ArgumentStartLayer.csb"}, {"argument_start", "layers/ArgumentSubmitLayer.csb"},
    {"argument_start", "layers/ItemNode.csb"},          {"criminal_show", "layers/CriminalLayer.csb"},
    {"life_check", "layers/GameOverLayer.csb"},         {"argument_show", "layers/GameOverLayer.csb"},
    {"tutorial", "layers/NovelTutorialLayer.csb"},      {"frame_view", "layers/NovelDetailViewLayer.csb"},
    {"frame_open", "layers/NovelDetailViewLayer.csb"},
};

}  // namespace

// Works in two passes over the list. The first collects the labels, the second checks each command
// and its arguments against them; a single pass would report every jump to a label further down.
// The debates are checked last, because they relate several events to each other.
void ContentChecker::checkEventList(const ListPlace& place, const OrvaneNovel::SceneData::EventList& events) {
    // Labels as the player collects them: the later of two events with one name wins.
    std::map<std::string, int> labels;
    // Labels are stored by event index. With one name at events 2, 5 and 9, the report at 5 names
    // event 2 and the report at 9 names event 5, because each duplicate overwrites the entry of
    // the one before.
    for (int i = 0; i < static_cast<int>(events.size()); ++i) {
        const OrvaneNovel::EventData& event = *events[static_cast<std::size_t>(i)];
        if (event.getCommand() != "label") continue;
        const std::string name = event.getArgs(1);
        auto found = labels.find(name);
        if (found != labels.end()) {
            _out->error(place.file, eventPlace(place.list, i, "label"),
                        "label " + quoted(name) + " is also event " + std::to_string(found->second) +
                            "; every jump goes to this later one");
        }
        labels[name] = i;
    }

    for (int i = 0; i < static_cast<int>(events.size()); ++i) {
        const OrvaneNovel::EventData& event = *events[static_cast<std::size_t>(i)];
        const std::string& command = event.getCommand();
        const std::string where = eventPlace(place.list, i, command);
        // An event without a command stops here, since the rule lookup below has nothing to look
        // up. Its arguments are not examined.
        if (command.empty()) {
            _out->error(place.file, where, "the event has no command; nobody runs it");
            continue;
        }
        // The story player's rule goes before the host's, so a command that both have is checked
        // by the player's rule. addShape looks rules up in the same order; change the two
        // together, or the shapes will mask other arguments than the ones checked here.
        const CommandRule* rule = findCommand(command, HOST_PLAYER);
        if (!rule) rule = findCommand(command, place.host);
        if (!rule) {
            // This lookup serves the wording of the report alone. The command fails in either
            // case, but a command that belongs to the other host is told apart from a misspelt
            // one.
            const CommandRule* elsewhere = findCommandAnywhere(command);
            if (elsewhere) {
                // A rule's hosts are bit flags. The player was already ruled out above, so what is
                // left is the novel scene if its bit is set, and the game scene otherwise.
                const Host other = (elsewhere->hosts & HOST_NOVEL_SCENE) ? HOST_NOVEL_SCENE : HOST_GAME_SCENE;
                _out->error(place.file, where,
                            quoted(command) + " runs only in " + hostName(other) + "; nobody runs it in " +
                                hostName(place.host));
            } else {
                _out->error(place.file, where,
                            "unknown command " + quoted(command) + ": neither the story player nor " +
                                hostName(place.host) + " handle it");
            }
            continue;
        }
        // Having a rule is not enough in the escape: the scene itself is asked whether it runs the
        // command. Commands the story player has a rule for skip this question.
        if (place.host == HOST_GAME_SCENE && !findCommand(command, HOST_PLAYER) &&
            !GameScene::isGameNovelCommand(command)) {
            // Written for a screen of the escape that this build does not have (exchanges, the
            // memo's camera): the game reports it and skips it.
            _out->error(place.file, where, quoted(command) + " is not run by the escape scene of this build; it is skipped");
            continue;
        }
        // Reached by commands that something really runs. Unknown, misplaced and skipped ones have
        // left the loop body by now, so they do not count as used.
        _usedCommands.insert(command);
        // With anyCount there is no per-argument rule to test against. This also leaves before the
        // layout bookkeeping at the end of the loop body, so a command given such a rule does not
        // register layouts there.
        if (rule->anyCount) continue;
        // Arguments are numbered from 1, so the first one beyond the rule is size + 1: a rule of
        // two arguments and an event with four looks at 3 and 4. Empty surplus arguments pass
        // silently.
        for (int n = static_cast<int>(rule->args.size()) + 1; n <= event.getArgCount(); ++n) {
            if (!event.getArgs(n).empty()) _out->warning(place.file, where, argName(n) + " is not read");
        }
        // Counts the arguments that split into three parts, the same test by which checkChoice
        // accepts one. A malformed choice is therefore reported by checkChoice and also does not
        // count towards a usable menu.
        int choices = 0;
        for (int n = 1; n <= static_cast<int>(rule->args.size()); ++n) {
            const ArgRule& arg = rule->args[static_cast<std::size_t>(n - 1)];
            // The loop runs over the rule's arguments, not the event's, so getArgs is also asked
            // for numbers past getArgCount. The test below relies on those coming back empty.
            const std::string value = event.getArgs(n);
            // Everything past this test may assume a non-empty value, checkChoice and
            // checkArgument included. An empty optional argument is accepted without a word.
            if (value.empty()) {
                if (arg.required) _out->error(place.file, where, argName(n) + " is missing");
                continue;
            }
            if (arg.kind == ArgKind::CHOICE) {
                // The count comes before checkChoice because that method returns nothing; a choice
                // with a wrong label or number still counts as a line of the menu.
                if (Converter::split(value, ':').size() == 3) ++choices;
                checkChoice(place, where, n, value, labels);
                continue;
            }
            // Text and name arguments come back from this call untested. They are handled just
            // below, where the text left after removing inline commands is at hand.
            checkArgument(place, where, n, value, arg, labels);
            // The argument of "analytics" skips the inline and letter checks. Of the other texts,
            // those of "talk" are passed on as messages, which adds the letter count, line width
            // and cursor checks to the test for missing letters.
            if (arg.kind == ArgKind::TEXT && command != "analytics") {
                // The order matters: checkInline returns the text without its commands, and it is
                // this remainder that is measured. Given the raw value, checkShownText would count
                // the letters of "[se name=...]" as part of the line.
                const std::string shown = checkInline(place.file, where, value, false);
                checkShownText(place.file, where + ", " + argName(n), shown, command == "talk");
            } else if (arg.kind == ArgKind::NAME) {
                const std::string shown = checkInline(place.file, where, value, false);
                checkShownText(place.file, where + ", " + argName(n), shown, false);
            }
        }
        // Covers both a select without choices and one whose choices are all malformed; in the
        // second case this comes on top of checkChoice's own reports.
        if (command == "select" && choices == 0) {
            _out->error(place.file, where, "no argument is a choice (text:label:number): the menu would be empty");
        }
        if (command == "end" && event.getArgs(1) == "0") {
            _out->error(
                place.file, where,
                "argument 1 \"0\" leads to no scene; use \"1\" (escape), \"2\" (story) or another value (title)");
        }
        // These two layouts are registered for either host, unlike the ones in
        // STORY_SCENE_LAYOUTS, which count when the list belongs to the novel scene.
        if (command == "ending") _usedLayouts.insert("layers/EndingLayer.csb");
        if (command == "evidence_get") _usedLayouts.insert("layers/EvidenceGetLayer.csb");
        if (place.host == HOST_NOVEL_SCENE) {
            // There is no break after a match, since one command can show several layouts.
            for (const auto& use : STORY_SCENE_LAYOUTS) {
                if (command == use.command) _usedLayouts.insert(use.layout);
            }
        }
    }
    // Runs once per list, after the loop, because a debate's parts are spread over several events.
    if (place.host == HOST_NOVEL_SCENE) checkDebates(place, events);
}

// Each debate's answer must be reachable: its right statement registered after it starts, its
// right item among those offered, and each culprit selection's number one of the four.
void ContentChecker::checkDebates(const ListPlace& place, const OrvaneNovel::SceneData::EventList& events) {
    const int count = static_cast<int>(events.size());
    for (int i = 0; i < count; ++i) {
        const OrvaneNovel::EventData& event = *events[static_cast<std::size_t>(i)];
        const std::string where = eventPlace(place.list, i, event.getCommand());
        if (event.getCommand() == "criminal_show") {
            // Kept as text until isInteger has accepted it. An empty argument passes here, "abc"
            // stops at the integer test, and 0 and 5 fail the range.
            const std::string no = event.getArgs(1);
            if (!no.empty() && (!isInteger(no) || Converter::toInt(no) < 1 || Converter::toInt(no) > 4)) {
                _out->error(place.file, where, "argument 1 " + quoted(no) + " is not one of the four characters (1-4)");
            }
            continue;
        }
        if (event.getCommand() != "argument_start") continue;
        const std::string label = event.getArgs(2);
        bool registered = false;
        // The search begins after the argument_start itself, so a statement registered earlier in
        // the list does not satisfy it. It goes on to the end of the list and stops at the first
        // match. Labels are compared exactly, without trimming.
        for (int j = i + 1; j < count && !registered; ++j) {
            const OrvaneNovel::EventData& later = *events[static_cast<std::size_t>(j)];
            registered = later.getCommand() == "argument_label" && later.getArgs(1) == label;
        }
        if (!registered) {
            _out->error(place.file, where,
                        "the right statement " + quoted(label) +
                            " is registered by no argument_label after it; no drop can be right");
        }
        // Both sides of the item comparison are trimmed: with "3, 7, 12" offered, the right item
        // "7" matches the piece " 7". They are compared as text, so "07" would not match "7".
        const std::string item = Converter::trim(event.getArgs(3), BLANKS);
        // A debate without a right item has nothing to look for among the evidence.
        if (item.empty()) continue;
        bool offered = false;
        for (const std::string& piece : Converter::split(event.getArgs(1), ',')) {
            offered = offered || Converter::trim(piece, BLANKS) == item;
        }
        if (!offered) {
            _out->error(place.file, where, "the right item " + quoted(item) + " is not among the evidence offered");
        }
    }
}

// Takes a choice apart into the text shown, the label it jumps to and its number, as in
// "Yes:go_yes:1". Once the split succeeds, the three parts are checked independently, so one
// choice can produce several reports.
void ContentChecker::checkChoice(const ListPlace& place, const std::string& where, int argNo, const std::string& value,
                                 const std::map<std::string, int>& labels) {
    const std::vector<std::string> parts = Converter::split(value, ':');
    // A colon inside the text itself gives four parts and is reported here as well. The parts are
    // indexed without further tests below, so this return must stay ahead of them.
    if (parts.size() != 3) {
        _out->error(place.file, where,
                    argName(argNo) + " does not split into text:label:number (" + std::to_string(parts.size()) +
                        " parts); the choice is left out");
        return;
    }
    // The map comes from checkEventList and holds the labels of this one list, so a label that
    // exists in another list does not help.
    if (labels.count(parts[1]) == 0) {
        _out->error(
            place.file, where,
            argName(argNo) + " jumps to label " + quoted(parts[1]) + ", which this list lacks; the story halts");
    }
    if (!isInteger(parts[2]))
        _out->error(place.file, where, argName(argNo) + ": choice number " + quoted(parts[2]) + " is not an integer");
    // The first part is what the player reads, so it alone is stripped of inline commands and
    // checked for letters; label and number stay out of it.
    const std::string shown = checkInline(place.file, where, parts[0], false);
    checkShownText(place.file, where + ", " + argName(argNo), shown, false);
}

// Tests one non-empty value against the kind its rule names. Whatever is wrong is reported and the
// checks go on; nothing is returned to the caller. The switch has no default, so a new kind
// without a case falls through to the end unchecked.
void ContentChecker::checkArgument(const ListPlace& place, const std::string& where, int argNo,
                                   const std::string& value, const ArgRule& rule,
                                   const std::map<std::string, int>& labels) {
    GameManager* game = GameManager::getInstance();
    const std::string& file = place.file;
    const std::string arg = argName(argNo);
    // Returns void, so "return bad(...)" reports and leaves in one statement. Plain "bad(...)" is
    // used where further tests on the same value should still run.
    auto bad = [&](const std::string& what) { _out->error(file, where, arg + " " + quoted(value) + " " + what); };
    // Split once for the kinds made of comma-separated fields; kinds with a single value ignore
    // it.
    const std::vector<std::string> fields = Converter::split(value, ',');
    // An index past the last field yields an empty string and not an invalid access, so a case can
    // ask for optional fields without checking the count first.
    auto field = [&](std::size_t i) { return i < fields.size() ? Converter::trim(fields[i], BLANKS) : std::string(); };

    switch (rule.kind) {
        // Nothing to test here: checkEventList runs the text, name and choice checks itself, and
        // ANY accepts whatever is written.
        case ArgKind::ANY:
        case ArgKind::TEXT:
        case ArgKind::NAME:
        case ArgKind::CHOICE:
        case ArgKind::LABEL_NAME:
            return;
        case ArgKind::SCRIPT:
            // The returned text is dropped because a script is not shown to the player; what
            // matters are the reports made while parsing it with the script set of commands.
            checkInline(file, where, value, true);
            return;
        case ArgKind::INT:
            if (!isInteger(value)) bad("is not an integer");
            return;
        case ArgKind::REAL:
            if (!isReal(value)) bad("is not a number");
            return;
        case ArgKind::BOOL:
            if (!isBool(value)) bad("is not true, false, 1 or 0; it reads as the default");
            return;
        case ArgKind::COLOR:
            if (!isColor(value)) bad("is not a colour 0xAARRGGBB; it reads as opaque black");
            return;
        case ArgKind::LABEL:
            if (labels.count(value) == 0) {
                // An empty list name is worded as "this scene". addShape treats it alike and
                // leaves the list out of the event's place.
                _out->error(file, where,
                            "label " + quoted(value) + " is not in " +
                                (place.list.empty() ? "this scene" : "this event list") + "; the story halts here");
            }
            return;
        case ArgKind::SCENE:
            // The integer test must come first, because the path below is built from the converted
            // number. The VIEW and ITEM cases keep the same order.
            if (!isInteger(value)) return bad("is not a scene number");
            if (!exists(game->getFilePathScene(Converter::toInt(value)))) {
                bad("names a scene that has no file (" + game->getFilePathScene(Converter::toInt(value)) + ")");
            }
            return;
        case ArgKind::VIEW:
            if (!isInteger(value)) return bad("is not a view number");
            if (!exists(game->getFilePathEscapeView(Converter::toInt(value)))) {
                bad("names a view that has no file (" + game->getFilePathEscapeView(Converter::toInt(value)) + ")");
            }
            return;
        case ArgKind::ITEM:
            if (!isInteger(value)) return bad("is not an item number");
            if (!ItemManager::getInstance()->getItemObject(Converter::toInt(value)))
                bad("is not an item of data/items.json");
            return;
        case ArgKind::ITEM_LIST:
        case ArgKind::EXCHANGE_LISTS: {
            std::string lists = value;
            // Turns the separator into a comma so that one loop can check both lists: "1,2:5"
            // becomes "1,2,5". The colon has to be looked for before that, since it is gone
            // afterwards.
            if (rule.kind == ArgKind::EXCHANGE_LISTS) {
                if (value.find(':') == std::string::npos) return bad("needs two item lists separated by \":\"");
                lists = Converter::replaceAll(value, ":", ",");
            }
            for (const std::string& piece : Converter::split(lists, ',')) {
                const std::string no = Converter::trim(piece, BLANKS);
                // Blank pieces are passed over, so a trailing comma is not an error. The loop does
                // not stop at a bad number, and each one gets its own report.
                if (no.empty()) continue;
                if (!isInteger(no) || !ItemManager::getInstance()->getItemObject(Converter::toInt(no))) {
                    bad("holds " + quoted(no) + ", which is not an item");
                }
            }
            return;
        }
        case ArgKind::CHARACTER:
            // The integer test short-circuits, so getCharacter is not asked for a number made from
            // arbitrary text.
            if (!isInteger(value) || !game->getCharacter(Converter::toInt(value))) bad("is not a character number");
            return;
        case ArgKind::VOICE:
            // A lone "-" is accepted as a voice without looking for a sound file.
            if (value != "-") checkSound(file, where, value, false);
            return;
        case ArgKind::SOUND:
            checkSound(file, where, value, false);
            return;
        case ArgKind::MUSIC:
            checkSound(file, where, value, true);
            return;
        case ArgKind::BACKGROUND:
            checkPicture(file, where, game->getFilePathNovelBg(value), "background");
            return;
        case ArgKind::PICTURE: {
            const std::string prefix = "../bg/";
            std::string path = "pictures/" + value;
            // In Japanese the value is appended as written, so "../bg/a.png" gives
            // "pictures/../bg/a.png". For other languages the prefix is cut off and the rest goes
            // through the background lookup, so that "a.png" is searched where that language keeps
            // its backgrounds.
            if (!isJapanese()) {
                path = value.compare(0, prefix.size(), prefix) == 0
                           ? game->getFilePathNovelBg(value.substr(prefix.size()))
                           : game->getFilePathNovelPictures(value);
            }
            checkPicture(file, where, path, "picture");
            return;
        }
        case ArgKind::EVENT_PICTURE:
            checkPicture(file, where, game->getFilePathNovelEvents(value), "picture");
            return;
        case ArgKind::PARTICLE:
            checkFound(file, where, "images/effects/" + value, "particle file");
            return;
        case ArgKind::LAYER_ANIMATION:
            // Registered before the existence test, so a layout counts as used even when its file
            // is not found. The emotion and character layouts are handled in the same way.
            _usedLayouts.insert("layers/" + value + ".csb");
            if (!exists("layers/" + value + ".csb")) bad("names a layout that is not found (layers/" + value + ".csb)");
            return;
        case ArgKind::EMOTION: {
            const std::string layout = "characters/emotion/emo_" + value + ".csb";
            _usedLayouts.insert(layout);
            if (!exists(layout)) bad("names an emotion whose layout is not found (" + layout + ")");
            return;
        }
        case ArgKind::PARTICLE_LAYER:
            if (!isInteger(value) || Converter::toInt(value) < 0 || Converter::toInt(value) > 3) {
                bad("is not a particle layer 0 to 3");
            }
            return;
        case ArgKind::OPERATOR:
            if (!isOperator(value)) bad("is not a comparison (=, ==, >, <, >=, <=, != or %n); the test never holds");
            return;
        case ArgKind::POINT:
        case ArgKind::DIALOG_SIZE:
            if (!isRealList(value, 1, 2)) bad("is not x or x,y");
            return;
        case ArgKind::POINT_XY:
            if (!isRealList(value, 2, 2)) bad("is not x,y");
            return;
        case ArgKind::PICTURE_PLACE: {
            // Accepts one to three numbers. The scale, when given, has to be a number but its size
            // is not limited.
            if (!isRealList(value, 1, 3)) return bad("is not x,y,scale");
            // x and y count from the stage's centre: a picture placed by its screen corner
            // ("320,640") lands off the stage and the player never sees it.
            const double x = std::atof(field(0).c_str());
            // With the value "100" there is no second field, so field(1) is empty and atof gives
            // 0: a missing y counts as the vertical centre and passes.
            const double y = std::atof(field(1).c_str());
            if (std::fabs(x) > PICTURE_REACH_X || std::fabs(y) > PICTURE_REACH_Y) {
                bad("puts the picture's centre off the stage: x and y count from its centre (at most 320 and 568 "
                    "away)");
            }
            return;
        }
        case ArgKind::STAGE_SPOT:
            // The shape is tested before the range, so toInt in the second branch works on a
            // proven integer. "1,true" passes, "1,maybe" fails here, and "3" fails on the range.
            if (fields.size() > 2 || !isInteger(field(0)) || (fields.size() == 2 && !isBool(field(1)))) {
                bad("is not a stage position, optionally followed by \",true\" (flipped)");
            } else if (Converter::toInt(field(0)) < 0 || Converter::toInt(field(0)) > 2) {
                bad("is not a stage position (0 centre, 1 right, 2 left)");
            }
            return;
        case ArgKind::CHARACTER_FACE: {
            if (fields.size() > 2 || !isInteger(field(0)) || (fields.size() == 2 && !isInteger(field(1)))) {
                return bad("is not a character number, optionally followed by \",face\"");
            }
            const int character = Converter::toInt(field(0));
            // A missing face means 1: "3" needs "characters/char03/char03_01.csb", while "3,2"
            // needs "characters/char03/char03_02.csb".
            const int face = fields.size() == 2 ? Converter::toInt(field(1)) : 1;
            // Does not return, so an unknown character and its missing layout are reported
            // separately.
            if (!game->getCharacter(character)) bad("names no character of data/characters.json");
            const std::string layout = numbered("characters/char%02d/char%02d_%02d.csb", character, character, face);
            _usedLayouts.insert(layout);
            if (!exists(layout)) bad("needs the character layout " + layout + ", which is not found");
            return;
        }
        case ArgKind::CHARACTER_LOOK:
            // The first field is an optional bool, and everything after the first comma must be
            // one to three numbers: "true,10,20,1.5" hands "10,20,1.5" to isRealList. Without a
            // comma it is handed an empty string.
            if (fields.size() > 4 || (!field(0).empty() && !isBool(field(0))) ||
                !isRealList(value.find(',') == std::string::npos ? std::string() : value.substr(value.find(',') + 1), 1,
                            3)) {
                bad("is not loop,x,y,scale");
            }
            return;
        case ArgKind::POSITIONS:
            for (std::size_t i = 0; i < fields.size(); ++i) {
                if (!isInteger(field(i))) return bad("is not a list of stage positions");
            }
            return;
        case ArgKind::END_TARGET: {
            if (fields.size() > 3) return bad("is not chapter,part,key");
            for (std::size_t i = 0; i < fields.size(); ++i) {
                if (!field(i).empty() && !isInteger(field(i))) return bad("is not chapter,part,key (integers)");
            }
            // A blank chapter means chapter 1, which is then looked up like a written one. Part
            // and key are tested for being integers, not for existing.
            const int chapter = field(0).empty() ? 1 : Converter::toInt(field(0));
            if (!game->getChapterData(chapter))
                bad("names chapter " + std::to_string(chapter) + ", which data/settings.json lacks");
            return;
        }
        case ArgKind::PROGRAM: {
            // With a comma, the name is the part before the first one: "item_count,5" is looked up
            // as "item_count". It is not trimmed, so the name has to match an entry of PROGRAMS
            // letter for letter.
            const std::string name = fields.size() >= 2 ? fields[0] : value;
            bool known = false;
            for (const char* program : PROGRAMS) known = known || name == program;
            if (!known) bad("is not a program the escape scene knows; its value is always 0");
            return;
        }
        case ArgKind::OVERLAY_PLACE:
            // The numbers after the first comma are tested when a second field exists, so a lone
            // "true" is complete. CHARACTER_LOOK differs in this and runs the number test in
            // either case.
            if (fields.size() > 4 || (!field(0).empty() && !isBool(field(0))) ||
                (fields.size() > 1 && !isRealList(value.substr(value.find(',') + 1), 1, 3))) {
                bad("is not close,x,y,rotation");
            }
            return;
    }
}

// Reports faults in the bracketed commands of a text and returns what is left for the player to
// read. The caller passes script as true for script arguments and false for messages, names and
// choices; that decides which commands count as known.
std::string ContentChecker::checkInline(const std::string& file, const std::string& where, const std::string& text,
                                        bool script) {
    // Brackets first: the parser keeps an unclosed "[" and all after it as written.
    bool open = false;
    // Tracks a single level of brackets, as one command cannot hold another. A "]" without an
    // opening "[" is accepted as plain text.
    for (char c : text) {
        if (c == '[') {
            if (open) {
                _out->error(file, where, "an inline command opens inside another one: " + quoted(text));
                break;
            }
            open = true;
        } else if (c == ']') {
            open = false;
        }
    }
    if (open) _out->error(file, where, "unclosed \"[\": the rest of the text shows as written: " + quoted(text));

    ScriptManager* scripts = ScriptManager::getInstance();
    // Must come before the loop: getCommandIndex is read from the same shared ScriptManager and is
    // expected to describe this text, not one parsed earlier.
    std::string shown = scripts->setTextScript(text, true);
    for (const auto& entry : scripts->getCommandIndex()) {
        for (const auto& command : entry.second) {
            const std::string& name = command->getCommand();
            // Any of these names found in the index is reported, so the check relies on the parser
            // having already replaced the references whose character it knows.
            if (name == "c" || name == "cn" || name == "cf") {
                _out->error(file, where,
                            "name reference [" + name + " no=" + command->getOption("no", "") +
                                "] names no character of data/characters.json; the name vanishes");
            } else if (script ? !isScriptInlineCommand(name) : !isMessageInlineCommand(name)) {
                _out->error(file, where, "unknown inline command [" + name + "]; it does nothing");
            } else if (name == "se" && command->hasOption("name")) {
                checkSound(file, where, command->getOption("name", ""), false);
            }
            // Separate from the chain above, so a colour is tested on whatever command carries
            // one, known or not.
            if (command->hasOption("color") && !isColor(command->getOption("color", ""))) {
                _out->error(file, where,
                            "[" + name + "] colour " + quoted(command->getOption("color", "")) + " is not 0xAARRGGBB");
            }
        }
    }
    // Carriage returns are dropped, which leaves the line feed as the one line break.
    // checkShownText splits at it, and a "\r" left behind would be measured as part of the line.
    std::string plain;
    for (char c : shown) {
        if (c != '\r') plain += c;
    }
    return plain;
}

// Writes each event as one line of text with the translatable parts replaced by "…". useShape can
// then compare a translation with its original by plain string equality, and whatever still
// differs is more than wording.
void ContentChecker::addShape(Shape& shape, const std::string& list, const OrvaneNovel::SceneData::EventList& events,
                              Host host) const {
    for (int i = 0; i < static_cast<int>(events.size()); ++i) {
        const OrvaneNovel::EventData& event = *events[static_cast<std::size_t>(i)];
        const std::string& command = event.getCommand();
        const CommandRule* rule = findCommand(command, HOST_PLAYER);
        if (!rule) rule = findCommand(command, host);
        std::string value = command;
        for (int n = 1; n <= event.getArgCount(); ++n) {
            std::string arg = event.getArgs(n);
            // An argument beyond the rule, or of a command without a rule, falls back to ANY and
            // is compared as written, so a stray difference there shows up too.
            const ArgKind kind = rule && n <= static_cast<int>(rule->args.size())
                                     ? rule->args[static_cast<std::size_t>(n - 1)].kind
                                     : ArgKind::ANY;
            // Each masked argument still adds its own "…", so a translation with more or fewer
            // arguments differs from the original even though their contents are ignored.
            if (rule && rule->anyCount) arg = "…";
            if (isTranslatable(kind)) arg = "…";
            if (kind == ArgKind::CHOICE) {
                const std::vector<std::string> parts = Converter::split(arg, ':');
                // Of a choice only the text may differ: "Yes:go:1" becomes "…:go:1", so a
                // translated label or number is caught. A choice that does not split into three is
                // compared as it stands.
                arg = parts.size() == 3 ? "…:" + parts[1] + ":" + parts[2] : arg;
            }
            value += " " + quoted(arg);
        }
        // The place is built from the event's index, so an event inserted or dropped in a
        // translation shifts all that follow, and one such slip can show as many differences.
        shape.push_back({(list.empty() ? std::string() : list + ", ") + "event " + std::to_string(i), value});
    }
}

}  // namespace checker
