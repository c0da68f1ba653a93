// The widget base: states, hit testing and the touch life cycle.
#include "engine/ui/Widget.h"

#include "engine/base/Log.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/ui/Layout.h"

namespace engine {
namespace ui {

// Gives widgets their press states, their sizing rule and the handling of one touch from begin to
// end. A touch listener forwards to the onTouch methods; onTouchBegan accepts or refuses the
// touch, and the later ones act only while _touchDown is set. Each step is offered to the
// ancestors through interceptTouchEvent before the widget's own handlers run, so an ancestor can
// take the press over with cancelPress. Looks go through refreshPressState to hooks that
// subclasses fill in. Sizes go through setContentSize, where _settingSize tells the widget's own
// changes from those of a caller.
Widget* Widget::create() { return createAutoreleased<Widget>(); }

bool Widget::init() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

Widget::~Widget() {
    // The listener's functions hold a bare pointer to this widget, so it must be removed before
    // the widget is gone.
    if (_touchListener) {
        getEventDispatcher()->removeEventListener(_touchListener);
        _touchListener->release();
    }
}

// --- states

void Widget::setEnabled(bool enabled) {
    _enabled = enabled;
    setBright(enabled);
}

void Widget::setTouchEnabled(bool enabled) {
    // Enabling twice would otherwise add a second listener and lose the pointer to the first.
    if (enabled == _touchEnabled) return;
    _touchEnabled = enabled;
    if (enabled) {
        _touchListener = EventListenerTouchOneByOne::create();
        // Balanced by the release in the branch below or in the destructor.
        _touchListener->retain();
        _touchListener->setSwallowTouches(_swallowTouches);
        _touchListener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
        _touchListener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
        _touchListener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
        _touchListener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(_touchListener, this);
    } else if (_touchListener) {
        getEventDispatcher()->removeEventListener(_touchListener);
        _touchListener->release();
        _touchListener = nullptr;
        _touchDown = false;
        _highlighted = false;
    }
}

void Widget::setSwallowTouches(bool swallow) {
    _swallowTouches = swallow;
    if (_touchListener) _touchListener->setSwallowTouches(swallow);
}

void Widget::setBright(bool bright) {
    _bright = bright;
    refreshPressState();
}

void Widget::setHighlighted(bool highlighted) {
    if (highlighted == _highlighted) return;
    _highlighted = highlighted;
    refreshPressState();
}

void Widget::refreshPressState() {
    // Not bright outranks highlighted: a dimmed widget keeps its disabled look while pressed.
    if (!_bright) {
        onPressStateChangedToDisabled();
    } else if (_highlighted) {
        onPressStateChangedToPressed();
    } else {
        onPressStateChangedToNormal();
    }
}

// --- hit testing

bool Widget::hitTest(const Vec2& worldPoint) const {
    // In node space the widget is an upright rectangle from (0, 0), whatever its position, scale
    // or rotation.
    const Vec2 p = convertToNodeSpace(worldPoint);
    return Rect(0, 0, _contentSize.width, _contentSize.height).containsPoint(p);
}

bool Widget::isClippingParentContainsPoint(const Vec2& worldPoint) const {
    // Walks all ancestors, plain nodes too, so a button scrolled out of a clipping layout cannot
    // be pressed where it is hidden.
    for (Node* p = getParent(); p; p = p->getParent()) {
        auto* layout = dynamic_cast<Layout*>(p);
        if (layout && layout->isClippingEnabled() && !layout->hitTest(worldPoint)) return false;
    }
    return true;
}

bool Widget::isTouchable() const {
    if (!_enabled || !isVisibleInScene()) return false;
    // One disabled widget further up is enough to block touches here.
    for (Widget* w = getWidgetParent(); w; w = w->getWidgetParent()) {
        if (!w->isEnabled()) return false;
    }
    return true;
}

Widget* Widget::getWidgetParent() const {
    for (Node* p = getParent(); p; p = p->getParent()) {
        if (auto* w = dynamic_cast<Widget*>(p)) return w;
    }
    return nullptr;
}

// --- sizing

void Widget::setContentSize(const Size& size) {
    // Only sizes from outside are remembered, to be restored when the picture no longer decides.
    if (!_settingSize) _customSize = size;
    if (_ignoreSize && !_settingSize) {
        const Size own = getVirtualRendererSize();
        // With a 64 × 64 picture, a call with 100 × 50 leaves the widget at 64 × 64; turning
        // adaption off later applies the stored 100 × 50.
        if (own.width > 0 || own.height > 0) return;  // the picture decides
    }
    Node::setContentSize(size);
    onSizeChanged();
}

void Widget::ignoreContentAdaptWithSize(bool ignore) {
    _ignoreSize = ignore;
    const Size own = getVirtualRendererSize();
    // Lets the call below past the early return and keeps the picture's size out of _customSize.
    _settingSize = true;
    setContentSize(ignore && (own.width > 0 || own.height > 0) ? own : _customSize);
    _settingSize = false;
}

void Widget::updateContentSizeWithTextureSize(const Size& size) {
    _settingSize = true;
    setContentSize(_ignoreSize && (size.width > 0 || size.height > 0) ? size : _customSize);
    _settingSize = false;
}

// --- touches

bool Widget::onTouchBegan(Touch* touch, Event*) {
    _touchBeganPosition = touch->getLocation();
    // Refusing here leaves _touchDown as it was, and the listener does not claim the touch.
    if (!isTouchable() || !hitTest(_touchBeganPosition) || !isClippingParentContainsPoint(_touchBeganPosition)) {
        return false;
    }
    RefPtr<Widget> keep(this);  // a handler may remove the widget from its parent
    _touchDown = true;
    _pressCancelled = false;
    setHighlighted(true);
    propagateTouchEvent(TouchEventType::BEGAN, touch);
    dispatchTouchEvent(TouchEventType::BEGAN);
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    if (!_touchDown) return;
    RefPtr<Widget> keep(this);
    _touchMovePosition = touch->getLocation();
    propagateTouchEvent(TouchEventType::MOVED, touch);
    // Tested after propagating, because an ancestor may have called cancelPress just now.
    if (_pressCancelled) return;
    // Sliding off the widget removes the pressed look and sliding back restores it; the press
    // itself goes on.
    setHighlighted(hitTest(_touchMovePosition));
    dispatchTouchEvent(TouchEventType::MOVED);
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    if (!_touchDown) return;
    RefPtr<Widget> keep(this);
    _touchEndPosition = touch->getLocation();
    // Cleared before any handler runs, so they find the touch already over and cancelPress does
    // nothing.
    _touchDown = false;
    propagateTouchEvent(TouchEventType::ENDED, touch);
    // The press counts only when the finger is lifted inside the widget and nobody took it over.
    const bool inside = !_pressCancelled && hitTest(_touchEndPosition) && isTouchable();
    setHighlighted(false);
    // A press that an ancestor took over reports CANCELED even if the finger lifts inside, so no
    // click follows.
    dispatchTouchEvent(inside ? TouchEventType::ENDED : TouchEventType::CANCELED);
}

void Widget::onTouchCancelled(Touch* touch, Event*) {
    if (!_touchDown) return;
    RefPtr<Widget> keep(this);
    _touchEndPosition = touch->getLocation();
    _touchDown = false;
    propagateTouchEvent(TouchEventType::CANCELED, touch);
    setHighlighted(false);
    dispatchTouchEvent(TouchEventType::CANCELED);
}

void Widget::cancelPress() {
    if (!_touchDown || _pressCancelled) return;
    // _touchDown stays set: ancestors keep receiving the moves and the end, while the widget's own
    // handlers hear nothing until the final CANCELED.
    _pressCancelled = true;
    setHighlighted(false);
}

void Widget::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    // Passes the event upwards until an ancestor's override stops it; sender remains the widget
    // that was touched.
    if (Widget* parent = getWidgetParent()) parent->interceptTouchEvent(type, sender, touch);
}

void Widget::propagateTouchEvent(TouchEventType type, Touch* touch) {
    if (!_propagateTouchEvents) return;
    if (Widget* parent = getWidgetParent()) parent->interceptTouchEvent(type, this, touch);
}

void Widget::dispatchTouchEvent(TouchEventType type) {
    // Copies: a handler may replace the handlers while it runs.
    if (_touchCallback) {
        TouchCallback callback = _touchCallback;
        callback(this, type);
    }
    // The click comes after the touch handler's ENDED, and never after CANCELED.
    if (type == TouchEventType::ENDED && _clickCallback) {
        ClickCallback callback = _clickCallback;
        callback(this);
    }
}

// --- life cycle

void Widget::onEnter() { Node::onEnter(); }

void Widget::onExit() {
    // A touch in progress is forgotten: the listener is paused and will not see its end.
    _touchDown = false;
    _pressCancelled = false;
    // Goes through refreshPressState, so the widget does not come back on stage looking pressed.
    setHighlighted(false);
    Node::onExit();
}

// Calls Node's addChild by name, so an override of addChild in a subclass is bypassed.
void Widget::addProtectedChild(Node* child, int localZOrder) { Node::addChild(child, localZOrder); }

void loadPicture(Scale9Sprite* sprite, const std::string& name, TextureResType type) {
    // An empty name leaves the sprite's earlier picture in place, so the caller has to hide the
    // sprite, as Slider does.
    if (!sprite || name.empty()) return;
    if (type == TextureResType::PLIST) {
        sprite->setSpriteFrame(SpriteFrameCache::getInstance().getSpriteFrameByName(name));
    } else {
        sprite->setTexture(name);
    }
}

}  // namespace ui
}  // namespace engine
