// Dragging, gliding and automatic scrolling of a scroll view's content.
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Director.h"

namespace engine {
namespace ui {
namespace {
// Moves an inner container behind a clipped view by a drag, by a glide after the release or by a
// timed scroll to a target. Touches, whether the view's own or passed up from a child widget, go
// through the press, move and release logic; the release hands its speed to onReleased(), and
// update() then advances the glide or the timed scroll. Positions pass through clampOffset(),
// which keeps the content's edges from coming inside the view, and the bars are refreshed after
// each move. A press stops either motion, and a timed scroll takes precedence over a glide.
constexpr float VELOCITY_WINDOW = 0.1f;  // seconds of finger movement that set the glide speed
constexpr int INNER_Z = 0;
constexpr int BAR_Z = 10000;  // over the content

double now() { return Director::getInstance().getTotalTime(); }
}  // namespace

ScrollView* ScrollView::create() { return createAutoreleased<ScrollView>(); }

bool ScrollView::init() {
    if (!Layout::init()) return false;
    setClippingEnabled(true);
    // The container and the bars are protected children because addChild() here puts nodes into
    // the container itself.
    _innerContainer = Layout::create();
    _innerContainer->setAnchorPoint(Vec2(0, 0));
    addProtectedChild(_innerContainer, INNER_Z);
    _verticalBar = ScrollViewBar::create(ScrollViewBar::Direction::VERTICAL);
    addProtectedChild(_verticalBar, BAR_Z);
    _horizontalBar = ScrollViewBar::create(ScrollViewBar::Direction::HORIZONTAL);
    addProtectedChild(_horizontalBar, BAR_Z);
    setTouchEnabled(true);
    // Comes after the bars are made, since it gives them their first visibility and geometry.
    setDirection(Direction::VERTICAL);
    return true;
}

void ScrollView::setDirection(Direction direction) {
    _direction = direction;
    refreshScrollBars(false);
}

// --- the content

void ScrollView::setInnerContainerSize(const Size& size) {
    // The request is kept as asked, so a later resize of the view starts from it: a height of 300
    // becomes 400 in a view 400 high, and 350 once the view shrinks to 350.
    _innerRequestedSize = size;
    const Size old = _innerContainer->getContentSize();
    const Size fitted(std::max(size.width, _contentSize.width), std::max(size.height, _contentSize.height));
    // The container is anchored at its lower left corner, so holding the top edge means moving y.
    // Content that grows from 200 to 500 at y 0 in a view 200 high has its top at 200 and moves to
    // 200 - 500 = -300.
    const float top = _innerContainer->getPositionY() + old.height;
    _innerContainer->setContentSize(fitted);
    // The new size has to be set by now, because clampOffset() reads it.
    _innerContainer->setPosition(clampOffset(Vec2(_innerContainer->getPositionX(), top - fitted.height)));
    refreshScrollBars(false);
}

const Size& ScrollView::getInnerContainerSize() const { return _innerContainer->getContentSize(); }

void ScrollView::setInnerContainerPosition(const Vec2& position) {
    _innerContainer->setPosition(clampOffset(position));
    refreshScrollBars(true);
}

const Vec2& ScrollView::getInnerContainerPosition() const { return _innerContainer->getPosition(); }

void ScrollView::onSizeChanged() {
    Layout::onSizeChanged();
    if (_innerContainer) setInnerContainerSize(_innerRequestedSize);
}

// An axis on which the content fits gives 0, which pins it: a view of 200 x 100 with content of
// 500 x 100 gives (-300, 0). The result is never above 0, so the lower bound clampOffset() passes
// to std::clamp does not exceed the upper one.
Vec2 ScrollView::getMinOffset() const {
    const Size& inner = _innerContainer->getContentSize();
    return Vec2(std::min(0.0f, _contentSize.width - inner.width), std::min(0.0f, _contentSize.height - inner.height));
}

Vec2 ScrollView::clampOffset(const Vec2& position) const {
    const Vec2 min = getMinOffset();
    return Vec2(std::clamp(position.x, min.x, 0.0f), std::clamp(position.y, min.y, 0.0f));
}

Vec2 ScrollView::alongDirection(const Vec2& v) const {
    switch (_direction) {
        case Direction::VERTICAL:
            return Vec2(0, v.y);
        case Direction::HORIZONTAL:
            return Vec2(v.x, 0);
        case Direction::BOTH:
            return v;
        case Direction::NONE:
            break;
    }
    return Vec2();
}

bool ScrollView::moveInnerContainer(const Vec2& delta) {
    const Vec2 from = _innerContainer->getPosition();
    const Vec2 to = clampOffset(from + alongDirection(delta));
    // False when the content is already at its edge or the move runs along a locked axis, so
    // handleMoveLogic() sends no event for it.
    if (to == from) return false;
    _innerContainer->setPosition(to);
    refreshScrollBars(true);
    return true;
}

// --- moving at once

void ScrollView::jumpToTop() { jumpToPercentVertical(0); }
void ScrollView::jumpToBottom() { jumpToPercentVertical(100); }
void ScrollView::jumpToLeft() { jumpToPercentHorizontal(0); }
void ScrollView::jumpToRight() { jumpToPercentHorizontal(100); }

void ScrollView::jumpToPercentVertical(float percent) {
    stopAutoScroll();
    const float p = std::clamp(percent, 0.0f, 100.0f) / 100.0f;
    // y is at its minimum when the top shows and 0 when the bottom shows, hence 1 - p. Content 500
    // high in a view of 200 has a minimum of -300, so 25 percent gives -225.
    setInnerContainerPosition(Vec2(getInnerContainerPosition().x, getMinOffset().y * (1.0f - p)));
}

void ScrollView::jumpToPercentHorizontal(float percent) {
    stopAutoScroll();
    const float p = std::clamp(percent, 0.0f, 100.0f) / 100.0f;
    // Here 0 shows the left edge, so p is used directly: 25 percent of a minimum of -300 gives
    // -75.
    setInnerContainerPosition(Vec2(getMinOffset().x * p, getInnerContainerPosition().y));
}

// --- moving over time

void ScrollView::scrollToTop(float seconds, bool attenuated) { scrollToPercentVertical(0, seconds, attenuated); }
void ScrollView::scrollToBottom(float seconds, bool attenuated) { scrollToPercentVertical(100, seconds, attenuated); }
void ScrollView::scrollToLeft(float seconds, bool attenuated) { scrollToPercentHorizontal(0, seconds, attenuated); }
void ScrollView::scrollToRight(float seconds, bool attenuated) { scrollToPercentHorizontal(100, seconds, attenuated); }

void ScrollView::scrollToPercentVertical(float percent, float seconds, bool attenuated) {
    const float p = std::clamp(percent, 0.0f, 100.0f) / 100.0f;
    startAutoScrollTo(Vec2(getInnerContainerPosition().x, getMinOffset().y * (1.0f - p)), seconds, attenuated);
}

void ScrollView::scrollToPercentHorizontal(float percent, float seconds, bool attenuated) {
    const float p = std::clamp(percent, 0.0f, 100.0f) / 100.0f;
    startAutoScrollTo(Vec2(getMinOffset().x * p, getInnerContainerPosition().y), seconds, attenuated);
}

void ScrollView::startAutoScrollTo(const Vec2& position, float seconds, bool attenuated) {
    _inertiaVelocity = Vec2();
    _autoStart = getInnerContainerPosition();
    // Clamped now, so the easing spreads over the distance that can really be covered.
    _autoTarget = clampOffset(position);
    _autoDuration = std::max(0.0f, seconds);
    _autoElapsed = 0.0f;
    _autoAttenuated = attenuated;
    _autoScrolling = true;
    // The arrival runs within this call, with its events and onAutoScrollEnded(), so a caller has
    // to finish its own state first.
    if (_autoDuration == 0.0f) update(0.0f);  // no time: arrive now
}

void ScrollView::stopAutoScroll() {
    _autoScrolling = false;
    _inertiaVelocity = Vec2();
}

void ScrollView::update(float dt) {
    if (_verticalBar) _verticalBar->step(dt);
    if (_horizontalBar) _horizontalBar->step(dt);
    if (_autoScrolling) {
        _autoElapsed += dt;
        const float t = _autoDuration > 0 ? std::min(1.0f, _autoElapsed / _autoDuration) : 1.0f;
        // Cubic ease-out: halfway through the time, 1 - 0.5 * 0.5 * 0.5 = 0.875 of the way is
        // done.
        const float eased = _autoAttenuated ? 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t) : t;
        // Each position is worked out from the start, not from the last frame, so rounding does
        // not add up; clamping covers content resized meanwhile.
        _innerContainer->setPosition(clampOffset(_autoStart + (_autoTarget - _autoStart) * eased));
        refreshScrollBars(true);
        dispatchScrollEvent(EventType::SCROLLING);
        if (t >= 1.0f) {
            // Cleared before the calls below, so a new scroll started by one of them stays
            // running.
            _autoScrolling = false;
            RefPtr<ScrollView> keep(this);
            onAutoScrollEnded();
            dispatchScrollEvent(EventType::AUTOSCROLL_ENDED);
        }
        return;
    }
    if (_dragging || (_inertiaVelocity.x == 0 && _inertiaVelocity.y == 0)) return;
    // Exact integral of a speed that decays exponentially: the glide is the same at any frame rate.
    const float decay = std::exp(-INERTIA_DECELERATION * dt);
    // Left to run, a speed v covers v / 4 points in all: from 400 points/s the glide has gone 97.5
    // points when the speed reaches 10.
    const Vec2 step = _inertiaVelocity * ((1.0f - decay) / INERTIA_DECELERATION);
    const Vec2 before = getInnerContainerPosition();
    moveInnerContainer(step);
    const Vec2 after = getInnerContainerPosition();
    _inertiaVelocity = _inertiaVelocity * decay;
    // Stop along an axis that ran into the edge of the content.
    // (compared with a tolerance: the difference of two positions is not exactly the step)
    if (std::fabs(after.x - before.x - step.x) > 1e-3f) _inertiaVelocity.x = 0;
    if (std::fabs(after.y - before.y - step.y) > 1e-3f) _inertiaVelocity.y = 0;
    // An edge that stopped both axes gives length 0, so running into it also ends the glide here.
    if (_inertiaVelocity.length() < INERTIA_MIN_SPEED) {
        _inertiaVelocity = Vec2();
        dispatchScrollEvent(EventType::SCROLLING_ENDED);
    } else {
        dispatchScrollEvent(EventType::SCROLLING);
    }
}

void ScrollView::onEnter() {
    Layout::onEnter();
    // The bars, the timed scrolls and the glide are all advanced by update().
    scheduleUpdate();
}

// --- touches

bool ScrollView::onTouchBegan(Touch* touch, Event* event) {
    const bool hit = Layout::onTouchBegan(touch, event);
    if (hit) handlePressLogic(touch);
    return hit;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event) {
    Layout::onTouchMoved(touch, event);
    handleMoveLogic(touch);
}

void ScrollView::onTouchEnded(Touch* touch, Event* event) {
    Layout::onTouchEnded(touch, event);
    handleReleaseLogic(touch);
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
    Layout::onTouchCancelled(touch, event);
    // A cancelled touch ends like a lifted one, so a drag can still pass on its speed.
    handleReleaseLogic(touch);
}

void ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    // A view that takes no touches leaves its children's touches alone.
    if (!isTouchEnabled() || !isTouchable()) {
        Layout::interceptTouchEvent(type, sender, touch);
        return;
    }
    switch (type) {
        case TouchEventType::BEGAN:
            handlePressLogic(touch);
            break;
        case TouchEventType::MOVED:
            handleMoveLogic(touch);
            // Checked after handleMoveLogic(), since this very move may have turned the press into
            // a drag.
            if (_dragging && sender != this) sender->cancelPress();
            break;
        case TouchEventType::ENDED:
        case TouchEventType::CANCELED:
            handleReleaseLogic(touch);
            break;
    }
}

void ScrollView::handlePressLogic(Touch* touch) {
    // A child that does not swallow lets the same touch reach the view's own listener as well.
    if (_pressed && _pressTouch == touch) return;
    _pressed = true;
    _dragging = false;
    // A second finger takes the view over: the earlier touch no longer matches, so its moves and
    // its release are ignored.
    _pressTouch = touch;
    _touchStart = _touchLast = toViewSpace(touch->getLocation());
    _dragOffset = Vec2();
    // This first sample, at offset zero, gives a flick with a single move something to measure
    // from.
    _samples.assign(1, Sample{now(), Vec2()});
    _autoScrolling = false;
    _inertiaVelocity = Vec2();
}

void ScrollView::handleMoveLogic(Touch* touch) {
    if (!_pressed || touch != _pressTouch) return;
    const Vec2 point = toViewSpace(touch->getLocation());
    if (!_dragging) {
        // Only movement along the allowed directions counts: in a vertical view, 30 points
        // sideways and 10 up is still a press, since 10 is not more than the limit.
        if (alongDirection(point - _touchStart).length() <= CHILD_FOCUS_CANCEL_OFFSET) return;
        _dragging = true;
        _touchLast = _touchStart;  // the content catches up with the finger
        dispatchScrollEvent(EventType::SCROLLING_BEGAN);
    }
    const Vec2 delta = point - _touchLast;
    _touchLast = point;
    if (delta == Vec2()) return;
    // Follows the finger even while the content is held at an edge, so the release speed is that
    // of the finger.
    _dragOffset += alongDirection(delta);
    _samples.push_back(Sample{now(), _dragOffset});
    if (moveInnerContainer(delta)) dispatchScrollEvent(EventType::SCROLLING);
}

void ScrollView::handleReleaseLogic(Touch* touch) {
    if (!_pressed || touch != _pressTouch) return;
    RefPtr<ScrollView> keep(this);
    const bool dragged = _dragging;
    Vec2 velocity;
    if (dragged) {
        const double end = now();
        for (const Sample& s : _samples) {
            // Samples run oldest first, so the first one inside the window gives the longest span;
            // one taken at this very moment would divide by zero. With offsets 0, 30 and 60 at 0,
            // 0.05 and 0.1 s and a release at 0.12 s, the sample at 0.05 is used: 30 / 0.07, about
            // 429 points/s. A finger that rested for longer than the window finds none, and the
            // speed stays zero.
            if (s.time < end - VELOCITY_WINDOW || end - s.time <= 1e-6) continue;
            velocity = (_dragOffset - s.offset) / static_cast<float>(end - s.time);
            break;
        }
    }
    // The press is cleared before onReleased(), so an override that starts a scroll or a layout
    // finds isDragging() false.
    _pressed = false;
    _dragging = false;
    _pressTouch = nullptr;
    _samples.clear();
    onReleased(dragged, velocity);
    if (dragged) dispatchScrollEvent(EventType::SCROLLING_ENDED);
}

void ScrollView::onReleased(bool dragged, const Vec2& velocity) {
    if (dragged && _inertiaEnabled) _inertiaVelocity = velocity;
}

void ScrollView::dispatchScrollEvent(EventType type) {
    if (!_scrollCallback) return;
    // The copy keeps the running function alive if the listener registers another one from inside
    // the call.
    ScrollCallback callback = _scrollCallback;
    callback(this, type);
}

// --- children

void ScrollView::addChild(Node* child, int localZOrder) { _innerContainer->addChild(child, localZOrder); }

void ScrollView::removeChild(Node* child, bool cleanup) {
    // The container and the bars are children of the view itself, so a node that is not in the
    // container goes to the base.
    if (child && child->getParent() == _innerContainer) {
        _innerContainer->removeChild(child, cleanup);
    } else {
        Layout::removeChild(child, cleanup);
    }
}

void ScrollView::removeAllChildren() { _innerContainer->removeAllChildren(); }

const std::vector<Node*>& ScrollView::getChildren() const { return _innerContainer->getChildren(); }
Node* ScrollView::getChildByName(const std::string& name) const { return _innerContainer->getChildByName(name); }
Node* ScrollView::getChildByTag(int tag) const { return _innerContainer->getChildByTag(tag); }

// --- scroll bars

void ScrollView::refreshScrollBars(bool scrolled) {
    if (!_verticalBar || !_innerContainer) return;
    const bool vertical = _direction == Direction::VERTICAL || _direction == Direction::BOTH;
    const bool horizontal = _direction == Direction::HORIZONTAL || _direction == Direction::BOTH;
    _verticalBar->setVisible(_scrollBarEnabled && vertical);
    _horizontalBar->setVisible(_scrollBarEnabled && horizontal);
    for (ScrollViewBar* bar : {_verticalBar, _horizontalBar}) {
        bar->setGeometry(_contentSize, _innerContainer->getContentSize(), _innerContainer->getPosition());
        // Changes of size, direction or visibility pass false, so onScrolled() is kept for calls
        // that place the content.
        if (scrolled) bar->onScrolled();
    }
}

void ScrollView::setScrollBarEnabled(bool enabled) {
    _scrollBarEnabled = enabled;
    refreshScrollBars(false);
}

void ScrollView::setScrollBarColor(const Color3B& color) {
    _verticalBar->setColor(color);
    _horizontalBar->setColor(color);
}
// The vertical bar answers for both, as the setter gives them one value; a horizontal bar changed
// on its own does not show here. The width, opacity and auto-hide getters work the same way.
const Color3B& ScrollView::getScrollBarColor() const { return _verticalBar->getColor(); }

void ScrollView::setScrollBarOpacity(std::uint8_t opacity) {
    _verticalBar->setOpacity(opacity);
    _horizontalBar->setOpacity(opacity);
}
std::uint8_t ScrollView::getScrollBarOpacity() const { return _verticalBar->getOpacity(); }

void ScrollView::setScrollBarWidth(float width) {
    _verticalBar->setWidth(width);
    _horizontalBar->setWidth(width);
}
float ScrollView::getScrollBarWidth() const { return _verticalBar->getWidth(); }

// Replaces an offset set earlier for a single bar.
void ScrollView::setScrollBarPositionFromCorner(const Vec2& offset) {
    _verticalBar->setPositionFromCorner(offset);
    _horizontalBar->setPositionFromCorner(offset);
}
void ScrollView::setScrollBarPositionFromCornerForVertical(const Vec2& offset) {
    _verticalBar->setPositionFromCorner(offset);
}
void ScrollView::setScrollBarPositionFromCornerForHorizontal(const Vec2& offset) {
    _horizontalBar->setPositionFromCorner(offset);
}
Vec2 ScrollView::getScrollBarPositionFromCornerForVertical() const { return _verticalBar->getPositionFromCorner(); }
Vec2 ScrollView::getScrollBarPositionFromCornerForHorizontal() const { return _horizontalBar->getPositionFromCorner(); }

void ScrollView::setScrollBarAutoHideEnabled(bool enabled) {
    _verticalBar->setAutoHideEnabled(enabled);
    _horizontalBar->setAutoHideEnabled(enabled);
}
bool ScrollView::isScrollBarAutoHideEnabled() const { return _verticalBar->isAutoHideEnabled(); }

void ScrollView::setScrollBarAutoHideTime(float seconds) {
    _verticalBar->setAutoHideTime(seconds);
    _horizontalBar->setAutoHideTime(seconds);
}
float ScrollView::getScrollBarAutoHideTime() const { return _verticalBar->getAutoHideTime(); }

}  // namespace ui
}  // namespace engine
