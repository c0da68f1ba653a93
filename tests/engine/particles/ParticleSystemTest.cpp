// Particle systems under the fixed-step clock: emission, lifetimes, duration, stopping,
// auto-removal, position types, motion, determinism and drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "tests/support/TestStage.h"

using namespace engine;
using lqtest::TestStage;

namespace {
using D = EmitterDescription;
using Type = ParticleSystem::PositionType;

// Particles that stay where they are born and outlive the test.
D still(float rate = 10.0f, float lifespan = 100.0f) {
    // The maximum is far above what the tests emit, so the rate and the lifespan decide the count
    // unless a test lowers the maximum. Zero speed keeps particles at their birthplace.
    D d;
    d.maxParticles = 1000;
    d.emissionRate = rate;
    d.lifespan = lifespan;
    d.speed = 0.0f;
    return d;
}

// Attaches the system to the given parent, or to the stage when there is none. The returned
// pointer does not own the system, so a test that looks at it after removal must hold a RefPtr.
ParticleSystem* addSystem(TestStage& stage, const D& d, Node* parent = nullptr) {
    ParticleSystem* system = ParticleSystem::createWithDescription(d);
    if (parent) {
        parent->addChild(system);
    } else {
        stage.add(system);
    }
    return system;
}

// Converts from the system's own space to the world, so that results compare across position
// types, whatever space a particle's stored position is in. The index must be below the particle
// count.
Vec2 worldPosition(const ParticleSystem* system, std::size_t index) {
    return system->convertToWorldSpace(system->getParticlePosition(system->getParticles()[index]));
}

// The fixtures folder as the only search path while it lives.
struct FixtureLookup {
    FixtureLookup() { FileUtils::getInstance().setSearchPaths({LQ_FIXTURES_DIR}); }
    // Resets the shared FileUtils instead of putting earlier search paths back, so paths set
    // before this object was created are lost.
    ~FixtureLookup() { FileUtils::getInstance().reset(); }
};

struct Warnings {
    std::vector<std::string> lines;
    Warnings() {
        // The sink refers to this object, and the destructor detaches it before the list is
        // destroyed.
        setWarningSink([this](const std::string& line) { lines.push_back(line); });
    }
    ~Warnings() { setWarningSink(nullptr); }
};
}  // namespace

TEST(ParticleSystem, EmitsAtItsRateUnderAnyFixedStep) {
    struct Case {
        float dt;
        float rate;
        float seconds;
        int expected;
    };
    // The expected count is rate times seconds with the fraction dropped: 0.5 a second over 3 s is
    // 1.5, so one particle is out. Steps too short for a whole particle must add up, or the slow
    // rates would never emit.
    const Case cases[] = {
        {1.0f / 60, 10.0f, 1.0f, 10}, {1.0f / 30, 10.0f, 1.0f, 10}, {0.1f, 10.0f, 1.0f, 10}, {0.25f, 10.0f, 1.0f, 10},
        {1.0f / 60, 7.0f, 2.0f, 14},  {1.0f / 60, 0.5f, 3.0f, 1},  // fractions carry over from frame to frame
        {0.5f, 100.0f, 1.0f, 100},                                 // several in one frame
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dt " << c.dt << " rate " << c.rate);
        TestStage stage(c.dt);
        ParticleSystem* system = addSystem(stage, still(c.rate));
        stage.advance(c.seconds);
        // Adding up float steps can put the last emission just before or just after the end, so
        // one particle more or less is allowed.
        EXPECT_NEAR(static_cast<double>(system->getParticleCount()), c.expected, 1.0);
        EXPECT_TRUE(system->isActive());
    }
}

TEST(ParticleSystem, NeverHoldsMoreThanItsMaximumAndDoesNotBurstWhenRoomAppears) {
    TestStage stage(0.1f);
    // At 100 a second and 0.1 s a step, ten particles are due in each step but five fit. The
    // surplus must be dropped, not saved up for the moment when the old ones die after 0.5 s.
    D d = still(100.0f, 0.5f);
    d.maxParticles = 5;
    ParticleSystem* system = addSystem(stage, d);
    // The limit is checked after each step and not just at the end, as a burst in a single frame
    // would otherwise go unseen.
    for (int frame = 0; frame < 30; ++frame) {
        stage.frames(1);
        ASSERT_LE(system->getParticleCount(), 5u);
    }
    EXPECT_EQ(system->getParticleCount(), 5u);
}

TEST(ParticleSystem, ParticlesDieAtTheEndOfTheirLives) {
    TestStage stage;
    ParticleSystem* system = addSystem(stage, still(10.0f, 0.5f));
    // Two seconds are four lifespans, long enough for births and deaths to balance.
    stage.advance(2.0f);
    // Steady state: 10 per second, each lives half a second.
    EXPECT_NEAR(static_cast<double>(system->getParticleCount()), 5.0, 1.0);
    for (const auto& p : system->getParticles()) {
        // A particle whose time has run out must already be gone from the list, so zero is not
        // allowed here.
        EXPECT_GT(p.timeToLive, 0.0f);
        EXPECT_LE(p.timeToLive, 0.5f);
    }

    // A life of zero (lifespan minus its whole variance) never shows for more than a frame.
    D dead = still(60.0f, 0.0f);
    ParticleSystem* flash = addSystem(stage, dead);
    stage.advance(1.0f);
    EXPECT_LE(flash->getParticleCount(), 1u);
}

TEST(ParticleSystem, DurationEndsEmissionAndTheParticlesLiveOn) {
    struct Case {
        float dt;
        float duration;
        float rate;
        int expected;
    };
    // In the second case the steps are 0.3 s long. The first emits 6, and the next emits only for
    // the remaining 0.2 s, which makes 4 more: 10 in all and not 12.
    const Case cases[] = {
        {1.0f / 60, 0.5f, 20.0f, 10},
        {0.3f, 0.5f, 20.0f, 10},        // the frame that crosses the end emits only up to it
        {1.0f / 60, 0.0f, 1000.0f, 0},  // over before it starts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dt " << c.dt << " duration " << c.duration);
        TestStage stage(c.dt);
        D d = still(c.rate);
        d.duration = c.duration;
        ParticleSystem* system = addSystem(stage, d);
        // The extra 0.01 s carries the clock past the end even if the sum of the steps falls
        // slightly short.
        stage.advance(c.duration + 0.01f);
        EXPECT_FALSE(system->isActive());
        stage.advance(2.0f);
        // The particles live for 100 s, so the number alive two seconds later is still the number
        // ever emitted.
        EXPECT_NEAR(static_cast<double>(system->getParticleCount()), c.expected, 1.0);
    }
}

TEST(ParticleSystem, StopLetsParticlesFinishAndResetStartsOver) {
    TestStage stage;
    ParticleSystem* system = addSystem(stage, still(10.0f, 1.0f));
    stage.advance(0.5f);
    const std::size_t before = system->getParticleCount();
    // Ten a second for 0.5 s gives 5, with one allowed for rounding. The later checks need some
    // particles to be alive when emission stops.
    ASSERT_GE(before, 4u);

    system->stopSystem();
    EXPECT_FALSE(system->isActive());
    // The oldest particle is now about 0.8 s into its life of 1 s, so none has to be dead yet,
    // while a system that went on emitting would have gained about three.
    stage.advance(0.3f);
    EXPECT_LE(system->getParticleCount(), before);  // none new
    EXPECT_GT(system->getParticleCount(), 0u);      // the old ones still live
    stage.advance(1.0f);
    EXPECT_EQ(system->getParticleCount(), 0u);
    EXPECT_EQ(system->getParent(), stage.scene());  // not asked to leave

    // The system was stopped by hand and is empty, yet a reset is enough to make it emit again
    // without being added to the stage anew.
    system->resetSystem();
    EXPECT_TRUE(system->isActive());
    EXPECT_EQ(system->getParticleCount(), 0u);
    stage.advance(1.0f);
    EXPECT_NEAR(static_cast<double>(system->getParticleCount()), 10.0, 1.0);

    // Reset also clears the particles alive and restarts the duration.
    D timed = still(10.0f);
    timed.duration = 0.5f;
    ParticleSystem* once = addSystem(stage, timed);
    stage.advance(1.0f);
    ASSERT_FALSE(once->isActive());
    once->resetSystem();
    EXPECT_EQ(once->getParticleCount(), 0u);
    // 0.25 s is half of the duration, so being active shows that the duration counts from the
    // reset and not from the first start.
    stage.advance(0.25f);
    EXPECT_TRUE(once->isActive());
}

TEST(ParticleSystem, AutoRemoveLeavesTheParentOnceEmissionEndedAndTheLastParticleDied) {
    TestStage stage;
    // The references held here keep parent and systems alive after they leave the tree, so that
    // their parent can still be asked for.
    RefPtr<Node> parent = stage.add(Node::create());

    D burst = still(20.0f, 0.5f);
    burst.duration = 0.5f;
    RefPtr<ParticleSystem> timed = addSystem(stage, burst, parent.get());
    timed->setAutoRemoveOnFinish(true);

    RefPtr<ParticleSystem> forever = addSystem(stage, still(20.0f, 0.5f), parent.get());
    forever->setAutoRemoveOnFinish(true);

    RefPtr<ParticleSystem> kept = addSystem(stage, burst, parent.get());  // not asked to leave

    // Emission ends at 0.5 s and the last particle dies about 0.5 s later. At 0.75 s the system is
    // therefore finished emitting but not empty, and at 1.25 s it is both.
    stage.advance(0.75f);
    EXPECT_EQ(timed->getParent(), parent.get());  // emission over, particles still alive
    EXPECT_GT(timed->getParticleCount(), 0u);
    stage.advance(0.5f);
    EXPECT_EQ(timed->getParent(), nullptr);
    EXPECT_EQ(kept->getParent(), parent.get());
    EXPECT_EQ(forever->getParent(), parent.get());  // emits without end

    // Stopping counts as the end of emission even without a duration. The wait of 0.6 s then
    // outlasts the last particle's life of 0.5 s.
    forever->stopSystem();  // the game's "effect end"
    stage.advance(0.6f);
    EXPECT_EQ(forever->getParent(), nullptr);
    // The system that was not asked to leave is the one child remaining, although it ran out at
    // the same time as the first.
    EXPECT_EQ(parent->getChildrenCount(), 1u);
}

TEST(ParticleSystem, AutoRemovedSystemHeldByNobodyIsFreed) {
    // The node frees itself from inside its own update; the sanitizers watch this.
    TestStage stage;
    D d = still(60.0f, 0.1f);
    d.duration = 0.1f;
    ParticleSystem* system = addSystem(stage, d);
    system->setAutoRemoveOnFinish(true);
    // Emission lasts 0.1 s and each life 0.1 s, so the system removes itself well within this
    // time. The pointer must not be used afterwards, as the test holds no reference.
    stage.advance(0.5f);
    EXPECT_EQ(stage.scene()->getChildrenCount(), 0u);
}

TEST(ParticleSystem, PositionTypeDecidesWhatParticlesFollow) {
    // One particle born at the emitter; then the emitter and then its parent move.
    struct Case {
        Type type;
        Vec2 afterEmitterMoves;
        Vec2 afterParentMoves;
    };
    const Case cases[] = {
        {Type::FREE, {100, 100}, {100, 100}},      // stays in the world
        {Type::RELATIVE, {100, 100}, {100, 130}},  // stays in the parent
        {Type::GROUPED, {150, 100}, {150, 130}},   // goes with the emitter
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        TestStage stage(0.1f);
        Node* parent = stage.add(Node::create());
        // The parent at (40, 60) and the emitter at (60, 40) within it put the birth at (100, 100)
        // in the world.
        parent->setPosition(40, 60);
        D d = still(10.0f);
        d.duration = 0.1f;  // exactly one particle
        ParticleSystem* system = addSystem(stage, d, parent);
        // Type and position are set before the first step, so the particle is born under the type
        // being tested.
        system->setPositionType(c.type);
        system->setPosition(60, 40);
        stage.frames(1);
        ASSERT_EQ(system->getParticleCount(), 1u);
        EXPECT_TRUE(worldPosition(system, 0).fuzzyEquals(Vec2(100, 100), 1e-3f));

        // Moves the emitter by 50 along x, which just the GROUPED particle follows.
        system->setPosition(110, 40);
        stage.frames(1);
        EXPECT_TRUE(worldPosition(system, 0).fuzzyEquals(c.afterEmitterMoves, 1e-3f));
        // Moves the parent by 30 along y. RELATIVE and GROUPED particles go with it and the FREE
        // one stays.
        parent->setPosition(40, 90);
        stage.frames(1);
        EXPECT_TRUE(worldPosition(system, 0).fuzzyEquals(c.afterParentMoves, 1e-3f));
    }
}

// Stored positions are in a space that depends on the type, so a change of type has to convert
// them for the particles to stay put on screen.
TEST(ParticleSystem, ChangingThePositionTypeDoesNotMoveLiveParticles) {
    TestStage stage(0.1f);
    Node* parent = stage.add(Node::create());
    parent->setPosition(10, 20);
    ParticleSystem* system = addSystem(stage, still(10.0f), parent);
    system->setPosition(30, 40);
    stage.frames(1);
    ASSERT_EQ(system->getParticleCount(), 1u);
    // Each type starts from the result of the one before, so an error in one conversion would
    // carry on into the next. The expected point is the parent's (10, 20) plus the emitter's (30,
    // 40).
    for (Type type : {Type::GROUPED, Type::RELATIVE, Type::FREE}) {
        system->setPositionType(type);
        EXPECT_TRUE(worldPosition(system, 0).fuzzyEquals(Vec2(40, 60), 1e-3f));
    }
}

TEST(ParticleSystem, ParticlesMoveAsTheModeSays) {
    // Half a second of a particle with a one-second life and no variance.
    struct Case {
        const char* name;
        D d;
        Vec2 position;
    };
    std::vector<Case> cases;
    {
        D d = still(10.0f, 1.0f);
        d.angle = 0.0f;
        d.speed = 100.0f;
        cases.push_back({"speed along +x", d, {50, 0}});
        // The case above stored its own copy of the description, so the same variable can be
        // changed for the next one.
        d.angle = 90.0f;
        cases.push_back({"angle 90 is up", d, {0, 50}});
        D fall = still(10.0f, 1.0f);
        fall.gravity = Vec2(0, -100);
        // Velocity first, then position, per frame: 100 · (1 + 2 + … + 30) / 60² = 12.9.
        cases.push_back({"gravity pulls", fall, {0, -12.9167f}});
        D circle = still(10.0f, 1.0f);
        circle.mode = D::Mode::RADIUS;
        circle.angle = 0.0f;
        circle.startRadius = 40.0f;
        circle.endRadius = 20.0f;
        circle.rotatePerSecond = 180.0f;
        // 90° turned counter-clockwise, radius halfway from 40 to 20.
        cases.push_back({"radius mode turns and shrinks", circle, {0, 30}});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestStage stage(1.0f / 60);
        D d = c.d;
        // 60 a second for a duration of 1/60 s makes one particle. This replaces the rate that the
        // cases were built with.
        d.emissionRate = 60.0f;
        d.duration = 1.0f / 60;  // exactly one particle
        ParticleSystem* system = addSystem(stage, d);
        stage.frames(1);  // born at the end of this frame
        ASSERT_EQ(system->getParticleCount(), 1u);
        // Birth came at the end of the frame before, so the particle is now exactly 30 steps, or
        // 0.5 s, old.
        stage.frames(30);
        const Vec2 p = system->getParticlePosition(system->getParticles()[0]);
        EXPECT_NEAR(p.x, c.position.x, 0.05f);
        EXPECT_NEAR(p.y, c.position.y, 0.05f);
    }
}

// Looks at one particle halfway through its life, where each value must be the mean of its start
// and its end.
TEST(ParticleSystem, SizeColourAndSpinGoFromStartToEndOverTheLife) {
    struct Case {
        const char* name;
        float endSize;
        float size;
    };
    const Case cases[] = {
        {"to the end size", 30.0f, 20.0f},
        {"end size -1 keeps the start size", D::SAME_AS_START, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestStage stage(0.05f);
        D d = still(1.0f, 1.0f);
        // 20 a second for 0.05 s, a single step, again gives exactly one particle.
        d.emissionRate = 20.0f;
        d.duration = 0.05f;
        d.startSize = 10.0f;
        d.endSize = c.endSize;
        d.startColor = Color4F(1, 0, 0, 1);
        d.endColor = Color4F(0, 0, 1, 0);
        d.startSpin = 0.0f;
        d.endSpin = 90.0f;
        ParticleSystem* system = addSystem(stage, d);
        stage.frames(1);
        ASSERT_EQ(system->getParticleCount(), 1u);
        // Ten steps of 0.05 s are half of the 1 s life: size 10 to 30 gives 20, the colour
        // channels that change give 0.5, and the spin from 0 to 90 gives 45.
        stage.frames(10);
        const auto& p = system->getParticles()[0];
        EXPECT_NEAR(p.size, c.size, 1e-3f);
        EXPECT_NEAR(p.color.r, 0.5f, 1e-3f);
        EXPECT_NEAR(p.color.b, 0.5f, 1e-3f);
        EXPECT_NEAR(p.color.a, 0.5f, 1e-3f);
        EXPECT_NEAR(p.rotation, 45.0f, 1e-3f);
    }
}

TEST(ParticleSystem, ASeedReplaysTheSameParticles) {
    // Nearly all properties get a variance, so that a random draw taken in a different order would
    // show in the recorded numbers.
    D d = still(30.0f, 2.0f);
    d.speed = 80.0f;
    d.speedVariance = 40.0f;
    d.angleVariance = 180.0f;
    d.lifespanVariance = 1.0f;
    d.startSizeVariance = 8.0f;
    d.startColorVariance = Color4F(0.5f, 0.5f, 0.5f, 0.2f);
    d.sourcePositionVariance = Vec2(20, 10);
    d.gravity = Vec2(0, -50);

    // Each run has a stage and a system of its own, and the seed is set before the first step, so
    // no random number is drawn ahead of it.
    const auto run = [&](std::uint64_t seed) {
        TestStage stage;
        ParticleSystem* system = addSystem(stage, d);
        system->setSeed(seed);
        stage.advance(1.5f);
        std::vector<float> state;
        for (const auto& p : system->getParticles()) {
            // Flattens a particle into plain floats, so that two runs compare exactly with one
            // vector comparison.
            for (float v : {p.position.x, p.position.y, p.size, p.color.r, p.color.a, p.timeToLive}) state.push_back(v);
        }
        return state;
    };
    const std::vector<float> first = run(7);
    // Two empty lists would also be equal, so there must be particles for the comparison to mean
    // anything.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(run(7), first);
    EXPECT_NE(run(8), first);

    // Two systems that never set a seed also agree: every system starts from the same one.
    TestStage stage;
    ParticleSystem* a = addSystem(stage, d);
    ParticleSystem* b = addSystem(stage, d);
    stage.advance(0.5f);
    // The counts must agree first, because the loop uses the same index in both lists.
    ASSERT_EQ(a->getParticleCount(), b->getParticleCount());
    for (std::size_t i = 0; i < a->getParticleCount(); ++i) {
        EXPECT_EQ(a->getParticles()[i].position, b->getParticles()[i].position);
    }
}

TEST(ParticleSystem, TextureIsFoundBesideTheEmitterFileElseThroughTheLookup) {
    Warnings warnings;
    D d = still();
    d.texture = "spark.png";
    // The folder ends in a slash because the texture's name is joined straight to it.
    const std::string dir = std::string(LQ_FIXTURES_DIR) + "/particles/";
    // The fixtures folder is not set as a search path in this test, so the texture is found
    // through the folder passed in.
    ParticleSystem* beside = ParticleSystem::createWithDescription(d, dir);
    ASSERT_NE(beside, nullptr);
    EXPECT_EQ(beside->getTextureFile(), dir + "spark.png");
    EXPECT_TRUE(warnings.lines.empty());

    // A missing texture is reported; the system still simulates (with plain quads).
    TestStage stage;
    d.texture = "no_such_picture.png";
    ParticleSystem* missing = ParticleSystem::createWithDescription(d, dir);
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->getTextureFile(), "");
    // A single line also shows that the first system, whose texture exists, added none.
    ASSERT_EQ(warnings.lines.size(), 1u);
    EXPECT_NE(warnings.lines[0].find("no_such_picture.png"), std::string::npos);
    stage.add(missing);
    stage.advance(1.0f);
    EXPECT_NEAR(static_cast<double>(missing->getParticleCount()), 10.0, 1.0);
}

TEST(ParticleSystem, CreateWithTotalParticlesHoldsThatMany) {
    TestStage stage(0.1f);
    ParticleSystem* system = ParticleSystem::createWithTotalParticles(3);
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getTotalParticles(), 3);
    // 100 a second for 1 s would make far more than three, so the total given at creation is what
    // limits the count.
    system->setEmissionRate(100.0f);
    stage.add(system);
    stage.advance(1.0f);
    EXPECT_EQ(system->getParticleCount(), 3u);
    EXPECT_TRUE(system->isFull());
}

namespace {
// Records what is drawn.
class RecordingRenderer : public Renderer {
public:
    // Keeps the arguments of one drawing call. Vertices and indices are copies, while the texture
    // is a borrowed pointer for comparison.
    struct Call {
        AffineTransform transform;
        Texture2D* texture;
        std::vector<Vertex> vertices;
        std::vector<int> indices;
    };
    std::vector<Call> calls;
    // The other drawing methods do nothing, so the list holds triangle batches alone and its size
    // is the number of batches.
    void beginFrame(const Color4B&) override {}
    void endFrame() override {}
    void fillRect(const AffineTransform&, const Rect&, const Color4B&) override {}
    void beginGroup() override {}
    void endGroup(std::uint8_t, const std::vector<Rect>*) override {}
    void drawTriangles(const AffineTransform& transform, Texture2D* texture, const Vertex* vertices,
                       std::size_t vertexCount, const int* indices, std::size_t indexCount) override {
        // The arrays are copied here because the caller's pointers need not stay valid after the
        // call returns.
        calls.push_back({transform, texture, std::vector<Vertex>(vertices, vertices + vertexCount),
                         std::vector<int>(indices, indices + indexCount)});
    }
};
}  // namespace

TEST(ParticleSystem, DrawsEachParticleAsATintedTurnedQuadAtItsPlace) {
    TestStage stage(0.1f);
    // 20 a second over a duration of 0.1 s gives two particles, so the test can see that they
    // share one batch.
    D d = still(20.0f);
    d.duration = 0.1f;
    d.startSize = 8.0f;
    d.startSpin = 90.0f;
    // The spin is the same at start and end, so the angle does not depend on how old the particle
    // is.
    d.endSpin = 90.0f;
    d.startColor = Color4F(1.0f, 1.0f, 1.0f, 1.0f);
    ParticleSystem* system = addSystem(stage, d);
    system->setPosition(200, 300);
    // The particles themselves are white and opaque, so the vertex colour should be exactly the
    // node's tint with its opacity as alpha: (255, 0, 0, 128).
    system->setColor(Color3B(255, 0, 0));
    system->setOpacity(128);
    // Anchor and content size do not move the emitter (the game centres some this way).
    system->setContentSize(Size(500, 78));
    system->setAnchorPoint(Vec2(0.5f, 0.5f));
    stage.frames(1);
    ASSERT_EQ(system->getParticleCount(), 2u);

    RecordingRenderer renderer;
    stage.scene()->visit(renderer, AffineTransform::identity());
    ASSERT_EQ(renderer.calls.size(), 1u);  // one batch for the whole system
    const auto& call = renderer.calls[0];
    EXPECT_EQ(call.texture, nullptr);  // no texture: filled quads
    // Two quads take four vertices each. The 12 indices are two triangles of three corners for
    // each quad.
    ASSERT_EQ(call.vertices.size(), 8u);
    ASSERT_EQ(call.indices.size(), 12u);
    for (int index : call.indices) EXPECT_LT(index, 8);

    // The first quad, turned 90° clockwise: the picture's top-left corner is now at the top right.
    const Vec2 expected[4] = {{204, 304}, {204, 296}, {196, 296}, {196, 304}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const Vertex& v = call.vertices[static_cast<std::size_t>(i)];
        // A vertex is judged together with the transform of its call, so the test does not depend
        // on which of the two carries the position. Half of size 8 puts each corner 4 away from
        // (200, 300) on both axes.
        EXPECT_TRUE(call.transform.apply(v.position).fuzzyEquals(expected[i], 1e-3f));
        EXPECT_EQ(v.color, Color4B(255, 0, 0, 128));
    }
    // The texture corners stay with their vertices while the quad turns: vertex 0 keeps the
    // picture's first corner, and vertex 2 the opposite one.
    EXPECT_EQ(call.vertices[0].texCoord, Vec2(0, 0));
    EXPECT_EQ(call.vertices[2].texCoord, Vec2(1, 1));

    // Nothing is drawn for a system without particles.
    system->resetSystem();
    RecordingRenderer empty;
    stage.scene()->visit(empty, AffineTransform::identity());
    EXPECT_TRUE(empty.calls.empty());
}

// Covers the whole way from a file to a picture on screen: description, texture beside the file,
// simulation, self-removal and the texture passed to the renderer.
TEST(ParticleSystem, CreateReadsAnEmitterFileAndItsTexture) {
    Warnings warnings;
    TestStage stage;
    // The search path must be set before the create calls, which name their files relative to the
    // fixtures folder.
    const FixtureLookup lookup;
    ParticleSystem* system = ParticleSystem::create("particles/spark_burst.plist");
    ASSERT_NE(system, nullptr);
    EXPECT_TRUE(warnings.lines.empty()) << warnings.lines.front();
    const D& d = system->getDescription();
    EXPECT_EQ(d.maxParticles, 60);
    EXPECT_FLOAT_EQ(d.duration, 0.2f);
    EXPECT_EQ(d.gravity, Vec2(0, -300));
    EXPECT_EQ(d.blend, D::Blend::ADDITIVE);
    EXPECT_EQ(system->getTextureFile(), std::string(LQ_FIXTURES_DIR) + "/particles/spark.png");
    ASSERT_NE(system->getTexture(), nullptr);
    EXPECT_EQ(system->getTexture()->getPixelsWide(), 16);

    // It plays: a short burst, then it takes itself away.
    system->setAutoRemoveOnFinish(true);
    stage.add(system);
    stage.advance(0.2f);
    // By the end of the 0.2 s duration the count has reached the maximum of 60 read from the file.
    EXPECT_EQ(system->getParticleCount(), 60u);
    // The system leaves the stage within this second, so its pointer is not used again below.
    stage.advance(1.0f);
    EXPECT_EQ(stage.scene()->getChildrenCount(), 0u);

    RecordingRenderer renderer;
    ParticleSystem* dust = ParticleSystem::create("particles/falling_dust.plist");
    ASSERT_NE(dust, nullptr);
    // This position type comes from the file, as the test sets none itself.
    EXPECT_EQ(dust->getPositionType(), Type::RELATIVE);
    stage.add(dust);
    stage.advance(0.5f);
    stage.scene()->visit(renderer, AffineTransform::identity());
    // The first effect has already left the scene, so the one batch belongs to this system.
    ASSERT_EQ(renderer.calls.size(), 1u);
    EXPECT_EQ(renderer.calls[0].texture, dust->getTexture());
    EXPECT_NE(renderer.calls[0].texture, nullptr);
}

TEST(ParticleSystem, TheFixtureEffectsLoadCleanlyAndPlay) {
    const char* const files[] = {"particles/spark_burst.plist", "particles/falling_dust.plist",
                                 "particles/damage_burst.plist"};
    const FixtureLookup lookup;
    for (const char* file : files) {
        SCOPED_TRACE(file);
        // The collector is made anew for each file, so a warning is charged to the file that
        // caused it.
        Warnings warnings;
        TestStage stage;
        ParticleSystem* system = ParticleSystem::create(file);
        ASSERT_NE(system, nullptr);
        EXPECT_NE(system->getTexture(), nullptr);
        stage.add(system);
        stage.advance(0.1f);
        // An effect must show something within its first 0.1 s, which also catches a file that
        // loads but emits nothing.
        EXPECT_GT(system->getParticleCount(), 0u);
        EXPECT_TRUE(warnings.lines.empty()) << warnings.lines.front();
    }
}

TEST(ParticleSystem, AnEmitterFileThatDoesNotLoadGivesNoSystem) {
    struct Case {
        const char* file;
        const char* warning;
    };
    // The two cases fail at different stages: one file cannot be found, the other is found but
    // cannot be read as a property list. Both end in null and a warning that names the file.
    const Case cases[] = {
        {"particles/no_such_effect.plist", "not found"},
        {"particles/not_a_property_list.plist", "does not read"},
    };
    const FixtureLookup lookup;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Warnings warnings;
        EXPECT_EQ(ParticleSystem::create(c.file), nullptr);
        // The list must not be empty before back() is called on it. Looking at the last line
        // allows other warnings to come before it.
        ASSERT_FALSE(warnings.lines.empty());
        EXPECT_NE(warnings.lines.back().find(c.warning), std::string::npos) << warnings.lines.back();
        EXPECT_NE(warnings.lines.back().find(c.file), std::string::npos) << warnings.lines.back();
    }
}
