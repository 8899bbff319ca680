#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Script.h"
#include "engine/core/SenderEvent.h"
#include "engine/physics/Rigidbody.h"
#include "game/ErrorOnce.h"

namespace game {

class CrashMenuUI;
class PlayerCarPhysics;
class TrafficCarsDestroy;

// The player car's health. A traffic contact costs health by the display speed (20 above the
// score's high-speed barrier, 5 between the barriers, nothing at or below the low one or exactly
// at the high one), once per appearance of that traffic car. At zero health the next traffic
// contact wrecks the car: an explosion impulse throws it up, its drive is gone, and
// OnHealthZero ends the run. Every traffic car leaving the near-miss zone counts a near miss.
class PlayerCollision : public engine::Script {
public:
    static inline PlayerCollision* Instance = nullptr;

    engine::Event OnCollision;  // after every contact that cost health
    engine::Event OnLowHealth;  // after OnCollision when health is 30 or less
    engine::SenderEvent OnNearMiss;
    engine::SenderEvent OnHealthZero;
    // Editor-set; the end-of-run screens belong to the run flow and the display.
    CrashMenuUI* crashMenu = nullptr;
    engine::GameObject* InGameResultUI = nullptr;
    engine::GameObject* touchControlsUI = nullptr;
    TrafficCarsDestroy* trafficCarDestroy = nullptr;  // the last traffic car touched
    PlayerCarPhysics* carPlayerPhysics = nullptr;
    engine::Rigidbody* rb = nullptr;
    int32_t healthAmount = 0;  // 100 from the start hook on
    int32_t healthAmountMax = 100;
    int32_t nearMiss = 0;

    // Midpoint between the car and the last traffic car touched.
    const glm::vec3& collisionLoc() const { return collisionLoc_; }
    int32_t nearMissCounter() const { return nearMissCounter_; }

    void onCreate() override;
    void onStart() override;
    void onCollisionEnter(const engine::Collision& collision) override;
    void onTriggerExit(engine::Collider& other) override;

    float GetHealthAmountNormalized() const;
    void Damage(int32_t damageAmount);
    int32_t NearMissCalc();

private:
    void trafficContact(engine::GameObject& trafficCar, TrafficCarsDestroy& destroy);
    void wreck(TrafficCarsDestroy& destroy);
    void setHealth(int32_t health);

    glm::vec3 collisionLoc_{0.0f};
    float explosionForce = 100.0f;
    float explosionRadius = 50.0f;
    float explosionUpwardsModifier = 50.0f;
    int32_t nearMissCounter_ = 0;
    ErrorOnce missing_;
};

}  // namespace game
