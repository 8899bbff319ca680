/*
 * Shows a traffic car's smoke on a player hit and takes the car out of play, delayed or at once
 * depending on the other object's tag; other tags are ignored.
 */
#include "game/traffic/TrafficCarHit.h"

#include "engine/physics/Collision.h"
#include "game/traffic/TrafficCarPhysics.h"

namespace game {

void TrafficCarHit::onEnable() {
    if (scratchUI) scratchUI->setActive(false);
    if (smokeUI) smokeUI->setActive(false);
    // A reused car may come back with its driving disabled, so each activation enables it.
    if (auto* physics = getComponent<TrafficCarPhysics>()) physics->setEnabled(true);
}

engine::Routine TrafficCarHit::TrafficDisable() {
    co_await engine::waitSeconds(timer);
    gameObject().setActive(false);
}

void TrafficCarHit::onCollisionEnter(const engine::Collision& collision) {
    const engine::GameObject& other = collision.gameObject();
    if (other.compareTag("Player")) {
        if (smokeUI) smokeUI->setActive(true);
        startRoutine(TrafficDisable());
    } else if (other.compareTag("TrafficCar")) {
        gameObject().setActive(false);
    }
}

}  // namespace game
