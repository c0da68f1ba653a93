// RGB and RGBA colours, 0–255 per channel, and a float form for blending.
#pragma once

#include <cstdint>

namespace engine {

// Small value types for colours: two keep a byte per channel, without and with alpha, and one
// keeps floats in which 1.0 matches byte 255. Default construction gives white in all three,
// opaque where there is an alpha. An RGB colour gains an alpha through the Color4B constructor and
// loses it again through rgb(); Color4F converts from and to Color4B.
struct Color3B {
    std::uint8_t r = 255, g = 255, b = 255;

    constexpr Color3B() = default;
    constexpr Color3B(std::uint8_t ar, std::uint8_t ag, std::uint8_t ab) : r(ar), g(ag), b(ab) {}
    constexpr bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    constexpr bool operator!=(const Color3B& o) const { return !(*this == o); }

    // Only declared here, because the struct is still incomplete inside its own body; each
    // constant needs a definition outside it.
    static const Color3B WHITE;
    static const Color3B BLACK;
    static const Color3B RED;
    static const Color3B GREEN;
    static const Color3B BLUE;
    static const Color3B YELLOW;
    static const Color3B GRAY;
};

struct Color4B {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;

    constexpr Color4B() = default;
    constexpr Color4B(std::uint8_t ar, std::uint8_t ag, std::uint8_t ab, std::uint8_t aa)
        : r(ar), g(ag), b(ab), a(aa) {}
    constexpr Color4B(const Color3B& c, std::uint8_t aa) : r(c.r), g(c.g), b(c.b), a(aa) {}
    constexpr bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    constexpr bool operator!=(const Color4B& o) const { return !(*this == o); }
    constexpr Color3B rgb() const { return {r, g, b}; }

    static const Color4B WHITE;
    static const Color4B BLACK;
    static const Color4B TRANSPARENT_BLACK;
};

// The constructors do not clamp, so a channel can leave the 0 to 1 range.
struct Color4F {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

    constexpr Color4F() = default;
    constexpr Color4F(float ar, float ag, float ab, float aa) : r(ar), g(ag), b(ab), a(aa) {}
    // Byte 51 becomes 0.2 and 255 becomes exactly 1.0.
    explicit Color4F(const Color4B& c) : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}
    Color4B toColor4B() const;
};

}  // namespace engine
