// A game played in a window (SDL's dummy video driver, with mouse events pushed as a player's
// would arrive) and recorded with --record replays headless to the same story and saves.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <rapidjson/document.h>

#include "desktop/GameHost.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/View.h"
#include "game/app/GameApplication.h"
#include "game/core/GameSettings.h"
#include "game/save/SaveArchive.h"
#include "tests/e2e/support/GameRun.h"

namespace {

using engine::Director;

// Plays the game through pushed mouse events while the host records them, then runs the recording
// headless and compares the two runs. The player steps the host and finds nodes through the shared
// Director, so a click lands where the node is at that frame. The window run is dumped while its
// host is alive, and its recording is read once the host is gone. That text, with a dump command
// added, is the replay's script. The dumps are compared member by member, and the saves as
// property lists without their clock times.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A save's property list without the wall-clock times in it (when the game started and last
// went to the background); "(none)" when there is no such save.
std::string saveWithoutClock(const std::string& path, const std::string& entry) {
    // A save that neither run wrote compares as equal, while one that only a single run wrote does
    // not.
    if (!engine::FileUtils::isRegularFile(path)) return "(none)";
    std::string xml;
    if (!SaveArchive::readFileEntry(path, entry, GameSettings::CRYPT_KEY, xml)) return "(unreadable)";
    std::istringstream in(xml);
    std::string line, out;
    bool skipNext = false;
    while (std::getline(in, line)) {
        if (skipNext) {
            skipNext = false;
            continue;
        }
        if (line.find("<key>LastDateTime</key>") != std::string::npos ||
            line.find("<key>StartDateTime</key>") != std::string::npos) {
            // The value may stand on the key's own line or on the next. If no closing tag of a
            // number is found here, as with a bare <key>LastDateTime</key>, the next line is the
            // value and is dropped too.
            skipNext = line.find("</integer>") == std::string::npos && line.find("</real>") == std::string::npos;
            continue;
        }
        out += line + "\n";
    }
    return out;
}

// Plays by stepping the host it is given, which it only refers to, so the host must outlive it.
// Places to click are in design coordinates and become window pixels just before they are sent.
class WindowPlayer {
public:
    explicit WindowPlayer(desktop::GameHost& host) : _host(host) {}

    void runFrames(unsigned long long count) {
        // The end is set by the Director's own count, so a step that adds no frame does not use up
        // the number asked for. ASSERT_TRUE needs a function that returns void and leaves only
        // this one, so a caller carries on after a failed step.
        const unsigned long long until = Director::getInstance().getTotalFrames() + count;
        while (Director::getInstance().getTotalFrames() < until) ASSERT_TRUE(_host.windowStep());
    }
    // Runs until the node is there and visible, at most `frames` frames.
    bool runUntil(const std::string& path, unsigned long long frames) {
        for (unsigned long long i = 0; i < frames; ++i) {
            // Looked up afresh before each frame, as the scene and its nodes may change while
            // frames run. A node that is already showing costs no frame.
            engine::Node* node = engine::findNodeByPath(Director::getInstance().getRunningScene(), path);
            if (node && node->isVisibleInScene()) return true;
            runFrames(1);
        }
        return false;
    }
    // A click as SDL reports it: button down, a little motion, button up, in window pixels.
    void click(const engine::Vec2& design) {
        const engine::Vec2 at = toWindow(design);
        push(SDL_MOUSEBUTTONDOWN, at);
        // The button stays down over two frames, then the one pixel of motion and the release are
        // pushed together ahead of the third.
        runFrames(2);
        push(SDL_MOUSEMOTION, at + engine::Vec2(1, 1));
        push(SDL_MOUSEBUTTONUP, at + engine::Vec2(1, 1));
        runFrames(1);
    }
    bool clickNode(const std::string& path) {
        engine::Node* node = engine::findNodeByPath(Director::getInstance().getRunningScene(), path);
        if (!node) return false;
        const engine::Size size = node->getContentSize();
        // Aims at the middle: half the content size in the node's own space, turned into world
        // space. It does not ask whether the node is visible, so wait with runUntil first.
        click(node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
        return true;
    }

private:
    static engine::Vec2 toWindow(const engine::Vec2& design) {
        engine::View* view = Director::getInstance().getView();
        const engine::Vec2 frame = view->designToFrame(design);
        // The zoom is applied last, on top of the view's own mapping. At a zoom of 0.5, the frame
        // point (640, 700) becomes the window pixel (320, 350).
        return frame * view->getFrameZoom();
    }
    static void push(Uint32 type, const engine::Vec2& at) {
        SDL_Event event{};
        event.type = type;
        const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
        // SDL_Event is a union, so only the member that belongs to the event's type may be filled;
        // writing both would overwrite one with the other.
        if (type == SDL_MOUSEMOTION) {
            event.motion.x = x;
            event.motion.y = y;
            event.motion.state = SDL_BUTTON_LMASK;
        } else {
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.button.x = x;
            event.button.y = y;
        }
        // SDL copies the event into its queue, so the local one may go away on return.
        SDL_PushEvent(&event);
    }
    desktop::GameHost& _host;
};

}  // namespace

TEST(WindowRecord, AWindowRunRecordedReplaysHeadlessToTheSameStoryAndSaves) {
    // The last argument, 0, keeps a driver already set in the environment. Both variables have to
    // be in place before the host starts SDL.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    lqtest::GameRun windowRun;  // its data directory holds the window run's saves and recording
    desktop::Options options;
    options.contentRoots = {LQ_CONTENT_DIR};
    options.dataDir = windowRun.getDataDir();
    options.languageCode = "ja";
    options.languageGiven = true;
    options.recordFile = windowRun.path("recorded.txt");

    std::string recording;
    {
        desktop::GameHost host(options);
        std::string error;
        ASSERT_TRUE(host.start(*GameApplication::create(), error)) << error;
        WindowPlayer player(host);
        ASSERT_TRUE(player.runUntil("PanelBg/SpriteStart", 600));
        player.runFrames(30);
        player.click(engine::Vec2(320, 700));  // the start prompt
        ASSERT_TRUE(player.runUntil("PanelContinue/ButtonContinue", 300));
        player.runFrames(40);
        ASSERT_TRUE(player.clickNode("PanelContinue/ButtonContinue"));
        ASSERT_TRUE(player.runUntil("PanelMain/PanelMessage", 1800));
        // Each click is given 45 frames of its own; the four together have to leave at least three
        // entries in the backlog checked below.
        for (int i = 0; i < 4; ++i) {
            player.runFrames(45);
            player.click(engine::Vec2(320, 400));  // read on
        }
        player.runFrames(60);
        ASSERT_TRUE(host.writeDump(windowRun.path("window.json"), error)) << error;
    }  // closing the host ends the recording
    recording = readAll(windowRun.path("recorded.txt"));
    ASSERT_NE(recording.find("touch-down"), std::string::npos) << recording;
    ASSERT_NE(recording.find("# replay: lanternquill --headless --dt "), std::string::npos) << recording;

    lqtest::GameRun replay;
    // The dump follows the last recorded command, so the replay's state is written where the
    // recording ends. The language matches the window run's, and --dt is a sixtieth of a second to
    // a double's full precision.
    ASSERT_EQ(replay.run(recording + "dump replay.json\n", {"--lang", "ja", "--dt", "0.016666666666666666"}), 0)
        << replay.getStderr();
    rapidjson::Document window, replayed;
    ASSERT_TRUE(windowRun.readJson("window.json", window));
    ASSERT_TRUE(replay.readJson("replay.json", replayed));
    ASSERT_EQ(window["scene"], "NovelScene");
    ASSERT_GE(window["story"]["backlog"].Size(), 3u);  // the clicks read the story on
    // The runs must agree to the frame, since one that ran a little longer could still show the
    // same message.
    EXPECT_EQ(replayed["engine"]["frames"].GetUint64(), window["engine"]["frames"].GetUint64());
    EXPECT_EQ(replayed["scene"], window["scene"]);
    for (const char* member : {"sceneNo", "eventIndex", "message", "backlog"}) {
        // Comparing rapidjson values goes into arrays and objects, so the backlog has to match
        // entry for entry.
        EXPECT_EQ(replayed["story"][member], window["story"][member]) << member;
    }
    for (const char* member : {"switches", "counters", "chapterStates", "playTime"}) {
        EXPECT_EQ(replayed["game"][member], window["game"][member]) << member;
    }
    for (const char* save : {"save000", "save001"}) {
        const std::string file = std::string("save/") + save + ".sav";
        const std::string entry = std::string(save) + ".plist";
        EXPECT_EQ(saveWithoutClock(replay.path(file), entry), saveWithoutClock(windowRun.path(file), entry)) << save;
    }
}
