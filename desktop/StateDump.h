// The state dump: one JSON object describing the running game, written by the scripted-input
// runner's "dump" command (docs/state-dump.md lists its members).
#pragma once

#include <string>

namespace desktop {

std::string makeStateDump();

}  // namespace desktop
