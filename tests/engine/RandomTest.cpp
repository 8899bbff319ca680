/*
 * Checks that the engine's random numbers repeat for a seed and keep their bounds, and that its
 * noise stays between 0 and 1 yet varies.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Noise.h"
#include "engine/core/Random.h"

namespace engine_random_test {

// Reseeding the shared generator makes each call independent of earlier draws. Every round adds
// six numbers, 300 in all, and mixes the kinds of draw so that a change in any of them shows.
std::vector<float> sequence(uint32_t seed) {
    engine::Random::initState(seed);
    std::vector<float> out;
    for (int i = 0; i < 50; ++i) {
        out.push_back(static_cast<float>(engine::Random::range(-6, 7)));
        out.push_back(engine::Random::range(0.5f, 2.0f));
        out.push_back(engine::Random::value());
        const glm::vec3 p = engine::Random::insideUnitSphere();
        out.insert(out.end(), {p.x, p.y, p.z});
    }
    return out;
}

TEST(RandomTest, ASeedRepeatsExactlyAndSeedsDiffer) {
    EXPECT_EQ(sequence(7), sequence(7));
    EXPECT_NE(sequence(7), sequence(8));
}

TEST(RandomTest, RangesKeepTheirBounds) {
    engine::Random::initState(3);
    bool sawMin = false, sawMaxMinusOne = false;
    // With five possible integers, -2 to 2, this many draws make missing either end practically
    // impossible.
    for (int i = 0; i < 5000; ++i) {
        const int v = engine::Random::range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3) << "integer max is exclusive";
        sawMin |= v == -2;
        sawMaxMinusOne |= v == 2;
        const float f = engine::Random::range(1.0f, 1.5f);
        ASSERT_GE(f, 1.0f);
        ASSERT_LE(f, 1.5f);
        ASSERT_LE(glm::length(engine::Random::insideUnitSphere()), 1.0f);
    }
    EXPECT_TRUE(sawMin && sawMaxMinusOne);
    // An empty or reversed range returns its first argument.
    EXPECT_EQ(engine::Random::range(4, 4), 4);
    EXPECT_EQ(engine::Random::range(5, 1), 5);
}

TEST(RandomTest, PerlinStaysInZeroToOneAndVaries) {
    // Started at opposite ends, so the first sample replaces both.
    float lo = 1, hi = 0;
    for (int i = 0; i < 2000; ++i) {
        const float v = engine::Noise::perlin(i * 0.137f, i * 0.071f + 3.0f);
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_GT(hi - lo, 0.4f);
    EXPECT_EQ(engine::Noise::perlin(1.3f, 2.7f), engine::Noise::perlin(1.3f, 2.7f));
}

}  // namespace engine_random_test
