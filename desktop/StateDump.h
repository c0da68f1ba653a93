// The state dump: one JSON object describing the running game, written by the scripted-input
// runner's "dump" command (docs/state-dump.md lists its members).
#pragma once

#include <string>

namespace desktop {

class DesktopHost;

// platform: the desktop host whose analytics and store pages are listed; may be null.
std::string makeStateDump(const DesktopHost* platform);

}  // namespace desktop
