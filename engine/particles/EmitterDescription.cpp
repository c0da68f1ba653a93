// Reading an emitter description from a property list's value map.
#include "engine/particles/EmitterDescription.h"

#include <cmath>
#include <cstddef>

#include "engine/base/Log.h"

namespace engine {
namespace {

using D = EmitterDescription;

// A number key and the other spellings accepted for it; the first spelling present wins.
struct NumberKey {
    // Spellings must fill the slots from the front: find() stops at the first null, so a name
    // placed after a null slot would never be tried.
    const char* names[3];
    // A pointer to member, so that one loop in readEmitterDescription can fill every field listed
    // in the table.
    float D::*field;
};

// To read another float setting, add a row here. Rows may stand in any order, as each writes a
// field of its own; only the order of spellings within a row matters.
const NumberKey NUMBER_KEYS[] = {
    {{"duration", nullptr, nullptr}, &D::duration},
    {{"emissionRate", nullptr, nullptr}, &D::emissionRate},
    {{"lifespan", "lifeSpan", "life"}, &D::lifespan},
    {{"lifespanVariance", "lifeSpanVariance", "lifeVariance"}, &D::lifespanVariance},
    {{"angle", nullptr, nullptr}, &D::angle},
    {{"angleVariance", nullptr, nullptr}, &D::angleVariance},
    {{"speed", nullptr, nullptr}, &D::speed},
    {{"speedVariance", nullptr, nullptr}, &D::speedVariance},
    {{"radialAcceleration", "radialAccel", nullptr}, &D::radialAcceleration},
    {{"radialAccelerationVariance", "radialAccelVariance", nullptr}, &D::radialAccelerationVariance},
    {{"tangentialAcceleration", "tangentialAccel", nullptr}, &D::tangentialAcceleration},
    {{"tangentialAccelerationVariance", "tangentialAccelVariance", nullptr}, &D::tangentialAccelerationVariance},
    {{"startRadius", nullptr, nullptr}, &D::startRadius},
    {{"startRadiusVariance", nullptr, nullptr}, &D::startRadiusVariance},
    {{"endRadius", nullptr, nullptr}, &D::endRadius},
    {{"endRadiusVariance", nullptr, nullptr}, &D::endRadiusVariance},
    {{"rotatePerSecond", "rotationPerSecond", nullptr}, &D::rotatePerSecond},
    {{"rotatePerSecondVariance", "rotationPerSecondVariance", nullptr}, &D::rotatePerSecondVariance},
    {{"startSize", nullptr, nullptr}, &D::startSize},
    {{"startSizeVariance", nullptr, nullptr}, &D::startSizeVariance},
    {{"endSize", nullptr, nullptr}, &D::endSize},
    {{"endSizeVariance", nullptr, nullptr}, &D::endSizeVariance},
    {{"startSpin", nullptr, nullptr}, &D::startSpin},
    {{"startSpinVariance", nullptr, nullptr}, &D::startSpinVariance},
    {{"endSpin", nullptr, nullptr}, &D::endSpin},
    {{"endSpinVariance", nullptr, nullptr}, &D::endSpinVariance},
};

// A pair written as an array [x, y], or as two number keys.
struct PairKey {
    // The array form takes precedence: once this key is present, nameX and nameY are not looked
    // at, even when the array turns out to be malformed.
    const char* name;
    const char* nameX;
    const char* nameY;
    Vec2 D::*field;
};

const PairKey PAIR_KEYS[] = {
    {"gravity", "gravityX", "gravityY", &D::gravity},
    {"sourcePositionVariance", "sourcePositionVarianceX", "sourcePositionVarianceY", &D::sourcePositionVariance},
};

struct ColorKey {
    const char* name;
    Color4F D::*field;
};

const ColorKey COLOR_KEYS[] = {
    {"startColor", &D::startColor},
    {"startColorVariance", &D::startColorVariance},
    {"endColor", &D::endColor},
    {"endColorVariance", &D::endColorVariance},
};

// Looks keys up and reports bad values for one map. It keeps references only, so the map and the
// source name must outlive it; readEmitterDescription holds it as a local for that reason.
class Reader {
public:
    Reader(const ValueMap& map, const std::string& source) : _map(map), _source(source) {}

    // The value under the first spelling present, or null.
    const Value* find(const char* const* names, std::size_t count, const char** found) const {
        // Ends at `count` or at the first null, whichever comes first, so short rows of
        // NUMBER_KEYS can be passed with the full count of 3.
        for (std::size_t i = 0; i < count && names[i]; ++i) {
            auto it = _map.find(names[i]);
            if (it != _map.end()) {
                *found = names[i];
                return &it->second;
            }
        }
        return nullptr;
    }
    // Treats the single name as an array of one; the spelling found is dropped because the caller
    // already knows it.
    const Value* find(const char* name) const {
        const char* found = nullptr;
        return find(&name, 1, &found);
    }

    // Reals and integers only; a text that looks like a number is still a text.
    bool number(const Value& value, const char* key, float& out) const {
        if (value.getType() == Value::Type::REAL || value.getType() == Value::Type::INTEGER) {
            const double d = value.asDouble();
            // The bound is far below the largest float (about 3.4e38), so the narrowing below
            // cannot overflow to infinity.
            if (std::isfinite(d) && std::fabs(d) <= 1e30) {
                out = static_cast<float>(d);
                return true;
            }
        }
        // `out` has not been touched on this path. Callers rely on that: they pass the field
        // itself and so keep its earlier value.
        wrong(key, "a finite number");
        return false;
    }

    // For values that are refused. note() is for values that are used after being altered, such as
    // a count cut down to the cap.
    void wrong(const char* key, const char* expected) const {
        warn("%s: \"%s\" should be %s; the default is used", _source.c_str(), key, expected);
    }
    void note(const char* key, const char* what) const { warn("%s: \"%s\" %s", _source.c_str(), key, what); }

private:
    const ValueMap& _map;
    const std::string& _source;
};

void readColor(const Reader& reader, const Value& value, const char* key, Color4F& out) {
    const ValueVector& items = value.asValueVector();
    if (value.getType() != Value::Type::VECTOR || (items.size() != 3 && items.size() != 4)) {
        reader.wrong(key, "an array of 3 or 4 numbers (red, green, blue, alpha; 0-1)");
        return;
    }
    // Channels are gathered here and copied to `out` only at the end, so a bad item leaves the
    // whole colour as it was: [1, "x", 0] changes nothing, not even red.
    float channels[4] = {0.0f, 0.0f, 0.0f, out.a};  // alpha kept when only RGB is given
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!reader.number(items[i], key, channels[i])) return;
    }
    out = Color4F(channels[0], channels[1], channels[2], channels[3]);
}

// The position of a name in `names` is cast straight to the enum, so each list must follow its
// enum's order of declaration. N is deduced from the array and bounds both the text search and the
// index check.
template <typename Enum, std::size_t N>
void readChoice(const Reader& reader, const char* key, const char* const (&names)[N], Enum& out) {
    const Value* value = reader.find(key);
    if (!value) return;
    if (value->getType() == Value::Type::STRING) {
        const std::string text = value->asString();
        for (std::size_t i = 0; i < N; ++i) {
            // The match is exact, case included: "additive" gives index 1, Blend::ADDITIVE, while
            // "Additive" falls through to the warning.
            if (text == names[i]) {
                out = static_cast<Enum>(i);
                return;
            }
        }
    } else if (value->getType() == Value::Type::INTEGER) {
        // Older files number the choices in the order listed.
        const std::int64_t index = value->asInt64();
        // Compared at 64 bits before the cast, so a huge number cannot wrap into a valid choice.
        // For instance 2 is GROUPED as a position type but is refused as a blend, which has only
        // two names.
        if (index >= 0 && index < static_cast<std::int64_t>(N)) {
            out = static_cast<Enum>(index);
            return;
        }
    }
    // Reached by an unknown text, an index out of range and every other value type, a real such as
    // 1.0 included.
    reader.wrong(key, "one of the names listed in docs/particles.md");
}

// These three lists mirror the enums Mode, Blend and PositionType; reorder or extend both sides
// together.
const char* const MODE_NAMES[] = {"gravity", "radius"};
const char* const BLEND_NAMES[] = {"normal", "additive"};
const char* const POSITION_TYPE_NAMES[] = {"free", "relative", "grouped"};

}  // namespace

float EmitterDescription::effectiveEmissionRate() const {
    // Zero counts as an explicit rate, so it emits nothing; only a negative rate is derived.
    if (emissionRate >= 0.0f) return emissionRate;
    // Fills the system once per lifespan: 100 particles living 4 seconds give 25 per second. The
    // test keeps a zero lifespan from dividing.
    return lifespan > 0.0f ? static_cast<float>(maxParticles) / lifespan : 0.0f;
}

// Writes only the fields whose keys are present and valid, so whatever the caller put in `d`
// beforehand acts as the default.
void readEmitterDescription(const ValueMap& map, EmitterDescription& d, const std::string& source) {
    const Reader reader(map, source);
    const char* found = nullptr;

    static const char* const MAX_NAMES[] = {"maxParticles", "totalParticles"};
    if (const Value* value = reader.find(MAX_NAMES, 2, &found)) {
        float count = 0.0f;
        if (reader.number(*value, found, count)) {
            // Range checks come before the cast to int, because converting a float that int cannot
            // hold is undefined behaviour.
            if (count < 0.0f) {
                reader.note(found, "is negative; no particles are emitted");
                count = 0.0f;
            } else if (count > static_cast<float>(D::PARTICLE_CAP)) {
                reader.note(found, "is too large; cut down to the engine's cap");
                count = static_cast<float>(D::PARTICLE_CAP);
            }
            // The fraction is dropped: 12.7 becomes 12.
            d.maxParticles = static_cast<int>(count);
        }
    }

    for (const NumberKey& key : NUMBER_KEYS) {
        // `found` is the spelling used in the file, so a warning names the key as its author wrote
        // it. On a bad value number() leaves the field alone, and its result can be ignored.
        if (const Value* value = reader.find(key.names, 3, &found)) reader.number(*value, found, d.*key.field);
    }

    for (const PairKey& key : PAIR_KEYS) {
        Vec2& pair = d.*key.field;
        if (const Value* value = reader.find(key.name)) {
            const ValueVector& items = value->asValueVector();
            if (value->getType() != Value::Type::VECTOR || items.size() != 2) {
                reader.wrong(key.name, "an array of 2 numbers (x, y)");
            } else {
                // Copies, so that a bad second number does not leave a half-changed pair.
                float x = pair.x;
                float y = pair.y;
                if (reader.number(items[0], key.name, x) && reader.number(items[1], key.name, y)) pair = Vec2(x, y);
            }
            continue;
        }
        // Unlike the array form, the halves are independent: a file with only "gravityY" keeps the
        // default x, and a bad half does not discard the other.
        if (const Value* x = reader.find(key.nameX)) reader.number(*x, key.nameX, pair.x);
        if (const Value* y = reader.find(key.nameY)) reader.number(*y, key.nameY, pair.y);
    }

    for (const ColorKey& key : COLOR_KEYS) {
        if (const Value* value = reader.find(key.name)) readColor(reader, *value, key.name, d.*key.field);
    }

    static const char* const TEXTURE_NAMES[] = {"texture", "textureFile", "textureFileName"};
    // Stored as written, without checking that the file exists; ParticleSystem::initWith resolves
    // it against the description's directory.
    if (const Value* value = reader.find(TEXTURE_NAMES, 3, &found)) {
        if (value->getType() == Value::Type::STRING) {
            d.texture = value->asString();
        } else {
            reader.wrong(found, "a file name");
        }
    }

    readChoice(reader, "emitterMode", MODE_NAMES, d.mode);
    readChoice(reader, "blend", BLEND_NAMES, d.blend);
    readChoice(reader, "positionType", POSITION_TYPE_NAMES, d.positionType);

    // Any negative duration or rate means "forever" / "derived"; keep the one spelling.
    if (d.duration < 0.0f) d.duration = D::FOREVER;
    // A negative endSize or endRadius needs no such step: emitParticle tests both for >= 0, so any
    // negative value already means the same as at the start.
    if (d.emissionRate < 0.0f) d.emissionRate = D::DERIVED_RATE;
}

}  // namespace engine
