// Rain in a live run: the forest road at night on the autopilot, rainy against sunny. Heap
// allocations per frame apart from the frames that lay a road piece (and the frames after them),
// which must be the same with rain as without; and the rain's own frame (following the camera
// and moving every drop) alone, which must allocate nothing. Allocations are counted by
// replacing the global operator new of this program.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "game/effects/RainWeather.h"

#include "bench/HeadlessRun.h"

namespace {

void BM_LiveFrame(benchmark::State& state) {
    const bool rainy = state.range(0) == 1;
    bench::HeadlessRun run(rainy ? "overtake-rain-bench" : "overtake-dry-bench", "ForestScene",
                           {0, 0, 1, rainy ? 1 : 0}, true);
    run.seconds(10.0);  // the countdown over, traffic about
    const game::RainWeather* rain = game::RainWeather::Instance;
    if (!rain || rain->raining() != rainy) return state.SkipWithError("the weather is not the one asked for");
    std::vector<double> times;
    times.reserve(1 << 16);
    bench::RoadLayingTally tally;
    for (auto _ : state) {
        const bench::HeadlessRun::Frame f = run.timedFrame();
        times.push_back(f.seconds);
        tally.add(f);
    }
    const double others = static_cast<double>(tally.frames - tally.laying);
    state.counters["medianFrameUs"] = bench::median(times) * 1e6;
    state.counters["allocsPerFrame"] = static_cast<double>(tally.otherAllocs) / std::max(1.0, others);
    state.counters["framesWithoutAlloc%"] = 100.0 * static_cast<double>(tally.quiet) / static_cast<double>(tally.frames);
    state.counters["drops"] = rain->drops() ? static_cast<double>(rain->drops()->particleCount()) : 0.0;
}
BENCHMARK(BM_LiveFrame)->Arg(0)->Arg(1)->Iterations(3000)->Unit(benchmark::kMicrosecond);

// The rain's own work of a frame: the box follows the camera, every drop falls, the dead are
// born again.
void BM_RainStep(benchmark::State& state) {
    bench::HeadlessRun run("overtake-rain-step-bench", "ForestScene", {0, 0, 0, 1}, true);
    run.seconds(5.0);
    game::RainWeather* rain = game::RainWeather::Instance;
    if (!rain || !rain->drops()) return state.SkipWithError("no rain");
    engine::ParticleSystem& drops = *rain->drops();
    const auto dt = static_cast<float>(bench::HeadlessRun::kFrame);
    const size_t before = bench::AllocationCounter::allocations;
    size_t steps = 0;
    for (auto _ : state) {
        bench::AllocationCounter::counting = true;
        rain->onFrame();
        drops.simulate(dt);
        bench::AllocationCounter::counting = false;
        ++steps;
    }
    state.counters["allocsPerStep"] =
        static_cast<double>(bench::AllocationCounter::allocations - before) / static_cast<double>(steps);
    state.counters["drops"] = static_cast<double>(drops.particleCount());
}
BENCHMARK(BM_RainStep)->Iterations(20000)->Unit(benchmark::kMicrosecond);

}  // namespace
