// Textured quads.
#include "engine/render/TextureQuad.h"

#include <algorithm>

#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {

Vec2 texCoord(const Texture2D& texture, const Rect& rect, bool rotated, float fx, float fy) {
    float px = 0.0f;
    float py = 0.0f;
    if (rotated) {
        // Turned clockwise: the region's left column is the stored top row, read right to left.
        px = rect.origin.x + (1.0f - fy) * rect.size.height;
        py = rect.origin.y + fx * rect.size.width;
    } else {
        px = rect.origin.x + fx * rect.size.width;
        py = rect.origin.y + fy * rect.size.height;
    }
    const float w = static_cast<float>(texture.getPixelsWide());
    const float h = static_cast<float>(texture.getPixelsHigh());
    return Vec2(std::clamp(px / w, 0.0f, 1.0f), std::clamp(py / h, 0.0f, 1.0f));
}

}  // namespace

void drawTextureRegion(Renderer& renderer, const AffineTransform& transform, Texture2D* texture, const Rect& rect,
                       bool rotated, const RegionPart& part, const Rect& dest, const Color4B& color) {
    if (!texture || texture->getPixelsWide() <= 0 || texture->getPixelsHigh() <= 0) return;
    if (dest.size.width <= 0 || dest.size.height <= 0 || color.a == 0) return;
    const Vertex vertices[4] = {
        {Vec2(dest.getMinX(), dest.getMinY()), texCoord(*texture, rect, rotated, part.fx0, part.fy1), color},
        {Vec2(dest.getMaxX(), dest.getMinY()), texCoord(*texture, rect, rotated, part.fx1, part.fy1), color},
        {Vec2(dest.getMinX(), dest.getMaxY()), texCoord(*texture, rect, rotated, part.fx0, part.fy0), color},
        {Vec2(dest.getMaxX(), dest.getMaxY()), texCoord(*texture, rect, rotated, part.fx1, part.fy0), color},
    };
    if (!rotated) {
        renderer.drawTriangles(transform, texture, vertices, 4, QUAD_INDICES, 6);
        return;
    }
    // A turned region as four triangles about its centre. SDL's software renderer takes two
    // triangles that make an upright rectangle for a plain copy and loses the turn of the picture.
    const Vertex fan[5] = {
        vertices[0],
        vertices[1],
        vertices[2],
        vertices[3],
        {Vec2(dest.getMidX(), dest.getMidY()),
         texCoord(*texture, rect, rotated, (part.fx0 + part.fx1) / 2.0f, (part.fy0 + part.fy1) / 2.0f), color},
    };
    static const int FAN[12] = {0, 1, 4, 1, 3, 4, 3, 2, 4, 2, 0, 4};
    renderer.drawTriangles(transform, texture, fan, 5, FAN, 12);
}

}  // namespace engine
