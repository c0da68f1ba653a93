// The story commands on switches and counters as plain functions over the game state: their
// tests and their settings, without the story player. The story player runs them as it steps;
// the content checker runs the same ones when it walks a story list without a screen.
#pragma once

#include <string>

#include "game/story/EventData.h"

namespace StateCommands {

// "if_sw": switch (1) compared by "=", "==" or "!=" (2) with true or false (3). Any other
// operator lets the story on.
bool switchTestHolds(const OrvaneNovel::EventData& event);
// "if_verts": counter (1, created with 0) compared by the operator (2) with the number (3).
bool counterTestHolds(const OrvaneNovel::EventData& event);

// "sw_set" (switch, true/false), "verts_set" and "verts_plus" (counter, number).
bool isSetting(const std::string& command);
// Applies one; false (and nothing changed) when the command is not one of them.
bool runSetting(const OrvaneNovel::EventData& event);

}  // namespace StateCommands
