#include "game/condition/PlayerCollision.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/Debug.h"
#include "engine/core/MathUtil.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "game/flow/GameManager.h"
#include "game/hud/InGamePlayerStatusUI.h"
#include "game/scoring/RoadBonusScoreCalc.h"
#include "game/traffic/TrafficCarsDestroy.h"
#include "game/vehicle/PlayerCarPhysics.h"

namespace game {

namespace {
constexpr int32_t kLowHealth = 30;  // inclusive
constexpr int32_t kHighSpeedDamage = 20;
constexpr int32_t kLowSpeedDamage = 5;

// Strictly above the high barrier costs the most, strictly between the barriers a little;
// at or below the low barrier, or exactly at the high one, nothing.
int32_t damageAt(float speed, float low, float high) {
    if (speed > high) return kHighSpeedDamage;
    if (speed > low && speed < high) return kLowSpeedDamage;
    return 0;
}
}  // namespace

void PlayerCollision::onCreate() {
    bindInstance(Instance);
    if (engine::SceneManager::activeScene().name() == "MainMenuScene") setEnabled(false);
}

void PlayerCollision::onStart() {
    rb = getComponent<engine::Rigidbody>();
    carPlayerPhysics = getComponent<PlayerCarPhysics>();
    healthAmount = 100;
    healthAmountMax = 100;
    if (!rb || !carPlayerPhysics) {
        // Not on a player car: no contacts to judge and no car to wreck.
        engine::Debug::logError("PlayerCollision: not on a car with a rigid body and PlayerCarPhysics");
        setEnabled(false);
    }
}

float PlayerCollision::GetHealthAmountNormalized() const {
    return engine::ratioOrZero(static_cast<float>(healthAmount), static_cast<float>(healthAmountMax));
}

void PlayerCollision::setHealth(int32_t health) { healthAmount = std::max(0, std::min(health, healthAmountMax)); }

void PlayerCollision::Damage(int32_t damageAmount) {
    setHealth(healthAmount - damageAmount);
    OnCollision.raise();
}

int32_t PlayerCollision::NearMissCalc() {
    ++nearMissCounter_;
    nearMiss = std::abs(nearMissCounter_);
    return nearMiss;
}

void PlayerCollision::onCollisionEnter(const engine::Collision& collision) {
    if (!rb || !carPlayerPhysics) return;  // not started yet
    engine::GameObject& other = collision.gameObject();
    if (!other.compareTag("TrafficCar")) return;  // road, barriers, scenery
    auto* destroy = other.getComponent<TrafficCarsDestroy>();
    if (!destroy) return missing_("PlayerCollision: a \"TrafficCar\" without TrafficCarsDestroy; its contacts are ignored");
    trafficContact(other, *destroy);
}

void PlayerCollision::trafficContact(engine::GameObject& trafficCar, TrafficCarsDestroy& destroy) {
    trafficCarDestroy = &destroy;
    collisionLoc_ = (transform().position() + trafficCar.transform().position()) * 0.5f;
    const int32_t h = healthAmount;
    if (h <= 0) {
        const GameManager* run = GameManager::Instance;
        if (!run) return missing_("PlayerCollision: no GameManager; a car at zero health is not wrecked");
        // After the end, contacts at zero health go through the bands instead.
        if (!run->gameHasEnded) return wreck(destroy);
    }
    const InGamePlayerStatusUI* display = InGamePlayerStatusUI::Instance;
    const RoadBonusScoreCalc* score = RoadBonusScoreCalc::Instance;
    if (!display || !score) return missing_("PlayerCollision: no InGamePlayerStatusUI or RoadBonusScoreCalc; contacts cost nothing");
    const int32_t damage = damageAt(display->currentSpeed(), score->lowSpeedBarrier(), score->highSpeedBarrier());
    if (damage == 0 || destroy.isHit) return;  // a slow contact leaves the car unmarked
    destroy.isHit = true;
    setHealth(h - damage);
    OnCollision.raise();
    if (healthAmount <= kLowHealth) OnLowHealth.raise();  // as the subscribers left it
}

void PlayerCollision::wreck(TrafficCarsDestroy& destroy) {
    destroy.isHit = true;
    healthAmount = 0;
    // From a point 50 below the car's own position: the car is thrown almost straight up.
    rb->addExplosionForce(explosionForce, transform().position(), explosionRadius, explosionUpwardsModifier,
                          engine::ForceMode::Impulse);
    carPlayerPhysics->idleSpeed = 0.0f;
    carPlayerPhysics->brakeSpeed = 0.0f;
    carPlayerPhysics->accelSpeed = 0.0f;
    OnHealthZero.raise(this);
}

void PlayerCollision::onTriggerExit(engine::Collider& other) {
    // Every exit counts, whichever way the traffic car drives and whether or not it touched us.
    if (!other.gameObject().compareTag("TrafficCar")) return;
    NearMissCalc();
    OnNearMiss.raise(this);
}

}  // namespace game
