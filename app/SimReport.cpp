#include "app/SimReport.h"

#include <cmath>

#include "content/scenes/TrafficContactCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Rigidbody.h"
#include "game/persistence/SaveManager.h"
#include "game/traffic/TrafficCarPoolSpawner.h"
#include "game/world/RoadSpawner.h"

namespace app {

namespace {

nlohmann::ordered_json vec(const glm::vec3& v) {
    auto r = [](float x) { return std::round(static_cast<double>(x) * 1e4) / 1e4; };
    return nlohmann::ordered_json::array({r(v.x), r(v.y), r(v.z)});
}

template <class T>
T* findInScene() {
    T* found = nullptr;
    engine::SceneManager::activeScene().forEachObject([&](engine::GameObject& g) {
        if (!found) found = g.getComponent<T>();
    });
    return found;
}

}  // namespace

nlohmann::ordered_json SimReport::collect(const Run& run) {
    engine::Engine& e = engine::Engine::current();
    nlohmann::ordered_json j;
    j["scene"] = run.scene;
    j["seed"] = run.seed;
    j["frames"] = e.frameCount();
    j["physicsSteps"] = e.physicsSteps();
    j["simulatedSeconds"] = std::round(e.gameTime() * 1e6) / 1e6;
    j["wallSeconds"] = run.wallSeconds;

    if (engine::GameObject* car = engine::GameObject::findWithTag("Player")) {
        nlohmann::ordered_json p;
        p["position"] = vec(car->transform().position());
        p["up"] = vec(car->transform().up());
        if (auto* rb = car->getComponent<engine::Rigidbody>()) {
            const double speed = glm::length(rb->velocity());
            p["speed"] = std::round(speed * 1e4) / 1e4;
            p["currentSpeed"] = std::round(speed * 3.0 * 1e4) / 1e4;  // the display speed
        }
        j["player"] = p;
    }
    if (auto* save = game::SaveManager::Instance) {
        j["money"] = save->money;
        j["highScore"] = save->highScore;
    }
    if (auto* traffic = findInScene<game::TrafficCarPoolSpawner>()) {
        j["trafficSpawned"] = traffic->spawned();
        j["trafficActive"] = traffic->activeCount();
    }
    if (auto* counter = findInScene<content::TrafficContactCounter>()) j["trafficContacts"] = counter->contacts();
    if (auto* roads = findInScene<game::RoadSpawner>()) j["roadPiecesAlive"] = roads->piecesKept();
    return j;
}

}  // namespace app
