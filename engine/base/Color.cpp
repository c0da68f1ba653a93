// Named colours and conversions.
#include "engine/base/Color.h"

#include <algorithm>
#include <cmath>

namespace engine {

const Color3B Color3B::WHITE(255, 255, 255);
const Color3B Color3B::BLACK(0, 0, 0);
const Color3B Color3B::RED(255, 0, 0);
const Color3B Color3B::GREEN(0, 255, 0);
const Color3B Color3B::BLUE(0, 0, 255);
const Color3B Color3B::YELLOW(255, 255, 0);
const Color3B Color3B::GRAY(166, 166, 166);

const Color4B Color4B::WHITE(255, 255, 255, 255);
const Color4B Color4B::BLACK(0, 0, 0, 255);
const Color4B Color4B::TRANSPARENT_BLACK(0, 0, 0, 0);

namespace {
// Clamping before scaling keeps the rounded value within 0–255, so the narrowing cast cannot wrap:
// 0.5 becomes 127.5 and rounds to 128, while 1.7 gives 255.
std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

// Each channel converts on its own; alpha is not multiplied into the colour.
Color4B Color4F::toColor4B() const { return Color4B(toByte(r), toByte(g), toByte(b), toByte(a)); }

}  // namespace engine
