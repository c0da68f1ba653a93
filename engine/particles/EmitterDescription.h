// What a particle emitter is: the settings read from an emitter file (docs/particles.md), each
// with its default, and the reader that fills them from a property list's value map.
#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Value.h"

namespace engine {

struct EmitterDescription {
    enum class Mode { GRAVITY, RADIUS };
    enum class Blend { NORMAL, ADDITIVE };
    // Where particles live once emitted: FREE in the world (they stay behind when the emitter or
    // its parents move), RELATIVE in the emitter's parent (they follow the parent, not the
    // emitter), GROUPED in the emitter itself (they follow it everywhere).
    enum class PositionType { FREE, RELATIVE, GROUPED };

    static constexpr float FOREVER = -1.0f;        // duration
    static constexpr float DERIVED_RATE = -1.0f;   // emissionRate: maxParticles / lifespan
    static constexpr float SAME_AS_START = -1.0f;  // endSize, endRadius
    static constexpr int PARTICLE_CAP = 10000;     // maxParticles above this is cut down to it

    int maxParticles = 100;
    float duration = FOREVER;           // seconds of emission
    float emissionRate = DERIVED_RATE;  // particles per second
    float lifespan = 1.0f;              // seconds
    float lifespanVariance = 0.0f;
    float angle = 90.0f;  // degrees, 0 = +x, counter-clockwise (90 = up)
    float angleVariance = 0.0f;
    Mode mode = Mode::GRAVITY;

    // --- gravity mode
    float speed = 0.0f;  // points per second
    float speedVariance = 0.0f;
    Vec2 gravity;                     // points per second²
    float radialAcceleration = 0.0f;  // away from the emitter, points per second²
    float radialAccelerationVariance = 0.0f;
    float tangentialAcceleration = 0.0f;  // counter-clockwise about the emitter
    float tangentialAccelerationVariance = 0.0f;

    // --- radius mode
    float startRadius = 0.0f;  // points
    float startRadiusVariance = 0.0f;
    float endRadius = SAME_AS_START;
    float endRadiusVariance = 0.0f;
    float rotatePerSecond = 0.0f;  // degrees per second, counter-clockwise
    float rotatePerSecondVariance = 0.0f;

    // --- every particle
    float startSize = 16.0f;  // points across
    float startSizeVariance = 0.0f;
    float endSize = SAME_AS_START;
    float endSizeVariance = 0.0f;
    Color4F startColor{1.0f, 1.0f, 1.0f, 1.0f};  // each channel 0–1
    Color4F startColorVariance{0.0f, 0.0f, 0.0f, 0.0f};
    Color4F endColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color4F endColorVariance{0.0f, 0.0f, 0.0f, 0.0f};
    float startSpin = 0.0f;  // degrees, clockwise like node rotation
    float startSpinVariance = 0.0f;
    float endSpin = 0.0f;
    float endSpinVariance = 0.0f;
    Vec2 sourcePositionVariance;  // points, ± about the emitter

    std::string texture;  // as written in the file; "" draws plain quads
    Blend blend = Blend::NORMAL;
    PositionType positionType = PositionType::FREE;

    // Particles per second actually emitted: emissionRate, or maxParticles / lifespan when the
    // rate is DERIVED_RATE (0 when the lifespan is not positive).
    float effectiveEmissionRate() const;
};

// Fills `description` from the map. Keys that are absent keep their defaults; a key of the wrong
// type (or a number that is not finite) keeps its default and is reported as a content warning
// naming `source`. Out-of-range counts and times are brought into range. Unknown keys are ignored.
void readEmitterDescription(const ValueMap& map, EmitterDescription& description,
                            const std::string& source = "emitter");

}  // namespace engine
