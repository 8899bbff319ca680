// The cost of one frame of the forest map, headless (game logic and physics, no drawing), with
// the autopilot driving, and the heap allocations a frame makes once the run is under way.
// Allocations are counted by replacing the global operator new of this program.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>

#include <glm/glm.hpp>

#include "content/Autopilot.h"
#include "content/SceneRegistry.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "game/GameExecutionOrder.h"
#include "game/world/RoadSpawner.h"

// GCC sees malloc behind this operator new and free behind the sized deletes once it inlines
// them, and takes the pair for a mismatch; they are the matching pair of this program.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
// Counted while counting_ is on; plain counters, the run is single-threaded.
bool counting_ = false;
size_t allocations_ = 0;
size_t bytes_ = 0;
}  // namespace

void* operator new(std::size_t n) {
    if (counting_) {
        ++allocations_;
        bytes_ += n;
    }
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return ::operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr double kFrame = 1.0 / 60.0;

// The forest run as the game starts it: main menu (save data) first, then the map, autopilot on.
struct ForestRun {
    engine::Engine engine;
    game::RoadSpawner* roads = nullptr;
    explicit ForestRun(bool autopilot) {
        const auto dir = std::filesystem::temp_directory_path() / "overtake-drive-bench";
        std::filesystem::remove_all(dir);
        engine::Application::setHeadless(true);
        engine::Application::setDataDirOverride(dir);
        game::GameExecutionOrder::install();
        content::SceneRegistry::registerAll(engine.scenes());
        engine::Random::initState(7);
        engine.scenes().loadNow("MainMenuScene");
        engine.scenes().loadNow("ForestScene");
        if (autopilot) content::Autopilot::addTo(engine::SceneManager::activeScene());
        roads = engine::GameObject::find("RoadSpawner")->getComponent<game::RoadSpawner>();
    }
    void seconds(double s) {
        for (int i = 0, n = static_cast<int>(s / kFrame); i < n; ++i) engine.frame(kFrame);
    }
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
    size_t frames = 0, quiet = 0, laying = 0, layingAllocs = 0, otherAllocs = 0;
    bool laidLastFrame = false;
    allocations_ = bytes_ = 0;
    for (auto _ : state) {
        const size_t before = allocations_;
        const glm::vec3 end = run.roads->endOfRoad();
        counting_ = true;
        run.engine.frame(kFrame);
        counting_ = false;
        ++frames;
        const size_t made = allocations_ - before;
        if (made == 0) ++quiet;
        // A frame that lays a road piece builds a fresh copy of a template, and the next frame
        // starts its components: both allocate.
        const bool laid = run.roads->endOfRoad() != end;
        if (laid) ++laying;
        if (laid || laidLastFrame)
            layingAllocs += made;
        else
            otherAllocs += made;
        laidLastFrame = laid;
    }
    report(state, frames, allocations_, bytes_, quiet);
    state.counters["roadPiecesKept"] = static_cast<double>(run.roads->piecesKept());
    state.counters["piecesLaid"] = static_cast<double>(laying);
    state.counters["allocsPerPieceLaid"] = laying ? static_cast<double>(layingAllocs) / static_cast<double>(laying) : 0.0;
    state.counters["allocsInOtherFrames"] = static_cast<double>(otherAllocs);
}
BENCHMARK(BM_ForestFrameDriving)->Unit(benchmark::kMicrosecond)->Iterations(30000);

// The car standing on the road, nothing streaming: the frame loop and physics alone.
void BM_ForestFrameStanding(benchmark::State& state) {
    ForestRun run(false);
    run.seconds(5.0);
    size_t frames = 0, quiet = 0;
    allocations_ = bytes_ = 0;
    for (auto _ : state) {
        const size_t before = allocations_;
        counting_ = true;
        run.engine.frame(kFrame);
        counting_ = false;
        ++frames;
        if (allocations_ == before) ++quiet;
    }
    report(state, frames, allocations_, bytes_, quiet);
}
BENCHMARK(BM_ForestFrameStanding)->Unit(benchmark::kMicrosecond)->Iterations(30000);

}  // namespace
