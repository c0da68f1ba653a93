// Recording input as a script.
#include "desktop/InputRecorder.h"

#include <cmath>
#include <cstdlib>

#include "desktop/CommandLine.h"
#include "desktop/InputScript.h"

namespace desktop {
namespace {

// The shortest decimal that reads back as exactly the same number (a float point takes at most
// nine significant digits, a frame time at most seventeen).
std::string number(double value, int maxDigits) {
    char buffer[64];
    // Six digits is the first try because %g drops trailing zeros, so 0.25 still prints as "0.25".
    // The loop adds a digit only while the text reads back as a different number, and if no try
    // matches, the one with maxDigits digits stands.
    for (int digits = 6; digits <= maxDigits; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
        const double back = std::strtod(buffer, nullptr);
        // A limit of nine or less marks a value that began as a float, so it is compared as one.
        // The float nearest 0.1 is about 0.1000000015 when widened: "0.1" gives the same float
        // back and ends the loop at once, while a comparison as doubles would run on to nine
        // digits.
        if (maxDigits <= 9 ? static_cast<float>(back) == static_cast<float>(value) : back == value) break;
    }
    return buffer;
}

std::string point(const engine::Vec2& p) { return number(p.x, 9) + " " + number(p.y, 9); }

// ANDROID leaves the switch for the return at the end, which also gives every path out of the
// function a value.
const char* platformName(engine::TargetPlatform platform) {
    switch (platform) {
        case engine::TargetPlatform::IPHONE:
            return "iphone";
        case engine::TargetPlatform::IPAD:
            return "ipad";
        case engine::TargetPlatform::DESKTOP:
            return "desktop";
        case engine::TargetPlatform::ANDROID:
            break;
    }
    return "android";
}

// An argument as a shell user would type it in the replay line of the header.
std::string shellWord(const std::string& text) {
    // Empty text must take the quoted form: it becomes '' and stays an argument of its own, where
    // a bare nothing would let the option before it swallow the next word.
    if (!text.empty() && text.find_first_of(" \t\n'\"\\$`!*?[]{}()<>|&;#~") == std::string::npos) return text;
    std::string out = "'";
    // Nothing can be escaped inside single quotes, so a quote closes the string, adds an escaped
    // quote and opens it again: it's becomes 'it'\''s'.
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

}  // namespace

InputRecorder::~InputRecorder() { close(); }

bool InputRecorder::open(const std::string& file, const Options& options, double frameTime, std::string& error) {
    // A recording still open is finished first, with its pending frames. If the new file cannot be
    // opened, _file stays null and the later recording calls do nothing.
    close();
    _file = std::fopen(file.c_str(), "w");
    if (!_file) {
        error = "cannot write the recording \"" + file + "\"";
        return false;
    }
    _frameTime = frameTime;
    // Frames in about one second: a frame time of 1/60 gives 60. The lower bound of 1 matters for
    // frames longer than two seconds, where the rounding would give 0.
    _framesPerFlush = std::max(1L, std::lround(1.0 / frameTime));
    _pendingFrames = 0;

    // The replay command must step with exactly the recorded frame time, hence up to 17 digits.
    // Options left at their defaults are omitted, apart from the platform, which is always named.
    std::string replay = "lanternquill --headless --dt " + number(frameTime, 17);
    for (const std::string& root : options.contentRoots) replay += " --content " + shellWord(root);
    if (options.languageGiven) replay += " --lang " + shellWord(options.languageCode);
    replay += std::string(" --platform ") + platformName(options.platform);
    if (options.frameSize.width > 0) {
        replay += " --frame " + std::to_string(static_cast<int>(options.frameSize.width)) + "x" +
                  std::to_string(static_cast<int>(options.frameSize.height));
    }
    if (!options.remoteConfigFile.empty()) replay += " --remote-config " + shellWord(options.remoteConfigFile);
    replay += " --input " + shellWord(file);

    std::string header = "# lanternquill input recording\n";
    header += std::string("# recorded ") + (options.headless ? "headless" : "in a window") + ", one frame of " +
              number(frameTime, 17) + " s\n";
    header += "# content: ";
    header += options.contentRoots.empty() ? "(the demo)" : "";
    for (std::size_t i = 0; i < options.contentRoots.size(); ++i) {
        header += (i ? ", " : "") + options.contentRoots[i];
    }
    header += "\n# language: " + (options.languageGiven ? options.languageCode : std::string("(from the locale)")) +
              "\n# platform: " + platformName(options.platform) + "\n";
    header += "# the saves it started from are those of its data directory; replay with a copy of them\n";
    header += "# replay: " + replay + "\n";
    std::fputs(header.c_str(), _file);
    std::fflush(_file);
    return true;
}

void InputRecorder::close() {
    if (!_file) return;
    // Frames run since the last line exist only in the counter, so they must be written while the
    // file is still open.
    writePendingFrames();
    std::fclose(_file);
    _file = nullptr;
}

void InputRecorder::frameRan(double frameTime) {
    if (!_file) return;
    if (frameTime != _frameTime) {
        // The game changed its frame interval (the performance setting): the replay follows.
        writeLine("dt " + number(frameTime, 17));
        _frameTime = frameTime;
        _framesPerFlush = std::max(1L, std::lround(1.0 / frameTime));
    }
    if (++_pendingFrames >= _framesPerFlush) writePendingFrames();
}

void InputRecorder::writePendingFrames() {
    // Two inputs in the same frame get no "frames 0" line between them.
    if (!_file || _pendingFrames == 0) return;
    std::fprintf(_file, "frames %ld\n", _pendingFrames);
    std::fflush(_file);
    _pendingFrames = 0;
}

void InputRecorder::writeLine(const std::string& line) {
    if (!_file) return;
    // The pending frames ran before this input. Written after it, they would make the replay
    // deliver the input too early.
    writePendingFrames();
    std::fputs(line.c_str(), _file);
    std::fputc('\n', _file);
    std::fflush(_file);
}

void InputRecorder::touchDown(const engine::Vec2& p) { writeLine("touch-down " + point(p)); }
void InputRecorder::touchMove(const engine::Vec2& p) { writeLine("touch-move " + point(p)); }
void InputRecorder::touchUp() { writeLine("touch-up"); }
// Written as "press" and not "key", because "key" runs a frame of its own on replay and frameRan
// already counts the frames.
void InputRecorder::key(const char* name) { writeLine(std::string("press ") + name); }
void InputRecorder::text(const std::string& utf8) { writeLine("type " + quoteText(utf8)); }
void InputRecorder::background() { writeLine("background"); }
void InputRecorder::foreground() { writeLine("foreground"); }

}  // namespace desktop
