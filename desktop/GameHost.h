// The desktop host: runs the application in a window or headless, turns mouse and keys into
// touches and the back key, and plays scripted input.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "desktop/CommandLine.h"
#include "desktop/InputRecorder.h"
#include "desktop/InputScript.h"
#include "engine/base/Geometry.h"

struct SDL_Window;

namespace engine {
class Application;
class SdlRenderer;
class Touch;
}  // namespace engine

namespace desktop {

class DesktopHost;

class GameHost {
public:
    explicit GameHost(Options options);
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    // Sets up the window or memory frame, the content roots and the writable directory, and
    // launches the application. False with a message when that cannot be done.
    bool start(engine::Application& application, std::string& error);

    // Plays in the window until it is closed or the game ends; with a script, plays it first.
    int runInteractive(const std::vector<ScriptCommand>* script);
    // One pass of the window's loop: takes the window's events and runs a frame when one is due.
    // False once the window is closed, the game has ended or a stop was asked for.
    bool windowStep();
    // Plays a script headless; 0 on success, else non-zero with a message naming the line.
    int runScript(const std::vector<ScriptCommand>& script, std::string& error);

    // --- what scripts and tests drive
    void frame();  // one frame with any queued input
    void touchBegin(const engine::Vec2& designPoint);
    void touchMove(const engine::Vec2& designPoint);
    void touchEnd();
    void backKey();
    void typeText(const std::string& utf8);  // letters typed into the edit box that has focus
    void typeBackspace();
    void typeReturn();
    void enterBackground();
    void enterForeground();
    bool writeShot(const std::string& file, std::string& error);
    bool writeDump(const std::string& file, std::string& error, bool nodes = false);  // nodes: the node tree
    DesktopHost* getPlatformHost() const { return _platform.get(); }
    // The content warnings raised this run, each told once, in the order first raised.
    const std::vector<std::string>& getWarnings() const { return _warnings; }
    // Ends the run at the next frame, as closing the window does (Ctrl-C); safe from a signal handler.
    static void requestStop();

private:
    bool createRenderer(std::string& error);
    bool runCommand(const ScriptCommand& command, std::string& error, bool& quit);
    bool placeToPoint(const ScriptCommand::Place& place, engine::Vec2& out, std::string& error) const;
    void pumpWindowEvents(bool& quit);
    void runFrame(double dt);
    double frameTime() const;  // the time a frame of this run lasts

    Options _options;
    std::unique_ptr<DesktopHost> _platform;  // answers the platform bridge
    engine::Application* _application = nullptr;
    SDL_Window* _window = nullptr;
    std::unique_ptr<engine::SdlRenderer> _renderer;
    engine::Touch* _touch = nullptr;  // retained while the mouse button or a scripted touch is down
    bool _inBackground = false;
    std::vector<std::string> _warnings;
    std::set<std::string> _warningsTold;
    std::unique_ptr<InputRecorder> _recorder;   // --record
    unsigned long long _lastWindowCounter = 0;  // the window loop's clock at its last frame
};

// The content roots to use when none is given: the demo game's content.
std::vector<std::string> defaultContentRoots();

}  // namespace desktop
