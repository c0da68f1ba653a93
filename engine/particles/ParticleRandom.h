// A small seedable random source, so a particle effect plays out the same way on every run
// (tests and headless pictures compare frames).
#pragma once

#include <cstdint>

namespace engine {

// xorshift64* over a SplitMix64-scrambled seed: fast, tiny, and good enough for sparks.
class ParticleRandom {
public:
    static constexpr std::uint64_t DEFAULT_SEED = 0x4C51u;  // every system starts from this

    explicit ParticleRandom(std::uint64_t seed = DEFAULT_SEED) { setSeed(seed); }

    void setSeed(std::uint64_t seed) {
        // Scramble so that nearby seeds (1, 2, 3) give unrelated sequences; never zero.
        std::uint64_t z = seed + 0x9E3779B97F4A7C15ull;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        _state = z != 0 ? z : 0x2545F4914F6CDD1Dull;
    }

    std::uint64_t next() {
        _state ^= _state >> 12;
        _state ^= _state << 25;
        _state ^= _state >> 27;
        return _state * 0x2545F4914F6CDD1Dull;
    }

    // [0, 1)
    float unit() { return static_cast<float>(next() >> 40) * (1.0f / 16777216.0f); }
    // [-1, 1)
    float signedUnit() { return unit() * 2.0f - 1.0f; }

private:
    std::uint64_t _state = 0;
};

}  // namespace engine
