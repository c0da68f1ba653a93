// A particle system: a node that emits, moves and draws particles as its emitter description
// says (docs/particles.md). Deterministic: the same seed and the same frames give the same
// particles.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "engine/particles/EmitterDescription.h"
#include "engine/particles/ParticleRandom.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

namespace engine {

class ParticleSystem : public Node {
public:
    using PositionType = EmitterDescription::PositionType;

    struct Particle {
        Vec2 position;  // offset from the birth point, in the emitter's units
        Vec2 origin;    // birth point: world (FREE), parent (RELATIVE) or emitter (GROUPED) space
        Vec2 start;     // where it appeared, about the emitter (source position variance)
        Color4F color;
        Color4F deltaColor;      // per second
        float size = 0.0f;       // points across
        float deltaSize = 0.0f;  // per second
        float rotation = 0.0f;   // degrees, clockwise
        float deltaRotation = 0.0f;
        float timeToLive = 0.0f;  // seconds

        // gravity mode
        Vec2 velocity;  // points per second
        float radialAcceleration = 0.0f;
        float tangentialAcceleration = 0.0f;

        // radius mode
        float angle = 0.0f;         // radians, counter-clockwise
        float angularSpeed = 0.0f;  // radians per second
        float radius = 0.0f;
        float deltaRadius = 0.0f;  // per second
    };

    // --- creation
    // From an emitter file, found through the file lookup; its texture is looked for beside it
    // first. Null (with a content warning) when the file is missing or does not read.
    static ParticleSystem* create(const std::string& plistFile);
    static ParticleSystem* createWithValueMap(const ValueMap& map, const std::string& directory = "");
    static ParticleSystem* createWithDescription(const EmitterDescription& description,
                                                 const std::string& directory = "");
    // An emitter with the default description and room for `count` particles.
    static ParticleSystem* createWithTotalParticles(int count);

    bool init() override;
    bool initWithFile(const std::string& plistFile);
    bool initWithValueMap(const ValueMap& map, const std::string& directory, const std::string& source);
    bool initWithDescription(const EmitterDescription& description, const std::string& directory);
    bool initWithTotalParticles(int count);

    // --- emission
    void stopSystem();                         // no more particles; those alive finish their lives
    void resetSystem();                        // starts over: particles gone, emission on, duration from 0
    bool isActive() const { return _active; }  // still emitting
    bool isFull() const { return _particles.size() >= static_cast<std::size_t>(_description.maxParticles); }
    std::size_t getParticleCount() const { return _particles.size(); }
    float getElapsed() const { return static_cast<float>(_elapsed); }  // seconds of emission so far

    // Once emission has ended and the last particle is gone, the node leaves its parent.
    void setAutoRemoveOnFinish(bool autoRemove) { _autoRemoveOnFinish = autoRemove; }
    bool isAutoRemoveOnFinish() const { return _autoRemoveOnFinish; }

    // Particles alive now keep where they are on screen and belong to the new space from here on.
    void setPositionType(PositionType type);
    PositionType getPositionType() const { return _positionType; }

    // Restarts the random sequence; every system starts from ParticleRandom::DEFAULT_SEED.
    void setSeed(std::uint64_t seed) { _random.setSeed(seed); }

    // --- the description (setters apply to particles emitted from now on)
    const EmitterDescription& getDescription() const { return _description; }
    void setDescription(const EmitterDescription& description);
    int getTotalParticles() const { return _description.maxParticles; }
    void setTotalParticles(int count);
    float getDuration() const { return _description.duration; }
    void setDuration(float seconds) { _description.duration = seconds < 0.0f ? EmitterDescription::FOREVER : seconds; }
    float getEmissionRate() const { return _description.effectiveEmissionRate(); }
    void setEmissionRate(float perSecond) { _description.emissionRate = perSecond; }
    // The texture's full path, "" when there is none or it was not found (plain quads are drawn).
    const std::string& getTextureFile() const { return _textureFile; }
    Texture2D* getTexture() const { return _texture.get(); }  // null when the picture did not load

    // --- particles as they are now
    const std::vector<Particle>& getParticles() const { return _particles; }
    Vec2 getParticlePosition(const Particle& particle) const;  // in this node's space, as drawn

    // --- node
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& transform) override;

private:
    bool initWith(const EmitterDescription& description, const std::string& directory, const std::string& source);
    void emitParticle(const AffineTransform& toOrigin);
    void stepParticle(Particle& particle, float dt) const;
    AffineTransform nodeToOriginSpace() const;  // emitter space to the space birth points are kept in
    AffineTransform originToNodeSpace() const;

    EmitterDescription _description;
    std::string _textureFile;
    RefPtr<Texture2D> _texture;
    PositionType _positionType = PositionType::FREE;
    std::vector<Particle> _particles;
    std::vector<Vertex> _vertices;  // drawing buffers, kept between frames
    std::vector<int> _indices;
    ParticleRandom _random;
    double _elapsed = 0.0;      // seconds since emission began
    double _emitCounter = 0.0;  // particles owed, fractional
    bool _active = true;
    bool _autoRemoveOnFinish = false;
};

}  // namespace engine
