// Fitting the design resolution into the frame.
#include "engine/scene/View.h"

#include <algorithm>

namespace engine {

// Scales the design area uniformly into the frame, centres it, and converts points between the
// two. The constructor and both setters end in fit(), which derives the scale and viewport that
// the conversions and the visible area read, so any new way to change a size or the policy must
// call it too.
View::View(const Size& frameSize, float frameZoom) : _frameSize(frameSize), _frameZoom(frameZoom) {
    _designSize = frameSize;
    fit();
}

void View::setFrameSize(const Size& frameSize) {
    _frameSize = frameSize;
    fit();
}

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width <= 0 || height <= 0) return;
    _designSize = Size(width, height);
    _policy = policy;
    fit();
}

void View::fit() {
    // An empty size would make the scale zero or infinite. Falling back to 1 keeps the divisions
    // in the conversions defined.
    if (_designSize.width <= 0 || _designSize.height <= 0 || _frameSize.width <= 0 || _frameSize.height <= 0) {
        _scale = 1.0f;
        _viewport = Rect(0, 0, _designSize.width, _designSize.height);
        return;
    }
    const float sx = _frameSize.width / _designSize.width;
    const float sy = _frameSize.height / _designSize.height;
    // A 960x640 design in a 1920x1080 frame gives sx 2 and sy 1.6875. SHOW_ALL takes 1.6875 and
    // leaves bars at the sides; NO_BORDER takes 2, so the viewport is 1280 high and starts at y
    // -100.
    _scale = _policy == ResolutionPolicy::SHOW_ALL ? std::min(sx, sy) : std::max(sx, sy);
    const float w = _designSize.width * _scale;
    const float h = _designSize.height * _scale;
    _viewport = Rect((_frameSize.width - w) / 2.0f, (_frameSize.height - h) / 2.0f, w, h);
}

Size View::getVisibleSize() const {
    if (_policy == ResolutionPolicy::NO_BORDER && _scale > 0) {
        return Size(std::min(_designSize.width, _frameSize.width / _scale),
                    std::min(_designSize.height, _frameSize.height / _scale));
    }
    return _designSize;
}

Vec2 View::getVisibleOrigin() const {
    const Size visible = getVisibleSize();
    return Vec2((_designSize.width - visible.width) / 2.0f, (_designSize.height - visible.height) / 2.0f);
}

Vec2 View::frameToDesign(const Vec2& p) const {
    const float yUp = _frameSize.height - p.y;
    return Vec2((p.x - _viewport.origin.x) / _scale, (yUp - _viewport.origin.y) / _scale);
}

Vec2 View::designToFrame(const Vec2& p) const {
    const float x = p.x * _scale + _viewport.origin.x;
    const float yUp = p.y * _scale + _viewport.origin.y;
    return Vec2(x, _frameSize.height - yUp);
}

void View::setWindowTitle(const std::string& title) { _title = title; }

}  // namespace engine
