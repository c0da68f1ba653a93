// Reading emitter descriptions: every key, defaults, wrong types, other spellings, ranges.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/particles/EmitterDescription.h"

using namespace engine;

namespace {
using D = EmitterDescription;

// Builds an array value from plain numbers. Each is stored as a double, even when the test writes
// it as an integer.
ValueVector numbers(std::initializer_list<double> values) {
    ValueVector out;
    for (double v : values) out.emplace_back(v);
    return out;
}

// Collects content warnings while it lives.
struct Warnings {
    std::vector<std::string> lines;
    // The sink points at this object's list, so the object must stay in place until its destructor
    // clears the sink.
    Warnings() {
        setWarningSink([this](const std::string& line) { lines.push_back(line); });
    }
    ~Warnings() { setWarningSink(nullptr); }
};

// Compares channel by channel with the float tolerance, as values such as 0.1 are given as doubles
// and narrowed on the way.
void expectColor(const Color4F& c, float r, float g, float b, float a) {
    EXPECT_FLOAT_EQ(c.r, r);
    EXPECT_FLOAT_EQ(c.g, g);
    EXPECT_FLOAT_EQ(c.b, b);
    EXPECT_FLOAT_EQ(c.a, a);
}
}  // namespace

// Gives all the keys at once, with values that mostly differ from the defaults and from each
// other. A key that is skipped or written to a neighbouring field then fails its own check.
TEST(EmitterDescription, ReadsEveryKey) {
    const ValueMap map = {
        {"maxParticles", 40},
        {"duration", 0.5},
        {"emissionRate", 80.0},
        {"lifespan", 1.5},
        {"lifespanVariance", 0.25},
        {"angle", 45.0},
        {"angleVariance", 10.0},
        {"emitterMode", "radius"},
        {"speed", 120.0},
        {"speedVariance", 20.0},
        {"gravity", numbers({3, -98})},
        {"radialAcceleration", 5.0},
        {"radialAccelerationVariance", 1.0},
        {"tangentialAcceleration", 6.0},
        {"tangentialAccelerationVariance", 2.0},
        {"startRadius", 50.0},
        {"startRadiusVariance", 4.0},
        {"endRadius", 10.0},
        {"endRadiusVariance", 3.0},
        {"rotatePerSecond", 180.0},
        {"rotatePerSecondVariance", 30.0},
        {"startSize", 24.0},
        {"startSizeVariance", 2.0},
        {"endSize", 4},  // integers are numbers too
        {"endSizeVariance", 1.0},
        {"startColor", numbers({1, 0.5, 0.25, 1})},
        {"startColorVariance", numbers({0.1, 0.1, 0.1, 0})},
        {"endColor", numbers({0, 0, 1, 0})},
        {"endColorVariance", numbers({0, 0.2, 0, 0.3})},
        {"startSpin", 15.0},
        {"startSpinVariance", 5.0},
        {"endSpin", 360.0},
        {"endSpinVariance", 45.0},
        {"sourcePositionVariance", numbers({30, 7})},
        {"texture", "spark.png"},
        {"blend", "additive"},
        {"positionType", "grouped"},
    };
    Warnings warnings;
    D d;
    readEmitterDescription(map, d);
    // The streamed part is evaluated only when the check fails, and then there is at least one
    // line, so front() is not called on an empty list.
    EXPECT_TRUE(warnings.lines.empty()) << warnings.lines.front();

    EXPECT_EQ(d.maxParticles, 40);
    EXPECT_FLOAT_EQ(d.duration, 0.5f);
    EXPECT_FLOAT_EQ(d.emissionRate, 80.0f);
    EXPECT_FLOAT_EQ(d.lifespan, 1.5f);
    EXPECT_FLOAT_EQ(d.lifespanVariance, 0.25f);
    EXPECT_FLOAT_EQ(d.angle, 45.0f);
    EXPECT_FLOAT_EQ(d.angleVariance, 10.0f);
    // The modes, blends and position types are written as words in the map and must arrive as enum
    // values.
    EXPECT_EQ(d.mode, D::Mode::RADIUS);
    EXPECT_FLOAT_EQ(d.speed, 120.0f);
    EXPECT_FLOAT_EQ(d.speedVariance, 20.0f);
    EXPECT_EQ(d.gravity, Vec2(3, -98));
    EXPECT_FLOAT_EQ(d.radialAcceleration, 5.0f);
    EXPECT_FLOAT_EQ(d.radialAccelerationVariance, 1.0f);
    EXPECT_FLOAT_EQ(d.tangentialAcceleration, 6.0f);
    EXPECT_FLOAT_EQ(d.tangentialAccelerationVariance, 2.0f);
    EXPECT_FLOAT_EQ(d.startRadius, 50.0f);
    EXPECT_FLOAT_EQ(d.startRadiusVariance, 4.0f);
    EXPECT_FLOAT_EQ(d.endRadius, 10.0f);
    EXPECT_FLOAT_EQ(d.endRadiusVariance, 3.0f);
    EXPECT_FLOAT_EQ(d.rotatePerSecond, 180.0f);
    EXPECT_FLOAT_EQ(d.rotatePerSecondVariance, 30.0f);
    EXPECT_FLOAT_EQ(d.startSize, 24.0f);
    EXPECT_FLOAT_EQ(d.startSizeVariance, 2.0f);
    EXPECT_FLOAT_EQ(d.endSize, 4.0f);
    EXPECT_FLOAT_EQ(d.endSizeVariance, 1.0f);
    expectColor(d.startColor, 1, 0.5f, 0.25f, 1);
    expectColor(d.startColorVariance, 0.1f, 0.1f, 0.1f, 0);
    expectColor(d.endColor, 0, 0, 1, 0);
    expectColor(d.endColorVariance, 0, 0.2f, 0, 0.3f);
    EXPECT_FLOAT_EQ(d.startSpin, 15.0f);
    EXPECT_FLOAT_EQ(d.startSpinVariance, 5.0f);
    EXPECT_FLOAT_EQ(d.endSpin, 360.0f);
    EXPECT_FLOAT_EQ(d.endSpinVariance, 45.0f);
    EXPECT_EQ(d.sourcePositionVariance, Vec2(30, 7));
    EXPECT_EQ(d.texture, "spark.png");
    EXPECT_EQ(d.blend, D::Blend::ADDITIVE);
    EXPECT_EQ(d.positionType, D::PositionType::GROUPED);
}

// Reads a map with a single known key, so that the remaining fields show what a description holds
// when its file says nothing.
TEST(EmitterDescription, AbsentKeysKeepTheDocumentedDefaults) {
    Warnings warnings;
    D d;
    // An unknown key is passed over without a warning; a warning is kept for a known key with a
    // bad value.
    readEmitterDescription(ValueMap{{"speed", 10.0}, {"unknownKey", "ignored"}}, d);
    EXPECT_TRUE(warnings.lines.empty());
    EXPECT_FLOAT_EQ(d.speed, 10.0f);
    EXPECT_EQ(d.maxParticles, 100);
    // FOREVER, DERIVED_RATE and SAME_AS_START are marker values that are stored and not computed,
    // so they are compared exactly.
    EXPECT_EQ(d.duration, D::FOREVER);
    EXPECT_EQ(d.emissionRate, D::DERIVED_RATE);
    EXPECT_FLOAT_EQ(d.effectiveEmissionRate(), 100.0f);  // 100 particles over a 1 s life
    EXPECT_FLOAT_EQ(d.lifespan, 1.0f);
    EXPECT_FLOAT_EQ(d.angle, 90.0f);
    EXPECT_EQ(d.mode, D::Mode::GRAVITY);
    EXPECT_EQ(d.gravity, Vec2(0, 0));
    EXPECT_FLOAT_EQ(d.startSize, 16.0f);
    EXPECT_EQ(d.endSize, D::SAME_AS_START);
    EXPECT_EQ(d.endRadius, D::SAME_AS_START);
    expectColor(d.startColor, 1, 1, 1, 1);
    expectColor(d.endColor, 1, 1, 1, 1);
    expectColor(d.startColorVariance, 0, 0, 0, 0);
    EXPECT_EQ(d.texture, "");
    EXPECT_EQ(d.blend, D::Blend::NORMAL);
    EXPECT_EQ(d.positionType, D::PositionType::FREE);
}

// A value of the wrong type must leave its field as it was, must not disturb the others and must
// be reported once.
TEST(EmitterDescription, WrongTypesKeepTheDefaultAndWarn) {
    struct Case {
        const char* key;
        Value value;
    };
    // Infinity and NaN are numbers by type but are refused like text. An array is refused as a
    // whole when its length is wrong or when one element is not a number, so no half-read pair or
    // colour remains. Words outside the known set, such as "spiral", count as wrong too.
    const Case cases[] = {
        {"maxParticles", "50"},  // a number written as text is still text
        {"lifespan", true},
        {"speed", numbers({1, 2})},
        {"duration", ValueMap{{"a", 1}}},
        {"angle", std::numeric_limits<double>::infinity()},
        {"startSize", std::numeric_limits<double>::quiet_NaN()},
        {"gravity", numbers({1, 2, 3})},  // not a pair
        {"gravity", ValueVector{Value(1.0), Value("2")}},
        {"startColor", numbers({1, 0})},  // too short
        {"startColor", ValueVector{Value(1.0), Value(0.5), Value("x")}},
        {"endColor", 0.5},
        {"texture", 12},
        {"emitterMode", "spiral"},
        {"emitterMode", 7},
        {"blend", "multiply"},
        {"positionType", 1.5},
    };
    // The expected values come from an untouched description, so most of these checks follow the
    // defaults if they are changed. The colours and the texture are spelled out.
    const D defaults;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Warnings warnings;
        D d;
        // The last argument names the source of the map; it serves to make the warning traceable
        // and is looked for in its text below.
        readEmitterDescription(ValueMap{{c.key, c.value}}, d, "bad.plist");
        EXPECT_EQ(d.maxParticles, defaults.maxParticles);
        EXPECT_FLOAT_EQ(d.lifespan, defaults.lifespan);
        EXPECT_FLOAT_EQ(d.speed, defaults.speed);
        EXPECT_EQ(d.duration, defaults.duration);
        EXPECT_FLOAT_EQ(d.angle, defaults.angle);
        EXPECT_FLOAT_EQ(d.startSize, defaults.startSize);
        EXPECT_EQ(d.gravity, defaults.gravity);
        expectColor(d.startColor, 1, 1, 1, 1);
        expectColor(d.endColor, 1, 1, 1, 1);
        EXPECT_EQ(d.texture, "");
        EXPECT_EQ(d.mode, defaults.mode);
        EXPECT_EQ(d.blend, defaults.blend);
        EXPECT_EQ(d.positionType, defaults.positionType);
        // This must be an ASSERT, since the next lines read the first element. The exact count
        // also rules out a second report for the same key.
        ASSERT_EQ(warnings.lines.size(), 1u);
        EXPECT_NE(warnings.lines[0].find("bad.plist"), std::string::npos) << warnings.lines[0];
        EXPECT_NE(warnings.lines[0].find(c.key), std::string::npos) << warnings.lines[0];
    }
}

TEST(EmitterDescription, OtherSpellingsAreAccepted) {
    Warnings warnings;
    D d;
    // Each entry uses another name for a field, or gives one half of a pair. gravityX and gravityY
    // join to (6, -7), and a lone sourcePositionVarianceY leaves x at 0. The mode may also be a
    // number, where 1 means radius.
    readEmitterDescription(ValueMap{{"totalParticles", 7},
                                    {"lifeSpan", 2.0},
                                    {"radialAccel", 3.0},
                                    {"tangentialAccelVariance", 4.0},
                                    {"rotationPerSecond", 5.0},
                                    {"gravityX", 6.0},
                                    {"gravityY", -7.0},
                                    {"sourcePositionVarianceY", 8.0},
                                    {"textureFileName", "dust.png"},
                                    {"emitterMode", 1}},
                           d);
    EXPECT_TRUE(warnings.lines.empty());
    EXPECT_EQ(d.maxParticles, 7);
    EXPECT_FLOAT_EQ(d.lifespan, 2.0f);
    EXPECT_FLOAT_EQ(d.radialAcceleration, 3.0f);
    EXPECT_FLOAT_EQ(d.tangentialAccelerationVariance, 4.0f);
    EXPECT_FLOAT_EQ(d.rotatePerSecond, 5.0f);
    EXPECT_EQ(d.gravity, Vec2(6, -7));
    EXPECT_EQ(d.sourcePositionVariance, Vec2(0, 8));
    EXPECT_EQ(d.texture, "dust.png");
    EXPECT_EQ(d.mode, D::Mode::RADIUS);

    // Our own spelling wins over another one in the same file.
    D both;
    // The order of preference holds for pairs too: with "gravity" present, gravityX is not mixed
    // in, so the result is (1, 1) and not (5, 1).
    readEmitterDescription(ValueMap{{"lifespan", 3.0}, {"life", 9.0}, {"gravity", numbers({1, 1})}, {"gravityX", 5.0}},
                           both);
    EXPECT_FLOAT_EQ(both.lifespan, 3.0f);
    EXPECT_EQ(both.gravity, Vec2(1, 1));
}

// Distinguishes values that are corrected with a warning from those that are converted or have a
// meaning of their own and pass silently.
TEST(EmitterDescription, OutOfRangeValuesAreBroughtIntoRange) {
    struct Case {
        ValueMap map;
        int maxParticles;
        float duration;
        float rate;
        bool warns;
    };
    // A count of -5 becomes 0, and 1e12, which no 32-bit int can hold, becomes the cap; both warn.
    // 12.9 loses its fraction silently. A negative duration means forever and a negative rate
    // means derived, while zero is kept as a real zero for both.
    const Case cases[] = {
        {{{"maxParticles", -5}}, 0, D::FOREVER, D::DERIVED_RATE, true},
        {{{"maxParticles", 1e12}}, D::PARTICLE_CAP, D::FOREVER, D::DERIVED_RATE, true},
        {{{"maxParticles", 12.9}}, 12, D::FOREVER, D::DERIVED_RATE, false},
        {{{"duration", -3.0}}, 100, D::FOREVER, D::DERIVED_RATE, false},
        {{{"duration", 0.0}}, 100, 0.0f, D::DERIVED_RATE, false},
        {{{"emissionRate", -0.5}}, 100, D::FOREVER, D::DERIVED_RATE, false},
        {{{"emissionRate", 0}}, 100, D::FOREVER, 0.0f, false},
    };
    for (const Case& c : cases) {
        // Each map holds a single key, so its first entry is enough to name the case.
        SCOPED_TRACE(c.map.begin()->first);
        Warnings warnings;
        D d;
        readEmitterDescription(c.map, d);
        EXPECT_EQ(d.maxParticles, c.maxParticles);
        // Exact comparison is right here, because the expected numbers are markers or zero.
        EXPECT_EQ(d.duration, c.duration);
        EXPECT_EQ(d.emissionRate, c.rate);
        EXPECT_EQ(!warnings.lines.empty(), c.warns);
    }
}

TEST(EmitterDescription, EmissionRateIsDerivedFromCountAndLifespanWhenNotGiven) {
    struct Case {
        int maxParticles;
        float lifespan;
        float rate;
        float expected;
    };
    // 50 particles over a life of 2 s give 25 a second, which keeps the system just full. A rate
    // that is given, such as 10, wins over that. A life of zero or less gives a rate of 0.
    const Case cases[] = {
        {50, 2.0f, D::DERIVED_RATE, 25.0f}, {50, 2.0f, 10.0f, 10.0f},
        {50, 0.0f, D::DERIVED_RATE, 0.0f},  // no division by a zero life
        {50, -1.0f, D::DERIVED_RATE, 0.0f}, {0, 1.0f, D::DERIVED_RATE, 0.0f},
    };
    for (const Case& c : cases) {
        D d;
        // The fields are set directly and not through the reader, so the method has to cope with a
        // negative lifespan by itself.
        d.maxParticles = c.maxParticles;
        d.lifespan = c.lifespan;
        d.emissionRate = c.rate;
        EXPECT_FLOAT_EQ(d.effectiveEmissionRate(), c.expected);
    }
}
