/*
 * Runs the traffic waves on top of the pool it inherits. Creation tells the menu from a run, start
 * looks up the player car and builds the pool, and the frame update counts a timer down and makes
 * several spawn attempts when it runs out. An attempt picks a lane and a pose, leaves the pose in
 * the shared spawn fields and asks the pool for a car. It can end without one, so a wave may be
 * smaller than its number of attempts.
 */
#include "game/traffic/TrafficCarPoolSpawner.h"

#include "engine/core/Debug.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/flow/GameManager.h"
#include "game/scoring/GameLevelSettings.h"
#include "game/vehicle/PlayerCarPhysics.h"

namespace game {

void TrafficCarPoolSpawner::onCreate() {
    ObjectPoolingMaster::onCreate();
    bindInstance(Instance);
    if (engine::SceneManager::activeScene().name() == "MainMenuScene") isMainMenu = true;
}

void TrafficCarPoolSpawner::onStart() {
    if (!isMainMenu) {
        player = engine::GameObject::findWithTag("Player");
        playerPhysics = player ? player->getComponent<PlayerCarPhysics>() : nullptr;
        if (!playerPhysics) {
            // Without a player car there is no "ahead" to place traffic at.
            engine::Debug::logError("TrafficCarPoolSpawner: no player car with PlayerCarPhysics; no traffic");
            // The frame update reads playerPhysics without a null test of its own, so this flag
            // has to be set whenever the lookup fails.
            stopped_ = true;
        }
    }
    PoolCreate();
}

void TrafficCarPoolSpawner::onFrame() {
    timer -= engine::Time::deltaTime();
    const int n = engine::Random::range(1, 3);
    if (isMainMenu) {
        if (timer > 0.0f) return;
        for (int i = 0; i < n; ++i) TrafficSpawnPos();
        // Adding the interval instead of assigning it carries the overshoot over: with an interval
        // of 2, a timer at -0.02 becomes 1.98.
        timer += timerMax;
        return;
    }
    if (stopped_) return;
    if (timer > 0.0f) return;
    if (!(playerPhysics->moveInput > 0.0f)) return;
    // Traffic belongs to a live run: none once it has ended, and none without a run at all.
    const GameManager* run = GameManager::Instance;
    if (!run) return missing_("TrafficCarPoolSpawner: no GameManager; no traffic");
    if (run->gameHasEnded) return;
    for (int i = 0; i < n + 1; ++i) TrafficSpawnPos();
    timer += timerMax;
}

void TrafficCarPoolSpawner::TrafficSpawnPos() {
    spawnPosXAxis = engine::Random::range(spawnPosXAxisMin, spawnPosXAxisMax);
    if (spawnPosXAxis == 0) return;  // the centre line carries no traffic
    const float x = static_cast<float>(spawnPosXAxis);
    const glm::quat along = engine::euler(0.0f, 0.0f, 0.0f);
    const glm::quat against = engine::euler(0.0f, 180.0f, 0.0f);
    glm::vec3 position;
    glm::quat rotation;
    if (isMainMenu) {
        position = glm::vec3(x, 0.5f, x > 0.0f ? 20.0f : oncomingSpawnPos.z);
        rotation = x > 0.0f ? along : against;
    } else {
        const GameLevelSettings* settings = GameLevelSettings::Instance;
        if (!settings || !player) return;
        position = glm::vec3(x, 0.5f, player->transform().position().z + static_cast<float>(spawnPosZAxis));
        if (settings->isTwoWay)
            rotation = x > 0.0f ? along : against;
        else if (settings->isOneWay)
            rotation = along;
        else
            return;  // no road condition: no traffic
    }
    objectSpawnPosition = position;
    objectSpawnRotation = rotation;

    // Which slot the take will use, to count the cars it really switches on.
    engine::GameObject* slot = nullptr;
    if (!gameObjectPool.empty()) {
        // This has to name the same slot that PoolTake moves on to, or the count goes wrong. The
        // modulo wraps at the end: with 10 cars, index 9 leads to slot 0.
        const size_t next = static_cast<size_t>(currentPoolIndex + 1) % gameObjectPool.size();
        slot = gameObjectPool[next];
        // A car already on the road is ruled out before the take, so a slot found active
        // afterwards was switched on by this attempt.
        if (slot && (slot->destroyed() || slot->activeInHierarchy())) slot = nullptr;
    }
    PoolTake(objectSpawnPosition, objectSpawnRotation);
    if (slot && slot->activeInHierarchy()) ++spawned_;
}

int TrafficCarPoolSpawner::activeCount() const {
    int n = 0;
    for (const engine::GameObject* car : gameObjectPool)
        if (car && !car->destroyed() && car->activeInHierarchy()) ++n;
    return n;
}

}  // namespace game
