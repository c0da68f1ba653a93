// Writes what the game receives (touches, keys, typed text, going to the background and back) as
// an input script that `--input` replays to the same state: the frames between inputs are
// counted, and every line reaches the file as soon as it is written.
#pragma once

#include <cstdio>
#include <string>

#include "engine/base/Geometry.h"

namespace desktop {

struct Options;

class InputRecorder {
public:
    InputRecorder() = default;
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // Creates FILE (replacing it) and writes the header naming the options that shaped the run;
    // frameTime is the time of one frame at the start.
    bool open(const std::string& file, const Options& options, double frameTime, std::string& error);
    // Writes the frames not yet written and closes the file; also done by the destructor.
    void close();

    // Called after every frame the game ran, with that frame's time.
    void frameRan(double frameTime);

    void touchDown(const engine::Vec2& designPoint);
    void touchMove(const engine::Vec2& designPoint);
    void touchUp();
    void key(const char* name);  // "back", "backspace", "return"
    void text(const std::string& utf8);
    void background();
    void foreground();

private:
    void writeLine(const std::string& line);  // the frames before it first
    void writePendingFrames();

    std::FILE* _file = nullptr;
    long _pendingFrames = 0;    // frames run since the last line
    long _framesPerFlush = 60;  // an idle stretch is written once a second of game time
    double _frameTime = 0.0;    // as last written (header or dt line)
};

}  // namespace desktop
