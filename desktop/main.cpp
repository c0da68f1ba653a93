// The desktop game: parses the command line and runs the game in a window or headless.
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "desktop/CommandLine.h"
#include "desktop/GameHost.h"
#include "desktop/InputScript.h"
#include "engine/files/FileUtils.h"
#include "game/app/GameApplication.h"
#include "game/core/GameSettings.h"

namespace {

// Headless without a script: play this long, then stop.
constexpr double HEADLESS_DEFAULT_SECONDS = 5.0;

int fail(const std::string& message, int code) {
    std::fprintf(stderr, "lanternquill: %s\n", message.c_str());
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    desktop::Options options;
    std::string error;
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (!desktop::parseCommandLine(args, options, error)) return fail(error, 2);
    if (options.help) {
        std::fputs(desktop::usageText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("lanternquill %s\n", GameSettings::GAME_VERSION_STR);
        return 0;
    }
    std::vector<std::string> told;
    if (!desktop::checkContentRoots(options.contentRoots, error, told)) return fail(error, 2);
    for (const std::string& line : told) std::fprintf(stderr, "lanternquill: warning: %s\n", line.c_str());
    if (!options.headless && !desktop::hasDisplay()) {
        return fail("there is no display to open a window on (no DISPLAY or WAYLAND_DISPLAY); "
                    "run with --headless to play without one",
                    2);
    }
    if (options.headless && options.dataDir.empty()) {
        // A headless run never writes into the player's own saves unless asked to.
        options.dataDir = desktop::makeTemporaryDataDir();
        if (options.dataDir.empty()) return fail("cannot make a temporary data folder; give --data-dir", 1);
        std::fprintf(stderr, "lanternquill: headless without --data-dir: saves and logs go to %s\n",
                     options.dataDir.c_str());
    }

    std::vector<desktop::ScriptCommand> script;
    if (!options.inputFile.empty()) {
        std::string text;
        if (!engine::FileUtils::readFile(options.inputFile, text, 16u * 1024u * 1024u)) {
            return fail("cannot read the input script \"" + options.inputFile + "\"", 2);
        }
        if (!desktop::parseInputScript(text, script, error)) return fail(options.inputFile + ": " + error, 2);
    } else if (options.headless) {
        desktop::ScriptCommand wait;
        wait.kind = desktop::ScriptCommand::Kind::WAIT;
        wait.seconds = HEADLESS_DEFAULT_SECONDS;
        script.push_back(wait);
    }

    desktop::GameHost host(options);
    GameApplication* application = GameApplication::create();
    if (!host.start(*application, error)) return fail(error, 1);
    // Ctrl-C ends the run at the next frame like closing the window, so that the saves and a
    // recording are left whole.
    std::signal(SIGINT, [](int) { desktop::GameHost::requestStop(); });
    std::signal(SIGTERM, [](int) { desktop::GameHost::requestStop(); });

    if (options.headless) {
        const int code = host.runScript(script, error);
        if (code != 0) return fail(options.inputFile + ": " + error, code);
        return 0;
    }
    return host.runInteractive(options.inputFile.empty() ? nullptr : &script);
}
