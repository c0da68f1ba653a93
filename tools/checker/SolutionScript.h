// The shortest way out of an escape room written as an input script (docs/input-scripts.md):
// what the headless game plays from the moment the room takes its first tap to its clear.
#pragma once

#include <string>

#include "tools/checker/EscapeExplorer.h"

namespace checker {

// The views, close-ups and dials are read through the game's own lookup, as the exploration
// read them; the tables (dials) are loaded.
std::string solutionScript(const EscapeExplorer::ChapterResult& result, int firstView);

}  // namespace checker
