// A picture on the stage: the whole of a texture, a rectangle of it, or a sprite frame.
#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

namespace engine {

// Anchor (0.5, 0.5) by default; the content size is the frame's (untrimmed) size. A sprite whose
// picture is missing is still a valid empty node: it draws nothing and the game goes on.
class Sprite : public Node {
public:
    static Sprite* create();                         // no picture yet
    static Sprite* create(const std::string& file);  // through the texture cache
    static Sprite* create(const std::string& file, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    // rect in the picture's pixels, origin top-left. A rectangle larger than the picture stretches
    // it: the white texture with a 300 × 40 rectangle is a 300 × 40 white box.
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& name);  // from the frame cache

    bool init() override;
    bool initWithFile(const std::string& file);
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    bool initWithSpriteFrame(SpriteFrame* frame);
    ~Sprite() override;

    // --- the picture
    void setTexture(const std::string& file);     // the whole picture; a missing file empties the sprite
    virtual void setTexture(Texture2D* texture);  // the whole picture
    Texture2D* getTexture() const { return _texture; }
    // Also sets the content size to the rectangle's size.
    void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return _rect; }
    bool isTextureRectRotated() const { return _rectRotated; }

    void setSpriteFrame(SpriteFrame* frame);       // texture, rectangle, trim and content size
    void setSpriteFrame(const std::string& name);  // from the frame cache; unknown names change nothing
    SpriteFrame* getSpriteFrame() const;           // the frame shown now, autoreleased
    bool isFrameDisplayed(SpriteFrame* frame) const;

    void setFlippedX(bool flipped) { _flippedX = flipped; }
    void setFlippedY(bool flipped) { _flippedY = flipped; }
    bool isFlippedX() const { return _flippedX; }
    bool isFlippedY() const { return _flippedY; }

    void draw(Renderer& renderer, const AffineTransform& transform) override;

private:
    Texture2D* _texture = nullptr;  // retained; null draws nothing
    Rect _rect;                     // picture pixels, origin top-left
    bool _rectRotated = false;
    Vec2 _frameOffset;  // points, y up: the trimmed rectangle from the untrimmed centre
    bool _flippedX = false;
    bool _flippedY = false;
};

}  // namespace engine
