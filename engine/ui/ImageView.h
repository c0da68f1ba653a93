// A picture as a widget: a file or a sprite frame, optionally nine-slice.
#pragma once

#include <string>

#include "engine/ui/Widget.h"

namespace engine {

class Scale9Sprite;

namespace ui {

// As large as its picture until nine-slice is on (or content adaption off); then the picture
// stretches to the set size.
class ImageView : public Widget {
public:
    static ImageView* create();
    static ImageView* create(const std::string& name, TextureResType type = TextureResType::LOCAL);
    bool init() override;

    void loadTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    const std::string& getTextureName() const { return _textureName; }
    TextureResType getTextureResType() const { return _textureType; }
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return _scale9Enabled; }
    void setCapInsets(const Rect& capInsets);  // picture pixels
    const Rect& getCapInsets() const { return _capInsets; }
    Scale9Sprite* getVirtualRenderer() const { return _picture; }

    // The node form used by layout timelines: a new picture by name (a sprite frame when the
    // frame cache has one, else a file).
    void setDisplayFrameName(const std::string& name) override;

protected:
    void onSizeChanged() override;
    Size getVirtualRendererSize() const override;

private:
    Scale9Sprite* _picture = nullptr;  // a protected child
    std::string _textureName;
    TextureResType _textureType = TextureResType::LOCAL;
    bool _scale9Enabled = false;
    Rect _capInsets;
};

}  // namespace ui
}  // namespace engine
