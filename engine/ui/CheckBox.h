// A check box: a background and a cross shown while selected; a tap toggles it.
#pragma once

#include <functional>
#include <string>

#include "engine/ui/Widget.h"

namespace engine {

class Scale9Sprite;

namespace ui {

// Touch-enabled from the start. A tap (a touch ending on the box) flips the selection and fires
// SELECTED or UNSELECTED; setSelected() changes it quietly.
class CheckBox : public Widget {
public:
    enum class EventType { SELECTED, UNSELECTED };
    using CheckBoxCallback = std::function<void(Ref* sender, EventType type)>;

    static CheckBox* create();
    static CheckBox* create(const std::string& background, const std::string& cross,
                            TextureResType type = TextureResType::LOCAL);
    bool init() override;

    void setSelected(bool selected);
    bool isSelected() const { return _selected; }
    void addEventListener(CheckBoxCallback callback) { _checkBoxCallback = std::move(callback); }

    // --- pictures; "" leaves that one out
    void loadTextures(const std::string& background, const std::string& backgroundSelected, const std::string& cross,
                      const std::string& backgroundDisabled, const std::string& crossDisabled,
                      TextureResType type = TextureResType::LOCAL);
    void loadTextureBackGround(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTextureBackGroundSelected(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTextureFrontCross(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTextureBackGroundDisabled(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTextureFrontCrossDisabled(const std::string& name, TextureResType type = TextureResType::LOCAL);

    void onTouchEnded(Touch* touch, Event* event) override;

protected:
    void onPressStateChangedToNormal() override { refreshLook(); }
    void onPressStateChangedToPressed() override { refreshLook(); }
    void onPressStateChangedToDisabled() override { refreshLook(); }
    void onSizeChanged() override;
    Size getVirtualRendererSize() const override;

private:
    enum Part { BACKGROUND, BACKGROUND_SELECTED, CROSS, BACKGROUND_DISABLED, CROSS_DISABLED, PART_COUNT };
    void load(Part part, const std::string& name, TextureResType type);
    void refreshLook();

    Scale9Sprite* _parts[PART_COUNT] = {};  // protected children, always present
    std::string _names[PART_COUNT];
    bool _selected = false;
    CheckBoxCallback _checkBoxCallback;
};

}  // namespace ui
}  // namespace engine
