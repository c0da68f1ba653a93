// Rectangle and transform arithmetic.
#include "engine/base/Geometry.h"

#include <algorithm>

namespace engine {

// Computes rectangle unions and the composition, inversion and bounding boxes of transforms, each
// returned as a new value with the operands untouched. Rectangles are worked on as min and max
// edges and turned back into origin and size at the end.
Rect Rect::unionWithRect(const Rect& r) const {
    const float minX = std::min(getMinX(), r.getMinX());
    const float minY = std::min(getMinY(), r.getMinY());
    const float maxX = std::max(getMaxX(), r.getMaxX());
    const float maxY = std::max(getMaxY(), r.getMaxY());
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

AffineTransform AffineTransform::concat(const AffineTransform& o) const {
    AffineTransform t;
    t.a = a * o.a + c * o.b;
    t.b = b * o.a + d * o.b;
    t.c = a * o.c + c * o.d;
    t.d = b * o.c + d * o.d;
    // The other transform's offset goes through this matrix first: scale 2 with tx 5, applied
    // after a move by 3, gives 2·3 + 5 = 11.
    t.tx = a * o.tx + c * o.ty + tx;
    t.ty = b * o.tx + d * o.ty + ty;
    return t;
}

AffineTransform AffineTransform::inverse() const {
    const float det = a * d - b * c;
    // A zero determinant has no inverse; the identity stands in and avoids dividing by zero.
    if (det == 0.0f) return identity();
    const float inv = 1.0f / det;
    AffineTransform t;
    t.a = d * inv;
    t.b = -b * inv;
    t.c = -c * inv;
    t.d = a * inv;
    // Undoes the offset in the inverted scale: scale 2 with tx 10 gives (0 - 2·10) · 0.25 = -5.
    t.tx = (c * ty - d * tx) * inv;
    t.ty = (b * tx - a * ty) * inv;
    return t;
}

Rect AffineTransform::applyToRect(const Rect& r) const {
    // A rotation can make any corner the extreme one, so all four are needed.
    const Vec2 p[4] = {apply({r.getMinX(), r.getMinY()}), apply({r.getMaxX(), r.getMinY()}),
                       apply({r.getMinX(), r.getMaxY()}), apply({r.getMaxX(), r.getMaxY()})};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

}  // namespace engine
