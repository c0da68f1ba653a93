// The director: the view and design resolution, the frame clock, the running scene and the
// frame loop. One frame runs, in this order: input events; scheduler updates by priority;
// actions; scene change; autorelease pool drain; drawing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/View.h"

namespace engine {

class Renderer;
class Scene;

class Director {
public:
    static Director& getInstance();

    // Ends the running scene and clears the scheduler, actions, listeners and the pool, as at
    // process start (the view and renderer stay). Tests call it between cases.
    void reset();

    // --- the view
    View* getView() const { return _view.get(); }
    void setView(std::unique_ptr<View> view);
    Size getWinSize() const;  // the design resolution (640 × 1136 before a view is set)
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    void setDisplayStats(bool on) { _displayStats = on; }
    bool isDisplayStats() const { return _displayStats; }

    // --- drawing
    void setRenderer(Renderer* renderer) { _renderer = renderer; }  // not owned; null draws nothing
    Renderer* getRenderer() const { return _renderer; }
    void setClearColor(const Color4B& color) { _clearColor = color; }

    // --- the clock and loop
    void setAnimationInterval(double seconds);  // the frame interval the host should keep
    double getAnimationInterval() const { return _animationInterval; }
    void startAnimation() { _animating = true; }
    void stopAnimation() { _animating = false; }  // no updates, actions or drawing until started
    bool isAnimating() const { return _animating; }
    std::uint64_t getTotalFrames() const { return _totalFrames; }
    double getTotalTime() const { return _totalTime; }  // seconds of frames run

    // The host calls beginFrame() before it dispatches the frame's input, then runFrame(dt);
    // mainLoop(dt) is both, for callers without input.
    void beginFrame();
    void runFrame(float dt);
    void mainLoop(float dt);
    void drawScene();  // draws the running scene now
    // Calls made once a frame after its actions and before it is drawn, for what lays out only
    // what the frame shows. One call per owner; removing an owner that has none does nothing.
    void setBeforeDraw(const void* owner, std::function<void()> call);
    void removeBeforeDraw(const void* owner);

    // --- scenes
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);  // takes effect in the current or next frame
    Scene* getRunningScene() const { return _runningScene; }
    Scene* getNextScene() const { return _nextScene; }
    void end() { _endRequested = true; }  // the host leaves its loop
    bool isEndRequested() const { return _endRequested; }

    // A node known to cover the whole screen (a loading cover). While it is visible up to the
    // running scene and fully opaque, nothing drawn before it is drawn. Null: none.
    void setScreenCover(Node* cover) { _screenCover = cover; }
    Node* getScreenCover() const { return _screenCover.get(); }

    Scheduler* getScheduler() { return &_scheduler; }
    ActionManager* getActionManager() { return &_actionManager; }
    EventDispatcher* getEventDispatcher() { return &_eventDispatcher; }

private:
    Director() = default;
    void setNextScene();
    bool isScreenCovered() const;

    std::unique_ptr<View> _view;
    Renderer* _renderer = nullptr;
    Color4B _clearColor = Color4B::BLACK;
    Scheduler _scheduler;
    ActionManager _actionManager;
    EventDispatcher _eventDispatcher;
    Scene* _runningScene = nullptr;  // retained
    Scene* _nextScene = nullptr;     // retained
    RefPtr<Node> _screenCover;
    std::vector<std::pair<const void*, std::function<void()>>> _beforeDraw;
    double _animationInterval = 1.0 / 60.0;
    bool _animating = true;
    bool _frameBegun = false;
    bool _displayStats = false;
    bool _endRequested = false;
    std::uint64_t _totalFrames = 0;
    double _totalTime = 0.0;
};

}  // namespace engine
