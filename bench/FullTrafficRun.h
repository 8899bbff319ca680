#pragma once

// The two-way forest run at night with every car of the traffic pool on the road, and a clock on
// its physics phase, for the benchmarks of the real driving scene's step. Include it (it brings in
// HeadlessRun and with it AllocationCounter) from exactly one source file of a program.

#include <chrono>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/ExecutionOrder.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Routine.h"
#include "engine/core/Script.h"
#include "game/traffic/TrafficCarPoolSpawner.h"
#include "game/world/ObjectPoolingMaster.h"

#include "bench/HeadlessRun.h"

namespace bench {

// Brackets the physics phase of a frame: its physics-step hook runs before every other one, and
// a routine waiting for the physics step resumes after the world step and the contact hooks.
struct StepClock : engine::Script {
    using Clock = std::chrono::steady_clock;
    Clock::time_point began;
    std::vector<double>* out = nullptr;  // microseconds a step, while recording
    bool recording = false;
    void onStart() override { startRoutine(watch()); }
    void onPhysicsStep() override { began = Clock::now(); }
    engine::Routine watch() {
        for (;;) {
            co_await engine::nextPhysicsStep();
            if (recording && out)
                out->push_back(std::chrono::duration<double, std::micro>(Clock::now() - began).count());
        }
    }
};

// The two-way forest run at night as the game starts it.
struct FullTrafficRun : HeadlessRun {
    game::TrafficCarPoolSpawner* traffic = nullptr;
    engine::GameObject* player = nullptr;

    FullTrafficRun(const char* folder, bool autopilot) : HeadlessRun(folder, "ForestScene", {-1, 1, 1}, autopilot) {
        engine::ExecutionOrder::set<StepClock>(-100000);
        traffic = dynamic_cast<game::TrafficCarPoolSpawner*>(game::ObjectPoolingMaster::Instance);
        player = engine::GameObject::findWithTag("Player");
    }
    // Every car of the pool on the road ahead of the player, in the lanes both ways, spread out
    // so none touches another; placed the way the pool places them.
    void fillPool() {
        static constexpr float lanes[] = {-6.0f, -2.0f, 2.0f, 6.0f};
        const float z = player->transform().position().z;
        for (size_t i = 0; i < traffic->gameObjectPool.size(); ++i) {
            engine::GameObject* car = traffic->gameObjectPool[i];
            const float x = lanes[i % 4];
            car->setActive(false);
            car->transform().setPosition(glm::vec3(x, 0.5f, z + 40.0f + 14.0f * static_cast<float>(i)));
            car->transform().setRotation(engine::euler(0.0f, x < 0.0f ? 180.0f : 0.0f, 0.0f));
            car->setActive(true);
        }
    }
    // A clock on the physics phase of this run's frames.
    StepClock& addStepClock() {
        return engine::SceneManager::activeScene().createObject("StepClock").addComponent<StepClock>();
    }
};

}  // namespace bench
