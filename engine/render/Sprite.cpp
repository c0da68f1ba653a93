// Sprites.
#include "engine/render/Sprite.h"

#include <utility>

#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TextureQuad.h"

namespace engine {

// Shows a picture held as one retained texture plus the rectangle, rotation and trim offset that
// select and place it. The factories make an empty sprite, run one of the init methods and return
// the sprite even when that init reports false, so a missing picture gives an empty node rather
// than null. Texture changes and frame changes both end in the three-argument setTextureRect,
// which also sets the content size. draw then reads this state and hands the region to
// drawTextureRegion.
Sprite* Sprite::create() { return createAutoreleased<Sprite>(); }

Sprite* Sprite::create(const std::string& file) {
    Sprite* sprite = create();
    sprite->initWithFile(file);
    return sprite;
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    Sprite* sprite = create();
    sprite->initWithTexture(TextureCache::getInstance().addImage(file), rect, false);
    return sprite;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    Sprite* sprite = create();
    sprite->setTexture(texture);
    return sprite;
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    Sprite* sprite = create();
    sprite->initWithTexture(texture, rect, rotated);
    return sprite;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    Sprite* sprite = create();
    sprite->initWithSpriteFrame(frame);
    return sprite;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    return createWithSpriteFrame(SpriteFrameCache::getInstance().getSpriteFrameByName(name));
}

bool Sprite::init() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

bool Sprite::initWithFile(const std::string& file) {
    setTexture(file);
    return _texture != nullptr;
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    setTexture(texture);
    // setTexture has already emptied the rectangle and the content size here, so a failed init
    // leaves no stale region.
    if (!texture) return false;
    // Must follow setTexture, which selects the whole picture and would overwrite this rectangle.
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    setSpriteFrame(frame);
    return frame != nullptr;
}

Sprite::~Sprite() {
    if (_texture) _texture->release();
}

void Sprite::setTexture(const std::string& file) { setTexture(TextureCache::getInstance().addImage(file)); }

void Sprite::setTexture(Texture2D* texture) {
    // Retaining first keeps the texture alive when it is the one already held and this sprite has
    // the last reference.
    if (texture) texture->retain();
    if (_texture) _texture->release();
    _texture = texture;
    if (texture) {
        setTextureRect(Rect(Vec2(), texture->getContentSize()));
    } else {
        setTextureRect(Rect());
    }
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    _rect = rect;
    _rectRotated = rotated;
    // A plain rectangle has no trim, so an offset left by an earlier sprite frame must not shift
    // it.
    _frameOffset = Vec2();
    setContentSize(untrimmedSize);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    // A null frame keeps the current picture, whereas a null texture given to setTexture clears
    // it.
    if (!frame) return;
    // Retain before letting the old texture go: the frame may hold the only other reference.
    Texture2D* texture = frame->getTexture();
    texture->retain();
    if (_texture) _texture->release();
    _texture = texture;
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
    // Set last, because setTextureRect resets the offset to zero.
    _frameOffset = frame->getOffset();
}

void Sprite::setSpriteFrame(const std::string& name) {
    setSpriteFrame(SpriteFrameCache::getInstance().getSpriteFrameByName(name));
}

SpriteFrame* Sprite::getSpriteFrame() const {
    if (!_texture) return nullptr;
    return SpriteFrame::createWithTexture(_texture, _rect, _rectRotated, _frameOffset, _contentSize);
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    // The untrimmed size is not compared: two frames differing only in that both count as
    // displayed.
    return frame && frame->getTexture() == _texture && frame->getRect() == _rect &&
           frame->isRotated() == _rectRotated && frame->getOffset() == _frameOffset;
}

// With a content size of 100 × 80, a 60 × 40 rectangle and an offset of (5, -10), the origin is
// (20 + 5, 20 - 10) = (25, 10).
void Sprite::draw(Renderer& renderer, const AffineTransform& transform) {
    if (!_texture || _displayedOpacity == 0) return;
    // The trimmed rectangle sits at the untrimmed centre plus the frame's offset.
    const Vec2 origin((_contentSize.width - _rect.size.width) / 2.0f + _frameOffset.x,
                      (_contentSize.height - _rect.size.height) / 2.0f + _frameOffset.y);
    RegionPart part;
    // Flipping swaps the part's two fractions on that axis; the destination rectangle stays as
    // computed.
    if (_flippedX) std::swap(part.fx0, part.fx1);
    if (_flippedY) std::swap(part.fy0, part.fy1);
    drawTextureRegion(renderer, transform, _texture, _rect, _rectRotated, part, Rect(origin, _rect.size),
                      Color4B(_displayedColor, _displayedOpacity));
}

}  // namespace engine
