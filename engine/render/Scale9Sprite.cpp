// Nine-slice sprites.
#include "engine/render/Scale9Sprite.h"

#include <algorithm>

#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TextureQuad.h"

namespace engine {

// Draws one picture over a node of any size by cutting it into a three by three grid. The
// factories make an empty node, then hand it a file or a frame; a file is first wrapped in a frame
// covering its whole texture, so both ways end in setSpriteFrame, which keeps the one retained
// frame. draw works the grid out afresh from the frame, the insets and the content size, so a
// change to them needs no rebuild.
Scale9Sprite* Scale9Sprite::create() { return createAutoreleased<Scale9Sprite>(); }

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& capInsets) {
    Scale9Sprite* sprite = create();
    sprite->initWithFile(file, capInsets);
    return sprite;
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    Scale9Sprite* sprite = create();
    sprite->initWithSpriteFrame(frame, capInsets);
    return sprite;
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    return createWithSpriteFrame(SpriteFrameCache::getInstance().getSpriteFrameByName(name), capInsets);
}

bool Scale9Sprite::init() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

bool Scale9Sprite::initWithFile(const std::string& file, const Rect& capInsets) {
    _capInsets = capInsets;
    setTexture(file);
    return _frame != nullptr;
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    _capInsets = capInsets;
    setSpriteFrame(frame);
    return _frame != nullptr;
}

Scale9Sprite::~Scale9Sprite() {
    if (_frame) _frame->release();
}

void Scale9Sprite::setTexture(const std::string& file) {
    Texture2D* texture = TextureCache::getInstance().addImage(file);
    if (!texture) return;
    setSpriteFrame(SpriteFrame::createWithTexture(texture, Rect(Vec2(), texture->getContentSize())));
}

void Scale9Sprite::setSpriteFrame(SpriteFrame* frame) {
    // Null keeps the present frame, so an init that brings no picture still returns true when one
    // was already held.
    if (!frame) return;
    const bool first = _frame == nullptr;
    // Retained before the old one is released: setting the same frame again could otherwise
    // destroy it in between.
    frame->retain();
    if (_frame) _frame->release();
    _frame = frame;
    // The first picture sizes the node; later ones keep the size the owner chose.
    if (first && _contentSize.width <= 0 && _contentSize.height <= 0) setContentSize(frame->getRect().size);
}

void Scale9Sprite::setCapInsets(const Rect& capInsets) { _capInsets = capInsets; }

Size Scale9Sprite::getOriginalSize() const { return _frame ? _frame->getRect().size : Size(); }

void Scale9Sprite::draw(Renderer& renderer, const AffineTransform& transform) {
    if (!_frame || _displayedOpacity == 0) return;
    const Rect& rect = _frame->getRect();
    const float fw = rect.size.width;
    const float fh = rect.size.height;
    const float w = _contentSize.width;
    const float h = _contentSize.height;
    // The fractions below divide by fw and fh, so neither may be zero.
    if (fw <= 0 || fh <= 0 || w <= 0 || h <= 0) return;
    const Color4B color(_displayedColor, _displayedOpacity);
    if (!_scale9Enabled) {
        drawTextureRegion(renderer, transform, _frame->getTexture(), rect, _frame->isRotated(), RegionPart(),
                          Rect(0, 0, w, h), color);
        return;
    }
    Rect insets = _capInsets;
    // Only the all-zero rectangle means thirds; an empty one at (10, 10) cuts there and leaves no
    // centre.
    if (insets.size.width <= 0 && insets.size.height <= 0 && insets.origin == Vec2()) {
        insets = Rect(fw / 3.0f, fh / 3.0f, fw / 3.0f, fh / 3.0f);
    }
    // Borders in picture pixels: left, right, top, bottom.
    const float l = std::clamp(insets.getMinX(), 0.0f, fw);
    // Limited to what the left border leaves, so l + r never exceeds fw.
    const float r = std::clamp(fw - insets.getMaxX(), 0.0f, fw - l);
    const float t = std::clamp(insets.getMinY(), 0.0f, fh);
    const float b = std::clamp(fh - insets.getMaxY(), 0.0f, fh - t);
    // Corners keep their size unless the node is too small for two of them; then they shrink.
    const float sx = l + r > w ? w / (l + r) : 1.0f;
    // With h 20 and borders of 15 each, sy is 2/3: both become 10 high and the middle row
    // vanishes. Each axis shrinks on its own.
    const float sy = t + b > h ? h / (t + b) : 1.0f;
    const float xs[4] = {0.0f, l * sx, w - r * sx, w};
    // Falls while fys rises, so one index means the same edge in both: h 100, t 10, b 20 give 100,
    // 90, 20, 0.
    const float ys[4] = {h, h - t * sy, b * sy, 0.0f};  // top to bottom, y up
    // Taken from the unshrunk borders, so a shrunken corner still shows its whole piece of the
    // picture.
    const float fxs[4] = {0.0f, l / fw, (fw - r) / fw, 1.0f};
    const float fys[4] = {0.0f, t / fh, (fh - b) / fh, 1.0f};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const Rect dest(xs[col], ys[row + 1], xs[col + 1] - xs[col], ys[row] - ys[row + 1]);
            RegionPart part;
            part.fx0 = fxs[col];
            part.fx1 = fxs[col + 1];
            part.fy0 = fys[row];
            part.fy1 = fys[row + 1];
            drawTextureRegion(renderer, transform, _frame->getTexture(), rect, _frame->isRotated(), part, dest, color);
        }
    }
}

}  // namespace engine
