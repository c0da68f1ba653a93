// A nine-slice picture: the corners keep their size, the edges stretch along, the centre both ways.
#pragma once

#include <string>

#include "engine/render/SpriteFrame.h"
#include "engine/scene/Node.h"

namespace engine {

// The cap insets are the centre rectangle in the picture's pixels (origin top-left); the zero
// rectangle means thirds. The content size is free and starts at the picture's size; when it is
// smaller than two corners, the corners shrink to fit rather than overlap.
class Scale9Sprite : public Node {
public:
    static Scale9Sprite* create();
    static Scale9Sprite* create(const std::string& file, const Rect& capInsets = Rect());
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect());
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name, const Rect& capInsets = Rect());

    bool init() override;
    bool initWithFile(const std::string& file, const Rect& capInsets);
    bool initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets);
    ~Scale9Sprite() override;

    // A missing file or frame leaves an empty node that draws nothing; the content size stays.
    void setTexture(const std::string& file);
    void setSpriteFrame(SpriteFrame* frame);
    SpriteFrame* getSpriteFrame() const { return _frame; }
    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return _capInsets; }
    Size getOriginalSize() const;  // the picture's size, points
    void setPreferredSize(const Size& size) { setContentSize(size); }
    Size getPreferredSize() const { return getContentSize(); }
    // Off: the picture stretches as a whole, as a plain sprite would.
    void setScale9Enabled(bool enabled) { _scale9Enabled = enabled; }
    bool isScale9Enabled() const { return _scale9Enabled; }

    void draw(Renderer& renderer, const AffineTransform& transform) override;

private:
    SpriteFrame* _frame = nullptr;  // retained
    Rect _capInsets;
    bool _scale9Enabled = true;
};

}  // namespace engine
