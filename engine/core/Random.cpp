/*
 * Turns one shared static state into integers, floats and points, all drawn through next(). The
 * same seed therefore repeats a run only while the calls come in the same order and number.
 */
#include "engine/core/Random.h"

namespace engine {

void Random::initState(uint32_t seed) {
    x_ = seed;
    y_ = x_ * 1812433253u + 1u;
    z_ = y_ * 1812433253u + 1u;
    w_ = z_ * 1812433253u + 1u;
}

uint32_t Random::next() {
    const uint32_t t = x_ ^ (x_ << 11);
    x_ = y_;
    y_ = z_;
    z_ = w_;
    w_ = w_ ^ (w_ >> 19) ^ t ^ (t >> 8);
    return w_;
}

int Random::range(int minInclusive, int maxExclusive) {
    // An empty range returns without a draw, so the sequence does not move on.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Subtracted in 64 bits because the span can exceed int: -2000000000 to 2000000000 gives
    // 4000000000, which still fits uint32_t.
    const auto span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<int64_t>(next() % span));
}

// The low 23 bits over their own maximum, 8388607, so 1.0 itself can come up.
float Random::value() { return static_cast<float>(next() & 0x7FFFFFu) / 8388607.0f; }

float Random::range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}

glm::vec3 Random::insideUnitSphere() {
    // Draws points in the enclosing cube until one falls inside the ball, about half the tries, so
    // the number of draws varies.
    for (;;) {
        glm::vec3 p(value() * 2.0f - 1.0f, value() * 2.0f - 1.0f, value() * 2.0f - 1.0f);
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

}  // namespace engine
