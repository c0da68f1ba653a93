// The desktop host.
#include "desktop/GameHost.h"

#include <SDL.h>

#include <cmath>
#include <csignal>
#include <cstdio>

#include "desktop/DesktopHost.h"
#include "desktop/StateDump.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/files/FileUtils.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Application.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/View.h"
#include "engine/ui/EditBox.h"
#include "game/platform/NativeBridge.h"

#ifndef LQ_DEFAULT_CONTENT_DIR
// A build may define the macro to name another directory; this relative path applies only when it
// does not.
#define LQ_DEFAULT_CONTENT_DIR "content"
#endif

namespace desktop {

using engine::Director;

namespace {

// Only used when the options give no positive frame width.
engine::Size defaultFrameSize(engine::TargetPlatform platform) {
    return platform == engine::TargetPlatform::IPAD ? engine::Size(768, 1024) : engine::Size(640, 1136);
}

// Frames in S seconds at dt: whole frames, a rest under a ten-thousandth of a frame is rounding.
long framesFor(double seconds, double dt) { return static_cast<long>(std::ceil(seconds / dt - 1e-4)); }

// volatile sig_atomic_t is the type that C++ lets a signal handler write while the main code reads
// it.
volatile std::sig_atomic_t stopRequested = 0;

}  // namespace

// Only sets the flag, so a signal handler may call it. The script and window loops test it between
// frames and commands. Nothing here sets it back, so a later run in the same process would stop at
// once too.
void GameHost::requestStop() { stopRequested = 1; }

std::vector<std::string> defaultContentRoots() { return {LQ_DEFAULT_CONTENT_DIR}; }

// The sink installed here captures this, so it must be removed before the object goes away; the
// destructor does that.
GameHost::GameHost(Options options) : _options(std::move(options)) {
    // Every warning is kept for the state dump; --warnings also prints it. The same problem found
    // every frame is told once.
    engine::setWarningSink([this](const std::string& line) {
        // insert reports false for a line already in the set, so a repeat is neither stored nor
        // printed.
        if (!_warningsTold.insert(line).second) return;
        _warnings.push_back(line);
        if (_options.warnings) std::fprintf(stderr, "warning: %s\n", line.c_str());
    });
}

GameHost::~GameHost() {
    // A run that ends on an input with no frame after it (a recording's last "press back") left
    // the objects made for it in the pool: release them while the caches that hold them live.
    engine::AutoreleasePool::getInstance().clear();
    // From here on no warning may reach the lambda, which points into this object.
    engine::setWarningSink(nullptr);
    // Balances the retain in touchBegin when the run ended with the finger still down.
    if (_touch) _touch->release();
    engine::AudioEngine::end();
    PlatformEx::NativeBridge::setHost(nullptr);
    // The Director holds a plain pointer to the renderer, so it is cleared before the renderer is
    // destroyed. Then the order is renderer, window, SDL: each one depends on the next.
    Director::getInstance().setRenderer(nullptr);
    _renderer.reset();
    if (_window) SDL_DestroyWindow(_window);
    SDL_Quit();
}

// The steps build on each other: directories, then the platform host, SDL, the view, the renderer,
// the recorder, sound, and the game last. The first failure returns false with a message, and what
// was already set up is left for the destructor. The application is kept as a plain pointer and
// must outlive its use here.
bool GameHost::start(engine::Application& application, std::string& error) {
    _application = &application;
    engine::Application::setTargetPlatform(_options.platform);

    engine::FileUtils& files = engine::FileUtils::getInstance();
    std::vector<std::string> roots = _options.contentRoots.empty() ? defaultContentRoots() : _options.contentRoots;
    for (const std::string& root : roots) {
        // All roots are checked before any is set, so one bad directory stops the start and is
        // named in the message.
        if (!engine::FileUtils::isDirectoryExist(root)) {
            error = "content root \"" + root + "\" is not a directory";
            return false;
        }
    }
    files.setSearchPaths(roots);
    const std::string dataDir = _options.dataDir.empty() ? defaultDataDir() : _options.dataDir;
    if (!engine::FileUtils::createDirectory(dataDir)) {
        error = "cannot create the data directory \"" + dataDir + "\"";
        return false;
    }
    files.setWritablePath(dataDir);

    // Needs the data directory from the step above, since its log goes there. It is handed to the
    // bridge before the game launches, so calls made during launch already reach it.
    _platform = std::make_unique<DesktopHost>(dataDir, _options.languageCode, _options.remoteConfigFile);
    _platform->setIsRecordOnly(_options.headless);
    PlatformEx::NativeBridge::setHost(_platform.get());

    // The width alone decides: a given frame size with a width of 0 is replaced as a whole, height
    // included.
    const engine::Size frame = _options.frameSize.width > 0 ? _options.frameSize : defaultFrameSize(_options.platform);
    if (_options.headless) {
        // With no subsystem flags SDL opens neither a display nor a sound device, so headless runs
        // work on machines that have none.
        if (SDL_Init(0) != 0) {
            error = std::string("SDL could not start: ") + SDL_GetError();
            return false;
        }
    } else {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_EVENTS) != 0) {
            error = std::string("SDL could not open a display: ") + SDL_GetError();
            return false;
        }
    }
    auto view = std::make_unique<engine::View>(frame);
    view->setWindowTitle("Lanternquill");
    Director::getInstance().setView(std::move(view));
    // Must come before the recorder is opened, because in a window frameTime() reads this
    // interval.
    Director::getInstance().setAnimationInterval(_options.headless ? _options.frameTime : 1.0 / 60.0);

    // Takes its size and title from the view set above, and in a window replaces that view with a
    // zoomed one.
    if (!createRenderer(error)) return false;
    if (!_options.recordFile.empty()) {
        _recorder = std::make_unique<InputRecorder>();
        // Opened before the game launches and before any frame, so the recording covers the run
        // from its first input.
        if (!_recorder->open(_options.recordFile, _options, frameTime(), error)) return false;
    }
    // Real sound in a window; headless runs (and a desktop without a sound device) simulate it.
    if (!_options.headless && !engine::AudioEngine::start(engine::AudioBackendType::MIXER)) {
        engine::log("lanternquill: no sound device; playing without sound");
    }

    if (!application.applicationDidFinishLaunching()) {
        error = "the game did not start";
        return false;
    }
    return true;
}

// Headless time comes from the options, so a script's FRAME_TIME command changes it from the next
// command on. A window follows the Director's interval.
double GameHost::frameTime() const {
    return _options.headless ? _options.frameTime : Director::getInstance().getAnimationInterval();
}

void GameHost::frame() { runFrame(frameTime()); }

void GameHost::runFrame(double dt) {
    Director& director = Director::getInstance();
    // The recorder is told only after the frame has run, so inputs recorded before it stay ahead
    // of it in the recording, in the order the game saw them.
    director.runFrame(static_cast<float>(dt));
    director.beginFrame();  // input that arrives before the next frame belongs to it
    if (_recorder) _recorder->frameRan(dt);
}

void GameHost::touchBegin(const engine::Vec2& point) {
    // Only one touch exists at a time. A second press first ends the old one, which also records
    // its release ahead of the new press.
    if (_touch) touchEnd();
    if (_recorder) _recorder->touchDown(point);
    Director::getInstance().beginFrame();
    _touch = engine::Touch::create(0, point);
    // The touch has to outlive this frame's autorelease pool, because moves and the release arrive
    // in later frames. touchEnd or the destructor gives the reference back.
    _touch->retain();
    Director::getInstance().getEventDispatcher()->dispatchTouch(engine::EventTouch::Code::BEGAN, _touch);
}

void GameHost::touchMove(const engine::Vec2& point) {
    // A move without a press is dropped before the recorder sees it, so a recording holds no moves
    // that the game did not get.
    if (!_touch) return;
    if (_recorder) _recorder->touchMove(point);
    Director::getInstance().beginFrame();
    _touch->moveTo(point);
    Director::getInstance().getEventDispatcher()->dispatchTouch(engine::EventTouch::Code::MOVED, _touch);
}

void GameHost::touchEnd() {
    if (!_touch) return;
    if (_recorder) _recorder->touchUp();
    Director::getInstance().beginFrame();
    // The member is cleared before dispatch, so a handler that calls back into this class finds no
    // touch in progress. The local pointer keeps the object reachable until its reference is
    // released after dispatch.
    engine::Touch* touch = _touch;
    _touch = nullptr;
    Director::getInstance().getEventDispatcher()->dispatchTouch(engine::EventTouch::Code::ENDED, touch);
    touch->release();
}

void GameHost::backKey() {
    // One recorded key stands for both the press and the release dispatched below.
    if (_recorder) _recorder->key("back");
    Director::getInstance().beginFrame();
    engine::EventDispatcher* dispatcher = Director::getInstance().getEventDispatcher();
    dispatcher->dispatchKey(engine::KeyCode::KEY_BACK, true);
    dispatcher->dispatchKey(engine::KeyCode::KEY_BACK, false);
}

void GameHost::typeText(const std::string& utf8) {
    if (utf8.empty()) return;
    // Recorded whether or not an edit box takes the text, so a replay sends the same input.
    if (_recorder) _recorder->text(utf8);
    engine::ui::EditBox::handleTextInput(utf8);
}

void GameHost::typeBackspace() {
    if (_recorder) _recorder->key("backspace");
    engine::ui::EditBox::handleBackspace();
}

void GameHost::typeReturn() {
    if (_recorder) _recorder->key("return");
    engine::ui::EditBox::handleReturn();
}

void GameHost::enterBackground() {
    // A second call while already in the background does nothing, so the game gets one background
    // call for each foreground call. Before start() there is no application to tell.
    if (_inBackground || !_application) return;
    if (_recorder) _recorder->background();
    _inBackground = true;
    _application->applicationDidEnterBackground();
}

void GameHost::enterForeground() {
    // Ignores a return that no background call preceded, such as a window restored after being
    // maximized.
    if (!_inBackground || !_application) return;
    if (_recorder) _recorder->foreground();
    _inBackground = false;
    _application->applicationWillEnterForeground();
}

bool GameHost::writeDump(const std::string& file, std::string& error, bool nodes) {
    // The collected warnings and the host's records go into the state dump only; the node dump
    // takes neither.
    const std::string text = nodes ? makeNodeDump() : makeStateDump(_platform.get(), _warnings);
    if (!engine::FileUtils::writeStringToFile(text, file)) {
        error = "cannot write the state dump \"" + file + "\"";
        return false;
    }
    return true;
}

// Turns a script's place into a point for the touch methods. A given point passes through
// unchecked; a path must name a visible node. On failure out keeps its old value.
bool GameHost::placeToPoint(const ScriptCommand::Place& place, engine::Vec2& out, std::string& error) const {
    if (place.isPoint) {
        out = engine::Vec2(place.x, place.y);
        return true;
    }
    engine::Node* node = engine::findNodeByPath(Director::getInstance().getRunningScene(), place.path);
    if (!node) {
        error = "no node \"" + place.path + "\" in the running scene";
        return false;
    }
    if (!node->isVisibleInScene()) {
        error = "node \"" + place.path + "\" is not visible";
        return false;
    }
    const engine::Size size = node->getContentSize();
    // Aims at the middle of the node's own area: for a size of 200 by 80 the local point is (100,
    // 40), which is then converted to world space.
    out = node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    return true;
}

// Runs one command to its end, including the frames it needs. False means failure with the reason
// in error; quit is only ever set to true. The callers check the stop flags between commands.
bool GameHost::runCommand(const ScriptCommand& c, std::string& error, bool& quit) {
    using Kind = ScriptCommand::Kind;
    // Read once, so the whole command counts its frames with the same length.
    const double dt = frameTime();
    engine::Vec2 from, to;
    switch (c.kind) {
        case Kind::WAIT:
            // Half a second at 1/60 gives 30 frames; 0.11 seconds is 6.6 frames and rounds up to
            // 7.
            for (long i = framesFor(c.seconds, dt); i > 0 && !quit && !stopRequested; --i) frame();
            return true;
        case Kind::FRAMES:
            for (long i = c.frames; i > 0 && !quit && !stopRequested; --i) frame();
            return true;
        case Kind::UNTIL: {
            const long limit = framesFor(c.seconds, dt);
            // The node is looked for before each frame, so one that is already visible costs no
            // frames. With a limit of 60 it is checked 61 times around 60 frames, the last check
            // coming after the last frame.
            for (long i = 0;; ++i) {
                // Looked up afresh on each pass, since a frame may replace the running scene or
                // rebuild its nodes.
                engine::Node* node = engine::findNodeByPath(Director::getInstance().getRunningScene(), c.from.path);
                if ((node && node->isVisibleInScene()) || stopRequested) return true;
                if (i >= limit) {
                    error = "node \"" + c.from.path + "\" did not appear within " + formatSeconds(c.seconds);
                    return false;
                }
                frame();
            }
        }
        case Kind::TAP_UNTIL: {
            // A tap, then a quarter of a second to let it act, until the node is there.
            const long limit = framesFor(c.seconds, dt);
            // At 1/60 this is 15 frames. The minimum of 1 makes spent grow on each pass, without
            // which the loop might not end.
            const long pause = std::max(1L, framesFor(0.25, dt));
            for (long spent = 0;;) {
                engine::Node* node = engine::findNodeByPath(Director::getInstance().getRunningScene(), c.from.path);
                if ((node && node->isVisibleInScene()) || stopRequested) return true;
                // The limit is tested only between taps, so the wait can run past it. With a limit
                // of 20 and a pause of 15, taps fall at 0 and 15 and the command gives up at 30.
                if (spent >= limit || quit || Director::getInstance().isEndRequested()) {
                    error =
                        "node \"" + c.from.path + "\" did not appear within " + formatSeconds(c.seconds) + " of taps";
                    return false;
                }
                // Resolved again for each tap because the target may have moved. If it is gone or
                // hidden, the command fails with that reason.
                if (!placeToPoint(c.to, to, error)) return false;
                touchBegin(to);
                touchEnd();
                for (long i = 0; i < pause; ++i) frame();
                spent += pause;
            }
        }
        case Kind::TAP:
        case Kind::TAP_AT:
            if (!placeToPoint(c.from, from, error)) return false;
            // Press and release both reach the game before the one frame that follows.
            touchBegin(from);
            touchEnd();
            frame();
            return true;
        case Kind::DRAG: {
            // Both ends are resolved before the press, so a bad path cannot leave a finger down.
            if (!placeToPoint(c.from, from, error) || !placeToPoint(c.to, to, error)) return false;
            touchBegin(from);
            const long steps = std::max(1L, framesFor(c.seconds, dt));
            for (long i = 1; i <= steps; ++i) {
                frame();
                // Each move comes after a frame, so the game runs a frame with the press alone
                // before the first one. With 4 steps over 100 points the touch goes to 25, 50, 75
                // and 100; the last fraction is 1, which puts it on the end point before the
                // release.
                touchMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
            }
            touchEnd();
            frame();
            return true;
        }
        case Kind::KEY_BACK:
            backKey();
            // A key replayed from a recording gets no extra frame, since the recording lists its
            // frames itself and one more would shift what follows.
            if (c.withFrame) frame();
            return true;
        // A recording's input, each exactly as it reached the game: no frame of its own.
        case Kind::TOUCH_DOWN:
            touchBegin(engine::Vec2(c.from.x, c.from.y));
            return true;
        case Kind::TOUCH_MOVE:
            touchMove(engine::Vec2(c.from.x, c.from.y));
            return true;
        case Kind::TOUCH_UP:
            touchEnd();
            return true;
        case Kind::TYPE:
            typeText(c.text);
            return true;
        case Kind::KEY_BACKSPACE:
            typeBackspace();
            if (c.withFrame) frame();
            return true;
        case Kind::KEY_RETURN:
            typeReturn();
            if (c.withFrame) frame();
            return true;
        case Kind::FRAME_TIME:
            _options.frameTime = c.seconds;  // a window keeps the game's own interval
            return true;
        case Kind::BACKGROUND:
            enterBackground();
            return true;
        case Kind::FOREGROUND:
            enterForeground();
            return true;
        case Kind::SHOT:
            return writeShot(c.file, error);
        case Kind::DUMP:
            return writeDump(c.file, error, c.nodes);
        case Kind::QUIT:
            // Only raises the flag; leaving the script is up to the caller.
            quit = true;
            return true;
    }
    return true;
}

// Returns 0 when the script is done or was ended early by quit, a stop request or the game itself,
// and 1 when a command failed, with its script line put before the reason.
int GameHost::runScript(const std::vector<ScriptCommand>& script, std::string& error) {
    bool quit = false;
    for (const ScriptCommand& command : script) {
        std::string why;
        if (!runCommand(command, why, quit)) {
            error = "line " + std::to_string(command.line) + ": " + why;
            return 1;
        }
        if (quit || stopRequested || Director::getInstance().isEndRequested()) break;
    }
    return 0;
}

}  // namespace desktop

namespace desktop {

// Turns the waiting window events into the same calls that scripts use, so both are recorded
// alike. It empties the queue even after a quit event.
void GameHost::pumpWindowEvents(bool& quit) {
    engine::View* view = Director::getInstance().getView();
    const float zoom = view ? view->getFrameZoom() : 1.0f;
    auto toDesign = [&](int x, int y) {
        // Undoes the window's zoom first, then converts from frame to design points. At zoom 0.5 a
        // click at (160, 284) is frame point (320, 568).
        return view ? view->frameToDesign(engine::Vec2(static_cast<float>(x) / zoom, static_cast<float>(y) / zoom))
                    : engine::Vec2(static_cast<float>(x), static_cast<float>(y));
    };
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                quit = true;
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.button == SDL_BUTTON_LEFT) touchBegin(toDesign(event.button.x, event.button.y));
                break;
            case SDL_MOUSEMOTION:
                // Needs a touch in progress as well as the button, so a drag that began outside
                // the window does not count as one.
                if (_touch && (event.motion.state & SDL_BUTTON_LMASK))
                    touchMove(toDesign(event.motion.x, event.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.button == SDL_BUTTON_LEFT) touchEnd();
                break;
            case SDL_TEXTINPUT:
                typeText(event.text.text);
                break;
            // SDL repeats key-down events while a key is held, so a held backspace goes on
            // deleting.
            case SDL_KEYDOWN:
                // Typing goes to the edit box that has focus; with none these do nothing.
                if (event.key.keysym.sym == SDLK_BACKSPACE) typeBackspace();
                if (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER) typeReturn();
                break;
            case SDL_KEYUP:
                // Sent on release, so holding the key gives one back press and not a stream of
                // them.
                if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK) backKey();
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) enterBackground();
                if (event.window.event == SDL_WINDOWEVENT_RESTORED) enterForeground();
                break;
            default:
                break;
        }
    }
}

// Plays the script first, if there is one, then hands over to live input. Window events are read
// between commands, not during one, so closing the window takes effect once the current command is
// over.
int GameHost::runInteractive(const std::vector<ScriptCommand>* script) {
    Director& director = Director::getInstance();
    bool quit = false;
    if (script) {
        for (const ScriptCommand& command : *script) {
            pumpWindowEvents(quit);
            if (quit || stopRequested || director.isEndRequested()) return 0;
            std::string why;
            if (!runCommand(command, why, quit)) {
                std::fprintf(stderr, "lanternquill: line %d: %s\n", command.line, why.c_str());
                return 1;
            }
            if (quit) return 0;
        }
    }
    // Restarts the clock, so the time the script took does not count as part of the first live
    // frame.
    _lastWindowCounter = SDL_GetPerformanceCounter();
    while (windowStep()) {
    }
    return 0;
}

// One turn of the window loop: false means the run is over, true means call again, whether a frame
// ran or it was too early for one.
bool GameHost::windowStep() {
    Director& director = Director::getInstance();
    bool quit = false;
    pumpWindowEvents(quit);
    if (quit || stopRequested || director.isEndRequested()) return false;
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const Uint64 now = SDL_GetPerformanceCounter();
    // Covers a caller that steps without runInteractive: 0 means no start time yet, and the first
    // step then measures no elapsed time.
    if (_lastWindowCounter == 0) _lastWindowCounter = now;
    const double elapsed = static_cast<double>(now - _lastWindowCounter) / frequency;
    const double interval = director.getAnimationInterval();
    if (elapsed < interval) {
        const double rest = (interval - elapsed) * 1000.0;
        // Sleeps about a millisecond less than needed, because SDL_Delay may wait longer than
        // asked. With 12 ms left it asks for 11; the rest passes in short turns that still read
        // events.
        if (rest > 1.5) SDL_Delay(static_cast<Uint32>(rest - 1.0));
        return true;
    }
    // Set to now and not to the planned time, so a late frame does not make the following ones
    // hurry to catch up.
    _lastWindowCounter = now;
    // While recording, a frame lasts one interval exactly so that the recording replays to the
    // same state; the game then runs slower than the clock when the machine falls behind.
    // Otherwise a stall (a dragged window, a breakpoint) must not turn into one giant step.
    runFrame(_recorder ? interval : std::min(elapsed, 0.25));
    return true;
}

}  // namespace desktop

namespace desktop {

// Needs the view that start() has set. In a window it also creates the window itself, at a size
// that fits the screen.
bool GameHost::createRenderer(std::string& error) {
    engine::View* view = Director::getInstance().getView();
    const engine::Size frame = view->getFrameSize();
    const int width = static_cast<int>(frame.width);
    const int height = static_cast<int>(frame.height);
    std::unique_ptr<engine::SdlRenderer> renderer;
    if (_options.headless) {
        renderer = engine::SdlRenderer::createHeadless(width, height, &error);
    } else {
        // A phone frame is taller than most screens: show it whole, scaled down.
        float zoom = 1.0f;
        SDL_Rect usable;
        // If the display's bounds cannot be read, the zoom stays 1 and the window gets the full
        // frame size.
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) {
            // The zoom only ever shrinks. A 640 by 1136 frame on a usable 1920 by 1040 gets 0.92 *
            // 1040 / 1136, about 0.842; the width would allow 2.76, so the height decides and the
            // window is 539 by 956.
            zoom = std::min(1.0f, 0.92f * static_cast<float>(usable.h) / frame.height);
            zoom = std::min(zoom, 0.92f * static_cast<float>(usable.w) / frame.width);
        }
        const int windowWidth = std::max(1, static_cast<int>(frame.width * zoom));
        const int windowHeight = std::max(1, static_cast<int>(frame.height * zoom));
        _window = SDL_CreateWindow(view->getWindowTitle().c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   windowWidth, windowHeight, SDL_WINDOW_SHOWN);
        if (!_window) {
            error = std::string("cannot open a window: ") + SDL_GetError();
            return false;
        }
        // The zoom is worked out again from the whole-pixel width, here 539 / 640, so that mouse
        // positions match the window as it really is. The title is copied before setView replaces
        // the view that this pointer refers to.
        auto zoomed = std::make_unique<engine::View>(frame, static_cast<float>(windowWidth) / frame.width);
        zoomed->setWindowTitle(view->getWindowTitle());
        Director::getInstance().setView(std::move(zoomed));
        renderer = engine::SdlRenderer::createForWindow(_window, &error);
    }
    if (!renderer) {
        error = "cannot draw: " + error;
        return false;
    }
    // This object owns the renderer and the Director only borrows it, which is why the destructor
    // detaches it first.
    _renderer = std::move(renderer);
    Director::getInstance().setRenderer(_renderer.get());
    return true;
}

bool GameHost::writeShot(const std::string& file, std::string& error) {
    engine::SdlRenderer* renderer = _renderer.get();
    if (!renderer) {
        error = "cannot write \"" + file + "\": nothing is drawn";
        return false;
    }
    // Before the first frame there is no picture to save, so the scene is drawn once. Later shots
    // save what the last frame drew and do not move the game on.
    if (Director::getInstance().getTotalFrames() == 0) Director::getInstance().drawScene();
    if (!renderer->saveFrame(file)) {
        error = "cannot write the picture \"" + file + "\"";
        return false;
    }
    return true;
}

}  // namespace desktop
