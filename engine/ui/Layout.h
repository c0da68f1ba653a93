// The panel: a widget that holds others, with a background colour or picture, clipping and a
// simple linear placement of its children. The layout files call it "Panel".
#pragma once

#include <string>

#include "engine/ui/Widget.h"

namespace engine {

class Scale9Sprite;

namespace ui {

class Layout : public Widget {
public:
    enum class Type { ABSOLUTE, VERTICAL, HORIZONTAL };
    enum class BackGroundColorType { NONE, SOLID };

    static Layout* create();
    bool init() override;

    // --- background colour, drawn under everything else
    void setBackGroundColorType(BackGroundColorType type) { _colorType = type; }
    BackGroundColorType getBackGroundColorType() const { return _colorType; }
    void setBackGroundColor(const Color3B& color) { _backGroundColor = color; }
    const Color3B& getBackGroundColor() const { return _backGroundColor; }
    void setBackGroundColorOpacity(std::uint8_t opacity) { _backGroundColorOpacity = opacity; }  // 0–255
    std::uint8_t getBackGroundColorOpacity() const { return _backGroundColorOpacity; }

    // --- background picture: a file or a sprite frame; "" removes it. Centred at its own size,
    // or, with nine-slice on, stretched over the whole panel (cap insets in the picture's pixels).
    void setBackGroundImage(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void removeBackGroundImage();
    const std::string& getBackGroundImageName() const { return _backGroundImageName; }
    TextureResType getBackGroundImageResType() const { return _backGroundImageType; }
    void setBackGroundImageScale9Enabled(bool enabled);
    bool isBackGroundImageScale9Enabled() const { return _backGroundScale9; }
    void setBackGroundImageCapInsets(const Rect& capInsets);
    const Rect& getBackGroundImageCapInsets() const { return _backGroundCapInsets; }
    void setBackGroundImageColor(const Color3B& color);
    void setBackGroundImageOpacity(std::uint8_t opacity);
    Scale9Sprite* getBackGroundImageRenderer() const { return _backGroundImage; }  // null without a picture

    // --- clipping: children are drawn and hit only inside the panel.
    void setClippingEnabled(bool enabled) { _clippingEnabled = enabled; }
    bool isClippingEnabled() const { return _clippingEnabled; }

    // --- placement of child widgets
    // ABSOLUTE leaves positions alone. VERTICAL stacks children from the top, HORIZONTAL lines
    // them up from the left (top-aligned), each with its layout margin. Placement happens when
    // the panel is drawn or forceDoLayout() is called, after children or sizes changed.
    void setLayoutType(Type type);
    Type getLayoutType() const { return _layoutType; }
    void requestDoLayout() { _doLayoutDirty = true; }
    void forceDoLayout();

    void addChild(Node* child, int localZOrder) override;
    using Widget::addChild;
    void removeChild(Node* child, bool cleanup = true) override;

    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;

protected:
    void onSizeChanged() override;
    virtual void doLayout();

private:
    void updateBackGroundImageSize();
    void drawBackGroundColor(Renderer& renderer, const AffineTransform& transform);

    BackGroundColorType _colorType = BackGroundColorType::NONE;
    Color3B _backGroundColor = Color3B::WHITE;
    std::uint8_t _backGroundColorOpacity = 255;
    Scale9Sprite* _backGroundImage = nullptr;  // a protected child, or null
    std::string _backGroundImageName;
    TextureResType _backGroundImageType = TextureResType::LOCAL;
    bool _backGroundScale9 = false;
    Rect _backGroundCapInsets;
    bool _clippingEnabled = false;
    Type _layoutType = Type::ABSOLUTE;
    bool _doLayoutDirty = true;
};

}  // namespace ui
}  // namespace engine
