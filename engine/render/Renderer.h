// What the scene graph draws with. The drawing back end (a window or memory) implements it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace engine {

class Renderer {
public:
    virtual ~Renderer() = default;

    virtual void beginFrame(const Color4B& clearColor) = 0;
    virtual void endFrame() = 0;

    // A rectangle of node space, filled through the node's world transform.
    virtual void fillRect(const AffineTransform& transform, const Rect& rect, const Color4B& color) = 0;

    // Everything drawn between beginGroup and endGroup lands in an offscreen layer, which is
    // then laid over the frame with the opacity (0–255). With tiles, only the given world
    // rectangles of the layer are kept (the tiled fade).
    virtual void beginGroup() = 0;
    virtual void endGroup(std::uint8_t opacity, const std::vector<Rect>* keepTiles = nullptr) = 0;
};

}  // namespace engine
