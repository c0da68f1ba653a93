// Image view sizing around its picture.
#include "engine/ui/ImageView.h"

#include "engine/render/Scale9Sprite.h"
#include "engine/render/SpriteFrameCache.h"

namespace engine {
namespace ui {

// Keeps one Scale9Sprite child in step with the widget's size. Loading a picture stores its name
// and type, hands both to the sprite, lets the widget adapt to the picture's size and then fits
// the sprite to whatever size resulted. Later size changes arrive through onSizeChanged(), which
// centres the same sprite and sizes it to the widget.
ImageView* ImageView::create() { return createAutoreleased<ImageView>(); }

ImageView* ImageView::create(const std::string& name, TextureResType type) {
    ImageView* view = create();
    if (view) view->loadTexture(name, type);
    return view;
}

bool ImageView::init() {
    if (!Widget::init()) return false;
    _picture = Scale9Sprite::create();
    _picture->setScale9Enabled(false);
    addProtectedChild(_picture, -1);
    Widget::ignoreContentAdaptWithSize(true);
    return true;
}

void ImageView::loadTexture(const std::string& name, TextureResType type) {
    _textureName = name;
    _textureType = type;
    loadPicture(_picture, name, type);
    _picture->setVisible(!name.empty());
    // _capInsets outlives a picture change, so insets set before a load also apply to the picture
    // it brings.
    _picture->setCapInsets(_capInsets);
    updateContentSizeWithTextureSize(getVirtualRendererSize());
    // Called directly so that the new picture is centred and sized even when the widget's own size
    // stays as it was.
    onSizeChanged();
}

void ImageView::setDisplayFrameName(const std::string& name) {
    const bool frame = SpriteFrameCache::getInstance().hasSpriteFrame(name);
    loadTexture(name, frame ? TextureResType::PLIST : TextureResType::LOCAL);
}

void ImageView::setScale9Enabled(bool enabled) {
    _scale9Enabled = enabled;
    _picture->setScale9Enabled(enabled);
    ignoreContentAdaptWithSize(!enabled);
}

void ImageView::setCapInsets(const Rect& capInsets) {
    _capInsets = capInsets;
    _picture->setCapInsets(capInsets);
}

Size ImageView::getVirtualRendererSize() const {
    return (_picture && !_textureName.empty()) ? _picture->getOriginalSize() : Size();
}

void ImageView::onSizeChanged() {
    Widget::onSizeChanged();
    if (!_picture) return;
    _picture->setPosition(_contentSize.width / 2, _contentSize.height / 2);
    _picture->setContentSize(_contentSize);
}

}  // namespace ui
}  // namespace engine
