// The cost of one frame of the forest map, headless (game logic and physics, no drawing), with
// the autopilot driving, and the heap allocations a frame makes once the run is under way.
// Allocations are counted by replacing the global operator new of this program (AllocationCounter).
#include <benchmark/benchmark.h>


#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

#include "bench/HeadlessRun.h"

namespace {

using bench::AllocationCounter;

constexpr double kFrame = 1.0 / 60.0;

// The forest run as the game starts it, autopilot on or off.
struct ForestRun : bench::HeadlessRun {
    explicit ForestRun(bool autopilot) : HeadlessRun("overtake-drive-bench", "ForestScene", {}, autopilot) {}
};

void report(benchmark::State& state, size_t frames, size_t allocs, size_t bytes, size_t quietFrames) {
    state.counters["allocsPerFrame"] = static_cast<double>(allocs) / static_cast<double>(frames);
    state.counters["bytesPerFrame"] = static_cast<double>(bytes) / static_cast<double>(frames);
    state.counters["framesWithoutAlloc%"] = 100.0 * static_cast<double>(quietFrames) / static_cast<double>(frames);
}

// Driving at speed on the autopilot: the road is laid and released, scenery moves ahead.
void BM_ForestFrameDriving(benchmark::State& state) {
    ForestRun run(true);
    run.seconds(5.0);  // past the start: at speed, road and scenery streaming
    bench::RoadLayingTally tally;
    AllocationCounter::allocations = AllocationCounter::bytes = 0;
    for (auto _ : state) tally.add(run.timedFrame());
    report(state, tally.frames, AllocationCounter::allocations, AllocationCounter::bytes, tally.quiet);
    state.counters["roadPiecesKept"] = static_cast<double>(run.roads->piecesKept());
    state.counters["piecesLaid"] = static_cast<double>(tally.laying);
    state.counters["allocsPerPieceLaid"] =
        tally.laying ? static_cast<double>(tally.layingAllocs) / static_cast<double>(tally.laying) : 0.0;
    state.counters["allocsInOtherFrames"] = static_cast<double>(tally.otherAllocs);
}
BENCHMARK(BM_ForestFrameDriving)->Unit(benchmark::kMicrosecond)->Iterations(30000);

// The car standing on the road, nothing streaming: the frame loop and physics alone.
void BM_ForestFrameStanding(benchmark::State& state) {
    ForestRun run(false);
    run.seconds(5.0);
    size_t frames = 0, quiet = 0;
    AllocationCounter::allocations = AllocationCounter::bytes = 0;
    for (auto _ : state) {
        const size_t before = AllocationCounter::allocations;
        AllocationCounter::counting = true;
        run.engine.frame(kFrame);
        AllocationCounter::counting = false;
        ++frames;
        if (AllocationCounter::allocations == before) ++quiet;
    }
    report(state, frames, AllocationCounter::allocations, AllocationCounter::bytes, quiet);
}
BENCHMARK(BM_ForestFrameStanding)->Unit(benchmark::kMicrosecond)->Iterations(30000);

}  // namespace
