// The scroll bar's geometry and fading.
#include "engine/ui/ScrollViewBar.h"

#include <algorithm>

#include "engine/render/Renderer.h"

namespace engine {
namespace ui {
namespace {
// Turns the sizes and position a scroll view hands over into a bar rectangle and an opacity, both
// computed afresh at every draw. setGeometry only stores its input, onScrolled and step keep the
// time since the last scroll, and draw combines getBarRect with getShownOpacity and paints nothing
// if either comes out empty.
constexpr float FADE_OUT_TIME = 0.2f;  // seconds from fully shown to hidden
}  // namespace

ScrollViewBar* ScrollViewBar::create(Direction direction) {
    ScrollViewBar* bar = createAutoreleased<ScrollViewBar>();
    if (bar) bar->_direction = direction;
    return bar;
}

bool ScrollViewBar::init() {
    setColor(Color3B::GRAY);
    setOpacity(102);
    return Node::init();
}

void ScrollViewBar::setGeometry(const Size& view, const Size& inner, const Vec2& innerPosition) {
    _view = view;
    _inner = inner;
    _innerPosition = innerPosition;
}

Rect ScrollViewBar::getBarRect() const {
    const bool vertical = _direction == Direction::VERTICAL;
    const float viewLength = vertical ? _view.height : _view.width;
    const float innerLength = vertical ? _inner.height : _inner.width;
    // Leaving here also keeps range above zero for the divisions below.
    if (innerLength <= viewLength || viewLength <= 0) return Rect();
    const float track = std::max(0.0f, viewLength - 2 * (vertical ? _fromCorner.y : _fromCorner.x));
    // A 200 point view on 800 points of content with 20 point offsets has a track of 160 and a bar
    // of 160 * 200 / 800 = 40.
    const float length = std::min(track, std::max(_width, track * viewLength / innerLength));
    // progress: 0 with the start of the content shown (the top, or the left), 1 at its end
    const float range = innerLength - viewLength;
    if (vertical) {
        // The inner y runs from -range (top shown) to 0 (bottom shown). With range 600 and y -150,
        // progress is 0.75.
        const float progress = std::clamp((_innerPosition.y + range) / range, 0.0f, 1.0f);
        const float y = _fromCorner.y + (track - length) * (1.0f - progress);
        return Rect(_view.width - _fromCorner.x - _width / 2, y, _width, length);
    }
    const float progress = std::clamp(-_innerPosition.x / range, 0.0f, 1.0f);
    const float x = _fromCorner.x + (track - length) * progress;
    return Rect(x, _fromCorner.y - _width / 2, length, _width);
}

std::uint8_t ScrollViewBar::getShownOpacity() const {
    float factor = 1.0f;
    if (_autoHide && _sinceScroll > _autoHideTime) {
        // With an autoHideTime of 0.2, 0.3 seconds after a scroll the factor is 0.5.
        factor = std::max(0.0f, 1.0f - (_sinceScroll - _autoHideTime) / FADE_OUT_TIME);
    }
    return static_cast<std::uint8_t>(getDisplayedOpacity() * factor);
}

void ScrollViewBar::draw(Renderer& renderer, const AffineTransform& transform) {
    const Rect rect = getBarRect();
    const std::uint8_t alpha = getShownOpacity();
    if (rect.size.width <= 0 || rect.size.height <= 0 || alpha == 0) return;
    renderer.fillRect(transform, rect, Color4B(getDisplayedColor(), alpha));
}

}  // namespace ui
}  // namespace engine
