// A button: normal, pressed and disabled pictures and a title.
#pragma once

#include <string>

#include "engine/ui/Widget.h"

namespace engine {

class Label;
class Scale9Sprite;

namespace ui {

// Touch-enabled from the start. Its size follows the normal picture until nine-slice is switched
// on (or content adaption off); then the set size stands and the pictures stretch to it. Without
// a pressed picture the normal one is shown pressed, zoomed when the pressed action is on;
// without a disabled picture the normal one is shown disabled.
class Button : public Widget {
public:
    static Button* create();
    static Button* create(const std::string& normal, const std::string& pressed = "", const std::string& disabled = "",
                          TextureResType type = TextureResType::LOCAL);
    bool init() override;

    // --- pictures: files or sprite-frame names; "" leaves that state without a picture
    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                      TextureResType type = TextureResType::LOCAL);
    void loadTextureNormal(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTexturePressed(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTextureDisabled(const std::string& name, TextureResType type = TextureResType::LOCAL);
    const std::string& getNormalTextureName() const { return _normalName; }
    const std::string& getPressedTextureName() const { return _pressedName; }
    const std::string& getDisabledTextureName() const { return _disabledName; }
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return _scale9Enabled; }
    void setCapInsets(const Rect& capInsets);  // picture pixels, all three pictures
    const Rect& getCapInsets() const { return _capInsets; }
    void setPressedActionEnabled(bool enabled) {
        _pressedActionEnabled = enabled;
        refreshPressState();
    }
    bool isPressedActionEnabled() const { return _pressedActionEnabled; }
    void setZoomScale(float scale) { _zoomScale = scale; }  // added to 1 while pressed, e.g. 0.1
    float getZoomScale() const { return _zoomScale; }
    Scale9Sprite* getRendererNormal() const { return _normal; }
    Scale9Sprite* getRendererClicked() const { return _pressed; }
    Scale9Sprite* getRendererDisabled() const { return _disabled; }

    // --- title, centred on the button
    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    void setTitleFontName(const std::string& fontFile);
    std::string getTitleFontName() const;
    void setTitleFontSize(float size);
    float getTitleFontSize() const;
    void setTitleColor(const Color3B& color);
    Color3B getTitleColor() const;
    Label* getTitleRenderer() const { return _title; }

protected:
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;
    void onSizeChanged() override;
    Size getVirtualRendererSize() const override;

private:
    void loadInto(Scale9Sprite* sprite, std::string& nameField, const std::string& name, TextureResType type);
    void layoutRenderers();
    void show(Scale9Sprite* sprite, float scale);

    Scale9Sprite* _normal = nullptr;  // protected children, always present
    Scale9Sprite* _pressed = nullptr;
    Scale9Sprite* _disabled = nullptr;
    Label* _title = nullptr;  // a protected child
    std::string _normalName, _pressedName, _disabledName;
    bool _scale9Enabled = false;
    Rect _capInsets;
    bool _pressedActionEnabled = false;
    float _zoomScale = 0.1f;
};

}  // namespace ui
}  // namespace engine
