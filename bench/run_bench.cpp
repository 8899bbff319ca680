// The whole headless frame of a live run in the real driving scene: time attack on the two-way
// forest road at night, on the autopilot, traffic coming both ways, a fuel can and a checkpoint
// gate ahead, the display, the score and the clock running; measured once the countdown is long
// over. Median frame, simulated seconds per wall second, and heap allocations per frame apart
// from the frames that lay a road piece (a fresh copy of a template, which allocates by design).
// The clock and the tank are topped up between frames so the run stays live however the autopilot
// fares. Allocations are counted by replacing the global operator new of this program.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "content/scenes/Autopilot.h"
#include "content/scenes/SceneRegistry.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "game/GameExecutionOrder.h"
#include "game/condition/FuelPickUpPoolSpawner.h"
#include "game/condition/PlayerCarFuelSystem.h"
#include "game/flow/GameManager.h"
#include "game/persistence/SaveManager.h"
#include "game/scoring/CheckpointPoolSpawner.h"
#include "game/scoring/RoadBonusScoreCalc.h"
#include "game/scoring/TimeAttackManager.h"
#include "game/traffic/TrafficCarPoolSpawner.h"
#include "game/world/RoadSpawner.h"

#include "bench/AllocationCounter.h"

namespace {

using bench::AllocationCounter;
using Clock = std::chrono::steady_clock;

constexpr double kFrame = 1.0 / 60.0;

double median(std::vector<double>& v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

int activeIn(const std::vector<engine::GameObject*>& pool) {
    return static_cast<int>(std::count_if(pool.begin(), pool.end(), [](const engine::GameObject* g) {
        return g && g->activeInHierarchy();
    }));
}

// The time-attack run as the game starts it: main menu (save data) first, then the map.
struct TimeAttackRun {
    engine::Engine engine;
    game::TrafficCarPoolSpawner* traffic = nullptr;
    game::RoadSpawner* roads = nullptr;

    TimeAttackRun() {
        const auto dir = std::filesystem::temp_directory_path() / "overtake-run-bench";
        std::filesystem::remove_all(dir);
        engine::Application::setHeadless(true);
        engine::Application::setDataDirOverride(dir);
        game::GameExecutionOrder::install();
        content::SceneRegistry::registerAll(engine.scenes());
        engine::Random::initState(7);
        engine.scenes().loadNow("MainMenuScene");
        auto* save = game::SaveManager::Instance;
        save->currentGameModeIndex = 1;   // time attack
        save->currentConditionIndex = 1;  // two-way
        save->currentDayTimeIndex = 1;    // night
        engine.scenes().loadNow("ForestScene");
        content::Autopilot::addTo(engine::SceneManager::activeScene());
        traffic = dynamic_cast<game::TrafficCarPoolSpawner*>(game::TrafficCarPoolSpawner::Instance);
        if (auto* g = engine::GameObject::find("RoadSpawner")) roads = g->getComponent<game::RoadSpawner>();
    }
    // Keeps the run live: the clock and the tank never run out here.
    void keepLive() {
        if (auto* clock = game::TimeAttackManager::Instance; clock && clock->timer < 15.0f) clock->timer = 30.0f;
        if (auto* tank = game::PlayerCarFuelSystem::Instance; tank && tank->fuel < 40.0f) tank->fuel = 100.0f;
    }
    void seconds(double s) {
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
    run.seconds(30.0);  // the countdown long over, traffic both ways
    if (!game::GameManager::Instance->gameIsResumed) return state.SkipWithError("the run is not live");
    std::vector<double> times;
    times.reserve(1 << 16);
    size_t frames = 0, roadFrames = 0, otherAllocs = 0, roadAllocs = 0, quiet = 0;
    int mostTraffic = 0, canFrames = 0, gateFrames = 0;
    for (auto _ : state) {
        run.keepLive();
        const float endOfRoad = run.roads->endOfRoad().z;
        const size_t before = AllocationCounter::allocations;
        const auto t0 = Clock::now();
        AllocationCounter::counting = true;
        run.engine.frame(kFrame);
        AllocationCounter::counting = false;
        times.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
        const size_t made = AllocationCounter::allocations - before;
        if (run.roads->endOfRoad().z != endOfRoad) {
            ++roadFrames;
            roadAllocs += made;
        } else {
            otherAllocs += made;
            quiet += made == 0;
        }
        mostTraffic = std::max(mostTraffic, run.traffic->activeCount());
        canFrames += activeIn(game::FuelPickUpPoolSpawner::Instance->gameObjectPool) > 0;
        gateFrames += activeIn(game::CheckpointPoolSpawner::Instance->gameObjectPool) > 0;
        ++frames;
    }
    const double n = static_cast<double>(frames);
    const double frameSeconds = median(times);
    state.counters["medianFrameUs"] = frameSeconds * 1e6;
    state.counters["simSecondsPerWallSecond"] = kFrame / frameSeconds;
    state.counters["allocsPerFrame"] = static_cast<double>(otherAllocs) / std::max(1.0, n - static_cast<double>(roadFrames));
    state.counters["framesWithoutAlloc%"] = 100.0 * static_cast<double>(quiet) / std::max(1.0, n - static_cast<double>(roadFrames));
    state.counters["roadFrames"] = static_cast<double>(roadFrames);
    state.counters["allocsPerRoadFrame"] = roadFrames ? static_cast<double>(roadAllocs) / static_cast<double>(roadFrames) : 0.0;
    state.counters["trafficActiveMost"] = mostTraffic;
    state.counters["withCan%"] = 100.0 * canFrames / n;
    state.counters["withGate%"] = 100.0 * gateFrames / n;
    state.counters["gates"] = game::RoadBonusScoreCalc::Instance->checkPointAmount();
}
BENCHMARK(BM_LiveTimeAttackFrame)->Iterations(20000)->Unit(benchmark::kMicrosecond);

}  // namespace
