/*
 * Decides when a traffic car leaves the road and switches it off. The physics step counts a timer
 * down to a periodic check of the car's place relative to the player, and collisions supply the
 * other triggers. The periodic check and a hit by the player both go through the same delayed
 * routine, while contact with another traffic car skips the delay. The check needs the player's
 * transform found at start, and outside the menu also the pool and the run settings.
 */
#include "game/traffic/TrafficCarsDestroy.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision.h"
#include "game/scoring/GameLevelSettings.h"
#include "game/traffic/TrafficCarPhysics.h"
#include "game/world/ObjectPoolingMaster.h"

namespace game {

// One flag covers every message, so a car logs the first problem it meets and stays silent about
// later ones, even different ones. This keeps the repeated check from flooding the log.
void TrafficCarsDestroy::reportOnce(const std::string& what) {
    if (reported_) return;
    reported_ = true;
    engine::Debug::logError(gameObject().name() + ": " + what);
}

void TrafficCarsDestroy::onCreate() {
    if (engine::SceneManager::activeScene().name() == "MainMenuScene") isMainMenu = true;
}

void TrafficCarsDestroy::onStart() {
    if (!isMainMenu) {
        engine::GameObject* car = engine::GameObject::findWithTag("Player");
        player = car ? &car->transform() : nullptr;
    }
    carBaseRb = getComponent<engine::Rigidbody>();
    trafficPhysics = getComponent<TrafficCarPhysics>();
    isHit = false;
}

// Cleared on both edges because a pooled car is switched on and off many times, and a hit from one
// trip must not count in the next.
void TrafficCarsDestroy::onEnable() { isHit = false; }
void TrafficCarsDestroy::onDisable() { isHit = false; }

engine::Routine TrafficCarsDestroy::TrafficDisable() {
    co_await engine::waitSeconds(2.0f);
    gameObject().setActive(false);
}

void TrafficCarsDestroy::onPhysicsStep() {
    timer -= engine::Time::deltaTime();
    if (timer <= 0.0f) removalCheck();
}

void TrafficCarsDestroy::removalCheck() {
    // The timer starts at 0 unless set otherwise, so the first check falls on the first physics
    // step and later ones follow at the interval.
    timer += timerMax;
    if (shouldRemove()) startRoutine(TrafficDisable());
}

bool TrafficCarsDestroy::shouldRemove() {
    const glm::vec3 here = transform().position();
    if (isMainMenu) return here.y <= -3.0f;  // fallen off the scenery
    if (!player) {
        reportOnce("no player car in the scene; traffic is never removed");
        return false;
    }
    const ObjectPoolingMaster* pool = ObjectPoolingMaster::Instance;
    const GameLevelSettings* settings = GameLevelSettings::Instance;
    if (!pool || !settings) {
        reportOnce("no traffic spawner or run settings; traffic is never removed");
        return false;
    }
    const glm::vec3 toPlayer = player->position() - here;
    const float distance = glm::length(toPlayer);
    // Coinciding cars have no direction between them; the zero vector keeps NaN out.
    dirToPlayer = distance > 1e-5f ? toPlayer / distance : glm::vec3(0.0f);
    // Positive when the player is in front of this car's nose. A car facing +Z at z 50 with the
    // player at z 60 gives 1, so it has been passed; an oncoming car facing -Z at the same place
    // gives -1, hence the opposite test for the left lanes.
    const float d = glm::dot(dirToPlayer, transform().forward());
    // The extra 20 keeps a new car from being out of range at once: with a spawn distance of 100,
    // removal starts at 120.
    const float reach = static_cast<float>(pool->spawnPosZAxis) + 20.0f;
    const bool farAway = distance >= reach;
    if (settings->isOneWay) return d > 0.0f || farAway;
    if (!settings->isTwoWay) return false;
    if (here.x < 0.0f) return d < 0.0f || farAway;  // oncoming: passed once the player is behind its nose
    if (here.x > 0.0f) return d > 0.0f || farAway;
    return false;
}

void TrafficCarsDestroy::onCollisionEnter(const engine::Collision& collision) {
    const engine::GameObject& other = collision.gameObject();
    if (other.compareTag("Player")) {
        if (smokeUI) smokeUI->setActive(true);
        if (trafficPhysics) {
            trafficPhysics->idleSpeed = 0.0f;
            trafficPhysics->rearTraction = 0.0f;
            trafficPhysics->frontTraction = 0.0f;
        } else {
            reportOnce("no TrafficCarPhysics on the traffic car");
        }
        if (carBaseRb) {
            // Multiplies whatever spin the impact gave it, and shoves it on for one step.
            carBaseRb->addTorque(carBaseRb->angularVelocity() * angularVel, engine::ForceMode::Impulse);
            carBaseRb->addForce(transform().forward() * 1000.0f, engine::ForceMode::Force);
        }
        if (gameObject().activeInHierarchy()) startRoutine(TrafficDisable());
    } else if (other.compareTag("TrafficCar")) {
        gameObject().setActive(false);
    }
}

}  // namespace game
