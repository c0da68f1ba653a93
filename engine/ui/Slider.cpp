// Slider percent from touches, and its pictures.
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Scale9Sprite.h"

namespace engine {
namespace ui {

// Maps a touch's place along the bar to a whole percent and arranges the pictures to match. Every
// change of value goes through changePercent, which clamps, lays out the bar, filled part and
// balls, and reports the change only when it came from a touch. The touch methods wrap those of
// Widget, which decide whether a touch is accepted and which press state applies; that state comes
// back through the onPressStateChanged methods and picks the ball to show.
Slider* Slider::create() { return createAutoreleased<Slider>(); }

bool Slider::init() {
    if (!Widget::init()) return false;
    _bar = Scale9Sprite::create();
    _progress = Scale9Sprite::create();
    _bar->setScale9Enabled(false);
    _progress->setScale9Enabled(false);
    // Anchored at its left end, so a change of width moves only the right end.
    _progress->setAnchorPoint(Vec2(0, 0.5f));
    addProtectedChild(_bar, -3);
    addProtectedChild(_progress, -2);
    for (Scale9Sprite*& ball : _ball) {
        ball = Scale9Sprite::create();
        ball->setScale9Enabled(false);
        addProtectedChild(ball, -1);
    }
    Widget::ignoreContentAdaptWithSize(true);
    setTouchEnabled(true);
    // No ball has a picture name yet, so this hides all three.
    refreshPressState();
    return true;
}

// --- percent

void Slider::setPercent(int percent) { changePercent(percent, false); }

void Slider::setMaxPercent(int maxPercent) {
    // At least 1, because layoutRenderers divides by it. Lowering the maximum from 100 to 50 at
    // percent 80 moves the percent to 50 without an event.
    _maxPercent = std::max(1, maxPercent);
    changePercent(_percent, false);
}

void Slider::changePercent(int percent, bool notify) {
    const int clamped = std::clamp(percent, 0, _maxPercent);
    const bool changed = clamped != _percent;
    _percent = clamped;
    // Runs even for an unchanged percent, since a new maximum moves the ball: 50 is halfway of 100
    // but a quarter of 200.
    layoutRenderers();
    if (notify && changed) dispatchSliderEvent(EventType::ON_PERCENTAGE_CHANGED);
}

int Slider::percentAt(const Vec2& worldPoint) const {
    if (_contentSize.width <= 0) return 0;
    const float x = convertToNodeSpace(worldPoint).x;
    const float ratio = std::clamp(x / _contentSize.width, 0.0f, 1.0f);
    // Rounds to the nearest step: x 33 on a 200 point bar with a maximum of 10 gives 1.65, so 2.
    return static_cast<int>(std::lround(ratio * static_cast<float>(_maxPercent)));
}

void Slider::dispatchSliderEvent(EventType type) {
    if (!_sliderCallback) return;
    // Called through a copy, because the handler may replace _sliderCallback while it runs.
    SliderCallback callback = _sliderCallback;
    callback(this, type);
}

// --- touches

bool Slider::onTouchBegan(Touch* touch, Event* event) {
    // Handlers may drop the last other reference to the slider, and members are still used after
    // they return.
    RefPtr<Slider> keep(this);
    if (!Widget::onTouchBegan(touch, event)) return false;
    // ON_SLIDEBALL_DOWN comes before the first percent change of the touch, and after the widget's
    // own BEGAN.
    dispatchSliderEvent(EventType::ON_SLIDEBALL_DOWN);
    changePercent(percentAt(touch->getLocation()), true);
    return true;
}

void Slider::onTouchMoved(Touch* touch, Event* event) {
    if (!isTouchDown()) return;
    RefPtr<Slider> keep(this);
    // The percent first, so that the touch handler's MOVED sees the new value.
    changePercent(percentAt(touch->getLocation()), true);
    Widget::onTouchMoved(touch, event);
}

void Slider::onTouchEnded(Touch* touch, Event* event) {
    // Has to be tested before the call to Widget, which clears the flag.
    if (!isTouchDown()) return;
    RefPtr<Slider> keep(this);
    Widget::onTouchEnded(touch, event);
    // Sent wherever the finger lifts, even when Widget reported CANCELED because it was outside.
    dispatchSliderEvent(EventType::ON_SLIDEBALL_UP);
}

void Slider::onTouchCancelled(Touch* touch, Event* event) {
    if (!isTouchDown()) return;
    RefPtr<Slider> keep(this);
    Widget::onTouchCancelled(touch, event);
    dispatchSliderEvent(EventType::ON_SLIDEBALL_CANCEL);
}

// --- pictures

void Slider::loadBarTexture(const std::string& name, TextureResType type) {
    _barName = name;
    loadPicture(_bar, name, type);
    _bar->setVisible(!name.empty());
    updateContentSizeWithTextureSize(getVirtualRendererSize());
    layoutRenderers();
}

void Slider::loadProgressBarTexture(const std::string& name, TextureResType type) {
    _progressName = name;
    loadPicture(_progress, name, type);
    _progress->setVisible(!name.empty());
    layoutRenderers();
}

void Slider::loadSlidBallTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                                  TextureResType type) {
    loadSlidBallTextureNormal(normal, type);
    loadSlidBallTexturePressed(pressed, type);
    loadSlidBallTextureDisabled(disabled, type);
}

void Slider::loadSlidBallTextureNormal(const std::string& name, TextureResType type) {
    _ballName[0] = name;
    loadPicture(_ball[0], name, type);
    // The new picture may belong to the state now on show, or end a fallback to the normal ball.
    refreshPressState();
}

void Slider::loadSlidBallTexturePressed(const std::string& name, TextureResType type) {
    _ballName[1] = name;
    loadPicture(_ball[1], name, type);
    refreshPressState();
}

void Slider::loadSlidBallTextureDisabled(const std::string& name, TextureResType type) {
    _ballName[2] = name;
    loadPicture(_ball[2], name, type);
    refreshPressState();
}

void Slider::setScale9Enabled(bool enabled) {
    _scale9Enabled = enabled;
    _bar->setScale9Enabled(enabled);
    _progress->setScale9Enabled(enabled);
    // Scale9 pictures stretch to the size that was set; plain ones make the slider as large as the
    // bar picture.
    ignoreContentAdaptWithSize(!enabled);
    layoutRenderers();
}

void Slider::setCapInsets(const Rect& capInsets) {
    _bar->setCapInsets(capInsets);
    _progress->setCapInsets(capInsets);
}

// An empty size tells Widget to use the size that was set instead.
Size Slider::getVirtualRendererSize() const { return (_bar && !_barName.empty()) ? _bar->getOriginalSize() : Size(); }

void Slider::onSizeChanged() {
    Widget::onSizeChanged();
    layoutRenderers();
}

void Slider::layoutRenderers() {
    if (!_bar) return;
    const float midY = _contentSize.height / 2;
    _bar->setPosition(_contentSize.width / 2, midY);
    _bar->setContentSize(_contentSize);
    // The filled part stretches from the left end to the ball.
    const float filled = _contentSize.width * static_cast<float>(_percent) / static_cast<float>(_maxPercent);
    _progress->setPosition(0, midY);
    // At percent 30 of 100 on a 200 point bar, filled is 60: this part covers 0 to 60 and the
    // balls sit at x 60.
    _progress->setContentSize(Size(filled, _contentSize.height));
    _progress->setVisible(!_progressName.empty() && filled > 0);
    for (Scale9Sprite* ball : _ball) ball->setPosition(filled, midY);
}

void Slider::showBall(int state) {
    if (!_ball[0]) return;
    // A missing pressed or disabled ball shows the normal one.
    const int shown = _ballName[state].empty() ? 0 : state;
    // Without a normal picture, a state that falls back to it shows no ball at all.
    for (int i = 0; i < 3; ++i) _ball[i]->setVisible(i == shown && !_ballName[i].empty());
}

void Slider::onPressStateChangedToNormal() { showBall(0); }
void Slider::onPressStateChangedToPressed() { showBall(1); }
void Slider::onPressStateChangedToDisabled() { showBall(2); }

}  // namespace ui
}  // namespace engine
