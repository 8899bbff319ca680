// The whole headless frame of a live run in the real driving scene: time attack on the two-way
// forest road at night, on the autopilot, traffic coming both ways, a fuel can and a checkpoint
// gate ahead, the display, the score and the clock running; measured once the countdown is long
// over. Median frame, simulated seconds per wall second, and heap allocations per frame apart
// from the frames that lay a road piece (a fresh copy of a template, which allocates by design)
// and the frames right after them (which start its components).
// The clock and the tank are topped up between frames so the run stays live however the autopilot
// fares. Allocations are counted by replacing the global operator new of this program.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/condition/FuelPickUpPoolSpawner.h"
#include "game/condition/PlayerCarFuelSystem.h"
#include "game/flow/GameManager.h"
#include "game/scoring/CheckpointPoolSpawner.h"
#include "game/scoring/RoadBonusScoreCalc.h"
#include "game/scoring/TimeAttackManager.h"
#include "game/traffic/TrafficCarPoolSpawner.h"

#include "bench/HeadlessRun.h"

namespace {

int activeIn(const std::vector<engine::GameObject*>& pool) {
    return static_cast<int>(std::count_if(pool.begin(), pool.end(), [](const engine::GameObject* g) {
        return g && g->activeInHierarchy();
    }));
}

// Time attack on the two-way road at night, on the autopilot.
struct TimeAttackRun : bench::HeadlessRun {
    game::TrafficCarPoolSpawner* traffic = nullptr;

    TimeAttackRun() : HeadlessRun("overtake-run-bench", "ForestScene", {1, 1, 1}, true) {
        traffic = dynamic_cast<game::TrafficCarPoolSpawner*>(game::TrafficCarPoolSpawner::Instance);
    }
    // Keeps the run live: the clock and the tank never run out here.
    void keepLive() {
        if (auto* clock = game::TimeAttackManager::Instance; clock && clock->timer < 15.0f) clock->timer = 30.0f;
        if (auto* tank = game::PlayerCarFuelSystem::Instance; tank && tank->fuel < 40.0f) tank->fuel = 100.0f;
    }
    void liveSeconds(double s) {
        for (int i = 0, n = static_cast<int>(s / kFrame); i < n; ++i) {
            keepLive();
            engine.frame(kFrame);
        }
    }
};

void BM_LiveTimeAttackFrame(benchmark::State& state) {
    TimeAttackRun run;
    if (!run.traffic || !run.roads || !game::GameManager::Instance)
        return state.SkipWithError("the scene lacks its traffic, road or run");
    run.liveSeconds(30.0);  // the countdown long over, traffic both ways
    if (!game::GameManager::Instance->gameIsResumed) return state.SkipWithError("the run is not live");
    std::vector<double> times;
    times.reserve(1 << 16);
    size_t frames = 0, roadFrames = 0, otherAllocs = 0, roadAllocs = 0, quiet = 0;
    int mostTraffic = 0, canFrames = 0, gateFrames = 0;
    bool laidLastFrame = false;
    for (auto _ : state) {
        run.keepLive();
        const bench::HeadlessRun::Frame f = run.timedFrame();
        times.push_back(f.seconds);
        // A frame that lays a road piece builds a fresh copy of a template, and the next frame
        // starts its components: both allocate.
        if (f.laidRoad || laidLastFrame) {
            ++roadFrames;
            roadAllocs += f.allocations;
        } else {
            otherAllocs += f.allocations;
            quiet += f.allocations == 0;
        }
        laidLastFrame = f.laidRoad;
        mostTraffic = std::max(mostTraffic, run.traffic->activeCount());
        canFrames += activeIn(game::FuelPickUpPoolSpawner::Instance->gameObjectPool) > 0;
        gateFrames += activeIn(game::CheckpointPoolSpawner::Instance->gameObjectPool) > 0;
        ++frames;
    }
    const double n = static_cast<double>(frames);
    const double frameSeconds = bench::median(times);
    state.counters["medianFrameUs"] = frameSeconds * 1e6;
    state.counters["simSecondsPerWallSecond"] = bench::HeadlessRun::kFrame / frameSeconds;
    state.counters["allocsPerFrame"] = static_cast<double>(otherAllocs) / std::max(1.0, n - static_cast<double>(roadFrames));
    state.counters["framesWithoutAlloc%"] = 100.0 * static_cast<double>(quiet) / std::max(1.0, n - static_cast<double>(roadFrames));
    state.counters["roadFrames"] = static_cast<double>(roadFrames);  // laying a piece and the one after
    state.counters["allocsPerRoadFrame"] = roadFrames ? static_cast<double>(roadAllocs) / static_cast<double>(roadFrames) : 0.0;
    state.counters["trafficActiveMost"] = mostTraffic;
    state.counters["withCan%"] = 100.0 * canFrames / n;
    state.counters["withGate%"] = 100.0 * gateFrames / n;
    state.counters["gates"] = game::RoadBonusScoreCalc::Instance->checkPointAmount();
}
BENCHMARK(BM_LiveTimeAttackFrame)->Iterations(20000)->Unit(benchmark::kMicrosecond);

}  // namespace
