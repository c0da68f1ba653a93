// Points, sizes, rectangles and 2D affine transforms, in design points.
#pragma once

#include <cmath>

namespace engine {

// Value types for 2D layout arithmetic: a vector that also serves as a point, a size, a rectangle
// built from those two, and an affine transform that maps points and rectangles. Operators return
// new values, apart from += and -=, which change the vector in place. Equality is exact float
// comparison throughout, so computed positions are better compared with fuzzyEquals().
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float ax, float ay) : x(ax), y(ay) {}

    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(const Vec2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(const Vec2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Vec2& o) const { return !(*this == o); }

    float length() const { return std::sqrt(x * x + y * y); }
    float distance(const Vec2& o) const { return (*this - o).length(); }
    // The tolerance applies to each axis on its own, so the accepted area is a square: with
    // tolerance 1, an offset of (1, 1) passes although its distance is about 1.41.
    bool fuzzyEquals(const Vec2& o, float tolerance) const {
        return std::fabs(x - o.x) <= tolerance && std::fabs(y - o.y) <= tolerance;
    }
};
using Point = Vec2;

struct Size {
    float width = 0.0f;
    float height = 0.0f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    constexpr bool operator!=(const Size& o) const { return !(*this == o); }
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
};

struct Rect {
    Vec2 origin;  // lower-left corner (y grows upwards)
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}

    // The min and max getters expect a size that is not negative. With x 0 and width -10 the
    // minimum is 0 and the maximum -10, so containsPoint() fails for every point.
    float getMinX() const { return origin.x; }
    float getMidX() const { return origin.x + size.width / 2.0f; }
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMidY() const { return origin.y + size.height / 2.0f; }
    float getMaxY() const { return origin.y + size.height; }

    // All four edges are inclusive: a point on the border shared by two rectangles is in both, and
    // a zero-sized rectangle still contains its origin.
    bool containsPoint(const Vec2& p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    bool intersectsRect(const Rect& r) const {
        // Looks for a gap on either axis. Touching counts as intersecting: for spans 0 to 10 and
        // 10 to 20, 10 < 10 is false, so no gap is found.
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    // Empty rectangles are not skipped: joining a default Rect with one spanning 50 to 60 gives 0
    // to 60.
    Rect unionWithRect(const Rect& r) const;
    bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
};

// x' = a·x + c·y + tx, y' = b·x + d·y + ty
struct AffineTransform {
    // These defaults form the identity matrix, which identity() and translation() rely on.
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f;
    float tx = 0.0f, ty = 0.0f;

    static AffineTransform identity() { return {}; }
    static AffineTransform translation(float x, float y) {
        AffineTransform t;
        t.tx = x;
        t.ty = y;
        return t;
    }

    Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // this ∘ other: first other, then this
    AffineTransform concat(const AffineTransform& other) const;
    // Yields the identity when the determinant is 0.
    AffineTransform inverse() const;
    Rect applyToRect(const Rect& r) const;  // the bounding box of the transformed rectangle
};

}  // namespace engine
