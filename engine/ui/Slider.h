// A slider: a bar, its filled part and a ball the player drags; the value is a percent.
#pragma once

#include <functional>
#include <string>

#include "engine/ui/Widget.h"

namespace engine {

class Scale9Sprite;

namespace ui {

// Touch-enabled from the start. A touch that begins on the slider sets the percent from where
// the finger is along the bar, and every move after it does too, even off the bar. Events: the
// ball goes down (ON_SLIDEBALL_DOWN), the percent changes (ON_PERCENTAGE_CHANGED, only when
// it does), the finger lifts (ON_SLIDEBALL_UP) or the touch is cancelled (ON_SLIDEBALL_CANCEL).
class Slider : public Widget {
public:
    enum class EventType { ON_PERCENTAGE_CHANGED, ON_SLIDEBALL_DOWN, ON_SLIDEBALL_UP, ON_SLIDEBALL_CANCEL };
    using SliderCallback = std::function<void(Ref* sender, EventType type)>;

    static Slider* create();
    bool init() override;

    void setPercent(int percent);  // clamped to 0 … max
    int getPercent() const { return _percent; }
    void setMaxPercent(int maxPercent);  // 100 by default; at least 1
    int getMaxPercent() const { return _maxPercent; }
    // The percent a world point along the bar stands for.
    int percentAt(const Vec2& worldPoint) const;

    void addEventListener(SliderCallback callback) { _sliderCallback = std::move(callback); }

    // --- pictures
    void loadBarTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadProgressBarTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadSlidBallTextures(const std::string& normal, const std::string& pressed = "",
                              const std::string& disabled = "", TextureResType type = TextureResType::LOCAL);
    void loadSlidBallTextureNormal(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadSlidBallTexturePressed(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadSlidBallTextureDisabled(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return _scale9Enabled; }
    void setCapInsets(const Rect& capInsets);  // bar and progress bar, picture pixels

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

protected:
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;
    void onSizeChanged() override;
    Size getVirtualRendererSize() const override;

private:
    void changePercent(int percent, bool notify);
    void dispatchSliderEvent(EventType type);
    void layoutRenderers();
    void showBall(int state);  // 0 normal, 1 pressed, 2 disabled

    Scale9Sprite* _bar = nullptr;  // protected children, always present
    Scale9Sprite* _progress = nullptr;
    Scale9Sprite* _ball[3] = {nullptr, nullptr, nullptr};
    std::string _barName, _progressName, _ballName[3];
    int _percent = 0;
    int _maxPercent = 100;
    bool _scale9Enabled = false;
    SliderCallback _sliderCallback;
};

}  // namespace ui
}  // namespace engine
