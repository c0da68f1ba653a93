// Timed changes of one node property: move, jump, scale, rotate, fade, tint. The "By" forms are
// relative to the value at the start; moves and jumps stack with other moves running at once.
#pragma once

#include <cstdint>

#include "engine/actions/Action.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace engine {

class MoveBy : public TimedAction {
public:
    static MoveBy* create(double seconds, const Vec2& delta);

protected:
    MoveBy(double seconds, const Vec2& delta) : TimedAction(seconds), _delta(delta) {}
    void begin(Node& target) override;
    void apply(Node& target, float t) override;
    Vec2 _delta;
    Vec2 _start;
    Vec2 _previous;
};

class MoveTo : public MoveBy {
public:
    static MoveTo* create(double seconds, const Vec2& position);

protected:
    MoveTo(double seconds, const Vec2& position) : MoveBy(seconds, Vec2()), _end(position) {}
    void begin(Node& target) override;

private:
    Vec2 _end;
};

// Hops along a straight line: `jumps` arcs of `height` while moving by delta.
class JumpBy : public TimedAction {
public:
    static JumpBy* create(double seconds, const Vec2& delta, float height, int jumps);

protected:
    JumpBy(double seconds, const Vec2& delta, float height, int jumps)
        : TimedAction(seconds), _delta(delta), _height(height), _jumps(jumps) {}
    void begin(Node& target) override;
    void apply(Node& target, float t) override;
    Vec2 _delta;
    float _height;
    int _jumps;
    Vec2 _start;
    Vec2 _previous;
};

class JumpTo : public JumpBy {
public:
    static JumpTo* create(double seconds, const Vec2& position, float height, int jumps);

protected:
    JumpTo(double seconds, const Vec2& position, float height, int jumps)
        : JumpBy(seconds, Vec2(), height, jumps), _end(position) {}
    void begin(Node& target) override;

private:
    Vec2 _end;
};

class ScaleTo : public TimedAction {
public:
    static ScaleTo* create(double seconds, float scale);
    static ScaleTo* create(double seconds, float scaleX, float scaleY);

protected:
    ScaleTo(double seconds, float sx, float sy) : TimedAction(seconds), _endX(sx), _endY(sy) {}
    void begin(Node& target) override;
    void apply(Node& target, float t) override;
    float _startX = 1.0f, _startY = 1.0f;
    float _endX, _endY;
};

// Multiplies the scale at the start by the factors.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(double seconds, float scale);
    static ScaleBy* create(double seconds, float scaleX, float scaleY);

protected:
    ScaleBy(double seconds, float sx, float sy) : ScaleTo(seconds, sx, sy), _byX(sx), _byY(sy) {}
    void begin(Node& target) override;

private:
    float _byX, _byY;
};

// Turns to an angle the short way round.
class RotateTo : public TimedAction {
public:
    static RotateTo* create(double seconds, float degrees);

protected:
    RotateTo(double seconds, float degrees) : TimedAction(seconds), _end(degrees) {}
    void begin(Node& target) override;
    void apply(Node& target, float t) override;
    float _end;
    float _start = 0.0f;
    float _diff = 0.0f;
};

class RotateBy : public TimedAction {
public:
    static RotateBy* create(double seconds, float degrees);

protected:
    RotateBy(double seconds, float degrees) : TimedAction(seconds), _angle(degrees) {}
    void begin(Node& target) override;
    void apply(Node& target, float t) override;
    float _angle;
    float _start = 0.0f;
};

class FadeTo : public TimedAction {
public:
    static FadeTo* create(double seconds, std::uint8_t opacity);

protected:
    FadeTo(double seconds, std::uint8_t opacity) : TimedAction(seconds), _to(opacity) {}
    void begin(Node& target) override;
    void apply(Node& target, float t) override;
    std::uint8_t _from = 255;
    std::uint8_t _to;
};

// From the current opacity to 255.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(double seconds);

protected:
    using FadeTo::FadeTo;
};

// From the current opacity to 0.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(double seconds);

protected:
    using FadeTo::FadeTo;
};

class TintTo : public TimedAction {
public:
    static TintTo* create(double seconds, std::uint8_t red, std::uint8_t green, std::uint8_t blue);
    static TintTo* create(double seconds, const Color3B& color);

protected:
    TintTo(double seconds, const Color3B& color) : TimedAction(seconds), _to(color) {}
    void begin(Node& target) override;
    void apply(Node& target, float t) override;
    Color3B _from;
    Color3B _to;
};

// Adds signed amounts to the colour at the start (clamped to 0–255 as it is applied).
class TintBy : public TimedAction {
public:
    static TintBy* create(double seconds, int deltaRed, int deltaGreen, int deltaBlue);

protected:
    TintBy(double seconds, int dr, int dg, int db) : TimedAction(seconds), _dr(dr), _dg(dg), _db(db) {}
    void begin(Node& target) override;
    void apply(Node& target, float t) override;

private:
    int _dr, _dg, _db;
    Color3B _from;
};

}  // namespace engine
