#include "app/SimReport.h"

#include <cmath>

#include "engine/core/Engine.h"

namespace app {

nlohmann::ordered_json SimReport::collect(const Run& run) {
    engine::Engine& e = engine::Engine::current();
    nlohmann::ordered_json j;
    j["scene"] = run.scene;
    j["seed"] = run.seed;
    j["frames"] = e.frameCount();
    j["physicsSteps"] = e.physicsSteps();
    j["simulatedSeconds"] = std::round(e.gameTime() * 1e6) / 1e6;
    j["wallSeconds"] = run.wallSeconds;
    return j;
}

}  // namespace app
