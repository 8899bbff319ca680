#pragma once

// A driving scene started headless the way the game starts it, for the benchmarks of whole frames,
// and one frame of it timed with its heap allocations counted. Include it (it brings in
// AllocationCounter) from exactly one source file of a program.

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "content/scenes/Autopilot.h"
#include "content/scenes/SceneRegistry.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "game/GameExecutionOrder.h"
#include "game/condition/PlayerCarFuelSystem.h"
#include "game/flow/GameManager.h"
#include "game/persistence/SaveManager.h"
#include "game/world/RoadSpawner.h"

#include "bench/AllocationCounter.h"

namespace bench {

inline double median(std::vector<double>& v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

class HeadlessRun {
public:
    static constexpr double kFrame = 1.0 / 60.0;

    // The run's choices as the save data stores them; -1 keeps the stored one.
    struct Choices {
        int gameMode = -1;
        int condition = -1;
        int dayTime = -1;
        int weather = -1;
    };

    // Its own empty data folder, the game's execution order, a seeded random source, the main
    // menu (save data) first, then `scene` with the choices, and the autopilot if asked for.
    HeadlessRun(const std::string& folder, const char* scene, Choices choices, bool autopilot) {
        const auto dir = std::filesystem::temp_directory_path() / folder;
        std::filesystem::remove_all(dir);
        engine::Application::setHeadless(true);
        engine::Application::setDataDirOverride(dir);
        game::GameExecutionOrder::install();
        content::SceneRegistry::registerAll(engine.scenes());
        engine::Random::initState(7);
        engine.scenes().loadNow("MainMenuScene");
        if (game::SaveManager* save = game::SaveManager::Instance) {
            if (choices.gameMode >= 0) save->currentGameModeIndex = choices.gameMode;
            if (choices.condition >= 0) save->currentConditionIndex = choices.condition;
            if (choices.dayTime >= 0) save->currentDayTimeIndex = choices.dayTime;
            if (choices.weather >= 0) save->currentWeatherIndex = choices.weather;
        }
        const auto loadBegan = std::chrono::steady_clock::now();
        engine.scenes().loadNow(scene);
        sceneLoadSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - loadBegan).count();
        if (autopilot) content::Autopilot::addTo(engine::SceneManager::activeScene());
        if (engine::GameObject* g = engine::GameObject::find("RoadSpawner")) roads = g->getComponent<game::RoadSpawner>();
    }

    // Tops the tank up before it runs dry, so that a long run stays a run: an empty tank ends it,
    // and with it the traffic and the road (what the endless benchmarks measure).
    static void keepFuel() {
        if (auto* tank = game::PlayerCarFuelSystem::Instance; tank && tank->fuel < 40.0f) tank->fuel = 100.0f;
    }

    // 1 once the run has ended (a wreck, an empty tank): what follows is no longer driving.
    static double runEnded() {
        const game::GameManager* run = game::GameManager::Instance;
        return run && run->gameHasEnded ? 1.0 : 0.0;
    }

    void seconds(double s) {
        for (int i = 0, n = static_cast<int>(s / kFrame); i < n; ++i) engine.frame(kFrame);
    }

    // One frame: its wall time, its allocations, and whether it laid a road piece.
    struct Frame {
        double seconds = 0.0;
        size_t allocations = 0;
        bool laidRoad = false;
    };
    Frame timedFrame() {
        Frame f;
        const float endOfRoad = roads ? roads->endOfRoad().z : 0.0f;
        const size_t before = AllocationCounter::allocations;
        const auto t0 = std::chrono::steady_clock::now();
        AllocationCounter::counting = true;
        engine.frame(kFrame);
        AllocationCounter::counting = false;
        f.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        f.allocations = AllocationCounter::allocations - before;
        f.laidRoad = roads && roads->endOfRoad().z != endOfRoad;
        return f;
    }

    engine::Engine engine;
    game::RoadSpawner* roads = nullptr;
    double sceneLoadSeconds = 0.0;  // the load of `scene`, from the main menu
};

// Splits a run's allocations between the frames that lay a road piece (a fresh copy of a template,
// whose components start in the next frame: both allocate) and every other frame.
struct RoadLayingTally {
    size_t frames = 0, quiet = 0, laying = 0, layingAllocs = 0, otherAllocs = 0;
    bool laidLastFrame = false;

    void add(const HeadlessRun::Frame& f) {
        ++frames;
        quiet += f.allocations == 0;
        laying += f.laidRoad;
        if (f.laidRoad || laidLastFrame)
            layingAllocs += f.allocations;
        else
            otherAllocs += f.allocations;
        laidLastFrame = f.laidRoad;
    }
};

}  // namespace bench
