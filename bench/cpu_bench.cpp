// The CPU side of a headless run, measured against its targets:
// - ten simulated minutes of a two-way road at night (the city's and the forest's) on the
//   autopilot, traffic at full load, the tank kept from running dry, after a minute of warm-up
//   (the road grows to its length and the first pieces fill the recycled storage): heap
//   allocations a frame and a road piece laid, and simulated seconds per wall second over the ten
//   minutes and for their median frame;
// - the city run's frames drawn by the renderer off screen: heap allocations a drawn frame
//   (the counter sees the GL driver's threads too);
// - the load of a driving scene from the main menu, headless: the first in the process (what a
//   player waits for) and the median of later ones; and the roadside scenery that first load
//   bakes, alone.
// Allocations are counted by replacing the global operator new of this program (AllocationCounter).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <memory>
#include <vector>

#include "content/data/Theme.h"
#include "content/data/Tuning.h"
#include "content/models/EnvironmentPieces.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"
#include "game/traffic/TrafficCarPoolSpawner.h"

#include "bench/HeadlessRun.h"

namespace {

using bench::AllocationCounter;

// A two-way endless run at night on the autopilot, started as the game starts it.
struct TwoWayNightRun : bench::HeadlessRun {
    explicit TwoWayNightRun(const char* scene) : HeadlessRun("overtake-cpu-bench", scene, {0, 1, 1}, true) {}
};

void BM_TenMinutesTwoWayNight(benchmark::State& state, const char* scene) {
    constexpr int kFrames = 10 * 60 * 60;
    for (auto _ : state) {
        TwoWayNightRun run(scene);
        auto* traffic = dynamic_cast<game::TrafficCarPoolSpawner*>(game::TrafficCarPoolSpawner::Instance);
        if (!run.roads || !traffic) return state.SkipWithError("the scene lacks its road or traffic");
        for (int i = 0; i < kFrames / 10; ++i) {
            run.keepFuel();
            run.engine.frame(bench::HeadlessRun::kFrame);
        }
        std::vector<double> times;
        times.reserve(kFrames);
        bench::RoadLayingTally tally;
        AllocationCounter::allocations = AllocationCounter::bytes = 0;
        double traffic_ = 0.0;
        size_t allocs = 0;
        for (int i = 0; i < kFrames; ++i) {
            run.keepFuel();
            const bench::HeadlessRun::Frame f = run.timedFrame();
            times.push_back(f.seconds);
            allocs += f.allocations;
            tally.add(f);
            traffic_ += traffic->activeCount();
        }
        double wall = 0.0;
        for (double t : times) wall += t;
        const double n = static_cast<double>(tally.frames);
        state.counters["allocsPerFrame"] = static_cast<double>(allocs) / n;
        state.counters["allocsPerPieceLaid"] =
            tally.laying ? static_cast<double>(tally.layingAllocs) / static_cast<double>(tally.laying) : 0.0;
        state.counters["allocsInOtherFrames"] = static_cast<double>(tally.otherAllocs);
        state.counters["piecesLaid"] = static_cast<double>(tally.laying);
        state.counters["framesWithoutAlloc%"] = 100.0 * static_cast<double>(tally.quiet) / n;
        state.counters["trafficActiveMean"] = traffic_ / n;
        state.counters["runEnded"] = run.runEnded();
        state.counters["simSecondsPerWallSecond"] = n * bench::HeadlessRun::kFrame / wall;
        state.counters["medianFrameSimSecondsPerWallSecond"] = bench::HeadlessRun::kFrame / bench::median(times);
    }
}
BENCHMARK_CAPTURE(BM_TenMinutesTwoWayNight, CityNightScene, "CityNightScene")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TenMinutesTwoWayNight, ForestScene, "ForestScene")->Iterations(1)->Unit(benchmark::kMillisecond);

// The same run drawn by the renderer, off screen and small (what it keeps grows with what it
// draws, not with the pixels): a minute driven undrawn, two seconds drawn to settle, then each
// iteration one drawn frame with its heap allocations counted.
void BM_DrawnFrameTwoWayNight(benchmark::State& state) {
    TwoWayNightRun run("CityNightScene");
    engine::RenderSystem::Options o;
    o.window.offscreen = true;
    o.width = 320;
    o.height = 180;
    std::unique_ptr<engine::RenderSystem> renderer;
    try {
        renderer = std::make_unique<engine::RenderSystem>(run.engine, o);
    } catch (const std::exception& e) {
        return state.SkipWithError(e.what());
    }
    renderer->setDrawing(false);
    for (int i = 0; i < 60 * 60; ++i) {
        run.keepFuel();
        run.engine.frame(bench::HeadlessRun::kFrame);
    }
    renderer->setDrawing(true);
    for (int i = 0; i < 2 * 60; ++i) run.engine.frame(bench::HeadlessRun::kFrame);
    renderer->finish();
    bench::RoadLayingTally tally;
    for (auto _ : state) {
        run.keepFuel();
        tally.add(run.timedFrame());
    }
    const double n = static_cast<double>(tally.frames);
    state.counters["allocsPerFrame"] = static_cast<double>(tally.layingAllocs + tally.otherAllocs) / n;
    state.counters["allocsInOtherFrames"] = static_cast<double>(tally.otherAllocs);
    state.counters["piecesLaid"] = static_cast<double>(tally.laying);
    state.counters["framesWithoutAlloc%"] = 100.0 * static_cast<double>(tally.quiet) / n;
    state.counters["runEnded"] = run.runEnded();
}
BENCHMARK(BM_DrawnFrameTwoWayNight)->Iterations(600)->Unit(benchmark::kMillisecond);

void BM_SceneLoad(benchmark::State& state, const char* scene) {
    std::vector<double> later;
    double first = -1.0;
    for (auto _ : state) {
        bench::HeadlessRun run("overtake-cpu-bench-load", scene, {}, false);
        if (first < 0.0)
            first = run.sceneLoadSeconds;
        else
            later.push_back(run.sceneLoadSeconds);
    }
    state.counters["firstLoadMs"] = first * 1e3;
    state.counters["laterLoadMs"] = bench::median(later) * 1e3;
}
// The ten roadside pieces of a map baked afresh, as the first load of that map in a process bakes
// them (later loads share them): the mesh building that first load waits for.
void BM_SceneryBake(benchmark::State& state, content::Theme::Kind kind) {
    const content::Tuning& tuning = content::Tuning::standard();
    const content::Theme& theme = content::Theme::get(kind);
    size_t vertices = 0;
    for (auto _ : state) {
        vertices = 0;
        for (int i = 0; i < tuning.environment.poolSize; ++i) {
            const content::EnvironmentPieces::Baked b = content::EnvironmentPieces::bake(
                i, tuning.environment.pieceLength, tuning.light, theme, content::Theme::Lighting::Night,
                content::EnvironmentPieces::Clearing());
            for (const content::Visuals::Baked* m : {&b.props, &b.cover, &b.terrain})
                for (const auto& mesh : {m->lit, m->glow})
                    if (mesh) vertices += mesh->vertices().size();
        }
    }
    state.counters["vertices"] = static_cast<double>(vertices);
    state.counters["perVertex"] = benchmark::Counter(static_cast<double>(vertices),
                                                       benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
}
BENCHMARK_CAPTURE(BM_SceneryBake, City, content::Theme::Kind::City)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SceneryBake, Forest, content::Theme::Kind::Forest)->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(BM_SceneLoad, ForestScene, "ForestScene")->Iterations(8)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SceneLoad, CityNightScene, "CityNightScene")->Iterations(8)->Unit(benchmark::kMillisecond);

}  // namespace
