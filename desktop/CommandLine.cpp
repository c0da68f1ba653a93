// The desktop game's command line.
#include "desktop/CommandLine.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "engine/files/FileUtils.h"

namespace desktop {
namespace {

// Turns the desktop game's arguments into an Options struct and supplies the checks and defaults
// around it. parseCommandLine walks the arguments once and hands number, frame and platform texts
// to small parsers that only answer true or false, so the wording of errors stays with the option
// concerned. The other functions check content roots, look for a display, and pick or make a data
// folder from environment variables. Nothing here prints: messages go back to the caller through
// reference parameters.
bool parseNumber(const std::string& text, double& out) {
    if (text.empty()) return false;
    // strtod sets errno on a range error but does not reset it on success, so a stale value would
    // reject a good number.
    errno = 0;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    // strtod stops at the first character it cannot use, so "12px" leaves end at 'p' and fails. A
    // text with no number at all leaves end at its start and fails the same way.
    return errno == 0 && end && *end == '\0';
}

bool parseFrame(const std::string& text, engine::Size& out) {
    // Splits at the first 'x': "640x1136" gives 640 and 1136. "640x" leaves an empty second half,
    // which parseNumber refuses. On failure out keeps its old value.
    const std::size_t x = text.find('x');
    if (x == std::string::npos) return false;
    double w = 0, h = 0;
    if (!parseNumber(text.substr(0, x), w) || !parseNumber(text.substr(x + 1), h)) return false;
    if (w < 16 || h < 16 || w > 16384 || h > 16384) return false;
    // The casts through int drop any fraction after the range check, so "640.9x1136" becomes 640
    // by 1136.
    out = engine::Size(static_cast<float>(static_cast<int>(w)), static_cast<float>(static_cast<int>(h)));
    return true;
}

bool parsePlatform(const std::string& text, engine::TargetPlatform& out) {
    if (text == "android")
        out = engine::TargetPlatform::ANDROID;
    else if (text == "iphone")
        out = engine::TargetPlatform::IPHONE;
    else if (text == "ipad")
        out = engine::TargetPlatform::IPAD;
    else if (text == "desktop")
        out = engine::TargetPlatform::DESKTOP;
    else
        return false;
    return true;
}

}  // namespace

// Options are applied in order: a repeated single-value option keeps its last value, while
// --content adds a root each time. On failure, what was parsed before the bad option stays in
// options. args must not include the program's name, which would be refused as an unknown option.
bool parseCommandLine(const std::vector<std::string>& args, Options& options, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next argument by moving the loop's own index, so the loop's ++i then steps
        // past the value. Whatever comes next is taken as the value, even if it starts with
        // dashes.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (arg == "--help" || arg == "-h") {
            // Parsing goes on after --help, so a bad option later in the line still makes the
            // whole call fail.
            options.help = true;
        } else if (arg == "--version") {
            options.version = true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--warnings") {
            options.warnings = true;
        } else if (arg == "--content") {
            if (!value(v)) return false;
            options.contentRoots.push_back(v);
        } else if (arg == "--data-dir") {
            if (!value(v)) return false;
            options.dataDir = v;
        } else if (arg == "--lang") {
            if (!value(v)) return false;
            const auto& codes = knownLanguageCodes();
            // The match is exact, case included: "zh-hant" is refused. The message lists the same
            // codes that are searched, so the two cannot drift apart.
            if (std::find(codes.begin(), codes.end(), v) == codes.end()) {
                std::string list;
                for (const std::string& code : codes) list += (list.empty() ? "" : ", ") + code;
                error = "--lang must be one of " + list + ", not \"" + v + "\"";
                return false;
            }
            options.languageCode = v;
            options.languageGiven = true;
        } else if (arg == "--platform") {
            if (!value(v)) return false;
            if (!parsePlatform(v, options.platform)) {
                error = "--platform must be android, iphone, ipad or desktop, not \"" + v + "\"";
                return false;
            }
        } else if (arg == "--frame") {
            if (!value(v)) return false;
            if (!parseFrame(v, options.frameSize)) {
                error = "--frame must be WIDTHxHEIGHT in pixels (16 to 16384), not \"" + v + "\"";
                return false;
            }
        } else if (arg == "--remote-config") {
            if (!value(v)) return false;
            options.remoteConfigFile = v;
        } else if (arg == "--dt") {
            if (!value(v)) return false;
            double dt = 0;
            // Written as a negated range so that NaN, which strtod accepts and which fails every
            // comparison, is refused too.
            if (!parseNumber(v, dt) || !(dt > 0.0 && dt <= 1.0)) {
                error = "--dt must be a number of seconds above 0 and at most 1, not \"" + v + "\"";
                return false;
            }
            options.frameTime = dt;
        } else if (arg == "--input") {
            if (!value(v)) return false;
            options.inputFile = v;
        } else if (arg == "--record") {
            if (!value(v)) return false;
            options.recordFile = v;
        } else {
            error = "unknown option \"" + arg + "\" (see --help)";
            return false;
        }
    }
    return true;
}

std::string usageText() {
    // The options, codes, limits and defaults are spelled out by hand here, so a change in
    // parseCommandLine or in the defaults of Options needs a matching change in this text.
    return "Usage: lanternquill [OPTIONS]\n"
           "Plays Lanternquill, a detective game, in a window (the mouse is the finger, Escape is the\n"
           "back key) or headless.\n"
           "\n"
           "  --content DIR        a content root; may repeat, earlier roots are searched first\n"
           "                       (default: the demo game's content)\n"
           "  --data-dir DIR       the writable directory for saves, screenshots and logs\n"
           "                       (default: $XDG_DATA_HOME/lanternquill; headless, a fresh\n"
           "                       temporary folder, named on standard error)\n"
           "  --lang CODE          the device language: ja, zh-Hant, zh-Hans or zh (Simplified);\n"
           "                       default from the environment's locale\n"
           "  --platform NAME      android, iphone, ipad or desktop (default android)\n"
           "  --frame WxH          the view's frame size in pixels (default 640x1136, 768x1024 on ipad)\n"
           "  --remote-config FILE a JSON object of remote configuration values\n"
           "  --headless           no window and no sound device: software drawing into memory,\n"
           "                       a fixed time step and simulated audio\n"
           "  --dt SECONDS         the fixed frame time when headless (default 1/60)\n"
           "  --input FILE         scripted input, one command a line (see docs/input-scripts.md)\n"
           "  --record FILE        write the input the game receives to FILE as a script that\n"
           "                       --input replays (in a window, each frame then lasts one frame\n"
           "                       interval exactly, so the replay matches)\n"
           "  --warnings           print content warnings on standard error\n"
           "  --version            print the game's version and exit\n"
           "  --help               print this help and exit\n";
}

const std::vector<std::string>& knownLanguageCodes() {
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    // The order here is the order shown in the --lang error.
    static const std::vector<std::string> codes = {"ja", "zh-Hant", "zh-Hans", "zh"};
    return codes;
}

bool checkContentRoots(const std::vector<std::string>& roots, std::string& error,
                       std::vector<std::string>& warnings) {
    bool hasTitle = false;
    for (const std::string& root : roots) {
        // The first root that is not a folder ends the check; warnings about earlier roots may
        // already have been added by then.
        if (!engine::FileUtils::isDirectoryExist(root)) {
            error = "--content \"" + root + "\" is not a folder";
            return false;
        }
        if (engine::FileUtils::listDirectory(root).empty()) {
            warnings.push_back("content root \"" + root + "\" is empty: it holds no game");
        }
        // Both "data" and "data/" lead to "data/TitleScene.csb".
        const std::string slash = root.back() == '/' ? "" : "/";
        if (engine::FileUtils::isRegularFile(root + slash + "TitleScene.csb")) hasTitle = true;
    }
    // One root with the title is enough for the whole set. An empty list gets no warning, since no
    // root was named.
    if (!roots.empty() && !hasTitle) {
        warnings.push_back("no content root holds TitleScene.csb: there is no title to show");
    }
    return true;
}

bool hasDisplay() {
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* value = std::getenv(variable);
        // A variable that is set but empty counts as unset. No display is opened here, so a true
        // answer does not prove that one responds.
        if (value && *value) return true;
    }
    return false;
}

std::string makeTemporaryDataDir() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/lanternquill-XXXXXX";
    // mkdtemp creates the folder and replaces the six X characters in place, so it needs the
    // string's own writable buffer, and pattern holds the real name afterwards.
    if (!mkdtemp(pattern.data())) return "";
    return pattern;
}

std::string formatSeconds(double seconds) {
    char text[32];
    // The three decimals always put a point in a finite number, and the trimming of zeros stops
    // there: 10.000 becomes "10." and not "1".
    std::snprintf(text, sizeof text, "%.3f", seconds);
    std::string out = text;
    // 10.000 → 10, 0.250 → 0.25
    out.erase(out.find_last_not_of('0') + 1);
    // Only a whole number still ends in the point: "10." becomes "10", while "0.25" is left alone.
    if (out.back() == '.') out.pop_back();
    return out + " s";
}

std::string defaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return std::string(xdg) + "/lanternquill";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.local/share/lanternquill";
    // With neither variable set, the folder is relative to the directory the game was started
    // from.
    return "lanternquill-data";
}

}  // namespace desktop
