// The headless test stage.
#include "tests/support/TestStage.h"

#include <cmath>
#include <memory>

#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/View.h"

namespace lqtest {

using engine::Director;

// The Director is one shared instance, so it is reset before this stage installs its own view,
// null renderer and empty scene. Only one stage may live at a time: a second constructor would
// reset the Director under the first.
TestStage::TestStage(float frameInterval) : _dt(frameInterval) {
    Director& director = Director::getInstance();
    director.reset();
    auto view = std::make_unique<engine::View>(engine::Size(640, 1136));
    // The design size equals the view size, so both ratios are 1 and a design point needs no
    // scaling.
    view->setDesignResolutionSize(640, 1136, engine::ResolutionPolicy::SHOW_ALL);
    director.setView(std::move(view));
    director.setRenderer(nullptr);
    director.runWithScene(engine::Scene::create());
}

TestStage::~TestStage() {
    // A test may end with its finger still down. The reference is given back, but no ENDED is
    // sent.
    if (_touch) _touch->release();
    Director::getInstance().reset();
}

engine::Scene* TestStage::scene() const { return Director::getInstance().getRunningScene(); }

engine::Node* TestStage::add(engine::Node* node) {
    scene()->addChild(node);
    return node;
}

// At 1/60 s a frame, 0.5 s makes 30 - 0.0001, which rounds up to 30; 0.51 s makes 30.6 and runs
// 31. Zero seconds run no frame.
void TestStage::advance(float seconds) {
    // Whole frames; a rest shorter than a microsecond is rounding, not a frame.
    const int count = static_cast<int>(std::ceil(seconds / _dt - 1e-4));
    frames(count);
}

void TestStage::frames(int count) {
    for (int i = 0; i < count; ++i) Director::getInstance().mainLoop(_dt);
}

void TestStage::touchBegin(const engine::Vec2& point) {
    // A second begin ends the touch that is down first, so its BEGAN gets an ENDED and its
    // reference is released.
    if (_touch) touchEnd();
    _touch = engine::Touch::create(0, point);
    // The touch has to outlive the frames a test runs before touchEnd, so the stage holds its own
    // reference.
    _touch->retain();
    Director::getInstance().getEventDispatcher()->dispatchTouch(engine::EventTouch::Code::BEGAN, _touch);
}

void TestStage::touchMove(const engine::Vec2& point) {
    if (!_touch) return;
    _touch->moveTo(point);
    Director::getInstance().getEventDispatcher()->dispatchTouch(engine::EventTouch::Code::MOVED, _touch);
}

void TestStage::touchEnd() {
    if (!_touch) return;
    engine::Touch* touch = _touch;
    // Cleared before the dispatch, so a listener that calls back into the stage finds no touch
    // down; the local pointer keeps the object until the release below.
    _touch = nullptr;
    Director::getInstance().getEventDispatcher()->dispatchTouch(engine::EventTouch::Code::ENDED, touch);
    touch->release();
}

void TestStage::tapAt(const engine::Vec2& point) {
    touchBegin(point);
    touchEnd();
}

bool TestStage::tap(const std::string& path) {
    engine::Node* node = find(path);
    if (!node) return false;
    const engine::Size size = node->getContentSize();
    // The centre is taken in the node's own space, (50, 20) for a 100 by 40 node, then converted.
    // True means the node was found, not that something answered the tap.
    tapAt(node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
    return true;
}

void TestStage::backKey() {
    Director::getInstance().getEventDispatcher()->dispatchKey(engine::KeyCode::KEY_BACK, true);
    Director::getInstance().getEventDispatcher()->dispatchKey(engine::KeyCode::KEY_BACK, false);
}

engine::Node* TestStage::find(const std::string& path) const { return engine::findNodeByPath(scene(), path); }

}  // namespace lqtest
