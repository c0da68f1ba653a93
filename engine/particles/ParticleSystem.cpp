// Emission, motion and drawing of particles.
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/files/PropertyList.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"

namespace engine {
namespace {
constexpr float PI = 3.14159265358979323846f;
constexpr float DEGREES_TO_RADIANS = PI / 180.0f;
// Sums of float frame times land a hair short of whole numbers (60 × 1/60 s); owe a particle
// or end a duration when this close.
constexpr double TIME_EPSILON = 1e-6;

// With 0 as the first argument of std::max, a NaN also comes out as 0.
float clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }

Color4F clampColor(const Color4F& c) { return {clamp01(c.r), clamp01(c.g), clamp01(c.b), clamp01(c.a)}; }

// Uses four draws whatever the variance, even zero, so changing a variance does not shift the
// later draws. A base of 0.5 with variance 0.2 gives 0.3 to 0.7 before clamping.
Color4F varied(ParticleRandom& random, const Color4F& base, const Color4F& variance) {
    // Drawn in channel order so that a description plays out the same way everywhere.
    const float r = base.r + variance.r * random.signedUnit();
    const float g = base.g + variance.g * random.signedUnit();
    const float b = base.b + variance.b * random.signedUnit();
    const float a = base.a + variance.a * random.signedUnit();
    return clampColor({r, g, b, a});
}

// The slash is kept so that a file name can be appended directly: "fx/fire.plist" gives "fx/". A
// path without a slash gives "", which initWith takes as no directory.
std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}
}  // namespace

// --- creation

namespace {
// The two-step creation with an init of the caller's choice.
template <typename Init>
ParticleSystem* createWith(Init init) {
    auto* system = new ParticleSystem();
    // Only a system whose init succeeded reaches the autorelease pool; a failed one is still owned
    // here alone, so it is deleted at once and the caller gets null.
    if (init(*system)) {
        system->autorelease();
        return system;
    }
    delete system;
    return nullptr;
}
}  // namespace

// Returns null when the file is not found or does not parse. Bad keys or a missing texture only
// warn.
ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    return createWith([&](ParticleSystem& s) { return s.initWithFile(plistFile); });
}

ParticleSystem* ParticleSystem::createWithValueMap(const ValueMap& map, const std::string& directory) {
    return createWith([&](ParticleSystem& s) { return s.initWithValueMap(map, directory, "emitter"); });
}

ParticleSystem* ParticleSystem::createWithDescription(const EmitterDescription& description,
                                                      const std::string& directory) {
    return createWith([&](ParticleSystem& s) { return s.initWithDescription(description, directory); });
}

ParticleSystem* ParticleSystem::createWithTotalParticles(int count) {
    return createWith([&](ParticleSystem& s) { return s.initWithTotalParticles(count); });
}

bool ParticleSystem::init() { return initWithDescription(EmitterDescription(), ""); }

bool ParticleSystem::initWithFile(const std::string& plistFile) {
    const std::string fullPath = FileUtils::getInstance().fullPathForFilename(plistFile);
    if (fullPath.empty()) {
        warn("particle file \"%s\" is not found", plistFile.c_str());
        return false;
    }
    ValueMap map;
    if (!PropertyList::readValueMapFromFile(fullPath, map)) {
        warn("particle file \"%s\" does not read as a property list of one dictionary", plistFile.c_str());
        return false;
    }
    // The directory comes from the resolved path, so that a texture beside the file can be found,
    // while warnings carry the name the caller asked for.
    return initWithValueMap(map, directoryOf(fullPath), plistFile);
}

bool ParticleSystem::initWithValueMap(const ValueMap& map, const std::string& directory, const std::string& source) {
    EmitterDescription description;
    readEmitterDescription(map, description, source);
    return initWith(description, directory, source);
}

bool ParticleSystem::initWithTotalParticles(int count) {
    EmitterDescription description;
    description.maxParticles = std::max(0, std::min(count, EmitterDescription::PARTICLE_CAP));
    return initWithDescription(description, "");
}

bool ParticleSystem::initWithDescription(const EmitterDescription& description, const std::string& directory) {
    return initWith(description, directory, "emitter");
}

// Every init variant ends here. A texture that cannot be found or decoded does not fail it:
// _texture stays null and drawing goes on without a picture.
bool ParticleSystem::initWith(const EmitterDescription& description, const std::string& directory,
                              const std::string& source) {
    if (!Node::init()) return false;
    // The emitter sits at the node's position whatever its anchor and content size: the game
    // anchors some systems at their centre and places them at the centre of their own size.
    _ignoreAnchorPointForPosition = true;
    setDescription(description);
    // Set here because setDescription leaves _positionType alone: a description swapped in later
    // does not change where particles live; setPositionType does that.
    _positionType = description.positionType;

    // Cleared first, so that a second init with a description that names no texture does not keep
    // the earlier picture.
    _textureFile.clear();
    _texture.reset();
    const std::string& texture = description.texture;
    if (!texture.empty()) {
        FileUtils& files = FileUtils::getInstance();
        // A relative name is tried beside the description first: "spark.png" with directory "fx/"
        // is looked for as "fx/spark.png", and only then through the general file search.
        if (!directory.empty() && !FileUtils::isAbsolutePath(texture) &&
            FileUtils::isRegularFile(directory + texture)) {
            _textureFile = directory + texture;
        } else {
            _textureFile = files.fullPathForFilename(texture);
        }
        if (_textureFile.empty()) {
            warn("%s: texture \"%s\" is not found; plain quads are drawn", source.c_str(), texture.c_str());
        } else {
            _texture = TextureCache::getInstance().addImage(_textureFile);  // null when it does not decode
        }
    }
    return true;
}

void ParticleSystem::setDescription(const EmitterDescription& description) {
    // Living particles keep the values drawn at birth, but stepParticle reads the mode and gravity
    // from here, so a change of those acts on them at once.
    _description = description;
    setTotalParticles(description.maxParticles);
}

void ParticleSystem::setTotalParticles(int count) {
    _description.maxParticles = std::max(0, std::min(count, EmitterDescription::PARTICLE_CAP));
    // Excess particles are cut from the back at once. update() fills gaps with the last particle,
    // so those cut are not necessarily the youngest.
    if (_particles.size() > static_cast<std::size_t>(_description.maxParticles)) {
        _particles.resize(static_cast<std::size_t>(_description.maxParticles));
    }
}

// --- emission

void ParticleSystem::stopSystem() {
    // Stops emission only: living particles go on ageing and moving in update() until they die.
    _active = false;
    _emitCounter = 0.0;
}

// The random source is not reseeded, so a restarted system continues its sequence and does not
// repeat the previous run.
void ParticleSystem::resetSystem() {
    _active = true;
    _elapsed = 0.0;
    _emitCounter = 0.0;
    _particles.clear();
}

void ParticleSystem::setPositionType(PositionType type) {
    // Past this test the order matters: originToNodeSpace() reads _positionType, so the old
    // mapping must be taken before the new type is stored. From GROUPED to RELATIVE with an
    // unrotated, unscaled node at (10, 5), an origin of (0, 0) becomes (10, 5).
    if (type == _positionType) return;
    // Re-express each birth point in the new space so nothing jumps.
    const AffineTransform oldToNode = originToNodeSpace();
    _positionType = type;
    const AffineTransform nodeToNew = nodeToOriginSpace();
    for (Particle& p : _particles) p.origin = nodeToNew.apply(oldToNode.apply(p.origin));
}

// Maps node space to the space in which Particle::origin is kept. GROUPED keeps origins in the
// node's own space, hence the identity.
AffineTransform ParticleSystem::nodeToOriginSpace() const {
    switch (_positionType) {
        case PositionType::FREE:
            return getNodeToWorldTransform();
        case PositionType::RELATIVE:
            return getNodeToParentTransform();
        case PositionType::GROUPED:
            break;
    }
    return AffineTransform::identity();
}

AffineTransform ParticleSystem::originToNodeSpace() const { return nodeToOriginSpace().inverse(); }

Vec2 ParticleSystem::getParticlePosition(const Particle& particle) const {
    // Only the origin is converted; the offset is already in node axes. Turning or scaling the
    // node therefore turns or scales the offsets of living particles, even for FREE.
    return originToNodeSpace().apply(particle.origin) + particle.position;
}

// The caller works out `toOrigin` once per frame and must have checked that the system is not
// full; nothing here tests the cap.
void ParticleSystem::emitParticle(const AffineTransform& toOrigin) {
    const EmitterDescription& d = _description;
    ParticleRandom& random = _random;
    Particle p;

    // The order of draws is part of the format's behaviour: a seed replays a system exactly.
    p.timeToLive = std::max(0.0f, d.lifespan + d.lifespanVariance * random.signedUnit());
    p.start = Vec2(d.sourcePositionVariance.x * random.signedUnit(), d.sourcePositionVariance.y * random.signedUnit());
    p.position = p.start;
    // The origin is the emitter's own point, without the scatter, which stays in `start` and
    // `position`. Later moves of the node do not alter it.
    p.origin = toOrigin.apply(Vec2(0.0f, 0.0f));

    const Color4F start = varied(random, d.startColor, d.startColorVariance);
    const Color4F end = varied(random, d.endColor, d.endColorVariance);
    const float life = p.timeToLive > 0.0f ? p.timeToLive : 1.0f;  // a dead-born particle never steps
    p.color = start;
    // Changes are stored per second: red going from 1 to 0 over a 2 second life gives -0.5.
    p.deltaColor = {(end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                    (end.a - start.a) / life};

    p.size = std::max(0.0f, d.startSize + d.startSizeVariance * random.signedUnit());
    // A negative end size means no change over the life, and no number is drawn for it. Switching
    // between the two therefore shifts every later draw of the sequence.
    if (d.endSize >= 0.0f) {
        const float endSize = std::max(0.0f, d.endSize + d.endSizeVariance * random.signedUnit());
        p.deltaSize = (endSize - p.size) / life;
    }

    p.rotation = d.startSpin + d.startSpinVariance * random.signedUnit();
    const float endSpin = d.endSpin + d.endSpinVariance * random.signedUnit();
    p.deltaRotation = (endSpin - p.rotation) / life;

    const float angle = (d.angle + d.angleVariance * random.signedUnit()) * DEGREES_TO_RADIANS;
    // Each mode fills its own fields, and stepParticle reads only those of the description's
    // current mode.
    if (d.mode == EmitterDescription::Mode::GRAVITY) {
        const float speed = d.speed + d.speedVariance * random.signedUnit();
        p.velocity = Vec2(std::cos(angle), std::sin(angle)) * speed;
        p.radialAcceleration = d.radialAcceleration + d.radialAccelerationVariance * random.signedUnit();
        p.tangentialAcceleration = d.tangentialAcceleration + d.tangentialAccelerationVariance * random.signedUnit();
    } else {
        p.angle = angle;
        p.radius = std::max(0.0f, d.startRadius + d.startRadiusVariance * random.signedUnit());
        if (d.endRadius >= 0.0f) {
            const float endRadius = std::max(0.0f, d.endRadius + d.endRadiusVariance * random.signedUnit());
            // A radius going from 100 to 0 over 2 seconds shrinks by 50 per second.
            p.deltaRadius = (endRadius - p.radius) / life;
        }
        p.angularSpeed = (d.rotatePerSecond + d.rotatePerSecondVariance * random.signedUnit()) * DEGREES_TO_RADIANS;
        // Placed on its circle at birth, since the first stepParticle call comes only in the next
        // update and the particle may be drawn before that.
        p.position = p.start + Vec2(std::cos(p.angle), std::sin(p.angle)) * p.radius;
    }
    _particles.push_back(p);
}

void ParticleSystem::stepParticle(Particle& p, float dt) const {
    if (_description.mode == EmitterDescription::Mode::GRAVITY) {
        // Radial: away from the birth point; tangential: a quarter turn counter-clockwise of it.
        Vec2 radial;
        const float distance = p.position.length();
        // At the birth point there is no outward direction. `radial` then stays zero, which avoids
        // dividing by zero and leaves gravity as the only acceleration.
        if (distance > 0.0f) radial = p.position / distance;
        // For a particle to the right, radial (1, 0) gives tangential (0, 1), which is up.
        const Vec2 tangential(-radial.y, radial.x);
        const Vec2 acceleration =
            radial * p.radialAcceleration + tangential * p.tangentialAcceleration + _description.gravity;
        // Velocity is updated before position, so an acceleration shows in the same step: from
        // rest, with gravity of -100 and dt 0.1, velocity becomes -10 and the particle moves by
        // -1.
        p.velocity += acceleration * dt;
        p.position += p.velocity * dt;
    } else {
        // Position is rebuilt from angle and radius on each step instead of being accumulated, so
        // it stays on the circle about `start`.
        p.angle += p.angularSpeed * dt;
        // Held at the centre; a negative radius would come out on the opposite side.
        p.radius = std::max(0.0f, p.radius + p.deltaRadius * dt);
        p.position = p.start + Vec2(std::cos(p.angle), std::sin(p.angle)) * p.radius;
    }
    p.color = clampColor({p.color.r + p.deltaColor.r * dt, p.color.g + p.deltaColor.g * dt,
                          p.color.b + p.deltaColor.b * dt, p.color.a + p.deltaColor.a * dt});
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
}

// --- node

void ParticleSystem::onEnter() {
    Node::onEnter();
    // Updates run only between onEnter and onExit, so a system off the stage stands still and
    // resumes where it was.
    scheduleUpdate();
}

void ParticleSystem::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

void ParticleSystem::update(float dt) {
    // Written as a negated test so that NaN is rejected too; either kind of bad time would spoil
    // every particle it touched.
    if (!(dt >= 0.0f) || !std::isfinite(dt)) return;

    // Age first, so that particles born this frame start their lives whole.
    for (std::size_t i = 0; i < _particles.size();) {
        Particle& p = _particles[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0.0f) {
            // The last particle fills the gap and `i` stays put, so the moved one is aged in its
            // turn. Removal is cheap but changes the order of particles, and with it the order of
            // drawing.
            p = _particles.back();
            _particles.pop_back();
            continue;
        }
        stepParticle(p, dt);
        ++i;
    }

    if (_active) {
        const double duration = _description.duration;
        const bool forever = duration < 0.0;
        // Only the part of the frame inside the duration emits.
        const double emitTime = forever ? dt : std::max(0.0, std::min<double>(dt, duration - _elapsed));
        // Advanced by the whole frame, after emitTime was taken from the old value. With duration
        // 1, elapsed 0.9 and dt 0.25, emission covers 0.1 s and elapsed ends at 1.15.
        _elapsed += dt;
        const float rate = _description.effectiveEmissionRate();
        if (rate > 0.0f && !isFull()) {
            // The fraction is carried between frames: 25 per second at dt 0.1 owes 2.5, so two are
            // born now and three in the next frame.
            _emitCounter += rate * emitTime;
            const AffineTransform toOrigin = nodeToOriginSpace();
            while (_emitCounter >= 1.0 - TIME_EPSILON && !isFull()) {
                emitParticle(toOrigin);
                _emitCounter -= 1.0;
            }
            // A full system owes nothing: it does not burst when room appears.
            if (isFull()) _emitCounter = 0.0;
            // The tolerance in the loop lets a particle be born slightly early, which leaves the
            // counter just below zero; that tiny debt is dropped.
            _emitCounter = std::max(0.0, _emitCounter);
        }
        // Tested after emission so that the last partial frame still gives its particles. A
        // duration of 0 owes nothing and stops on the first update.
        if (!forever && _elapsed >= duration - TIME_EPSILON) stopSystem();
    }

    // Waits for the last particle to die, so the effect fades out instead of being cut off.
    if (_autoRemoveOnFinish && !_active && _particles.empty() && getParent()) {
        // This may free the node: nothing may touch it after.
        removeFromParent();
        return;
    }
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& transform) {
    _vertices.clear();
    _indices.clear();
    if (_particles.empty()) return;
    // Inverted once for all particles, which share the same space; the renderer then applies
    // `transform` to the node-space corners.
    const AffineTransform toNode = originToNodeSpace();
    const Color3B tint = getDisplayedColor();
    const float opacity = getDisplayedOpacity() / 255.0f;
    // Corners counter-clockwise from the top left, with the picture's top-left origin.
    static const Vec2 CORNERS[4] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
    static const Vec2 TEX_COORDS[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const Particle& p : _particles) {
        // Invisible particles add no vertices, so vertex indices do not correspond to particle
        // indices.
        if (p.size <= 0.0f || p.color.a <= 0.0f) continue;
        const Vec2 centre = toNode.apply(p.origin) + p.position;
        const Color4B color = Color4F(p.color.r * tint.r / 255.0f, p.color.g * tint.g / 255.0f,
                                      p.color.b * tint.b / 255.0f, p.color.a * opacity)
                                  .toColor4B();
        // Spin is clockwise, as node rotation is.
        const float radians = p.rotation * DEGREES_TO_RADIANS;
        const float half = p.size / 2.0f;
        // Half the size is folded into the sine and cosine, so one expression both scales and
        // turns a corner. At 90 degrees c is 0 and s is half, which takes the top-left corner (-1,
        // 1) to the top right: clockwise.
        const float c = std::cos(radians) * half;
        const float s = std::sin(radians) * half;
        const int first = static_cast<int>(_vertices.size());
        for (int i = 0; i < 4; ++i) {
            const Vec2& k = CORNERS[i];
            _vertices.push_back({centre + Vec2(k.x * c + k.y * s, -k.x * s + k.y * c), TEX_COORDS[i], color});
        }
        // Two triangles share the diagonal from corner 0 to corner 2. For the second quad `first`
        // is 4, giving 4, 5, 6 and 4, 6, 7.
        for (int i : {0, 1, 2, 0, 2, 3}) _indices.push_back(first + i);
    }
    if (_vertices.empty()) return;
    // All quads go out in one call with one texture; _texture.get() is null when there is no
    // picture.
    renderer.drawTriangles(transform, _texture.get(), _vertices.data(), _vertices.size(), _indices.data(),
                           _indices.size());
}

}  // namespace engine
