// The base of every widget: enabled and touch-enabled states, swallowing, press highlighting and
// touch handlers. A widget acts on the end of a touch that began on it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/input/EventDispatcher.h"
#include "engine/scene/Node.h"

namespace engine {

class Scale9Sprite;

namespace ui {

enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };

// Where a widget's pictures come from: a file found through the search paths, or a sprite frame
// of the frame cache.
enum class TextureResType { LOCAL, PLIST };

// Space around a widget in a vertical or horizontal panel, in points.
struct Margin {
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    constexpr Margin() = default;
    constexpr Margin(float l, float t, float r, float b) : left(l), top(t), right(r), bottom(b) {}
};

class Widget : public Node {
public:
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;
    using ClickCallback = std::function<void(Ref* sender)>;

    static Widget* create();
    bool init() override;
    ~Widget() override;

    // --- states
    // A disabled widget takes no touch and shows its disabled look; its child widgets take no
    // touch either, though they keep their own enabled flag.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    // On: the widget claims touches that begin on it (a one-by-one listener at its scene-graph
    // priority). Off (the default for panels, texts and pictures): touches pass through it.
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return _touchEnabled; }
    // On (the default): a touch the widget claimed reaches no listener below it.
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return _swallowTouches; }
    // Bright is the normal look; not bright is the disabled look.
    void setBright(bool bright);
    bool isBright() const { return _bright; }
    // The pressed look, on while a touch that began on the widget is inside it.
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return _highlighted; }
    // On (the default): this widget's touch events also go to the scroll view around it, so a
    // drag that starts on a button still scrolls the list.
    void setPropagateTouchEvents(bool propagate) { _propagateTouchEvents = propagate; }
    bool isPropagateTouchEvents() const { return _propagateTouchEvents; }
    // True while the widget has claimed a touch (between its beginning and its end).
    bool isTouchDown() const { return _touchDown; }

    // --- handlers: the touch handler sees every phase; the click handler runs after ENDED
    void addTouchEventListener(TouchCallback callback) { _touchCallback = std::move(callback); }
    void addClickEventListener(ClickCallback callback) { _clickCallback = std::move(callback); }

    // --- hit testing (world points)
    // Inside the content rectangle, through the node's transform.
    virtual bool hitTest(const Vec2& worldPoint) const;
    // Inside every clipping panel around the widget, so a row scrolled out of its list is not hit.
    bool isClippingParentContainsPoint(const Vec2& worldPoint) const;
    // Visible, enabled, and every ancestor visible and every ancestor widget enabled.
    bool isTouchable() const;

    const Vec2& getTouchBeganPosition() const { return _touchBeganPosition; }
    const Vec2& getTouchMovePosition() const { return _touchMovePosition; }
    const Vec2& getTouchEndPosition() const { return _touchEndPosition; }
    void setTouchBeganPosition(const Vec2& p) { _touchBeganPosition = p; }
    void setTouchMovePosition(const Vec2& p) { _touchMovePosition = p; }
    void setTouchEndPosition(const Vec2& p) { _touchEndPosition = p; }

    // --- sizing
    // On: the content size follows the widget's picture or text; a size set meanwhile is kept
    // and used when this is switched off. Off: the set size stands and the picture stretches.
    virtual void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return _ignoreSize; }
    void setContentSize(const Size& size) override;
    const Size& getCustomSize() const { return _customSize; }
    // Used by a vertical or horizontal panel around the widget (see Layout::Type).
    void setLayoutMargin(const Margin& margin) { _layoutMargin = margin; }
    const Margin& getLayoutMargin() const { return _layoutMargin; }

    // --- the listener's handlers; subclasses extend them
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    // A child widget hands its touch events here (sender is the child). The base passes them on
    // to the next widget up; a scroll view uses them to scroll.
    virtual void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch);
    // The container around the widget takes the touch over (it became a drag): the press ends as
    // CANCELED when the touch ends, wherever that is.
    void cancelPress();

    // The nearest widget above this one, or null.
    Widget* getWidgetParent() const;

    void onEnter() override;
    void onExit() override;

    // Nodes of the widget's own making (backgrounds, pictures, labels), added past any
    // container override of addChild; backgrounds take a negative z to lie under the children.
    void addProtectedChild(Node* child, int localZOrder);

protected:
    // Called when the look must change; subclasses swap their pictures.
    virtual void onPressStateChangedToNormal() {}
    virtual void onPressStateChangedToPressed() {}
    virtual void onPressStateChangedToDisabled() {}
    virtual void onSizeChanged() {}
    // The size of the picture or text, for content adaption; zero when there is none.
    virtual Size getVirtualRendererSize() const { return Size(); }
    // Sets the content size from the picture when adapting; call after the picture changed.
    void updateContentSizeWithTextureSize(const Size& size);

    void dispatchTouchEvent(TouchEventType type);  // the touch handler, then the click handler
    void propagateTouchEvent(TouchEventType type, Touch* touch);
    void refreshPressState();

private:
    EventListenerTouchOneByOne* _touchListener = nullptr;  // retained while touch-enabled
    TouchCallback _touchCallback;
    ClickCallback _clickCallback;
    Vec2 _touchBeganPosition, _touchMovePosition, _touchEndPosition;
    Size _customSize;
    Margin _layoutMargin;
    bool _enabled = true;
    bool _touchEnabled = false;
    bool _swallowTouches = true;
    bool _bright = true;
    bool _highlighted = false;
    bool _propagateTouchEvents = true;
    bool _touchDown = false;
    bool _pressCancelled = false;
    bool _ignoreSize = false;
    bool _settingSize = false;
};

// Shows a file or a sprite frame in a nine-slice sprite; "" changes nothing (the widgets hide a
// picture whose name is ""). A missing picture leaves the sprite as it was, with a content warning.
void loadPicture(Scale9Sprite* sprite, const std::string& name, TextureResType type);

}  // namespace ui
}  // namespace engine
