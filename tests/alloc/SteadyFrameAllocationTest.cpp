// Steady driving takes nothing from the heap: after a minute on the autopilot (the road has
// grown to its length, every pooled car and the first fuel can have gone live, recycled storage
// holds what the pieces need), a minute more allocates nothing in any frame, the frames that lay
// a road piece included. A program of its own: it replaces the global operator new to count
// (bench/AllocationCounter.h). OVERTAKE_ALLOC_TRACE=1 prints the call stack of each allocation.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "game/condition/PlayerCarFuelSystem.h"
#include "game/flow/GameManager.h"
#include "game/scoring/TimeAttackManager.h"
#include "support/DriveRig.h"

#include "bench/AllocationCounter.h"

namespace alloc_steady_frame_allocation_test {

using bench::AllocationCounter;
using testsupport::DriveRig;

struct Case {
    const char* name;
    const char* scene;
    const char* road;
    const char* daytime;
    const char* mode = "endless";
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class SteadyFrames : public testing::TestWithParam<Case> {};

// An empty tank or the time-attack clock ends the run, and with it the traffic and the road:
// top them up instead.
void keepRunning() {
    if (auto* tank = game::PlayerCarFuelSystem::Instance; tank && tank->fuel < 40.0f) tank->fuel = 100.0f;
    if (auto* clock = game::TimeAttackManager::Instance; clock && clock->timer < 10.0f) clock->timer = 20.0f;
}

TEST_P(SteadyFrames, AMinuteOfDrivingAllocatesNothing) {
    const Case& c = GetParam();
    DriveRig::Options o;
    o.scene = c.scene;
    o.run.road = c.road;
    o.run.daytime = c.daytime;
    o.run.mode = c.mode;
    o.run.autopilot = true;
    o.run.seed = 7;
    DriveRig rig(o);
    const long minute = static_cast<long>(60.0 / DriveRig::kFrame);
    for (long i = 0; i < minute; ++i) {
        keepRunning();
        rig.frames(1);
    }
    size_t allocations = 0, framesAllocating = 0;
    long firstFrame = -1;
    for (long i = 0; i < minute; ++i) {
        keepRunning();
        const size_t before = AllocationCounter::allocations;
        AllocationCounter::counting = true;
        rig.frames(1);
        AllocationCounter::counting = false;
        if (const size_t n = AllocationCounter::allocations - before) {
            allocations += n;
            ++framesAllocating;
            if (firstFrame < 0) firstFrame = i;
        }
    }
    const game::GameManager* run = game::GameManager::Instance;
    ASSERT_TRUE(run && !run->gameHasEnded) << "the run ended: what was counted was not driving";
    EXPECT_EQ(allocations, 0u) << framesAllocating << " frames allocated, the first " << firstFrame
                               << " frames after the warm-up; OVERTAKE_ALLOC_TRACE=1 shows where";
}

INSTANTIATE_TEST_SUITE_P(Runs, SteadyFrames,
                         testing::Values(Case{"CityTwoWayNight", "CityNightScene", "two-way", "night"},
                                         Case{"ForestTwoWayNight", "ForestScene", "two-way", "night"},
                                         Case{"ForestOneWayDay", "ForestScene", "one-way", "day"},
                                         Case{"BeachTwoWayDay", "BeachScene", "two-way", "day"},
                                         Case{"SuburbTimeAttack", "SubNightScene", "two-way", "night", "time-attack"}),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace alloc_steady_frame_allocation_test
