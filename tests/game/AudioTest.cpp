// How the run's sounds follow the car: the engine note's mix over speed and gas, the tyres, and
// a passing car's loudness and side.
#include <gtest/gtest.h>

#include <vector>

#include "game/audio/CarEngineSound.h"
#include "game/audio/PassingTrafficSound.h"

namespace game_audio_test {

using game::CarEngineSound;
using game::PassingTrafficSound;

// Adds both gains, so a shift from the soft part to the hard part does not count as louder by
// itself; only a larger sum does.
float loudness(const CarEngineSound::Mix& m) { return m.softGain + m.hardGain; }

struct SpeedStepCase {
    const char* name;
    float gas;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of its
// case type. A failing case then prints its name instead of raw bytes.
void PrintTo(const SpeedStepCase& c, std::ostream* os) { *os << c.name; }

class EngineNote : public ::testing::TestWithParam<SpeedStepCase> {};

TEST_P(EngineNote, RisesAndSwellsWithSpeedUpToTopSpeed) {
    const float gas = GetParam().gas;
    CarEngineSound::Mix last = CarEngineSound::engineMix(0.0f, gas);
    // Each mix is compared with the one 5 slower, and strictly, so a flat stretch of pitch or
    // loudness anywhere up to 60 fails. After the loop `last` holds the mix at 60, which the limit
    // on the pitch past the top is measured from.
    for (float speed = 5.0f; speed <= 60.0f; speed += 5.0f) {
        SCOPED_TRACE(speed);
        const CarEngineSound::Mix m = CarEngineSound::engineMix(speed, gas);
        EXPECT_GT(m.pitch, last.pitch);
        EXPECT_GT(loudness(m), loudness(last));
        last = m;
    }
    // Past the top it holds a little above it rather than screaming on without end.
    EXPECT_LT(CarEngineSound::engineMix(500.0f, gas).pitch, 1.3f * last.pitch);
    // A speed below zero has to give exactly the pitch of standing still.
    EXPECT_EQ(CarEngineSound::engineMix(-3.0f, gas).pitch, CarEngineSound::engineMix(0.0f, gas).pitch);
}

INSTANTIATE_TEST_SUITE_P(Cases, EngineNote,
                         ::testing::Values(SpeedStepCase{"OffTheGas", 0.0f}, SpeedStepCase{"HalfGas", 0.5f},
                                           SpeedStepCase{"GasHeld", 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EngineNote, TheGasMakesItHarderAndLouderAtAnySpeed) {
    for (float speed : {0.0f, 20.0f, 60.0f}) {
        SCOPED_TRACE(speed);
        const CarEngineSound::Mix off = CarEngineSound::engineMix(speed, 0.0f), on = CarEngineSound::engineMix(speed, 1.0f);
        // Compares the balance of the two gains, not their size: with the gas held, hard over soft
        // must be more than four times what it is off the gas. Turning both gains up together
        // would not pass.
        EXPECT_GT(on.hardGain / on.softGain, 4.0f * off.hardGain / off.softGain);
        EXPECT_GT(loudness(on), loudness(off));
        EXPECT_GE(on.pitch, off.pitch);
    }
}

struct SquealCase {
    const char* name;
    float speed;
    bool turning;
    bool heard;
};
void PrintTo(const SquealCase& c, std::ostream* os) { *os << c.name; }

class TyreSqueal : public ::testing::TestWithParam<SquealCase> {};

TEST_P(TyreSqueal, OnlyWhenSteeringAtSpeed) {
    const SquealCase& c = GetParam();
    const float g = CarEngineSound::squealGain(c.speed, c.turning);
    if (c.heard) EXPECT_GT(g, 0.0f);
    else EXPECT_EQ(g, 0.0f);
    // The cap holds for silent and heard cases alike. The case at exactly 12 expects silence, so
    // the squeal starts strictly above that speed.
    EXPECT_LE(g, 0.35f);
}

INSTANTIATE_TEST_SUITE_P(Cases, TyreSqueal,
                         ::testing::Values(SquealCase{"StraightAtSpeed", 50.0f, false, false},
                                           SquealCase{"SteeringSlowly", 8.0f, true, false},
                                           SquealCase{"SteeringAtTheThreshold", 12.0f, true, false},
                                           SquealCase{"SteeringAtSpeed", 30.0f, true, true},
                                           SquealCase{"SteeringFlatOut", 80.0f, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PassingTraffic, IsHeardOnItsSideLouderWhenCloseAndFast) {
    const auto left = PassingTrafficSound::passOf(-3.0f, 20.0f), right = PassingTrafficSound::passOf(3.0f, 20.0f);
    EXPECT_LT(left.pan, 0.0f);
    EXPECT_GT(right.pan, 0.0f);
    // Exact equality: at one speed the gain may depend on how far to the side the car is, but not
    // on which side.
    EXPECT_EQ(left.gain, right.gain);
    EXPECT_GT(PassingTrafficSound::passOf(1.0f, 20.0f).gain, PassingTrafficSound::passOf(5.0f, 20.0f).gain);
    EXPECT_GT(PassingTrafficSound::passOf(2.0f, 40.0f).gain, PassingTrafficSound::passOf(2.0f, 10.0f).gain);
    EXPECT_GT(PassingTrafficSound::passOf(2.0f, 40.0f).pitch, PassingTrafficSound::passOf(2.0f, 10.0f).pitch);
    // Even a crawl past is heard, and nothing is louder than full.
    EXPECT_GT(PassingTrafficSound::passOf(5.9f, 0.0f).gain, 0.0f);
    // The loudest corner, no sideways distance at a huge speed, so a missing upper clamp would
    // show here.
    EXPECT_LE(PassingTrafficSound::passOf(0.0f, 500.0f).gain, 1.0f);
}

}  // namespace game_audio_test
