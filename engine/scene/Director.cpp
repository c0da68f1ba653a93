// The director and the frame loop.
#include "engine/scene/Director.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"

namespace engine {

// Drives the frame and owns the scene on show and the one waiting to replace it. beginFrame opens
// a frame before input; runFrame then advances timers and actions, swaps in a waiting scene, runs
// the pre-draw calls, drains the pool and draws. replaceScene only stores its scene, so the
// running one is not torn down beneath the update that asked for the change. Each scene slot
// carries one reference, which moves from the waiting slot to the running one at the swap.
Director& Director::getInstance() {
    // Never destroyed: nodes freed at process exit still reach it.
    static Director* director = new Director();
    return *director;
}

void Director::reset() {
    _screenCover.reset();
    if (_nextScene) {
        _nextScene->release();
        _nextScene = nullptr;
    }
    if (_runningScene) {
        Scene* scene = _runningScene;
        // Cleared before the exit calls, so getRunningScene() already gives null while they run.
        _runningScene = nullptr;
        scene->onExitTransitionDidStart();
        scene->onExit();
        scene->cleanup();
        scene->release();
    }
    AutoreleasePool::getInstance().clear();
    _actionManager.removeAllActions();
    _scheduler.unscheduleAll();
    _beforeDraw.clear();
    _eventDispatcher.removeAllEventListeners();
    _eventDispatcher.setEnabled(true);
    // A second drain takes the objects autoreleased while the lists above were being cleared.
    AutoreleasePool::getInstance().clear();
    _animating = true;
    _frameBegun = false;
    _endRequested = false;
    _totalFrames = 0;
    _totalTime = 0.0;
    _animationInterval = 1.0 / 60.0;
}

void Director::setView(std::unique_ptr<View> view) { _view = std::move(view); }

Size Director::getWinSize() const { return _view ? _view->getDesignResolutionSize() : Size(640.0f, 1136.0f); }

Size Director::getVisibleSize() const { return _view ? _view->getVisibleSize() : getWinSize(); }

Vec2 Director::getVisibleOrigin() const { return _view ? _view->getVisibleOrigin() : Vec2(); }

void Director::setAnimationInterval(double seconds) {
    if (seconds > 0.0) _animationInterval = seconds;
}

void Director::beginFrame() {
    // A host that opened the frame before its input may still call mainLoop: the second opening
    // does nothing until runFrame clears the flag.
    if (_frameBegun) return;
    _frameBegun = true;
    _scheduler.beginFrame();
    _actionManager.beginFrame();
}

void Director::runFrame(float dt) {
    if (!_frameBegun) beginFrame();
    _frameBegun = false;
    // A stopped director still closes the frame, but its counters and clock stand still.
    if (!_animating) return;
    ++_totalFrames;
    _totalTime += dt;
    _scheduler.update(dt);
    _actionManager.update(dt);
    // Coming after the updates and actions, the swap shows a scene requested by either in this
    // same frame. One requested by a pre-draw call waits for the next.
    if (_nextScene) setNextScene();
    // A call may remove itself or another: each is called from a copy of the list.
    const auto beforeDraw = _beforeDraw;
    for (const auto& entry : beforeDraw) entry.second();
    AutoreleasePool::getInstance().clear();
    drawScene();
}

void Director::setBeforeDraw(const void* owner, std::function<void()> call) {
    removeBeforeDraw(owner);
    // Replacing an owner's call also moves it to the end of the order.
    _beforeDraw.emplace_back(owner, std::move(call));
}

void Director::removeBeforeDraw(const void* owner) {
    _beforeDraw.erase(std::remove_if(_beforeDraw.begin(), _beforeDraw.end(),
                                     [owner](const auto& entry) { return entry.first == owner; }),
                      _beforeDraw.end());
}

void Director::mainLoop(float dt) {
    beginFrame();
    runFrame(dt);
}

void Director::drawScene() {
    if (!_renderer) return;
    _renderer->beginFrame(_clearColor);
    if (_runningScene) {
        _renderer->setCover(isScreenCovered() ? _screenCover.get() : nullptr);
        _runningScene->visit(*_renderer, AffineTransform::identity());
        _renderer->setCover(nullptr);
    }
    _renderer->endFrame();
}

bool Director::isScreenCovered() const {
    // Opacity must be exactly 255; at 254 what lies behind would still show through.
    if (!_screenCover || _screenCover->getDisplayedOpacity() != 255) return false;
    for (const Node* node = _screenCover.get(); node; node = node->getParent()) {
        if (!node->isVisible()) return false;
        if (node == _runningScene) return true;
    }
    return false;   // not in the scene on show (or under a transition): it hides nothing
}

void Director::runWithScene(Scene* scene) {
    LQ_ASSERT(!_runningScene && "runWithScene() is for the first scene; use replaceScene()");
    if (_runningScene) {
        replaceScene(scene);
        return;
    }
    replaceScene(scene);
    // With nothing running there is no scene to protect, so the swap happens at once rather than
    // in the next frame.
    setNextScene();
}

void Director::replaceScene(Scene* scene) {
    LQ_ASSERT(scene && "replaceScene() needs a scene");
    if (!scene || scene == _nextScene) return;
    scene->retain();
    if (_nextScene) {
        // A second replacement in one frame wins; the first scene never ran.
        if (_nextScene->isRunning()) {
            // A waiting scene can already be running, as the incoming scene of a transition is,
            // and then needs its exit calls before cleanup.
            _nextScene->onExitTransitionDidStart();
            _nextScene->onExit();
        }
        _nextScene->cleanup();
        _nextScene->release();
    }
    _nextScene = scene;
}

void Director::setNextScene() {
    Scene* next = _nextScene;
    // Emptied before the exit and enter calls, so a replacement they request stays waiting for a
    // later swap.
    _nextScene = nullptr;
    const bool runningIsTransition = dynamic_cast<TransitionScene*>(_runningScene) != nullptr;
    const bool nextIsTransition = dynamic_cast<TransitionScene*>(next) != nullptr;

    Scene* old = _runningScene;
    // When a transition comes in, the old scene is neither exited nor cleaned up here; only the
    // director's reference to it is dropped below.
    if (!nextIsTransition && old) {
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
    }
    // No retain: the reference taken by replaceScene moves along with the pointer.
    _runningScene = next;
    // The incoming scene of a finished transition entered when the transition began.
    if (!(runningIsTransition && old && static_cast<TransitionScene*>(old)->getInScene() == next)) {
        next->onEnter();
        next->onEnterTransitionDidFinish();
    }
    // Released last, because the test above still reads the old scene when it is a transition.
    if (old) old->release();
}

}  // namespace engine
