// Scripted input: one command a line, "#" starts a comment.
#pragma once

#include <string>
#include <vector>

namespace desktop {

struct ScriptCommand {
    enum class Kind {
        WAIT,
        FRAMES,
        UNTIL,
        TAP_UNTIL,
        TAP,
        TAP_AT,
        DRAG,
        KEY_BACK,
        BACKGROUND,
        FOREGROUND,
        SHOT,
        DUMP,
        QUIT,
        // the low-level input a recording writes (docs/input-scripts.md, "Recording")
        TOUCH_DOWN,
        TOUCH_MOVE,
        TOUCH_UP,
        TYPE,
        KEY_BACKSPACE,
        KEY_RETURN,
        FRAME_TIME
    };

    // A place on screen: a node path, or a design point.
    struct Place {
        bool isPoint = false;
        std::string path;
        float x = 0.0f;
        float y = 0.0f;
    };

    Kind kind = Kind::QUIT;
    int line = 0;           // 1-based line of the script
    double seconds = 0.0;   // wait, until (the limit), drag, dt (the frame time)
    long frames = 0;        // frames
    Place from;             // tap, tap-at, until (path), drag, touch-down, touch-move
    Place to;               // drag
    std::string file;       // shot, dump
    std::string text;       // type: the letters, unquoted
    bool withFrame = true;  // key: then one frame ("key"); a recording's "press" runs none
    bool nodes = false;     // dump --nodes: the running scene's node tree instead of the state
};

// Parses a whole script; false with "line N: ..." in error at the first bad line.
bool parseInputScript(const std::string& text, std::vector<ScriptCommand>& commands, std::string& error);

// Typed text as a script writes it: in double quotes, with \" \\ \n \t and \r escaped, so a
// "#" or a space inside stays part of the text. quoteText and the parser's reading agree.
std::string quoteText(const std::string& utf8);

}  // namespace desktop
