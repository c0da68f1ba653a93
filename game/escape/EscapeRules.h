// The rules of the escape rooms as plain functions over the game state and the inventories,
// without nodes or drawing: which events a view shows, whether an event may execute, what
// executing it changes, and the state commands of a story list run over a room. The escape
// scene calls them and draws the outcome; the content checker calls them without a window.
#pragma once

#include <string>
#include <vector>

#include "game/escape/EventData.h"
#include "game/escape/ViewData.h"
#include "game/story/EventData.h"

namespace EscapeRules {

// Placed on the view: trigger TOUCH or AUTO, its show switch (when it names one) on and its hide
// switch (when it names one) off. ITEM entries of those two maps are not consulted.
bool isPlacedOnView(const OrvaneEscape::EventData& event);

// Its exec conditions hold: a switch above 0 must be on, an item above 0 must be the selected
// one (holding it is not enough).
bool conditionsHold(const OrvaneEscape::EventData& event);

// The state half of executing an event whose conditions hold: its switch settings in ascending
// switch number, then its lost item, taken from the current character's inventory (the one the
// player sees and selected it from); a lost item that was selected is selected no more.
// Returns whether the inventory changed.
bool applyEvent(const OrvaneEscape::EventData& event);

// The view an executed MOVE event leads to; 0 when it leads nowhere.
int moveTarget(const OrvaneEscape::EventData& event);
// The back arrow's view: MoveFrontViewNo when set, else MoveBackViewNo; 0 for none.
int backTarget(const OrvaneEscape::ViewData& view);

// The escape tutorials 1 to 4 are each marked as shown with a switch, 11 to 14; 0 for any other
// number (the general help marks nothing).
int tutorialSwitch(int number);
// The tutorial a chapter's opening shows once its title card ends: tutorial 1 in chapter 1
// until it has been shown; 0 for none.
int openingTutorial(int chapterNo);

// A FUNCTION event's arguments: split at every ",", kept exactly as written; "" gives one "".
std::vector<std::string> splitArgs(const std::string& args);

// What a state command of a story list asks of the scene and the story player.
struct StoryOutcome {
    bool stepOn = true;     // the story player steps on at once
    std::string jumpLabel;  // a failed test: the story goes on at this label instead
    bool inventoryChanged = false;
    bool selectionChanged = false;
    bool countdownChanged = false;
};

// The story commands of the escape that only change state: "item_get", "item_lost",
// "item_equip", "if_item_equip", "if_item_have", "if_program", "esctime". An empty group
// argument means the current character.
bool isStateCommand(const std::string& command);
// Runs one; false (and nothing changed) when the command is not one of them.
bool runStateCommand(const OrvaneNovel::EventData& event, StoryOutcome& outcome);

// The value of an "if_program" program (its first argument, "name" or "name,param,..."): the
// puzzles' checks, the inventory's size, the desk's counters; an unknown name is 0.
int programValue(const std::string& program);
// Its name (as written) and its parameters (trimmed).
void splitProgram(const std::string& program, std::string& name, std::vector<std::string>& params);

// The escape's countdown counter.
constexpr const char* COUNTDOWN_KEY = "esctime";

}  // namespace EscapeRules
