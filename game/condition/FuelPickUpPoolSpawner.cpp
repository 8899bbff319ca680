/*
 * Keeps fuel cans coming ahead of the player car. The start hook finds the car, builds the pool
 * and places the first can; from then on a countdown checks how far the last can is from the car
 * and asks for another when it is too far. Both paths go through one placement method, which
 * measures from the car's current z.
 */
#include "game/condition/FuelPickUpPoolSpawner.h"

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace game {

namespace {
constexpr float kCanHeight = 2.0f;
constexpr float kLostCanDistance = 600.0f;
}  // namespace

void FuelPickUpPoolSpawner::onCreate() { bindInstance(Instance); }

void FuelPickUpPoolSpawner::onStart() {
    player = engine::GameObject::findWithTag("Player");
    if (!player) {
        // Cans are placed ahead of the car; without one there is no ahead.
        engine::Debug::logError("FuelPickUpPoolSpawner: no player car; no fuel cans");
        setEnabled(false);
        return;
    }
    PoolCreate();
    FuelPickUpSpawner();
}

void FuelPickUpPoolSpawner::onFrame() {
    timer -= engine::Time::deltaTime();
    if (timer > 0.0f) return;
    // Adding the period instead of assigning it carries the overshoot over: at -0.02 with a period
    // of 5, the next wait is 4.98.
    timer += timerMax;
    if (gameObjectPool.empty()) return;
    const engine::GameObject* last = gameObjectPool[static_cast<size_t>(currentPoolIndex)];
    if (!last || last->destroyed()) return;
    if (glm::distance(player->transform().position(), last->transform().position()) > kLostCanDistance)
        FuelPickUpSpawner();
}

void FuelPickUpPoolSpawner::FuelPickUpSpawner() {
    if (!player) return;
    spawnPosXAxis = engine::Random::range(spawnPosXAxisMin, spawnPosXAxisMax);
    spawnPosZAxis = engine::Random::range(spawnPosZAxisMin, spawnPosZAxisMax);
    objectSpawnRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    // Only z is relative to the car: with the car at z 1000, a draw of 200 puts the can at z 1200,
    // while x is used as drawn.
    objectSpawnPosition = glm::vec3(static_cast<float>(spawnPosXAxis), kCanHeight,
                                    player->transform().position().z + static_cast<float>(spawnPosZAxis));
    PoolTake(objectSpawnPosition, objectSpawnRotation);
}

}  // namespace game
