// A sprite frame: a rectangle of a picture, possibly stored turned and trimmed of empty borders.
#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Texture2D.h"

namespace engine {

class SpriteFrame : public Ref {
public:
    SpriteFrame() = default;  // prefer create()
    ~SpriteFrame() override;

    // rect is in the picture's pixels, origin at its top-left corner, y down; it is the frame's
    // size as shown. A rotated frame lies in the picture turned a quarter turn clockwise, so it
    // covers rect.size.height × rect.size.width pixels from rect.origin. offset (points, y up) moves
    // the trimmed rectangle from the centre of the original, untrimmed size.
    static SpriteFrame* create(const std::string& file, const Rect& rect);  // null when the file is missing
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                          const Size& originalSize);
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                         const Size& originalSize);

    Texture2D* getTexture() const { return _texture; }
    const Rect& getRect() const { return _rect; }
    bool isRotated() const { return _rotated; }
    const Vec2& getOffset() const { return _offset; }
    const Size& getOriginalSize() const { return _originalSize; }

private:
    Texture2D* _texture = nullptr;  // retained
    Rect _rect;
    bool _rotated = false;
    Vec2 _offset;
    Size _originalSize;
};

}  // namespace engine
