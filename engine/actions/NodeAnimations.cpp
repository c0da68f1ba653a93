// Moves, jumps, scales, rotations, fades and tints.
#include "engine/actions/NodeAnimations.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace engine {
namespace {
// Timed changes work in two stages: begin() records the node's present value and, where needed,
// derives the end or difference from it; apply() then sets the value for progress t. Because
// begin() reads the node afresh, a relative action that is started again goes on from where the
// node is. Moves and jumps also track the position they last set, to keep shifts made by others;
// the other changes overwrite the property.
template <typename T>
T* autoreleased(T* action) {
    action->autorelease();
    return action;
}

float lerp(float from, float to, float t) { return from + (to - from) * t; }

// The ends are ints so that they may lie outside a byte; the result is rounded, then clamped,
// before the cast could wrap it.
std::uint8_t lerpByte(int from, int to, float t) {
    const float v = static_cast<float>(from) + static_cast<float>(to - from) * t;
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}
}  // namespace

// --- moves

MoveBy* MoveBy::create(double seconds, const Vec2& delta) { return autoreleased(new MoveBy(seconds, delta)); }

void MoveBy::begin(Node& target) {
    _start = target.getPosition();
    _previous = _start;
}

void MoveBy::apply(Node& target, float t) {
    // Another action may have moved the node since the last step: carry that along.
    const Vec2 current = target.getPosition();
    // Say the start is 0, the delta 100 and the last step set 40. If the node is now at 45, the
    // start becomes 5, and t = 0.5 gives 55.
    _start += current - _previous;
    const Vec2 next = _start + _delta * t;
    target.setPosition(next);
    _previous = next;
}

MoveTo* MoveTo::create(double seconds, const Vec2& position) { return autoreleased(new MoveTo(seconds, position)); }

void MoveTo::begin(Node& target) {
    MoveBy::begin(target);
    // The distance is fixed here, so a shift by another action during the move displaces the end
    // point by as much.
    _delta = _end - target.getPosition();
}

// --- jumps

JumpBy* JumpBy::create(double seconds, const Vec2& delta, float height, int jumps) {
    // At least one jump, so zero or negative counts still give an arc.
    return autoreleased(new JumpBy(seconds, delta, height, std::max(1, jumps)));
}

void JumpBy::begin(Node& target) {
    _start = target.getPosition();
    _previous = _start;
}

void JumpBy::apply(Node& target, float t) {
    // Progress within the present hop. With 2 jumps, t = 0.25 gives 0.5, where 4 * frac * (1 -
    // frac) is 1 and the arc is at full height.
    const float frac = std::fmod(t * static_cast<float>(_jumps), 1.0f);
    // The last hop ends on the ground, not at the top of a new arc.
    const float arc = (t >= 1.0f) ? 0.0f : _height * 4.0f * frac * (1.0f - frac);
    const Vec2 current = target.getPosition();
    _start += current - _previous;
    const Vec2 next = _start + Vec2(_delta.x * t, _delta.y * t + arc);
    target.setPosition(next);
    // This includes the arc, so the next step does not take the hop's own height for a shift by
    // another action.
    _previous = next;
}

JumpTo* JumpTo::create(double seconds, const Vec2& position, float height, int jumps) {
    return autoreleased(new JumpTo(seconds, position, height, std::max(1, jumps)));
}

void JumpTo::begin(Node& target) {
    JumpBy::begin(target);
    _delta = _end - target.getPosition();
}

// --- scales

ScaleTo* ScaleTo::create(double seconds, float scale) { return autoreleased(new ScaleTo(seconds, scale, scale)); }
ScaleTo* ScaleTo::create(double seconds, float scaleX, float scaleY) {
    return autoreleased(new ScaleTo(seconds, scaleX, scaleY));
}

void ScaleTo::begin(Node& target) {
    _startX = target.getScaleX();
    _startY = target.getScaleY();
}

// Both axes are set outright from the recorded start, so of two scale actions running at once the
// one applied last wins.
void ScaleTo::apply(Node& target, float t) {
    target.setScaleX(lerp(_startX, _endX, t));
    target.setScaleY(lerp(_startY, _endY, t));
}

ScaleBy* ScaleBy::create(double seconds, float scale) { return autoreleased(new ScaleBy(seconds, scale, scale)); }
ScaleBy* ScaleBy::create(double seconds, float scaleX, float scaleY) {
    return autoreleased(new ScaleBy(seconds, scaleX, scaleY));
}

// The end depends on the start just read, so ScaleTo::begin() must come first. Run twice, a factor
// of 2 takes a scale of 1 to 2, then to 4.
void ScaleBy::begin(Node& target) {
    ScaleTo::begin(target);
    _endX = _startX * _byX;
    _endY = _startY * _byY;
}

// --- rotations

RotateTo* RotateTo::create(double seconds, float degrees) { return autoreleased(new RotateTo(seconds, degrees)); }

void RotateTo::begin(Node& target) {
    _start = target.getRotation();
    // Drops whole turns and keeps the sign: 730 becomes 10, which looks the same on screen.
    _start = std::fmod(_start, 360.0f);
    _diff = _end - _start;
    // From 350 to 10 the difference is -340, which becomes 20, so the node turns forward and ends
    // at 370 rather than 10.
    if (_diff > 180.0f) _diff -= 360.0f;
    if (_diff < -180.0f) _diff += 360.0f;
}

void RotateTo::apply(Node& target, float t) { target.setRotation(_start + _diff * t); }

RotateBy* RotateBy::create(double seconds, float degrees) { return autoreleased(new RotateBy(seconds, degrees)); }

void RotateBy::begin(Node& target) { _start = target.getRotation(); }

// The angle is not reduced, so 720 makes two full turns.
void RotateBy::apply(Node& target, float t) { target.setRotation(_start + _angle * t); }

// --- fades

FadeTo* FadeTo::create(double seconds, std::uint8_t opacity) { return autoreleased(new FadeTo(seconds, opacity)); }

void FadeTo::begin(Node& target) { _from = target.getOpacity(); }

void FadeTo::apply(Node& target, float t) { target.setOpacity(lerpByte(_from, _to, t)); }

FadeIn* FadeIn::create(double seconds) { return autoreleased(new FadeIn(seconds, 255)); }
FadeOut* FadeOut::create(double seconds) { return autoreleased(new FadeOut(seconds, 0)); }

// --- tints

TintTo* TintTo::create(double seconds, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return autoreleased(new TintTo(seconds, Color3B(red, green, blue)));
}
TintTo* TintTo::create(double seconds, const Color3B& color) { return autoreleased(new TintTo(seconds, color)); }

void TintTo::begin(Node& target) { _from = target.getColor(); }

void TintTo::apply(Node& target, float t) {
    target.setColor(Color3B(lerpByte(_from.r, _to.r, t), lerpByte(_from.g, _to.g, t), lerpByte(_from.b, _to.b, t)));
}

TintBy* TintBy::create(double seconds, int deltaRed, int deltaGreen, int deltaBlue) {
    return autoreleased(new TintBy(seconds, deltaRed, deltaGreen, deltaBlue));
}

void TintBy::begin(Node& target) { _from = target.getColor(); }

// The end sums go in unclamped, which keeps the pace of the change: red 200 with a delta of 100 is
// 250 halfway, then stays at 255 once it gets there.
void TintBy::apply(Node& target, float t) {
    target.setColor(Color3B(lerpByte(_from.r, _from.r + _dr, t), lerpByte(_from.g, _from.g + _dg, t),
                            lerpByte(_from.b, _from.b + _db, t)));
}

}  // namespace engine
