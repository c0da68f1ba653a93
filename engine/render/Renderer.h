// What the scene graph draws with. The drawing back end (a window or memory) implements it.
//
// Colours are straight (not premultiplied) alpha throughout: pictures keep their decoded pixels,
// a vertex colour multiplies the picture, and its alpha is the node's displayed opacity.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace engine {

class Node;
class Texture2D;

// One corner of a drawn triangle.
struct Vertex {
    Vec2 position;  // node space, design points, y up
    Vec2 texCoord;  // 0–1 across the picture, origin at its top-left corner
    Color4B color;  // multiplies the picture; a is the opacity
};

// The two triangles of a quad whose four vertices are its corners bottom-left, bottom-right,
// top-left and top-right, in that order: how sprites, letters and fills are drawn, and what the
// back end recognises as an upright rectangle.
inline constexpr int QUAD_INDICES[6] = {0, 1, 2, 2, 1, 3};

// Called once a requested frame has been written: whether it was, and the file's full path.
using CaptureCallback = std::function<void(bool ok, const std::string& fullPath)>;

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

    // Triangles of node space through the node's world transform, textured with the picture
    // (or filled with the vertex colours when texture is null). indices name vertices three by
    // three. Back ends that draw nothing may leave this as it is.
    virtual void drawTriangles(const AffineTransform& transform, Texture2D* texture, const Vertex* vertices,
                               std::size_t vertexCount, const int* indices, std::size_t indexCount) {
        (void)transform, (void)texture, (void)vertices, (void)vertexCount, (void)indices, (void)indexCount;
    }

    // Clipping: until the matching popClip, only what lies inside the rectangle (node space,
    // through the transform; its bounding box when turned) is drawn. Clips nest, each inside the last.
    virtual void pushClip(const AffineTransform& transform, const Rect& rect) { (void)transform, (void)rect; }
    virtual void popClip() {}

    // Writes the next frame drawn to fullPath (PNG, or JPEG for ".jpg"/".jpeg") and then calls
    // done. A back end that cannot capture says so at once.
    virtual void requestCapture(const std::string& fullPath, CaptureCallback done) {
        if (done) done(false, fullPath);
    }

    // A node that hides everything drawn before it: the frame's drawing is passed over until the
    // visit reaches it. The director sets it for a frame; back ends draw nothing while passing over.
    void setCover(const Node* cover) {
        _cover = cover;
        _passingOver = cover != nullptr;
    }
    void reach(const Node* node) {
        if (node == _cover) _passingOver = false;
    }
    bool isPassingOver() const { return _passingOver; }

private:
    const Node* _cover = nullptr;
    bool _passingOver = false;
};

}  // namespace engine
