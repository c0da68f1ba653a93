// Scripted input: one command a line, "#" starts a comment.
#pragma once

#include <string>
#include <vector>

namespace desktop {

struct ScriptCommand {
    enum class Kind { WAIT, FRAMES, UNTIL, TAP_UNTIL, TAP, TAP_AT, DRAG, KEY_BACK, BACKGROUND, FOREGROUND, SHOT, DUMP, QUIT };

    // A place on screen: a node path, or a design point.
    struct Place {
        bool isPoint = false;
        std::string path;
        float x = 0.0f;
        float y = 0.0f;
    };

    Kind kind = Kind::QUIT;
    int line = 0;          // 1-based line of the script
    double seconds = 0.0;  // wait, until (the limit), drag
    long frames = 0;       // frames
    Place from;            // tap, tap-at, until (path), drag
    Place to;              // drag
    std::string file;      // shot, dump
};

// Parses a whole script; false with "line N: ..." in error at the first bad line.
bool parseInputScript(const std::string& text, std::vector<ScriptCommand>& commands, std::string& error);

}  // namespace desktop
