// The desktop game's command line.
#include "desktop/CommandLine.h"

#include <cerrno>
#include <cstdlib>

namespace desktop {
namespace {

bool parseNumber(const std::string& text, double& out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return errno == 0 && end && *end == '\0';
}

bool parseFrame(const std::string& text, engine::Size& out) {
    const std::size_t x = text.find('x');
    if (x == std::string::npos) return false;
    double w = 0, h = 0;
    if (!parseNumber(text.substr(0, x), w) || !parseNumber(text.substr(x + 1), h)) return false;
    if (w < 16 || h < 16 || w > 16384 || h > 16384) return false;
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

bool parseCommandLine(const std::vector<std::string>& args, Options& options, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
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
            if (!parseNumber(v, dt) || !(dt > 0.0 && dt <= 1.0)) {
                error = "--dt must be a number of seconds above 0 and at most 1, not \"" + v + "\"";
                return false;
            }
            options.frameTime = dt;
        } else if (arg == "--input") {
            if (!value(v)) return false;
            options.inputFile = v;
        } else {
            error = "unknown option \"" + arg + "\" (see --help)";
            return false;
        }
    }
    return true;
}

std::string usageText() {
    return "Usage: lanternquill [OPTIONS]\n"
           "Plays Lanternquill, a detective game, in a window (the mouse is the finger, Escape is the\n"
           "back key) or headless.\n"
           "\n"
           "  --content DIR        a content root; may repeat, earlier roots are searched first\n"
           "                       (default: the demo game's content)\n"
           "  --data-dir DIR       the writable directory for saves, screenshots and logs\n"
           "                       (default: $XDG_DATA_HOME/lanternquill)\n"
           "  --lang CODE          the device language code (ja, zh-Hant, zh-Hans, zh, ...);\n"
           "                       default from the environment's locale\n"
           "  --platform NAME      android, iphone, ipad or desktop (default android)\n"
           "  --frame WxH          the view's frame size in pixels (default 640x1136, 768x1024 on ipad)\n"
           "  --remote-config FILE a JSON object of remote configuration values\n"
           "  --headless           no window and no sound device: software drawing into memory,\n"
           "                       a fixed time step and simulated audio\n"
           "  --dt SECONDS         the fixed frame time when headless (default 1/60)\n"
           "  --input FILE         scripted input, one command a line (see docs/input-scripts.md)\n"
           "  --warnings           print content warnings on standard error\n"
           "  --version            print the game's version and exit\n"
           "  --help               print this help and exit\n";
}

std::string defaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return std::string(xdg) + "/lanternquill";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.local/share/lanternquill";
    return "lanternquill-data";
}

}  // namespace desktop
