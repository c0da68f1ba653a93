// The escape puzzles' rules.
#include "game/escape/PuzzleRules.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <limits>

#include "game/core/Converter.h"
#include "game/core/GameManager.h"
#include "game/core/MathHelper.h"
#include "game/escape/DialData.h"
#include "game/escape/DialManager.h"
#include "game/escape/EscapeSettings.h"
#include "game/escape/ItemManager.h"
#include "game/save/SaveCommonData.h"
#include "game/save/SaveData.h"
#include "game/save/SaveManager.h"

namespace PuzzleRules {
namespace {

// Works out what a tap, key press or turn changes in a puzzle and whether that solves it, without
// keeping mutable state of its own. Progress lives in GameManager's counters and switches, in the
// ItemManager's inventories, or in strings and containers the caller passes in. Angles go through
// normalisedAngle before they are stored, so the solved checks can compare whole degrees exactly.
// Brick and exchange moves use changePlayerItem, which keeps the selection in step with what was
// lost.
const char* const TRIM_CHARS = " \t\v\r\n";

int counter(const std::string& key) { return GameManager::getInstance()->getVerts(key); }
void setCounter(const std::string& key, int value) { GameManager::getInstance()->setVerts(key, value); }
bool sw(int no) { return GameManager::getInstance()->getSW(no); }

// The handle-and-gear puzzle's parts: the event placed on the view and its counter.
struct HandlePart {
    const char* eventName;
    const char* counter;
};
const HandlePart HANDLE_PARTS[] = {
    {"右ハンドル", "211"}, {"左ハンドル", "212"}, {"文字盤1", "213"},
    {"文字盤2", "214"},    {"文字盤3", "215"},    {"文字盤4", "216"},
};
constexpr int GEAR_SWITCH = 225;  // the lower-left gear is connected to dial face 1
constexpr int HANDLE_STEP = 60;

// Adds `step` to a counter's angle, normalised.
void turnCounter(const char* key, int step) {
    setCounter(key, normalisedAngle(static_cast<float>(counter(key) + step)));
}

}  // namespace

// --- dial locks

std::string dialStart(const OrvaneEscape::DialData& dial) { return dial.getDefaultChar(); }

bool turnWheel(const OrvaneEscape::DialData& dial, std::string& state, std::size_t place) {
    if (place >= state.size()) return false;
    const int index = dial.getCharIndex(std::string(1, state[place]));
    if (index < 0) return false;
    // The index is passed on unwrapped even for the last character, so the return to the first one
    // has to come from getCharKey.
    const std::string next = dial.getCharKey(index + 1);
    if (next.empty()) return false;
    state[place] = next[0];
    return true;
}

void pressKey(std::string& state, const std::string& key) {
    // On an empty state substr(1) would throw, and an empty key would append a null character.
    if (state.empty() || key.empty()) return;
    // From "0000", pressing 7 gives "0007" and then 3 gives "0073".
    state = state.substr(1) + key[0];
}

bool dialOpens(const OrvaneEscape::DialData& dial, const std::string& state) {
    if (state != dial.getAnswer()) return false;
    return dial.getConditionSw() <= 0 || sw(dial.getConditionSw());
}

// Looks at the count alone, so the caller has to test dialOpens first: with a four-place answer
// the fourth press returns true even when the code is right.
bool keypadFailed(const OrvaneEscape::DialData& dial, int presses) {
    return presses >= static_cast<int>(dial.getAnswer().size());
}

bool answerCanBeFormed(const OrvaneEscape::DialData& dial, std::string& why) {
    const std::string& answer = dial.getAnswer();
    const std::string& start = dial.getDefaultChar();
    if (answer.empty()) {
        why = "it has no answer";
        return false;
    }
    // Neither a wheel nor a key changes the length of the state, so unequal lengths can never
    // match. The test also keeps start[i] in range in the loop below.
    if (start.size() != answer.size()) {
        why = "its default \"" + start + "\" has " + std::to_string(start.size()) + " places, its answer " +
              std::to_string(answer.size());
        return false;
    }
    const auto keys = dial.getButtonRectDic();
    for (std::size_t i = 0; i < answer.size(); ++i) {
        const std::string c(1, answer[i]);
        // Enough presses scroll the whole default out of a keypad, so just the answer's characters
        // need keys. A wheel starts from its default character, so both that one and the answer's
        // must be in the cycle.
        if (dial.getType() == OrvaneEscape::DialData::DIAL_KEYPAD) {
            if (!keys.count(c)) {
                why = "no key gives \"" + c + "\" of its answer";
                return false;
            }
        } else if (dial.getCharIndex(c) < 0 || dial.getCharIndex(std::string(1, start[i])) < 0) {
            why = "place " + std::to_string(i) + " cannot turn to \"" + c + "\": " +
                  (dial.getCharIndex(c) < 0 ? "it is not in the wheel's cycle" : "its default is not in the cycle");
            return false;
        }
    }
    return true;
}

// --- rotation puzzles

int normalisedAngle(float degrees) {
    const int angle = MathHelper::getDegreesAngle(static_cast<int>(degrees));
    // The remainder keeps the sign of its left operand, so -40 stays -40 after the first step;
    // adding 360 and reducing again gives 320. For 400 the result is 40.
    return ((angle % 360) + 360) % 360;
}

bool readTurningPicture(const std::string& modeArgument, TurningPicture& picture) {
    const std::vector<std::string> fields = Converter::split(modeArgument, ',');
    if (fields.empty() || fields.front() != "rotate") return false;
    // Clears values left from an earlier read, since trailing fields may be absent.
    // "rotate,30,mystery01,90" gives step 30, check "mystery01" and one argument, "90".
    picture = TurningPicture();
    if (fields.size() > 1) picture.step = static_cast<float>(Converter::toDouble(fields[1]));
    if (fields.size() > 2) picture.check = fields[2];
    if (fields.size() > 3) picture.args.assign(fields.begin() + 3, fields.end());
    return true;
}

// The target is compared as given, so it must lie in 0 to 359; a target of 360 would never match.
bool turningPictureAtTarget(float rotation, int target) { return normalisedAngle(rotation) == target; }

const char* handlePartCounter(const std::string& eventName) {
    for (const HandlePart& part : HANDLE_PARTS) {
        if (eventName == part.eventName) return part.counter;
    }
    return "";
}

// The two handles move separate sets of counters. Entries of turnedFaces and faceSteps belong
// together by position, so a face and its step must be added in the same order.
HandleTurn turnHandle(Handle handle) {
    HandleTurn turn;
    if (handle == Handle::RIGHT) {
        turnCounter("211", HANDLE_STEP);
        turnCounter("215", -70);
        turnCounter("216", 80);
        turn.turnedFaces = {"文字盤3", "文字盤4"};
        turn.faceSteps = {-70, 80};
    } else {
        turnCounter("212", HANDLE_STEP);
        turnCounter("214", 45);
        turn.turnedFaces = {"文字盤2"};
        turn.faceSteps = {45};
        // The switch is read at each turn, so turns made before the gear was connected do not move
        // face 1 afterwards.
        if (sw(GEAR_SWITCH)) {
            turnCounter("213", -54);
            turn.turnedFaces.push_back("文字盤1");
            turn.faceSteps.push_back(-54);
            turn.lowerLeftGear = true;
        }
    }
    return turn;
}

// The handles' own counters do not matter, just the faces. Starting from 0 with the gear
// connected, five left turns move face 1 by -270 to 90 and face 2 to 225; six right turns move
// face 3 by -420 to 300 and face 4 by 480 to 120, which solves it.
bool gearPuzzleSolved() {
    const int face1 = counter("213"), face2 = counter("214"), face3 = counter("215"), face4 = counter("216");
    return (face1 == 90 || face1 == 270) && (face2 == 45 || face2 == 225) && (face3 == 120 || face3 == 300) &&
           face4 == 120;
}

void setDartRing(float rotation, int target, int switchNo, const std::string& key) {
    const int angle = normalisedAngle(rotation);
    setCounter(key, angle);
    // Turning a ring off its target clears the switch again, so dartsSolved needs all four rings
    // on target at the same time.
    GameManager::getInstance()->setSW(switchNo, angle == target);
}

bool dartsSolved() {
    for (int no : DART_RING_SWITCHES) {
        if (!sw(no)) return false;
    }
    return true;
}

bool dartRingCanReach(int from, int target) {
    // Ten steps of 36 make a full circle, so trying one direction covers the other: one step back
    // from 0 is 324, reached at i = 9. A target of 90 cannot be reached from 0.
    const int steps = 360 / static_cast<int>(DART_RING_STEP);
    for (int i = 0; i < steps; ++i) {
        if (normalisedAngle(static_cast<float>(from) + DART_RING_STEP * static_cast<float>(i)) == target) return true;
    }
    return false;
}

// --- the piano

bool registerPianoKey(std::vector<int>& played, int key) {
    if (!sw(PIANO_SWITCH)) return false;
    // Keeps the newest six keys, so that the one added next makes seven.
    if (played.size() >= PIANO_TUNE_LENGTH) played.erase(played.begin(), played.end() - (PIANO_TUNE_LENGTH - 1));
    played.push_back(key);
    // The length has to be tested first: std::equal walks just the keys played, so a right first
    // note alone would otherwise pass.
    return played.size() == PIANO_TUNE_LENGTH &&
           std::equal(played.begin(), played.end(), std::begin(EscapeSettings::MYSTERY3_ANSWER));
}

bool pianoTakesTheTune() {
    if (!sw(PIANO_SWITCH)) return false;
    return std::all_of(std::begin(EscapeSettings::MYSTERY3_ANSWER), std::end(EscapeSettings::MYSTERY3_ANSWER),
                       [](int key) { return key >= 0 && key < PIANO_KEYS; });
}

// --- the bricks

BrickTap tapBrickSlot(int slot, const std::string& key, bool& cleared) {
    cleared = false;
    GameManager* game = GameManager::getInstance();
    ItemManager* items = ItemManager::getInstance();
    // The counter holds the number of the slot the brick is in, or 0 while the wall is empty.
    const int held = counter(key);
    const bool brickSelected = game->getSelectedItemNo() == BRICK_ITEM;
    if (held != 0) {
        if (slot != held) return brickSelected ? BrickTap::NOTHING : BrickTap::TAKE_IT_OUT;
        setCounter(key, 0);
        items->changePlayerItem(BRICK_ITEM, -1, 1);
        // Selecting the brick again lets the next tap on a slot put it straight back.
        game->setSelectedItemNo(BRICK_ITEM);
        return BrickTap::TAKE_BACK;
    }
    if (!brickSelected) return BrickTap::NOT_HOLDING_IT;
    setCounter(key, slot);
    // Losing the item also drops its selection, so a following tap on another slot normally
    // answers TAKE_IT_OUT.
    items->changePlayerItem(BRICK_ITEM, -1, -1);
    cleared = slot == BRICK_CLEAR_SLOT;
    return BrickTap::PUT;
}

// --- the button lock

bool buttonLockOpens(const std::map<int, bool>& states) {
    for (int i = 0; i < LOCK_BUTTONS; ++i) {
        const auto state = states.find(i);
        const bool on = state != states.end() && state->second;
        // Buttons that should be off count too: one extra button on keeps the lock shut.
        if (on != EscapeSettings::EX_BUTTON_ANSWER[i]) return false;
    }
    return true;
}

// --- hints

bool countHint() {
    GameManager* game = GameManager::getInstance();
    SaveManager* saves = SaveManager::getInstance();
    SaveData* slot = saves->getSaveData();
    if (!slot) return false;
    const OrvaneNovel::ChapterData* chapter = game->getChapterData();
    if (chapter) {
        if (const SaveCommonData* common = saves->getSaveCommonData()) {
            const auto& states = common->getChapterUnlockedList();
            // The unlocked list is searched by the chapter record's game number, while the hint
            // table below is indexed by the current chapter number.
            const auto state = states.find(chapter->getGameNo());
            if (state != states.end() && state->second > 8) return false;  // the escape part is completed
        }
    }
    int& count = slot->getHintCntList()[game->getChapterNo()];
    // Stops at the largest int, because incrementing past it is undefined behaviour.
    if (count < std::numeric_limits<int>::max()) ++count;
    return true;
}

// --- the exchange

int firstHeldItem(const std::string& list, int group) {
    if (list.empty()) return 0;
    ItemManager* items = ItemManager::getInstance();
    for (const std::string& field : Converter::split(list, ',')) {
        const std::string number = Converter::trim(field, TRIM_CHARS);
        const int no = std::atoi(number.c_str());
        // atoi gives 0 for text that is not a number, so such fields are passed over along with
        // zero and negative numbers.
        if (no > 0 && items->hasPlayerItem(no, group)) return no;
    }
    return 0;
}

void splitExchangeLists(const std::string& argument, std::string& listA, std::string& listB) {
    const std::size_t colon = argument.find(':');
    // Without a colon the length is npos and list A takes the whole argument. Only the first colon
    // splits: "12,15:30" gives "12,15" and "30".
    listA = argument.substr(0, colon);
    listB = colon == std::string::npos ? std::string() : argument.substr(colon + 1);
}

// Each side must hold the item it gives up: losing an item that is not held does nothing, yet the
// matching gain still happens.
void exchangeItems(int group, int given, int received) {
    ItemManager* items = ItemManager::getInstance();
    items->changePlayerItem(received, -1, 1);
    items->changePlayerItem(given, -1, -1);
    items->changePlayerItem(given, group, 1);
    items->changePlayerItem(received, group, -1);
}

int exchangeListedGroup(int mode) { return mode == 1 ? -1 : mode; }

// With item 12 requested and 30 chosen, mode 1 sends 30 to group 1 and brings 12 back, while mode
// 3 sends 12 to group 3 and brings 30 back.
ExchangeSwap exchangeSwap(int mode, int item, int chosen) {
    ExchangeSwap swap;
    swap.chosen = chosen;
    if (mode == 1) {
        swap.group = 1;  // the chosen own item goes to group 1, the requested one comes back
        swap.given = chosen;
        swap.received = item;
    } else {
        swap.group = mode;  // the requested item goes to that group, the chosen one comes back
        swap.given = item;
        swap.received = chosen;
    }
    return swap;
}

ExchangeSwap exchangeToHeroSwap(int heroItem, int itemA, int itemB, int chosen) {
    ExchangeSwap swap;
    swap.group = 1;
    // With hero item 40, item A 41 and item B 42, choosing 40 gives 41 away and choosing 50 gives
    // 42.
    swap.given = chosen == heroItem ? itemA : itemB;
    swap.received = chosen;
    swap.chosen = chosen;
    return swap;
}

// --- the countdown

std::string countdownDigits(int value) {
    char text[16];
    // 5 becomes "05", 123 stays "123" and -3 becomes "00".
    std::snprintf(text, sizeof text, "%02d", value < 0 ? 0 : value);
    return text;
}

// --- clearing

std::string clearEventOf(const std::string& function) {
    struct PuzzleClear {
        const char* function;
        const char* clearEvent;
    };
    static const PuzzleClear CLEARS[] = {
        {"stage3_piano", EscapeSettings::MYSTERY3_CLEAR_EVENT},
        {"stage4_darts", EscapeSettings::MYSTERY4_CLEAR_EVENT},
        {"stage5_stone", EscapeSettings::MYSTERY5_CLEAR_EVENT},
        {"stage7_lock", EscapeSettings::MYSTERY7_CLEAR_EVENT},
    };
    for (const PuzzleClear& puzzle : CLEARS) {
        if (function == puzzle.function) return puzzle.clearEvent;
    }
    // Reached after the exact names above have failed. The whole function name serves as the
    // dial's key, and a name without a matching dial ends at the empty string.
    if (function.find("dial") != std::string::npos) {
        if (const OrvaneEscape::DialData* dial = DialManager::getInstance()->getDialObject(function))
            return dial->getAnswerEvent();
    }
    return std::string();
}

}  // namespace PuzzleRules
