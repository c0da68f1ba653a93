// The view: the frame (window or memory picture) in pixels and the design resolution fitted into it.
#pragma once

#include <string>

#include "engine/base/Geometry.h"

namespace engine {

enum class ResolutionPolicy {
    SHOW_ALL,   // scale uniformly until the whole design area fits; letter-box the rest
    NO_BORDER,  // scale uniformly until the frame is filled; crop the overflow
};

class View {
public:
    explicit View(const Size& frameSize, float frameZoom = 1.0f);

    void setFrameSize(const Size& frameSize);
    const Size& getFrameSize() const { return _frameSize; }
    float getFrameZoom() const { return _frameZoom; }  // window pixels per frame pixel on a desktop

    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return _designSize; }
    ResolutionPolicy getResolutionPolicy() const { return _policy; }

    float getScale() const { return _scale; }                  // frame pixels per design point
    const Rect& getViewportRect() const { return _viewport; }  // the design area in frame pixels, y up
    Size getVisibleSize() const;                               // design points that the frame shows
    Vec2 getVisibleOrigin() const;

    // Frame pixels (origin top-left, y down, as windows report them) to design points (y up).
    Vec2 frameToDesign(const Vec2& framePoint) const;
    Vec2 designToFrame(const Vec2& designPoint) const;

    void setWindowTitle(const std::string& title);
    const std::string& getWindowTitle() const { return _title; }

private:
    void fit();

    Size _frameSize;
    float _frameZoom;
    Size _designSize;
    ResolutionPolicy _policy = ResolutionPolicy::SHOW_ALL;
    float _scale = 1.0f;
    Rect _viewport;
    std::string _title;
};

}  // namespace engine
