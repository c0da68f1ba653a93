// A panel whose content (the inner container) is larger than itself and is dragged into view.
#pragma once

#include <functional>
#include <vector>

#include "engine/ui/Layout.h"
#include "engine/ui/ScrollViewBar.h"

namespace engine {
namespace ui {

// Children added to a scroll view go into its inner container. The inner container's position is
// kept inside the content: with a vertical view its top never goes below the view's top and its
// bottom never above the view's bottom. A drag scrolls once the finger has moved
// CHILD_FOCUS_CANCEL_OFFSET points from where it began; a drag that began on a child widget then
// cancels that widget's press. After a release the content glides on and slows down (driven by
// update, so it is the same under any frame rate).
class ScrollView : public Layout {
public:
    enum class Direction { NONE, VERTICAL, HORIZONTAL, BOTH };
    enum class EventType { SCROLLING_BEGAN, SCROLLING, SCROLLING_ENDED, AUTOSCROLL_ENDED };
    using ScrollCallback = std::function<void(Ref* sender, EventType type)>;

    static constexpr float CHILD_FOCUS_CANCEL_OFFSET = 10.0f;  // points
    static constexpr float INERTIA_DECELERATION = 4.0f;        // 1/s: speed falls by e every 0.25 s
    static constexpr float INERTIA_MIN_SPEED = 10.0f;          // points/s: below this the glide stops

    static ScrollView* create();
    bool init() override;

    void setDirection(Direction direction);
    Direction getDirection() const { return _direction; }

    // --- the content
    Layout* getInnerContainer() const { return _innerContainer; }
    // Never smaller than the view; the top edge of the content stays where it was on screen.
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    void setInnerContainerPosition(const Vec2& position);  // kept inside the content
    const Vec2& getInnerContainerPosition() const;

    // --- moving at once
    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    void jumpToPercentVertical(float percent);    // 0 the top, 100 the bottom
    void jumpToPercentHorizontal(float percent);  // 0 the left, 100 the right

    // --- moving over time (seconds); attenuated: slows down towards the end
    void scrollToTop(float seconds, bool attenuated);
    void scrollToBottom(float seconds, bool attenuated);
    void scrollToLeft(float seconds, bool attenuated);
    void scrollToRight(float seconds, bool attenuated);
    void scrollToPercentVertical(float percent, float seconds, bool attenuated);
    void scrollToPercentHorizontal(float percent, float seconds, bool attenuated);
    void stopAutoScroll();
    bool isAutoScrolling() const { return _autoScrolling; }
    bool isDragging() const { return _dragging; }
    void setInertiaScrollEnabled(bool enabled) { _inertiaEnabled = enabled; }
    bool isInertiaScrollEnabled() const { return _inertiaEnabled; }

    // --- scroll bars: one per scrolling direction
    void setScrollBarEnabled(bool enabled);
    bool isScrollBarEnabled() const { return _scrollBarEnabled; }
    void setScrollBarColor(const Color3B& color);
    const Color3B& getScrollBarColor() const;
    void setScrollBarOpacity(std::uint8_t opacity);  // 0–255
    std::uint8_t getScrollBarOpacity() const;
    void setScrollBarWidth(float width);  // points
    float getScrollBarWidth() const;
    void setScrollBarPositionFromCorner(const Vec2& offset);  // both bars
    void setScrollBarPositionFromCornerForVertical(const Vec2& offset);
    void setScrollBarPositionFromCornerForHorizontal(const Vec2& offset);
    Vec2 getScrollBarPositionFromCornerForVertical() const;
    Vec2 getScrollBarPositionFromCornerForHorizontal() const;
    void setScrollBarAutoHideEnabled(bool enabled);
    bool isScrollBarAutoHideEnabled() const;
    void setScrollBarAutoHideTime(float seconds);
    float getScrollBarAutoHideTime() const;
    ScrollViewBar* getVerticalScrollBar() const { return _verticalBar; }
    ScrollViewBar* getHorizontalScrollBar() const { return _horizontalBar; }

    void addScrollEventListener(ScrollCallback callback) { _scrollCallback = std::move(callback); }

    // --- children live in the inner container. These hide Node's versions so that a scroll view
    // reached by its own type answers with the content; findDescendant() sees the content anyway.
    using Layout::addChild;
    void addChild(Node* child, int localZOrder) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildren() override;
    const std::vector<Node*>& getChildren() const;
    std::size_t getChildrenCount() const { return getChildren().size(); }
    Node* getChildByName(const std::string& name) const;
    Node* getChildByTag(int tag) const;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;

    void update(float dt) override;
    void onEnter() override;

protected:
    void onSizeChanged() override;

    // The drag life cycle, from the view's own touches or those of a child widget.
    virtual void handlePressLogic(Touch* touch);
    virtual void handleMoveLogic(Touch* touch);
    virtual void handleReleaseLogic(Touch* touch);
    // After a release; dragged says whether the touch became a drag. The base starts the glide.
    virtual void onReleased(bool dragged, const Vec2& velocity);
    virtual void onAutoScrollEnded() {}

    // The inner container's allowed positions: x in [min.x, 0], y in [min.y, 0].
    Vec2 getMinOffset() const;
    Vec2 clampOffset(const Vec2& position) const;
    // Moves the content by delta (along the allowed directions), kept inside; true if it moved.
    bool moveInnerContainer(const Vec2& delta);
    void startAutoScrollTo(const Vec2& position, float seconds, bool attenuated);
    void dispatchScrollEvent(EventType type);
    void refreshScrollBars(bool scrolled);

    bool _dragging = false;
    bool _pressed = false;

private:
    struct Sample {
        double time;  // seconds of game time
        Vec2 offset;  // how far the finger moved the content since the press
    };
    Vec2 toViewSpace(const Vec2& worldPoint) const { return convertToNodeSpace(worldPoint); }
    Vec2 alongDirection(const Vec2& v) const;

    Layout* _innerContainer = nullptr;      // a protected child
    Size _innerRequestedSize;               // as last set; the view's size raises it
    ScrollViewBar* _verticalBar = nullptr;  // protected children
    ScrollViewBar* _horizontalBar = nullptr;
    Direction _direction = Direction::VERTICAL;
    bool _scrollBarEnabled = true;
    bool _inertiaEnabled = true;
    ScrollCallback _scrollCallback;

    const Touch* _pressTouch = nullptr;  // the touch being followed; not retained, compared only
    Vec2 _touchStart;                    // view space
    Vec2 _touchLast;                     // view space
    Vec2 _dragOffset;                    // content moved by this drag
    std::vector<Sample> _samples;
    Vec2 _inertiaVelocity;  // points/s

    bool _autoScrolling = false;
    Vec2 _autoStart, _autoTarget;
    float _autoDuration = 0.0f;
    float _autoElapsed = 0.0f;
    bool _autoAttenuated = false;
};

}  // namespace ui
}  // namespace engine
