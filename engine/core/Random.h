#pragma once

#include <cstdint>

#include <glm/glm.hpp>

namespace engine {

// The game's shared random source (xorshift128), seedable so a run repeats exactly.
class Random {
public:
    static void initState(uint32_t seed);
    static int range(int minInclusive, int maxExclusive);  // min when max <= min
    static float range(float minInclusive, float maxInclusive);
    static float value();  // 0..1, both included
    static glm::vec3 insideUnitSphere();
    static uint32_t next();

    // The whole generator state, to set something aside without moving the sequence on.
    struct State {
        uint32_t x, y, z, w;
    };
    static State state() { return {x_, y_, z_, w_}; }
    static void setState(const State& s) {
        x_ = s.x;
        y_ = s.y;
        z_ = s.z;
        w_ = s.w;
    }

private:
    static inline uint32_t x_ = 123456789, y_ = 362436069, z_ = 521288629, w_ = 88675123;
};

}  // namespace engine
