// The rules of the escape puzzles as plain functions over the game state, without nodes: what a
// wheel, a key, a handle, a dart ring, a piano key, a brick or a lock button changes, and when a
// puzzle is solved. The escape scene calls them and draws the outcome; the content checker calls
// them to tell whether a puzzle can be solved at all.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace OrvaneEscape {
class DialData;
}

namespace PuzzleRules {

// --- dial locks
// The state a lock shows when it is built: its default combination.
std::string dialStart(const OrvaneEscape::DialData& dial);
// A wheel tap at `place`: that character steps to the next of the cycle (after the last comes
// the first). False, and the state unchanged, when the place is outside the state or its
// character is not in the cycle (such a wheel does not turn).
bool turnWheel(const OrvaneEscape::DialData& dial, std::string& state, std::size_t place);
// A keypad press: the key's character is appended and the first one dropped, so the display
// scrolls left and keeps its length.
void pressKey(std::string& state, const std::string& key);
// The combination opens the lock: it is the answer, and the lock's condition switch (when above
// 0) is on. A right combination under an off switch opens nothing and gives no sign.
bool dialOpens(const OrvaneEscape::DialData& dial, const std::string& state);
// A keypad that has been pressed `presses` times without opening has failed once the presses
// reach its number of places: it plays the error and starts again from its default. (A right
// code entered while the condition switch is off fails too, so it can be entered again.)
bool keypadFailed(const OrvaneEscape::DialData& dial, int presses);
// Whether any sequence of taps or presses can form the answer from the default; false with the
// reason: a length that differs, a character outside the wheel cycle or without a key.
bool answerCanBeFormed(const OrvaneEscape::DialData& dial, std::string& why);

// --- rotation puzzles
// An angle in whole degrees from 0 to 359 (the fraction dropped).
int normalisedAngle(float degrees);

// The turning picture: an overlay picture in "rotate" mode, its rotation control's fields after
// the mode (the step, the check's name, the check's arguments), and the check "mystery01" with
// its arguments (the target angle, the picture shown behind at the target, the memo page the
// camera gives and the switch it sets).
struct TurningPicture {
    float step = 0;
    std::string check;
    std::vector<std::string> args;
};
// Argument 5 of "image_set_view" read: false when its mode is not "rotate".
bool readTurningPicture(const std::string& modeArgument, TurningPicture& picture);
// At its target: the rotation, normalised, is the target angle.
bool turningPictureAtTarget(float rotation, int target);

// The handle-and-gear puzzle, its state in counters "211" to "216" and switch 225.
enum class Handle { RIGHT, LEFT };
struct HandleTurn {
    std::vector<std::string> turnedFaces;  // the dial-face events that turn with it, in order
    std::vector<int> faceSteps;            // each face's step in degrees
    bool lowerLeftGear = false;            // the lower-left gear turns too (switch 225 on)
};
// One turn of a handle by +60: updates the counters and says what turns on screen.
HandleTurn turnHandle(Handle handle);
// Solved: faces 1 to 4 at 90 or 270, 45 or 225, 120 or 300, and 120.
bool gearPuzzleSolved();
// The counter that keeps the rotation of a part of the puzzle, by its event name; "" for none.
const char* handlePartCounter(const std::string& eventName);

// The dart board: four rings, their rotations in counters named by their events, each at its
// target when its switch (431 to 434) is on.
// After a ring turned to `rotation`: stores the normalised rotation in the counter and sets the
// switch to whether it equals the target.
void setDartRing(float rotation, int target, int switchNo, const std::string& counter);
bool dartsSolved();
// Whether a ring at `from` degrees reaches `target` in steps of DART_RING_STEP either way.
bool dartRingCanReach(int from, int target);
constexpr int DART_RING_SWITCHES[4] = {431, 432, 433, 434};
constexpr float DART_RING_STEP = 36.0f;

// --- the piano
constexpr int PIANO_SWITCH = 329;  // on: the piano takes the tune
constexpr std::size_t PIANO_TUNE_LENGTH = 7;
// A key played: with the piano taking the tune, the key joins the last keys played (at most
// seven, the oldest dropped). True when those seven are the tune.
bool registerPianoKey(std::vector<int>& played, int key);
// Whether playing the keys can register the tune now: the piano takes it (switch 329 on) and
// every note of the tune is one of its ten keys.
bool pianoTakesTheTune();
constexpr int PIANO_KEYS = 10;

// --- the bricks
constexpr int BRICK_ITEM = 83;
constexpr int BRICK_CLEAR_SLOT = 6;
enum class BrickTap {
    TAKE_BACK,       // the brick comes back to the inventory, selected
    NOTHING,         // the brick is selected but another slot holds it already
    TAKE_IT_OUT,     // another slot holds the brick: the message to take it out first
    PUT,             // the selected brick goes into the slot
    NOT_HOLDING_IT,  // an empty wall and no brick selected: the message that something fits
};
// A tap on brick slot 1 to 7: decides and applies it to the counter, the inventory and the
// selection. `cleared` is set when the brick went into the clearing slot.
BrickTap tapBrickSlot(int slot, const std::string& counter, bool& cleared);

// --- the button lock
constexpr int LOCK_BUTTONS = 8;
// The button states (absent = off) equal the answer.
bool buttonLockOpens(const std::map<int, bool>& states);

// --- hints
// One hint taken in the current chapter, recorded in the slot save's hint table; not counted
// once the chapter's escape part is completed. True when it was counted.
bool countHint();

// --- the exchange
// The first number of the ","-separated list (each trimmed) that `group` holds; 0 for none.
int firstHeldItem(const std::string& list, int group);
// "exec_exchange2"'s second argument: list A before ":" and list B after it; without ":" list B
// is empty.
void splitExchangeLists(const std::string& argument, std::string& listA, std::string& listB);
// The swap: the current character gains `received` and loses `given`; `group` gains `given` and
// loses `received`.
void exchangeItems(int group, int given, int received);
// What an exchange screen swaps once the player chose the item `chosen` from its list.
struct ExchangeSwap {
    int group = 0;
    int given = 0;
    int received = 0;
    int chosen = 0;  // stored in the exchange's counter
};
// "exec_exchange": the group whose items the screen lists (the current character's for mode 1),
// and the swap for the requested `item`.
int exchangeListedGroup(int mode);
ExchangeSwap exchangeSwap(int mode, int item, int chosen);
// "exec_exchange2": group 1 is listed; choosing the hero item gives item A away, any other item B.
ExchangeSwap exchangeToHeroSwap(int heroItem, int itemA, int itemB, int chosen);

// --- the countdown
// The countdown's digits: the counter written with at least two digits, never below 0.
std::string countdownDigits(int value);

// --- clearing
// The event of the same view a scene function's puzzle runs when it is solved: a dial's answer
// event, the piano's, darts', bricks' and button lock's clear events; "" for a function with none.
std::string clearEventOf(const std::string& function);

}  // namespace PuzzleRules
