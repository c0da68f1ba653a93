// The state dump: one JSON object describing the running game, written by the scripted-input
// runner's "dump" command (docs/state-dump.md lists its members).
#pragma once

#include <string>
#include <vector>

namespace desktop {

class DesktopHost;

// platform: the desktop host whose analytics and store pages are listed; may be null.
// warnings: the content warnings raised this run.
std::string makeStateDump(const DesktopHost* platform, const std::vector<std::string>& warnings = {});

// The running scene's node tree: every node's path, name, kind, visibility and rectangle on
// screen, for script writers looking for the path to tap.
std::string makeNodeDump();

}  // namespace desktop
