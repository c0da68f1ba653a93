// The application object: launch (view, design resolution, file lookup, language, tables, saves,
// frame rate, caches, first scene), and the trips to the background and back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Application.h"
#include "engine/scene/View.h"

class GameApplication : public engine::Application {
public:
    // The design resolution, fitting and image directory chosen for a target and frame size.
    struct Resolution {
        engine::Size designSize;
        engine::ResolutionPolicy policy = engine::ResolutionPolicy::SHOW_ALL;
        std::string imagesPath;
        bool is43 = false;
    };

    // --- set once at launch, read by many parts of the game
    static engine::Size _designResolutionSize;  // design points: 640 × 1136, or 768 × 1024 in the 4:3 layout
    static std::string _imagesPath;             // "images/16-9" or "images/4-3"
    static bool _is43;
    static std::string _languageCode;  // the device language code

    // The one application object: a second one replaces the first.
    static GameApplication* create();
    static GameApplication* getInstance();

    GameApplication();
    ~GameApplication() override;

    static Resolution chooseResolution(engine::TargetPlatform platform, const engine::Size& frameSize);

    // What the lower folders call up through, put in place before the tables are read: the game
    // state's hooks (items, saves, script parser, sound, platform) and the story player's front
    // end (loading scene, story scene, dialogs), which the story and escape scenes both use.
    // The launch calls it; tests that play scenes without a launch call it too.
    static void connectGame();

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // The layouts later scenes need (the title's chapter select, the figures the story shows
    // first), in the order they are preloaded: each is built once and let go, so that its file
    // and pictures are cached. preloadResource() builds them all now; schedulePreload() one a
    // frame, from the frame after the next drawn one on. The launch schedules them, so that its
    // first frame does not wait for pictures it does not show.
    static std::vector<std::string> preloadLayouts();
    void preloadResource();
    void schedulePreload();
    bool isPreloadPending() const { return _preloadNext < _preloadQueue.size(); }

    static constexpr float FIRST_SCENE_FADE = 1.5f;  // seconds

private:
    void setUpView();
    void loadTables();
    void runFirstScene();
    void preloadStep();

    std::vector<std::string> _preloadQueue;  // the layouts preloadStep builds, one a frame
    std::size_t _preloadNext = 0;
    std::uint64_t _preloadAfterFrame = 0;  // the director's frame count when it was scheduled

    static GameApplication* _instance;
};
