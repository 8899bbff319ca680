// Traffic at full load in the real driving scene, headless (no drawing):
// - the physics step of the two-way forest map with the player's car and every car of the traffic
//   pool on the road: median step, cost per car, heap allocations per step;
// - a whole headless frame of that run on the autopilot, gas held, traffic coming both ways:
//   median frame, simulated seconds per wall second, heap allocations in steady frames (frames
//   that lay a road piece counted apart).
// Allocations are counted by replacing the global operator new of this program (AllocationCounter).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/traffic/TrafficCarPoolSpawner.h"
#include "game/world/ObjectPoolingMaster.h"
#include "game/world/RoadSpawner.h"

#include "bench/FullTrafficRun.h"

namespace {

using bench::AllocationCounter;

constexpr double kFrame = 1.0 / 60.0;
constexpr double kStep = 0.02;

using TwoWayRun = bench::FullTrafficRun;

// The physics step with every pooled car on the road, the player's car standing. The frame of
// 0.02 s runs exactly one physics step; the step clock times its physics phase alone (hooks,
// world step, contact hooks).
void BM_DrivingSceneStepFullTraffic(benchmark::State& state) {
    TwoWayRun run("overtake-traffic-bench", false);
    if (!run.traffic) return state.SkipWithError("the scene has no traffic pool");
    run.seconds(1.0);
    auto& clock = run.addStepClock();
    std::vector<double> times;
    times.reserve(1 << 14);
    clock.out = &times;
    run.engine.frame(kStep);
    size_t steps = 0, allocs = 0;
    double cars = 0.0;
    for (auto _ : state) {
        if (steps % 100 == 0) {  // every 2 s: all cars back on the road before they drift away
            state.PauseTiming();
            run.fillPool();
            run.engine.frame(kStep);
            run.engine.frame(kStep);
            state.ResumeTiming();
        }
        const size_t before = AllocationCounter::allocations;
        clock.recording = true;
        AllocationCounter::counting = true;
        run.engine.frame(kStep);
        AllocationCounter::counting = false;
        clock.recording = false;
        allocs += AllocationCounter::allocations - before;
        cars += 1.0 + run.traffic->activeCount();
        ++steps;
    }
    const double stepUs = bench::median(times);
    state.counters["cars"] = cars / static_cast<double>(steps);
    state.counters["medianStepUs"] = stepUs;
    state.counters["perCarUs"] = stepUs / (cars / static_cast<double>(steps));
    state.counters["allocsPerStep"] = static_cast<double>(allocs) / static_cast<double>(steps);
}
BENCHMARK(BM_DrivingSceneStepFullTraffic)->Iterations(3000)->Unit(benchmark::kMicrosecond);

// A whole headless frame of the two-way night run on the autopilot, after a minute of driving,
// the tank kept from running dry: traffic keeps coming both ways, road and scenery stream. A frame that lays a road piece builds
// a fresh copy of a template and the next frame starts its components: both may allocate and
// are counted apart; every other frame should allocate nothing.
void BM_TwoWayFrameFullTraffic(benchmark::State& state) {
    TwoWayRun run("overtake-traffic-bench", true);
    if (!run.traffic) return state.SkipWithError("the scene has no traffic pool");
    for (int i = 0; i < 60 * 60; ++i) {
        run.keepFuel();
        run.engine.frame(kFrame);
    }
    std::vector<double> times;
    times.reserve(1 << 16);
    bench::RoadLayingTally tally;
    size_t allocs = 0;
    int most = 0;
    for (auto _ : state) {
        run.keepFuel();
        const bench::HeadlessRun::Frame f = run.timedFrame();
        times.push_back(f.seconds);
        allocs += f.allocations;
        tally.add(f);
        most = std::max(most, run.traffic->activeCount());
    }
    const double frameSeconds = bench::median(times);
    state.counters["simSecondsPerWallSecond"] = kFrame / frameSeconds;
    state.counters["trafficActiveMost"] = most;
    state.counters["poolSize"] = static_cast<double>(run.traffic->gameObjectPool.size());
    state.counters["trafficSpawned"] = static_cast<double>(run.traffic->spawned());
    state.counters["allocsPerFrame"] = static_cast<double>(allocs) / static_cast<double>(tally.frames);
    state.counters["framesWithoutAlloc%"] = 100.0 * static_cast<double>(tally.quiet) / static_cast<double>(tally.frames);
    state.counters["piecesLaid"] = static_cast<double>(tally.laying);
    state.counters["allocsPerPieceLaid"] =
        tally.laying ? static_cast<double>(tally.layingAllocs) / static_cast<double>(tally.laying) : 0.0;
    state.counters["allocsInOtherFrames"] = static_cast<double>(tally.otherAllocs);
    state.counters["runEnded"] = run.runEnded();
}
BENCHMARK(BM_TwoWayFrameFullTraffic)->Iterations(20000)->Unit(benchmark::kMicrosecond);

}  // namespace
