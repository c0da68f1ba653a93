// The thin bar that shows how far a scroll view is scrolled along one direction.
#pragma once

#include "engine/scene/Node.h"

namespace engine {
namespace ui {

// Lies in the scroll view's own space (it is placed at the origin with the view's transform). The
// scroll view tells it the geometry whenever it scrolls or changes size.
class ScrollViewBar : public Node {
public:
    enum class Direction { VERTICAL, HORIZONTAL };

    static ScrollViewBar* create(Direction direction);
    bool init() override;

    Direction getDirection() const { return _direction; }
    void setWidth(float width) { _width = width; }  // points across the bar
    float getWidth() const { return _width; }
    // The vertical bar: (from the right edge, from the bottom and top); the horizontal bar:
    // (from the left and right edges, from the bottom edge). Points to the bar's centre line.
    void setPositionFromCorner(const Vec2& offset) { _fromCorner = offset; }
    const Vec2& getPositionFromCorner() const { return _fromCorner; }
    // On: the bar shows while scrolling and fades out autoHideTime seconds after it stops.
    void setAutoHideEnabled(bool enabled) { _autoHide = enabled; }
    bool isAutoHideEnabled() const { return _autoHide; }
    void setAutoHideTime(float seconds) { _autoHideTime = seconds; }
    float getAutoHideTime() const { return _autoHideTime; }

    // The view's size, the inner container's size and its position in the view.
    void setGeometry(const Size& view, const Size& inner, const Vec2& innerPosition);
    void onScrolled() { _sinceScroll = 0.0f; }
    void step(float dt) { _sinceScroll += dt; }  // seconds

    // The bar's rectangle in the scroll view's space; empty when the content fits the view.
    Rect getBarRect() const;
    // 0–255: the node's opacity faded by auto-hiding.
    std::uint8_t getShownOpacity() const;

    void draw(Renderer& renderer, const AffineTransform& transform) override;

private:
    Direction _direction = Direction::VERTICAL;
    float _width = 4.0f;
    Vec2 _fromCorner = Vec2(20.0f, 20.0f);
    bool _autoHide = true;
    float _autoHideTime = 0.2f;
    float _sinceScroll = 1e9f;  // seconds since the last scroll; hidden at first
    Size _view, _inner;
    Vec2 _innerPosition;
};

}  // namespace ui
}  // namespace engine
