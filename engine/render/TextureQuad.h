// Drawing a rectangle of a picture as two triangles; shared by sprites, nine-slices and letters.
#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace engine {

class Renderer;
class Texture2D;

// A part of a region of a picture. The region is rect (picture pixels, origin top-left, turned a
// quarter clockwise in the picture when rotated); the part runs from (fx0, fy0) to (fx1, fy1) in
// fractions of the region as shown (0–1, origin top-left; a swapped pair flips it).
struct RegionPart {
    float fx0 = 0.0f, fy0 = 0.0f, fx1 = 1.0f, fy1 = 1.0f;
};

// Draws the part on dest (node space, y up). Picture coordinates outside the picture are clamped
// to its edge, so a region larger than the picture stretches it.
void drawTextureRegion(Renderer& renderer, const AffineTransform& transform, Texture2D* texture, const Rect& rect,
                       bool rotated, const RegionPart& part, const Rect& dest, const Color4B& color);

}  // namespace engine
