// Sprite frames.
#include "engine/render/SpriteFrame.h"

#include <algorithm>

#include "engine/render/TextureCache.h"

namespace engine {

// Builds frames that hold a counted reference to a texture: the create functions all end in
// initWithTexture, which takes the reference that the destructor gives back. They hand out
// autoreleased frames, so a caller that keeps one must retain it. A picture that does not load or
// a null texture gives a null frame.
SpriteFrame::~SpriteFrame() {
    if (_texture) _texture->release();
}

SpriteFrame* SpriteFrame::create(const std::string& file, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance().addImage(file);
    return texture ? createWithTexture(texture, rect) : nullptr;
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    return createWithTexture(texture, rect, false, Vec2(), rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                            const Size& originalSize) {
    auto* frame = new SpriteFrame();
    if (!frame->initWithTexture(texture, rect, rotated, offset, originalSize)) {
        delete frame;
        return nullptr;
    }
    frame->autorelease();
    return frame;
}

bool SpriteFrame::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                  const Size& originalSize) {
    if (!texture) return false;
    // The new texture is retained before the old one is released, so initialising again with the
    // same texture cannot drop its last reference in between.
    texture->retain();
    if (_texture) _texture->release();
    _texture = texture;
    _rect = rect;
    _rotated = rotated;
    _offset = offset;
    // An untrimmed size smaller than the trimmed one is a broken sheet; the rectangle wins.
    _originalSize =
        Size(std::max(originalSize.width, rect.size.width), std::max(originalSize.height, rect.size.height));
    return true;
}

}  // namespace engine
