// The saves a whole-game run starts from, written into its data directory with the save library.
#pragma once

#include <functional>

#include "game/save/SaveCommonData.h"
#include "game/save/SaveData.h"
#include "tests/e2e/support/GameRun.h"

namespace lqtest {

// Writes both saves of a played game (ten minutes of play, three hearts: the title continues
// it), as `fill` changes them, into the run's data directory.
void writeStartingSaves(const GameRun& game, const std::function<void(SaveCommonData&, SaveData&)>& fill);

}  // namespace lqtest
